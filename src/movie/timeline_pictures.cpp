// The pictures the timeline's stages start from: each photo's page of the template with
// the photo fitted into its box, the covers, and black.
#include "effects/photo_transition.h"
#include "model/album.h"
#include "movie/movie_timeline.h"
#include "templet/templet.h"
#include <algorithm>

namespace {

QSize SizeOf(HMCLIMG image) {
    int w = 0, h = 0;
    MclImgGetInfo(image, &w, &h, nullptr);
    return QSize(w, h);
}

QSize AreaOf(const TTempletRect& r) {
    return QSize(r.Width(), r.Height());
}

struct ImageFree {
    void operator()(MclImage* image) const { MclImgFree(image); }
};
using Image = std::unique_ptr<MclImage, ImageFree>;

Image NewImage() {
    return Image(MclImgCreate());
}

// Where the photo stands in its box: the box's area less the margin, keeping the
// photo's shape. Sizes may come out empty for a box too small for the photo.
struct Fit {
    long long x = 0, y = 0, w = 0, h = 0;
};

Fit FitIntoBox(const TTempletRect& r, int pw, int ph, bool landscape, int margin) {
    Fit f;
    if (pw <= 0 || ph <= 0)
        return f;
    if (landscape) {
        f.w = static_cast<long long>(r.Right) - r.Left - 2 * margin;
        f.h = f.w * ph / pw;
        f.x = r.Left + margin;
        f.y = r.Top + (static_cast<long long>(r.Bottom) - r.Top - f.h) / 2;
    } else {
        f.h = static_cast<long long>(r.Bottom) - r.Top - 2 * margin;
        f.w = f.h * pw / ph;
        f.x = r.Left + (static_cast<long long>(r.Right) - r.Left - f.w) / 2;
        f.y = r.Top + margin;
    }
    return f;
}

} // namespace

// A slot the template has no page for, or a missing template, falls back to the generated blank
// page.
const TPhotoTemplet& TMovieTimeline::PageOf(int slot) const {
    if (templet_) {
        if (const TPhotoTemplet* page = templet_->Photo(slot))
            return *page;
    }
    return BlankPage();
}

// A page for a template without photo pages: black, the photo in the middle.
const TPhotoTemplet& TMovieTimeline::BlankPage() const {
    // The page is cached and rebuilt only when the frame size or pixel stretch changes, as
    // recorded by the background's size and the title font's stretch. Example: a 720x576 frame
    // gives a photo box from 90,72 to 630,504 and font height -24 (h / 24, at least 8).
    const int w = std::max(format_.width, 16), h = std::max(format_.height, 16);
    if (blankPage_ && blankPage_->Background.size() == QSize(w, h) &&
        blankPage_->TitleFont.Stretch == StretchPercent(format_.pixelStretch))
        return *blankPage_;
    blankPage_ = std::make_unique<TPhotoTemplet>();
    blankPage_->Background = QImage(w, h, QImage::Format_RGB32);
    blankPage_->Background.fill(Qt::black);
    const TTempletRect middle{w / 8, h / 8, w - w / 8, h - h / 8};
    blankPage_->LandscapeBox.PhotoRect = middle;
    blankPage_->PortraitBox.PhotoRect = middle;
    blankPage_->FrameEffect = 1;
    blankPage_->TitleRect = {w / 8, 0, w - w / 8, h / 8};
    blankPage_->DescRect = {w / 8, h - h / 8, w - w / 8, h};
    for (TTempletFont* font : {&blankPage_->TitleFont, &blankPage_->DescFont}) {
        font->Name = QStringLiteral("Arial");
        font->Height = -std::max(8, h / 24);
        font->Stretch = StretchPercent(format_.pixelStretch);
        font->Color = MclRGB(255, 255, 255);
    }
    return *blankPage_;
}

QString TMovieTimeline::PhotoFile(int number) const {
    // Photo numbers start at 1; with no album, or a number out of range, the answer is empty.
    if (!settings_.album || number < 1 || number > settings_.album->PhotoCount())
        return QString();
    return settings_.album->Photos[static_cast<std::size_t>(number - 1)]->FileName;
}

QString TMovieTimeline::PhotoName(int number) const {
    if (!settings_.album || number < 1 || number > settings_.album->PhotoCount())
        return QString();
    return settings_.album->Photos[static_cast<std::size_t>(number - 1)]->Name;
}

QString TMovieTimeline::PhotoDescription(int number) const {
    if (!settings_.album || number < 1 || number > settings_.album->PhotoCount())
        return QString();
    return settings_.album->Photos[static_cast<std::size_t>(number - 1)]->Description;
}

void TMovieTimeline::UsePhoto(const QString& file, const TPhotoTemplet& page) {
    // fresh is taken before Use changes the held file, so the unreadable note is added once per
    // switch to a file, not on every page composed from it.
    const bool fresh = photo_.File() != file || !photo_.Image();
    photo_.Use(file, page.Background.size(), AreaOf(page.LandscapeBox.PhotoRect),
               AreaOf(page.PortraitBox.PhotoRect));
    if (fresh && !photo_.Readable())
        notes_.append(QStringLiteral("The photo %1 cannot be read (%2); a placeholder is shown.")
                          .arg(file, photo_.Error()));
}

void TMovieTimeline::ReadNextPhotoAhead() {
    // Course-only movies compose no photo pages, so nothing is read ahead.
    if (settings_.courseOnly)
        return;
    const int next = photoNumber_ + 1;
    if (!settings_.album || next > settings_.album->PhotoCount())
        return;
    // The page the next photo will get, as FirstPhoto and NextPhoto of the template give it.
    const int pages = templet_ ? templet_->PhotoCount() : 0;
    // Example: with 3 pages and current slot 2, the next slot is 0. When the template has no photo
    // pages the slot is -1, which PageOf turns into the blank page.
    const int slot = pages <= 0 ? -1 : photoNumber_ == 0 ? 0 : (photoSlot_ + 1) % pages;
    const TPhotoTemplet& page = PageOf(slot);
    photo_.ReadAhead(PhotoFile(next), page.Background.size(), AreaOf(page.LandscapeBox.PhotoRect),
                     AreaOf(page.PortraitBox.PhotoRect));
}

void TMovieTimeline::ClearToBlack(HMCLIMG image) {
    // An image with no size yet is first given the frame's size, so the black covers a whole
    // frame.
    if (SizeOf(image).isEmpty())
        MclImgRedim(image, format_.width, format_.height, 24);
    MclImgClear(image, MclRGB(0, 0, 0));
}

void TMovieTimeline::ShowScaled(HMCLIMG source) {
    MclImgCopy(frame_, source);
    if (SizeOf(frame_) != QSize(format_.width, format_.height))
        MclImgResize(frame_, format_.width, format_.height);
}

void TMovieTimeline::LoadCover(HMCLIMG image, bool scaleToFrame) {
    // Without a template cover the image is cleared to black instead; scaleToFrame applies only to
    // the cover picture.
    if (templet_ && templet_->HasCover && !templet_->CoverPicture.isNull()) {
        MclDIBToImg(image, templet_->CoverPicture);
        if (scaleToFrame)
            MclImgResize(image, format_.width, format_.height);
    } else {
        ClearToBlack(image);
    }
}

void TMovieTimeline::LoadBackCover(HMCLIMG image, bool keepSize) {
    // The size is taken before loading, so with keepSize the back cover is scaled to what the
    // image held before. An image that was empty keeps the loaded size.
    const QSize size = SizeOf(image);
    if (templet_ && templet_->HasBackCover && !templet_->BackCoverPicture.isNull())
        MclDIBToImg(image, templet_->BackCoverPicture);
    else
        ClearToBlack(image);
    if (keepSize && !size.isEmpty() && SizeOf(image) != size)
        MclImgResize(image, size.width(), size.height());
}

// Layers are drawn in this order onto one picture: background, box frame, fill, then photo, so
// each later layer covers the earlier ones. Only after that is the picture scaled to the target
// and copied in.
void TMovieTimeline::ComposePhotoPage(HMCLIMG target, int slot, bool scaleToTarget, const QString& photoFile) {
    if (settings_.courseOnly)
        return;
    const TPhotoTemplet& page = PageOf(slot);
    Image picture = NewImage();
    MclDIBToImg(picture.get(), page.Background);
    // A page without a background becomes a black frame-sized picture, so the layers still have
    // something to draw on.
    if (SizeOf(picture.get()).isEmpty()) {
        MclImgRedim(picture.get(), format_.width, format_.height, 24);
        MclImgClear(picture.get(), MclRGB(0, 0, 0));
    }
    UsePhoto(photoFile, page);
    const int pw = photo_.StoredSize().width(), ph = photo_.StoredSize().height();
    // The shape comes from the stored size, and a square photo counts as portrait.
    const bool landscape = pw > ph;
    const TPhotoBox& box = landscape ? page.LandscapeBox : page.PortraitBox;

    // The box frame, its mask as alpha.
    if (templet_ && box.FrameIndex >= 0 && box.FrameIndex < static_cast<int>(templet_->BoxPictures.size())) {
        Image frame = NewImage();
        MclDIBToImg(frame.get(), templet_->BoxPicture(box.FrameIndex));
        if (box.MaskIndex >= 0 && box.MaskIndex < static_cast<int>(templet_->BoxMasks.size())) {
            Image mask = NewImage();
            MclDIBToImg(mask.get(), templet_->BoxMask(box.MaskIndex));
            MclImgAddAlpha(frame.get(), mask.get());
        }
        MclImgInsert(picture.get(), frame.get(), box.FrameLeft, box.FrameTop);
    }

    // The photo area's fill.
    const TTempletRect& r = box.PhotoRect;
    // Fill values 0 to 3 index the colour table below. An area larger than four frames' pixels
    // plus 1 << 22 is skipped rather than allocated.
    if (box.Fill >= 0 && box.Fill <= 3 && r.Width() > 0 && r.Height() > 0 &&
        static_cast<long long>(r.Width()) * r.Height() <= 4LL * format_.width * format_.height + (1 << 22)) {
        static constexpr MclColor fills[] = {MclRGB(0, 0, 0), MclRGB(255, 255, 255), MclRGB(127, 127, 127),
                                             MclRGB(255, 255, 255)};
        Image fill = NewImage();
        MclImgRedim(fill.get(), r.Width(), r.Height(), 24);
        MclImgClear(fill.get(), fills[box.Fill]);
        // Fill 3 is white laid through a uniform 8-bit mask, so the background shows through it.
        if (box.Fill == 3) {
            Image mask = NewImage();
            MclImgRedim(mask.get(), r.Width(), r.Height(), 8);
            MclImgClear(mask.get(), MclRGB(100, 100, 100));
            MclImgAddAlpha(fill.get(), mask.get());
        }
        MclImgInsert(picture.get(), fill.get(), r.Left, r.Top);
    }

    // The photo, fitted into the area with its border.
    const Fit fit = FitIntoBox(r, TPhotoTransition::ShownWidth(pw, format_.pixelStretch), ph, landscape, PhotoMargin);
    const QSize pageSize = SizeOf(picture.get());
    // A fit larger than four page sizes plus 64 is skipped, and the clamp below keeps the
    // positions inside int before the casts.
    if (fit.w > 0 && fit.h > 0 && fit.w <= 4LL * pageSize.width() + 64 &&
        fit.h <= 4LL * pageSize.height() + 64) {
        Image scaled = NewImage();
        MclImgCopy(scaled.get(), photo_.Image());
        MclImgResize(scaled.get(), static_cast<int>(fit.w), static_cast<int>(fit.h));
        MclImgBorder(scaled.get(), 1, 1, 1, 1, PhotoBorderColor);
        MclImgInsert(picture.get(), scaled.get(),
                     static_cast<int>(std::clamp(fit.x, -(1LL << 30), 1LL << 30)),
                     static_cast<int>(std::clamp(fit.y, -(1LL << 30), 1LL << 30)));
    }

    // With scaleToTarget the page is resized to the target's current size, while an empty target
    // takes the page at its own size.
    if (scaleToTarget) {
        const QSize size = SizeOf(target);
        if (!size.isEmpty())
            MclImgResize(picture.get(), size.width(), size.height());
    }
    MclImgCopy(target, picture.get());
}

