#pragma once
#include "platform/mcl/mcl_image.h"
#include "templet/templet_rect.h"
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

// Brings a photo forward after its page has been shown: the photo grows from its
// template box to a large centred view with a thin border while the page behind it
// darkens. Animate draws the frames of that animation, ShowFramed its end state.
// The movie keeps one object for all its photos.
class TPhotoTransition {
public:
    TPhotoTransition();
    ~TPhotoTransition();
    TPhotoTransition(const TPhotoTransition&) = delete;
    TPhotoTransition& operator=(const TPhotoTransition&) = delete;

    static constexpr int FramedMargin = 50;
    static constexpr int BoxMargin = 5;
    static constexpr int FramedBorder = 2;
    static constexpr MclColor BorderColor = MclRGB(51, 102, 153);
    static constexpr int DimLevel = 180;

    struct ImageFree {
        void operator()(MclImage* image) const { MclImgFree(image); }
    };
    using Image = std::unique_ptr<MclImage, ImageFree>;

    // Where the photo comes from. Unset, it is read from its file at an animation's first
    // frame and again for the end state. A movie that holds the photo decoded already
    // sets this: it fills the image (no larger than needed for a page of pageSize) and
    // answers the photo's upright size as stored in its file, or an empty size when
    // there is no picture.
    using PhotoReader = std::function<QSize(const QString& photo, HMCLIMG image, QSize pageSize)>;
    PhotoReader ReadPhoto;

    // The framing effect of the running animation: 1 and 2 draw it, others nothing.
    std::uint8_t Effect = 0;
    // The photo as read from its file, and the page at opacity DimLevel over black.
    // Both exist from an animation's first frame to its last.
    Image PhotoImage;
    Image DimmedPage;

    // Draws frame index of count into out, keeping out's size. from is the page as
    // shown so far and is not changed; page is its plain background, of the same size.
    // effect is read at index 1: 0 picks 1 or 2 at random. landscapeRect and
    // portraitRect are the photo areas of the page's two boxes, in page pixels.
    bool Animate(HMCLIMG out, HMCLIMG from, int index, int count, std::uint8_t effect,
                 const TTempletRect& landscapeRect, const TTempletRect& portraitRect, const QString& photo,
                 HMCLIMG page);
    // Draws the end state: the photo large and centred over the dimmed page. With
    // scaleToOut the result is scaled to out's size, otherwise out takes the page's size.
    void ShowFramed(HMCLIMG out, HMCLIMG page, bool scaleToOut, const QString& photo);

    // 1 or 2, equally likely.
    static std::uint8_t PickRandomEffect();

    // Where the photo stands on the page: top left corner and size, as computed (a
    // size may come out 0 or negative on a page or box too small for a photo).
    struct Place {
        int X = 0;
        int Y = 0;
        int Width = 0;
        int Height = 0;
        bool operator==(const Place&) const = default;
    };
    // A pw-wide photo's width in picture pixels on a page whose pixels are shown
    // stretch times narrower than they are high (1 for square pixels), so that the
    // photo is shown in its own shape.
    static int ShownWidth(int pw, double stretch);
    // Where a pw x ph photo stands when framed on a width x height page.
    static Place FramedPlace(int width, int height, int pw, int ph, double stretch = 1.0);
    // Where a pw x ph photo stands inside its box: the landscape box's area for a photo
    // wider than it is high, the portrait box's for every other one.
    static Place BoxPlace(const TTempletRect& landscapeRect, const TTempletRect& portraitRect, int pw,
                          int ph, double stretch = 1.0);

    // The pages' pixel stretch (see ShownWidth).
    double PixelStretch = 1.0;

private:
    // Reads the photo and builds the dimmed page for a page of from's size.
    void LoadImages(HMCLIMG from, HMCLIMG page, const QString& photo);
    void FreeImages();

    // The photo's size as stored in its file, upright; empty when it cannot be read.
    QSize photoSize_;
};
