/*
 * Exercises ProfileFile, an in-memory profile made of bracketed sections and key=value lines.
 * Parse or Load fill it, and ReadString and ReadInteger look values up, ignoring case in section
 * and key names. WriteString and WriteInteger edit it, and Serialize or Save give it back as text
 * with CRLF line ends. The tests pin down the lookup rules, integer parsing, where edits land
 * among lines the format does not know, which text is refused, the text encodings, and how saving
 * and loading fail.
 */
#include "platform/profile/profile_file.h"
#include "temp_dir.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// Returns a marker instead of empty bytes when the file cannot be opened, so a missing file never
// compares equal to an empty one.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(ProfileFile, ReadsSectionsAndKeysWithoutRegardToCaseAndAnyLineEnd) {
    const QString longValue = QString(5000, QLatin1Char('x')) + QStringLiteral("end");
    const QString longKey = QString(100, QLatin1Char('K')) + QStringLiteral("ey");
    // The same key in the other case shows that case folding covers long keys. The 99-letter key
    // differs only in length, so a match would mean keys are compared by prefix.
    const QByteArray longKeyOtherCase = (QString(100, QLatin1Char('k')) + "EY").toUtf8();
    const QByteArray shorterKey = (QString(99, QLatin1Char('k')) + "EY").toUtf8();
    ProfileFile p;
    // Line ends mix LF and CRLF, and a blank line sits between sections. A section named like
    // photo0 in another case follows the first one, and [Empty] has no keys but still counts as a
    // section.
    p.Parse("; written by hand\n[Album]\r\nname=Holiday = 2024\nCOUNT=3\r\n\n[photo0]\nFile=/pics/a.jpg\n"
            "Description=" +
            longValue.toUtf8() + "\n[PHOTO0]\nFile=/second/section/ignored.jpg\n[Empty]\n" +
            // Letters beyond ASCII, one outside the basic plane (U+10400), and a long key.
            "[\xC3\x84rger]\n\xC3\x96l=1\n[\xF0\x90\x90\x80]\n" + longKey.toUtf8() + "=2\n");
    struct Case {
        const char* section;
        const char* key;
        QString expected;
    } cases[] = {
        {"ALBUM", "Name", "Holiday = 2024"}, // everything after the first "="
        {"album", "count", "3"},
        {"Photo0", "FILE", "/pics/a.jpg"},    // the first of two same-named sections
        {"Photo0", "description", longValue}, // read whole
        {"Photo0", "Missing", "<default>"},
        {"Nowhere", "File", "<default>"},
        {"\xC3\xA4RGER", "\xC3\xB6L", "1"},
        {"\xF0\x90\x90\xA8", longKeyOtherCase.constData(), "2"},
        {"\xF0\x90\x90\xA8", shorterKey.constData(), "<default>"},
    };
    // The default comes back only when the section or the key is absent.
    for (const Case& c : cases)
        EXPECT_EQ(p.ReadString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), "<default>"), c.expected)
            << c.section << "/" << c.key;
    EXPECT_TRUE(p.HasSection("empty"));
    EXPECT_FALSE(p.HasKey("Album", "Creator"));
}

TEST(ProfileFile, ReadsIntegersLikeTheClassicReader) {
    const struct {
        const char* text;
        int expected;
    } cases[] = {{"12", 12},
                 {" -7 ", -7},
                 {"+4", 4},
                 {"42abc", 42},
                 {"abc", 99},
                 {"", 99},
                 {"99999999999", 2147483647},
                 {"-99999999999", -2147483647 - 1}};
    for (const auto& c : cases) {
        ProfileFile p;
        p.Parse(QByteArray("[S]\nK=") + c.text + "\n");
        EXPECT_EQ(p.ReadInteger("S", "K", 99), c.expected) << c.text;
    }
}

TEST(ProfileFile, WritesCrlfKeepsUnknownLinesAndPlacesNewKeysInTheirSection) {
    ProfileFile p;
    // The text holds a comment, a line without '=', a header padded by spaces and an unclosed
    // bracket, and each must come back unchanged.
    p.Parse("# top comment\n[Album]\nName=Old\n  odd line without equals\n\n [Other] \nx = 1\n[Unclosed \n");
    // The existing key matches in any case and keeps its written name, Name. Creator is new, so it
    // goes right after the section's last key line, ahead of the odd line and the blank line.
    // Photo0 is a new section, appended at the end.
    ASSERT_TRUE(p.WriteString("ALBUM", "name", "New"));
    ASSERT_TRUE(p.WriteString("Album", "Creator", "Ann"));
    ASSERT_TRUE(p.WriteInteger("Photo0", "Count", 2));
    EXPECT_EQ(p.Serialize(),
              QByteArray("# top comment\r\n[Album]\r\nName=New\r\nCreator=Ann\r\n"
                         "  odd line without equals\r\n\r\n [Other] \r\nx = 1\r\n[Unclosed \r\n[Photo0]\r\nCount=2\r\n"));
}

TEST(ProfileFile, RefusesTextTheLayoutCannotHold) {
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } refused[] = {{"S", "K", "two\nlines"}, {"S", "K", "cr\ronly"}, {"S", "", "v"},    {"S", "a=b", "v"},
                   {"S", " K", "v"},         {"S]", "K", "v"},       {"S\n", "K", "v"}, {"S", "[K", "v"}};
    for (const auto& c : refused) {
        ProfileFile p;
        EXPECT_FALSE(p.WriteString(c.section, c.key, c.value)) << c.section << "/" << c.key << "/" << c.value;
        EXPECT_TRUE(p.Serialize().isEmpty());
    }
}

TEST(ProfileFile, ReadsUtf8AndFallsBackToWindows1252) {
    ProfileFile utf8;
    // The UTF-8 byte order mark is skipped and does not become part of the first section's name.
    utf8.Parse("\xEF\xBB\xBF[S]\nK=caf\xC3\xA9 \xE2\x82\xAC\n");
    EXPECT_EQ(utf8.ReadString("S", "K"), QString::fromUtf8("café €"));

    ProfileFile legacy;
    // These bytes are not valid UTF-8, so the text is read as Windows-1252. A byte that the code
    // page leaves unassigned comes through as the code point with the same number.
    legacy.Parse("[S]\nK=caf\xE9 \x80 \x81\n");
    EXPECT_EQ(legacy.ReadString("S", "K"), QString::fromUtf8("café € ") + QChar(0x81));
    // Written back, the text is UTF-8 and reads the same.
    ProfileFile again;
    again.Parse(legacy.Serialize());
    EXPECT_EQ(again.ReadString("S", "K"), legacy.ReadString("S", "K"));
}

TEST(ProfileFile, SavesWholeFilesAndLeavesTheTargetAloneOnFailure) {
    TestDir dir;
    const QString path = dir.File("a.ini");
    ProfileFile p;
    ASSERT_TRUE(p.WriteString("S", "K", QString::fromUtf8("vålue")));
    ASSERT_TRUE(p.Save(path));
    ProfileFile loaded;
    ASSERT_TRUE(loaded.Load(path));
    EXPECT_EQ(loaded.ReadString("s", "k"), QString::fromUtf8("vålue"));
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files), QStringList{"a.ini"}); // no temporary left behind

    // A target whose folder cannot exist: the save fails with a reason.
    QFile blocker(dir.File("plain"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString error;
    // A plain file stands where the folder should be, so the target's parent cannot exist and the
    // save must fail with a reason.
    EXPECT_FALSE(p.Save(dir.File("plain/a.ini"), &error));
    EXPECT_FALSE(error.isEmpty());

    // Loading a missing file gives an empty profile; a folder cannot be read.
    EXPECT_TRUE(loaded.Load(dir.File("missing.ini")));
    EXPECT_FALSE(loaded.HasSection("S"));
    EXPECT_FALSE(loaded.Load(dir.Path(), &error));
    // A huge file is refused without being read (sparse, so the test stays small).
    QFile huge(dir.File("huge.ini"));
    // The resize makes the file large without writing data, so Load must refuse it by its size
    // before reading it.
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(ProfileFile::kMaxFileSize + 1));
    huge.close();
    EXPECT_FALSE(loaded.Load(dir.File("huge.ini"), &error));
    EXPECT_TRUE(error.contains("too large"));
    // None of the failed saves or loads touched the first file: it still holds the CRLF text saved
    // at the start, with the value in UTF-8.
    EXPECT_EQ(ReadAll(path), QByteArray("[S]\r\nK=v\xC3\xA5lue\r\n"));
}
} // namespace
