// Feeds arbitrary bytes to the profile reader and to the album reader, and checks that
// what is read survives a write and a second read unchanged. The bytes are parsed once;
// the profile and the album read from it are each written and read back once.
#include "app/fatal_error.h"
#include "model/album.h"
#include "platform/profile/profile_file.h"
#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>

namespace {
void Fail(const char* what, const QString& detail = QString()) {
    std::fprintf(stderr, "round trip broken: %s %s\n", what, detail.toUtf8().constData());
    std::abort();
}

// A scratch folder with a picture file that seeds may name, so that photo sections
// reach AddPhoto. Its path is fixed for the seeds: /tmp/pictavo-fuzz/photo.jpg.
QString Scratch() {
    static const QString folder = [] {
        const QString f = QStringLiteral("/tmp/pictavo-fuzz/");
        QDir().mkpath(f);
        QFile photo(f + QStringLiteral("photo.jpg"));
        if (photo.open(QIODevice::WriteOnly))
            photo.write("not really a picture; loading never decodes it");
        // The machine's zone, named: without TZ the C library looks at /etc/localtime
        // again for every date the album code turns into text.
        setenv("TZ", ":/etc/localtime", 0);
        // Misuse reports would print on every run; loading must not cause any.
        SetFatalErrorHandler([](const QString& text) { Fail("fatal error report", text); });
        return f;
    }();
    return folder;
}

// Written and read again, a profile keeps its sections, keys, values and kept lines.
// The first reading is the one the album is then read from.
void CheckProfile(const ProfileFile& first) {
    const QByteArray written = first.Serialize();
    ProfileFile second;
    second.Parse(written);
    if (first.SectionNames() != second.SectionNames())
        Fail("section names");
    for (const QString& section : first.SectionNames()) {
        const QStringList keys = first.KeyNames(section);
        if (keys != second.KeyNames(section))
            Fail("key names", section);
        for (const QString& key : keys) {
            if (first.ReadString(section, key) != second.ReadString(section, key))
                Fail("value", section + "/" + key);
        }
    }
    if (second.Serialize() != written)
        Fail("serialized text");
}

// Read from memory and written to memory: no file is made, so a run costs what the
// reader and writer cost, not a file system round trip.
void CheckAlbum(const ProfileFile& profile) {
    TAlbum first(QString(), QString(), 0, 0);
    first.LoadFromProfile(profile, QString());
    const QByteArray written = first.ToBytes();
    if (written.isEmpty())
        return; // text an album file cannot hold: saving refuses it, nothing to compare
    TAlbum second(QString(), QString(), 0, 0);
    second.LoadFromBytes(written, QString());
    if (first.Name != second.Name || first.Creator != second.Creator ||
        first.Description != second.Description)
        Fail("album text");
    if (first.Class != second.Class || DateTimeToText(first.Date) != DateTimeToText(second.Date))
        Fail("album class or date");
    if (first.PhotoCount() != second.PhotoCount())
        Fail("photo count");
    for (int i = 0; i < first.PhotoCount(); ++i) {
        const TPhoto& a = *first.Photos[i];
        const TPhoto& b = *second.Photos[i];
        if (a.FileName != b.FileName || a.Name != b.Name || a.Description != b.Description ||
            DateTimeToText(a.Date) != DateTimeToText(b.Date) || a.Index != i || b.Index != i)
            Fail("photo", QString::number(i));
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    Scratch();
    ProfileFile profile;
    profile.Parse(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    CheckProfile(profile);
    CheckAlbum(profile);
    return 0;
}
