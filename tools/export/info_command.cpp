/*
 * Builds the text that --info prints and the missing-file warnings that both --info and an export
 * print. Field lays out each "key: value" line with continuation lines aligned under the value.
 * The three text builders only return strings. RunInfoCommand checks and loads the album, writes
 * the warnings to standard error and then the album's details and size estimates to standard
 * output.
 */
#include "info_command.h"
#include "export/output_format.h"
#include "model/album.h"
#include "movie/movie_estimate.h"
#include "platform/mcl/mcl_encoder.h"
#include <QFileInfo>
#include <cstdio>

namespace {
// Line breaks are first made into plain \n, then each one is followed by the indent plus spaces as
// wide as "key: ". For example, indent "  ", key "Date" and value "a\r\nb" give "  Date: a\n"
// followed by eight spaces and "b\n".
QString Field(const QString& indent, const QString& key, const QString& value) {
    QString text = value;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // This runs after both \r replacements, so a \r\n pair has already become a single \n and
    // yields one break, not two.
    text.replace(QLatin1Char('\n'), QLatin1Char('\n') + indent + QString(key.size() + 2, QLatin1Char(' ')));
    return indent + key + QLatin1String(": ") + text + QLatin1Char('\n');
}

void Print(FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}
} // namespace

QString AlbumInfoText(const TAlbum& album) {
    QString out;
    out += Field(QString(), QStringLiteral("Album"), album.Name);
    out += Field(QString(), QStringLiteral("Creator"), album.Creator);
    out += Field(QString(), QStringLiteral("Date"), DateTimeToText(album.Date));
    out += Field(QString(), QStringLiteral("Description"), album.Description);
    out += Field(QString(), QStringLiteral("Class"), QString::number(album.Class));
    out += Field(QString(), QStringLiteral("Photos"), QString::number(album.PhotoCount()));
    const QString indent = QStringLiteral("  ");
    // The heading uses each photo's stored Index, not its position in this loop.
    for (const auto& photo : album.Photos) {
        out += QStringLiteral("Photo %1\n").arg(photo->Index);
        out += Field(indent, QStringLiteral("File"), photo->FileName);
        out += Field(indent, QStringLiteral("Name"), photo->Name);
        out += Field(indent, QStringLiteral("Description"), photo->Description);
        out += Field(indent, QStringLiteral("Date"), DateTimeToText(photo->Date));
    }
    // The album's own soundtrack, when it has one (else the template's music plays).
    if (!album.MusicFiles.isEmpty()) {
        out += Field(QString(), QStringLiteral("Music"), QString::number(album.MusicFiles.size()));
        for (const QString& file : album.MusicFiles)
            out += Field(indent, QStringLiteral("File"), file);
    }
    return out;
}

QString MissingPhotosText(const TAlbum& album) {
    QString out;
    const qsizetype count = album.MissingFiles.size();
    // A count of one gets the singular sentence without a number; larger counts get the number.
    if (count > 0) {
        out += count == 1
                   ? QStringLiteral("pictavo-export: 1 photo of the album is missing and left out:\n")
                   : QStringLiteral("pictavo-export: %1 photos of the album are missing and left out:\n")
                         .arg(count);
        for (const QString& file : album.MissingFiles)
            out += QStringLiteral("  ") + MissingFileText(file) + QLatin1Char('\n');
    }
    const qsizetype music = album.MissingMusic.size();
    if (music > 0) {
        out += music == 1
                   ? QStringLiteral("pictavo-export: 1 music file of the album is missing and left out:\n")
                   : QStringLiteral("pictavo-export: %1 music files of the album are missing and left out:\n")
                         .arg(music);
        for (const QString& file : album.MissingMusic)
            out += QStringLiteral("  ") + MissingFileText(file) + QLatin1Char('\n');
    }
    return out;
}

QString MovieSizesText(const TAlbum& album) {
    // Each type as an export without --tv makes it (NTSC rates).
    QString out = QStringLiteral("Movie sizes (estimated):\n");
    for (const OutputFormat& format : OutputFormats()) {
        // Every format is estimated at the rate it has when NTSC is asked for, matching an export
        // run without --tv.
        const std::int64_t bytes = EstimatedMovieBytes(album, format.preset, format.TvStandard(MclTvNtsc));
        out += QStringLiteral("  %1: %2 MB\n").arg(QLatin1String(format.word)).arg(MegabytesUp(bytes));
    }
    return out;
}

int RunInfoCommand(const QString& albumFile) {
    QString reason;
    // For a file that is not an album, nothing goes to standard output; only the reason is written
    // to standard error.
    if (!TAlbum::IsAlbumFile(albumFile, &reason)) {
        Print(stderr, QStringLiteral("pictavo-export: %1\n").arg(reason));
        return 1;
    }
    TAlbum album(QString(), QString(), 0, 0);
    album.LoadFromFile(QFileInfo(albumFile).absoluteFilePath());
    // The warnings go to standard error so that standard output holds only the album's details.
    Print(stderr, MissingPhotosText(album));
    Print(stdout, AlbumInfoText(album) + MovieSizesText(album));
    return 0;
}
