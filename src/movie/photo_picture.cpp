/*
 * Holds one photo, decoded at the smallest size that still serves its largest use on a page, or a
 * gray placeholder naming the file when the file cannot be read. Use keeps the held decoding when
 * it is the same file and already covers what NeededSize asks; otherwise it releases it and
 * decodes again, using the size read from the file's header. ReadAhead computes the same size, so
 * a worker's decoding matches the later Use.
 */
#include "movie/photo_picture.h"
#include "effects/photo_transition.h"
#include "platform/picture/picture_reader.h"
#include <QFileInfo>
#include <algorithm>

namespace {
// The placeholder is a 4:3 picture, so it takes a landscape box.
constexpr int PlaceholderWidth = 640;
constexpr int PlaceholderHeight = 480;

QSize SizeOf(HMCLIMG image) {
    int w = 0, h = 0;
    MclImgGetInfo(image, &w, &h, nullptr);
    return QSize(w, h);
}
} // namespace

PhotoPicture::PhotoPicture() = default;
PhotoPicture::~PhotoPicture() = default;

// Example: suppose a 4000x3000 photo sits on a 1280x720 page, its framed place is 1000x750 and its
// landscape area is 800x500. Then w is 1000, h is 750 and scale is max(0.25, 0.25), giving
// 1000x750. An empty stored size gives an empty result.
QSize PhotoPicture::NeededSize(QSize stored, QSize pageSize, QSize landscapeArea, QSize portraitArea,
                               double stretch) {
    if (stored.isEmpty())
        return QSize();
    const TPhotoTransition::Place framed = TPhotoTransition::FramedPlace(
        pageSize.width(), pageSize.height(), stored.width(), stored.height(), stretch);
    // The box keeps the photo inside its area: the area bounds what the page shows there.
    const QSize area = stored.width() > stored.height() ? landscapeArea : portraitArea;
    // The bound of twice the page keeps a huge box from forcing a full-size decode. The max(1,
    // ...) keeps the upper bound at least the lower one, as std::clamp requires.
    const int w = std::clamp(std::max(framed.Width, area.width()), 1, std::max(1, pageSize.width()) * 2);
    const int h = std::clamp(std::max(framed.Height, area.height()), 1, std::max(1, pageSize.height()) * 2);
    // The decoding keeps the photo's shape, so covering the wider of the two sides of
    // either use is enough; a cover hint must itself have the photo's shape to be tight.
    const double scale = std::max(double(w) / stored.width(), double(h) / stored.height());
    // Adding 0.999 rounds up, so truncation never leaves the decoding a pixel short of w or h.
    return QSize(std::max(1, int(stored.width() * scale + 0.999)),
                 std::max(1, int(stored.height() * scale + 0.999)));
}

void PhotoPicture::Use(const QString& file, QSize pageSize, QSize landscapeArea, QSize portraitArea) {
    // An unreadable file keeps its placeholder with no new attempt. A decoding already at full
    // stored size cannot grow, so it is kept even when smaller than needed.
    if (image_ && file == file_) {
        if (!readable_)
            return;
        const QSize need = NeededSize(storedSize_, pageSize, landscapeArea, portraitArea, pixelStretch_);
        const QSize have = SizeOf(image_.get());
        if (have == storedSize_ || (have.width() >= need.width() && have.height() >= need.height()))
            return;
    }
    Release();
    file_ = file;
    image_.reset(MclImgCreate());
    const PictureInfo info = ReadPictureInfo(file);
    if (!info.ok || info.size.isEmpty()) {
        error_ = info.error.isEmpty() ? QStringLiteral("not a picture") : info.error;
        MakePlaceholder(file);
        return;
    }
    const QSize need = NeededSize(info.size, pageSize, landscapeArea, portraitArea, pixelStretch_);
    if (MclSimpleReadFirstImage(file, image_.get(), need) != 0 || SizeOf(image_.get()).isEmpty()) {
        error_ = QStringLiteral("the picture cannot be decoded");
        MakePlaceholder(file);
        return;
    }
    // storedSize_ comes from the header, not from the decoding, so a scaled decode leaves the page
    // geometry unchanged.
    storedSize_ = info.size;
    decodedFor_ = need;
    readable_ = true;
    error_.clear();
}

void PhotoPicture::ReadAhead(const QString& file, QSize pageSize, QSize landscapeArea,
                             QSize portraitArea) const {
    // The held file is skipped however large its decoding is, and a file whose header cannot be
    // read is left for Use to report.
    if (file.isEmpty() || (image_ && file == file_))
        return;
    const PictureInfo info = ReadPictureInfo(file);
    if (!info.ok || info.size.isEmpty())
        return;
    ReadPictureAhead(file, NeededSize(info.size, pageSize, landscapeArea, portraitArea, pixelStretch_));
}

void PhotoPicture::Release() {
    image_.reset();
    file_.clear();
    storedSize_ = QSize();
    decodedFor_ = QSize();
    readable_ = false;
}

void PhotoPicture::MakePlaceholder(const QString& file) {
    readable_ = false;
    // The placeholder's 640x480 size stands as the stored size, so it is laid out as a landscape
    // photo.
    storedSize_ = QSize(PlaceholderWidth, PlaceholderHeight);
    MclImgRedim(image_.get(), PlaceholderWidth, PlaceholderHeight, 24);
    MclImgClear(image_.get(), MclRGB(128, 128, 128));
    HMCLTEXT style = MclTextCreate();
    MclTextSetFont(style, QStringLiteral("Arial"), -28, 0);
    MclTextSetColor(style, MclRGB(255, 255, 255), MclRGB(64, 64, 64), MclRGB(0, 255, 0));
    MclTextShadow(style, 1, 2, 2);
    const QString full =
        QFileInfo(file).fileName().isEmpty() ? QStringLiteral("(no file)") : QFileInfo(file).fileName();
    // A name wider than the picture is cut at its end rather than drawn off the edge.
    QString shown = full;
    int w = 0, h = 0;
    MclTextGetExtents(style, shown, &w, &h);
    // Example: a name measuring 700 pixels loses one trailing character at a time, with "..."
    // appended, until it fits 620 pixels or one character is left. The max(10, ...) below then
    // starts a still-too-wide name 10 pixels in.
    for (qsizetype keep = full.size() - 1; w > PlaceholderWidth - 20 && keep > 0; --keep) {
        shown = full.left(keep) + QStringLiteral("...");
        MclTextGetExtents(style, shown, &w, &h);
    }
    MclImgText(image_.get(), style, std::max(10, (PlaceholderWidth - w) / 2), (PlaceholderHeight - h) / 2,
               shown);
    MclTextFree(style);
}
