// A loaded template redrawn for a larger frame: every picture scaled smoothly to the
// frame's shape, and every place, box and font scaled with the picture it belongs to, so
// that texts, boxes and photos are drawn at the frame's own size instead of being
// enlarged afterwards.
#include "templet/templet.h"
#include <algorithm>
#include <cmath>

namespace {

struct Factors {
    double x = 1.0;
    double y = 1.0;
    int stretch = 100; // the letters' width, for pixels that are not shown square
};

Factors FactorsFor(const QImage& picture, QSize frame, int stretch) {
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return {1.0, 1.0, stretch};
    return {static_cast<double>(frame.width()) / picture.width(),
            static_cast<double>(frame.height()) / picture.height(), stretch};
}

int Scaled(int value, double factor) {
    return static_cast<int>(std::lround(value * factor));
}

void ScaleRect(TTempletRect& r, Factors f) {
    r = {Scaled(r.Left, f.x), Scaled(r.Top, f.y), Scaled(r.Right, f.x), Scaled(r.Bottom, f.y)};
}

// Letters keep their shape as shown: the height follows the picture's height, and the
// width is stretched for pixels that are not shown square.
void ScaleFont(TTempletFont& font, Factors f) {
    font.Stretch = f.stretch;
    if (font.Height != 0)
        font.Height =
            font.Height < 0 ? std::min(-1, Scaled(font.Height, f.y)) : std::max(1, Scaled(font.Height, f.y));
}

void ScalePicture(QImage& picture, QSize size) {
    if (!picture.isNull() && picture.size() != size)
        picture = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void ScaleBox(TPhotoBox& box, Factors f) {
    box.FrameLeft = Scaled(box.FrameLeft, f.x);
    box.FrameTop = Scaled(box.FrameTop, f.y);
    ScaleRect(box.PhotoRect, f);
}

} // namespace

void TTemplet::ScaleTo(QSize frame, double pixelStretch) {
    if (!loaded_ || frame.width() <= 0 || frame.height() <= 0)
        return;
    const int stretch = StretchPercent(pixelStretch);
    if (HasCover) {
        const Factors f = FactorsFor(CoverPicture, frame, stretch);
        ScaleRect(CoverTitleRect, f);
        ScaleRect(CoverDescRect, f);
        if (CoverTitleFont)
            ScaleFont(*CoverTitleFont, f);
        if (CoverDescFont)
            ScaleFont(*CoverDescFont, f);
        ScalePicture(CoverPicture, frame);
    }
    if (HasBackCover) {
        const Factors f = FactorsFor(BackCoverPicture, frame, stretch);
        ScaleRect(BackCoverRect, f);
        if (BackCoverFont)
            ScaleFont(*BackCoverFont, f);
        ScalePicture(BackCoverPicture, frame);
    }
    // Box pictures are shared by the pages; they follow the first page, as pages of one
    // template have one size.
    const Factors boxes = Photos.empty() ? Factors{} : FactorsFor(Photos.front()->Background, frame, stretch);
    for (const auto& page : Photos) {
        const Factors f = FactorsFor(page->Background, frame, stretch);
        ScaleRect(page->TitleRect, f);
        ScaleRect(page->DescRect, f);
        ScaleFont(page->TitleFont, f);
        ScaleFont(page->DescFont, f);
        ScaleBox(page->LandscapeBox, f);
        ScaleBox(page->PortraitBox, f);
        ScalePicture(page->Background, frame);
    }
    for (std::vector<QImage>* pictures : {&BoxPictures, &BoxMasks}) {
        for (QImage& picture : *pictures) {
            if (picture.isNull())
                continue;
            const QSize size(std::max(1, Scaled(picture.width(), boxes.x)),
                             std::max(1, Scaled(picture.height(), boxes.y)));
            ScalePicture(picture, size);
        }
    }
}
