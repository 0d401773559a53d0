#include "movie/movie_output.h"
#include <QSaveFile>
#include <QSize>

namespace {

// The frame size of a file for computers: the MP4s for today's screens are larger than
// the two MPEG files.
QSize ComputerFrameSize(int preset) {
    switch (preset) {
    case MclPresetMp4:
        return QSize(1024, 768);
    case MclPresetMp4Hd720:
        return QSize(1280, 720);
    case MclPresetMp4Hd1080:
        return QSize(1920, 1080);
    default:
        return QSize(800, 600);
    }
}

} // namespace

void SetUpEncoder(HMCLENC encoder, const MovieRequest& settings, QStringList* refused) {
    const auto check = [&](int result) {
        if (result != 0)
            refused->append(MclGetLastError(encoder));
    };
    MclVideoSetFileName(encoder, settings.outputFile);
    MclAudioSetFileName(encoder, settings.outputFile);
    check(MclSetFormatPreset(encoder, settings.preset, settings.tvStandard));
    check(MclVideoSetAspectRatio(encoder, settings.aspectRatio));
    if (settings.computerSize) {
        const QSize size = ComputerFrameSize(settings.preset);
        check(MclVideoSetFormat(encoder, size.width(), size.height(), 16));
    } else if (settings.preset == MclPresetDvd && settings.aspectRatio == MclAspect16x9)
        check(MclVideoSetFormat(encoder, 720, 400, 16));
}

MovieFormat EncoderFormat(HMCLENC encoder) {
    MovieFormat format;
    format.frameRate = MclVideoGetFrameRate(encoder);
    MclVideoGetFormat(encoder, &format.width, &format.height, &format.depth);
    return format;
}

// The HD movies are composed at their full size: the template is redrawn for the frame,
// so that texts, boxes and photos are drawn sharp rather than enlarged afterwards. The
// disc formats are composed at their own smaller size too, which spares scaling every
// changed frame down; their pixels are not shown square, which the letters and photos
// are drawn for.
bool DrawnAtFrameSize(int preset) {
    return preset == MclPresetMp4Hd720 || preset == MclPresetMp4Hd1080 || preset == MclPresetDvd ||
           preset == MclPresetSvcd || preset == MclPresetVcd;
}

double PixelStretchFor(HMCLENC encoder, int preset) {
    // Files for computers are shown with square pixels whatever shape they are tagged
    // with; a disc's pixels take the television's shape.
    const bool disc = preset == MclPresetDvd || preset == MclPresetSvcd || preset == MclPresetVcd;
    const double aspect = MclVideoGetPixelAspect(encoder);
    return disc && aspect > 0.0 ? 1.0 / aspect : 1.0;
}

QString ChapterFileFor(const QString& movieFile) {
    return movieFile + QStringLiteral(".chapters");
}

QString WriteChapterFile(const QString& movieFile, const std::vector<double>& chapterSeconds) {
    QByteArray text;
    for (double seconds : chapterSeconds)
        text += QByteArray::number(seconds, 'f', 3) + '\n';
    QSaveFile file(ChapterFileFor(movieFile));
    if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit())
        return QString();
    // The movie is fine; the disc then simply has one chapter.
    return QStringLiteral("The chapter list %1 could not be written (%2); the DVD will have one chapter.")
        .arg(ChapterFileFor(movieFile), file.errorString());
}
