#include "effects/photo_transition.h"
#include "app/random.h"
#include "platform/picture/picture_reader.h"
#include <algorithm>
#include <cmath>

namespace {

using Image = TPhotoTransition::Image;

Image NewImage() {
    return Image(MclImgCreate());
}

QSize SizeOf(HMCLIMG image) {
    int w = 0, h = 0;
    MclImgGetInfo(image, &w, &h, nullptr);
    return QSize(w, h);
}

// Template rectangles come from plug-ins; keeping the arithmetic in 64 bits and the
// results well inside int means a wild rectangle gives a wild place, never overflow.
int Narrow(long long value) {
    constexpr long long limit = 1LL << 30;
    return static_cast<int>(std::clamp(value, -limit, limit));
}

// An opaque picture of the given size: black with page laid over it at the dim level.
void MakeDimmed(HMCLIMG target, HMCLIMG page, QSize size) {
    MclImgRedim(target, size.width(), size.height(), 24);
    MclImgClear(target, MclRGB(0, 0, 0));
    const QSize pageSize = SizeOf(page);
    Image mask = NewImage();
    MclImgRedim(mask.get(), pageSize.width(), pageSize.height(), 8);
    const int level = TPhotoTransition::DimLevel;
    MclImgClear(mask.get(), MclRGB(level, level, level));
    Image layer = NewImage();
    MclImgCopy(layer.get(), page);
    MclImgAddAlpha(layer.get(), mask.get());
    MclImgInsert(target, layer.get(), 0, 0);
}

// The photo scaled into place with its border, drawn on target. A place far larger
// than the page can only come from a broken template and is not drawn.
void DrawPhoto(HMCLIMG target, HMCLIMG photo, const TPhotoTransition::Place& place) {
    const QSize size = SizeOf(target);
    const long long area = static_cast<long long>(place.Width) * place.Height;
    if (place.Width <= 0 || place.Height <= 0 || SizeOf(photo).isEmpty() ||
        area > 4LL * size.width() * size.height())
        return;
    Image scaled = NewImage();
    MclImgCopy(scaled.get(), photo);
    MclImgResize(scaled.get(), place.Width, place.Height);
    const int b = TPhotoTransition::FramedBorder;
    MclImgBorder(scaled.get(), b, b, b, b, TPhotoTransition::BorderColor);
    MclImgInsert(target, scaled.get(), place.X, place.Y);
}

// Reads the photo, decoded no larger than the page needs. Its size for the geometry
// is the one stored in the file, so a scaled decoding cannot move the photo by a pixel.
QSize ReadPhotoFile(const QString& file, HMCLIMG image, QSize pageSize) {
    if (MclSimpleReadFirstImage(file, image, pageSize) != 0)
        return QSize();
    const PictureInfo info = ReadPictureInfo(file);
    return info.ok && !info.size.isEmpty() ? info.size : SizeOf(image);
}

// target becomes a copy of picture; with keepSize scaled back to target's own size.
void Deliver(HMCLIMG target, HMCLIMG picture, bool keepSize) {
    const QSize size = SizeOf(target);
    MclImgCopy(target, picture);
    if (keepSize)
        MclImgResize(target, size.width(), size.height());
}

} // namespace

TPhotoTransition::TPhotoTransition() = default;
TPhotoTransition::~TPhotoTransition() = default;

std::uint8_t TPhotoTransition::PickRandomEffect() {
    static constexpr std::uint8_t kEffects[] = {1, 2};
    return kEffects[ProgramRandom(2)];
}

int TPhotoTransition::ShownWidth(int pw, double stretch) {
    // Square pixels keep the stored width exactly.
    if (stretch == 1.0 || !(stretch > 0.0) || pw <= 0)
        return pw;
    return Narrow(std::max(1LL, std::llround(pw * std::min(stretch, 16.0))));
}

TPhotoTransition::Place TPhotoTransition::FramedPlace(int width, int height, int pw, int ph, double stretch) {
    if (pw <= 0 || ph <= 0)
        return {};
    pw = ShownWidth(pw, stretch);
    const long long W = width, H = height, m = FramedMargin;
    // The shape test uses the page less one margin, the sizes two margins.
    const bool wide = H - m > 0 && static_cast<long long>(pw) * (H - m) >= (W - m) * ph;
    if (wide) {
        const long long we = W - 2 * m;
        const long long he = we * ph / pw;
        return {Narrow(m - 1), Narrow((H - he) / 2 - 1), Narrow(we), Narrow(he)};
    }
    const long long he = H - 2 * m;
    const long long we = he * pw / ph;
    return {Narrow((W - we) / 2 - 1), Narrow(m - 1), Narrow(we), Narrow(he)};
}

TPhotoTransition::Place TPhotoTransition::BoxPlace(const TTempletRect& landscapeRect,
                                                   const TTempletRect& portraitRect, int pw, int ph,
                                                   double stretch) {
    if (pw <= 0 || ph <= 0)
        return {};
    const long long m = BoxMargin;
    // The box goes by the photo's own shape, its size by the shape it is shown in.
    const bool landscape = pw > ph;
    pw = ShownWidth(pw, stretch);
    if (landscape) {
        const TTempletRect& r = landscapeRect;
        const long long ws = static_cast<long long>(r.Right) - r.Left - 2 * m;
        const long long hs = ws * ph / pw;
        const long long ys = r.Top + (static_cast<long long>(r.Bottom) - r.Top - hs) / 2;
        return {Narrow(r.Left + m), Narrow(ys), Narrow(ws), Narrow(hs)};
    }
    const TTempletRect& r = portraitRect;
    const long long hs = static_cast<long long>(r.Bottom) - r.Top - 2 * m;
    const long long ws = hs * pw / ph;
    const long long xs = r.Left + (static_cast<long long>(r.Right) - r.Left - ws) / 2;
    return {Narrow(xs), Narrow(r.Top + m), Narrow(ws), Narrow(hs)};
}

void TPhotoTransition::LoadImages(HMCLIMG from, HMCLIMG page, const QString& photo) {
    const QSize size = SizeOf(from);
    PhotoImage = NewImage();
    photoSize_ =
        ReadPhoto ? ReadPhoto(photo, PhotoImage.get(), size) : ReadPhotoFile(photo, PhotoImage.get(), size);
    DimmedPage = NewImage();
    MakeDimmed(DimmedPage.get(), page, size);
}

void TPhotoTransition::FreeImages() {
    PhotoImage.reset();
    DimmedPage.reset();
    photoSize_ = QSize();
}

bool TPhotoTransition::Animate(HMCLIMG out, HMCLIMG from, int index, int count, std::uint8_t effect,
                               const TTempletRect& landscapeRect, const TTempletRect& portraitRect,
                               const QString& photo, HMCLIMG page) {
    if (index == 1) {
        Effect = effect == 0 ? PickRandomEffect() : effect;
        // A new animation never draws with a photo left over from one cut short.
        FreeImages();
    }
    if (Effect != 1 && Effect != 2)
        return false;
    const QSize pageSize = SizeOf(from);
    if (!out || pageSize.isEmpty())
        return false;
    // The images are made at index 1; a call that finds them gone (the animation was
    // entered late or run past its end) makes them again, so it still draws its frame.
    if (!PhotoImage || !DimmedPage)
        LoadImages(from, page, photo);

    count = std::max(count, 1);
    const long long i = std::clamp(index, 1, count);
    const long long n = static_cast<long long>(count) + 1;
    const int W = pageSize.width(), H = pageSize.height();
    const int pw = photoSize_.width(), ph = photoSize_.height();
    const Place e = FramedPlace(W, H, pw, ph, PixelStretch);
    const Place s = BoxPlace(landscapeRect, portraitRect, pw, ph, PixelStretch);
    // q = (n - i) / n of the way back from the end place; C++ division truncates
    // toward zero, also where the difference is negative.
    const auto between = [&](int end, int start) {
        return Narrow(end + (n - i) * (static_cast<long long>(start) - end) / n);
    };
    const Place now{between(e.X, s.X), between(e.Y, s.Y), between(e.Width, s.Width),
                    between(e.Height, s.Height)};

    Image shade = NewImage();
    MclImgCopy(shade.get(), DimmedPage.get());
    Image mask = NewImage();
    MclImgRedim(mask.get(), W, H, 8);
    const int grey = static_cast<int>(i * 255 / n);
    MclImgClear(mask.get(), MclRGB(grey, grey, grey));
    MclImgAddAlpha(shade.get(), mask.get());

    Image composite = NewImage();
    MclImgCopy(composite.get(), from);
    MclImgInsert(composite.get(), shade.get(), 0, 0);
    DrawPhoto(composite.get(), PhotoImage.get(), now);
    Deliver(out, composite.get(), true);

    if (index >= count)
        FreeImages();
    return true;
}

void TPhotoTransition::ShowFramed(HMCLIMG out, HMCLIMG page, bool scaleToOut, const QString& photo) {
    const QSize pageSize = SizeOf(page);
    if (!out || pageSize.isEmpty())
        return;
    Image picture = NewImage();
    const QSize photoSize =
        ReadPhoto ? ReadPhoto(photo, picture.get(), pageSize) : ReadPhotoFile(photo, picture.get(), pageSize);
    Image framed = NewImage();
    MakeDimmed(framed.get(), page, pageSize);
    DrawPhoto(framed.get(), picture.get(),
              FramedPlace(pageSize.width(), pageSize.height(), photoSize.width(), photoSize.height(),
                          PixelStretch));
    Deliver(out, framed.get(), scaleToOut);
}
