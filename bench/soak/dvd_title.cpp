/*
 * Reads the layout of a DVD image and a movie's duration by running external tools and parsing
 * what they print. ReadDvdTitles runs lsdvd and walks its XML listing. It counts every title, but
 * for the first title only it records the length, the number of chapters and where the last
 * chapter starts. MovieSeconds asks ffprobe for a file's duration. Both go through Output, which
 * returns a program's standard output only on a normal exit with code 0 within the time limit;
 * otherwise it returns empty and fills the error text.
 */
#include "dvd_title.h"
#include <QProcess>
#include <QXmlStreamReader>
#include <algorithm>

namespace {
QByteArray Output(const QString& program, const QStringList& arguments, QString* error) {
    QProcess process;
    process.start(program, arguments);
    // The wait is at most 600000 ms, ten minutes. A timeout, a crash or a non-zero exit code all
    // take this branch.
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        *error = QStringLiteral("%1 failed (%2): %3")
                     .arg(program, process.errorString(), QString::fromLocal8Bit(process.readAllStandardError()));
        return {};
    }
    return process.readAllStandardOutput();
}
} // namespace

DvdTitles ReadDvdTitles(const QString& image) {
    DvdTitles dvd;
    QByteArray xml = Output(QStringLiteral("lsdvd"), {QStringLiteral("-c"), QStringLiteral("-Ox"), image},
                            &dvd.error);
    if (xml.isEmpty())
        return dvd;
    // libdvdread's own notices come first on the same output.
    xml = xml.mid(std::max<qsizetype>(0, xml.indexOf("<?xml")));
    // <lsdvd><track><length/>...<chapter><length/></chapter>...</track>...</lsdvd>
    QXmlStreamReader reader(xml);
    // `path` holds the names of the open elements from the root, so joining them gives the
    // position, such as "lsdvd/track/chapter".
    QStringList path;
    double chapterStart = 0, chapterLength = 0;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            path.append(reader.name().toString());
            if (path.join(QLatin1Char('/')) == QLatin1String("lsdvd/track"))
                ++dvd.titles;
            // Elements after the first title are only counted as titles, never read.
            if (dvd.titles != 1)
                continue;
            const QString at = path.join(QLatin1Char('/'));
            if (at == QLatin1String("lsdvd/track/length")) {
                // readElementText consumes the end tag, so the EndElement branch never sees it;
                // removeLast pops the name pushed above instead.
                dvd.seconds = reader.readElementText().toDouble();
                path.removeLast();
            } else if (at == QLatin1String("lsdvd/track/chapter")) {
                // A chapter starts where the previous ones end. With lengths 60, 90 and 30, the
                // starts are 0, 60 and 150, and lastChapterStart ends at 150.
                chapterStart += chapterLength;
                chapterLength = 0;
                dvd.lastChapterStart = chapterStart;
                ++dvd.chapters;
            } else if (at == QLatin1String("lsdvd/track/chapter/length")) {
                chapterLength = reader.readElementText().toDouble();
                path.removeLast();
            }
        } else if (token == QXmlStreamReader::EndElement) {
            path.removeLast();
        }
    }
    // The message includes the first 300 bytes of the listing.
    if (reader.hasError())
        dvd.error = QStringLiteral("lsdvd's listing cannot be read (%1): %2")
                        .arg(reader.errorString(), QString::fromUtf8(xml.left(300)));
    return dvd;
}

double MovieSeconds(const QString& movie) {
    QString error;
    const QByteArray out = Output(QStringLiteral("ffprobe"),
                                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                   QStringLiteral("format=duration"), QStringLiteral("-of"),
                                   QStringLiteral("default=noprint_wrappers=1:nokey=1"), movie},
                                  &error);
    // After a failure the output is empty, and an empty output reads as 0.
    return out.trimmed().toDouble();
}
