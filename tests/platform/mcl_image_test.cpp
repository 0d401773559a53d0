// Picture operations of the media library, checked by geometry and sample pixels.
#include "platform/mcl/mcl_image.h"
#include "temp_dir.h"
#include <QColorSpace>
#include <QImageWriter>
#include <QPainter>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Lets Image own an MclImage and free it through MclImgFree, so each test picture is released even
// when an ASSERT returns early.
struct ImageDeleter {
    void operator()(MclImage* image) const { MclImgFree(image); }
};
using Image = std::unique_ptr<MclImage, ImageDeleter>;

// With no size given, returns a bare created picture, which reads back as 0x0 at depth 24.
// Otherwise it redims and then clears, so the fill reaches every pixel; at depth 8 the fill is
// stored as grey.
Image NewImage(int width = 0, int height = 0, int depth = 24, MclColor fill = 0) {
    Image image(MclImgCreate());
    if (width > 0 || height > 0) {
        MclImgRedim(image.get(), width, height, depth);
        MclImgClear(image.get(), fill);
    }
    return image;
}

// The defaulted == and the << operator let EXPECT_EQ compare whole sizes-with-depth and print them
// when they differ.
struct Info {
    int width, height, depth;
    bool operator==(const Info&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Info& i) {
    return os << i.width << "x" << i.height << "@" << i.depth;
}
Info InfoOf(HMCLIMG image) {
    // Starts every field at -1, so a field MclImgGetInfo leaves unwritten shows up instead of
    // passing by chance.
    Info i{-1, -1, -1};
    MclImgGetInfo(image, &i.width, &i.height, &i.depth);
    return i;
}

// Reads through the QImage behind the handle. For a Grayscale8 mask, QImage::pixel returns equal
// red, green and blue, so Grey takes the red channel.
QRgb Pixel(HMCLIMG image, int x, int y) {
    return MclImgData(image)->pixel(x, y);
}
int Grey(HMCLIMG image, int x, int y) {
    return qRed(Pixel(image, x, y));
}

// A picture whose every pixel is different, to see where each one went.
Image Gradient(int width, int height) {
    // Red steps by 7 per column, green by 11 per row, and blue is (x+y) mod 256. Because 7 and 11
    // are odd, red and green stay distinct for x and y below 256. For example, (3,2) gives
    // (21,22,5).
    QImage q(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            q.setPixel(x, y, qRgb(x * 7 % 256, y * 11 % 256, (x + y) % 256));
    // Goes through MclDIBToImg, which turns any QImage into a 24-bit RGB32 picture.
    Image image(MclImgCreate());
    MclDIBToImg(image.get(), q);
    return image;
}

// A depth-8 picture of one grey, used as opacity for MclImgAddAlpha or as a grey destination.
Image Mask(int width, int height, int grey) {
    return NewImage(width, height, 8, MclRGB(grey, grey, grey));
}

// Reports a fixed 640x480 size, keeps the last image and target rectangle it was given, and counts
// Paint and Repaint calls.
class RecordingSurface : public IPictureSurfacePort {
public:
    QSize Size() const override { return QSize(640, 480); }
    void Paint(const QImage& image, const QRect& target) override {
        painted = image;
        rect = target;
        ++paints;
    }
    void Repaint() override { ++repaints; }
    QImage painted;
    QRect rect;
    int paints = 0, repaints = 0;
};

// Each call gets a null picture or null surface. The test passes if nothing crashes, no paint
// reaches the surface, and 'other' still reads 4x4 at depth 24.
TEST(MclImage, NullHandlesAreIgnored) {
    Image other = NewImage(4, 4);
    MclImgFree(nullptr);
    MclImgCopy(nullptr, other.get());
    MclImgCopy(other.get(), nullptr);
    MclImgRedim(nullptr, 10, 10, 24);
    MclImgClear(nullptr, 0);
    MclImgResize(nullptr, 5, 5);
    MclImgCrop(nullptr, 0, 0, 1, 1);
    MclImgInsert(nullptr, other.get(), 0, 0);
    MclImgInsert(other.get(), nullptr, 0, 0);
    MclImgAddAlpha(nullptr, other.get());
    MclImgAddAlpha(other.get(), nullptr);
    MclImgBrightness(nullptr, -50, -50, -50);
    MclImgBorder(nullptr, 1, 1, 1, 1, 0);
    RecordingSurface surface;
    MclImgShowInRect(nullptr, &surface, 0, 0, 10, 10);
    MclImgShowInRect(other.get(), nullptr, 0, 0, 10, 10);
    MclDIBToImg(nullptr, QImage(2, 2, QImage::Format_RGB32));
    EXPECT_NE(MclSimpleReadFirstImage(QStringLiteral("/nowhere.jpg"), nullptr), 0);
    EXPECT_EQ(surface.paints, 0);
    EXPECT_EQ(MclImgData(nullptr), nullptr);
    EXPECT_EQ(MclImgDepth(nullptr), 0);
    int w = 9, h = 9, d = 9, r1 = 9, r2 = 9, r3 = 9;
    // All six outputs start at 9, so the check proves a null handle writes zero into each one
    // rather than leaving it.
    MclImgGetInfo(nullptr, &w, &h, &d, &r1, &r2, &r3);
    EXPECT_EQ(std::vector<int>({w, h, d, r1, r2, r3}), std::vector<int>(6, 0));
    EXPECT_EQ(InfoOf(other.get()), (Info{4, 4, 24}));
}

TEST(MclImage, CreateRedimAndInfo) {
    Image image = NewImage();
    int r1 = 9, r2 = 9, r3 = 9, w = 0, h = 0, d = 0;
    MclImgGetInfo(image.get(), &w, &h, &d, &r1, &r2, &r3);
    EXPECT_EQ((Info{w, h, d}), (Info{0, 0, 24}));
    EXPECT_EQ(std::vector<int>({r1, r2, r3}), std::vector<int>(3, 0));

    // Each case redims a fresh picture and checks the reported size and depth plus the QImage
    // format underneath. Depth 16 is reported but stays RGB32, and 32 is reported as 24. Negative,
    // zero or oversized dimensions give an empty Invalid image that still reports 8 or 24. The
    // 40000x2 case is refused even though its pixel count is small.
    struct Case {
        int width, height, depth;
        Info expected;
        QImage::Format format;
    } cases[] = {
        {720, 480, 24, {720, 480, 24}, QImage::Format_RGB32},
        {33, 17, 16, {33, 17, 16}, QImage::Format_RGB32}, // 16 is only reported: full colour kept
        {5, 3, 8, {5, 3, 8}, QImage::Format_Grayscale8},
        {1, 1, 32, {1, 1, 24}, QImage::Format_RGB32}, // unknown depths give colour
        {-4, 10, 24, {0, 0, 24}, QImage::Format_Invalid},
        {0, 0, 8, {0, 0, 8}, QImage::Format_Invalid},
        {100000, 100000, 24, {0, 0, 24}, QImage::Format_Invalid}, // refused, not a crash
        {40000, 2, 8, {0, 0, 8}, QImage::Format_Invalid},
    };
    for (const Case& c : cases) {
        Image img = NewImage();
        MclImgRedim(img.get(), c.width, c.height, c.depth);
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "@" << c.depth);
        EXPECT_EQ(InfoOf(img.get()), c.expected);
        // MclImgData is read even for the empty picture, so it must not be null there.
        EXPECT_EQ(MclImgData(img.get())->format(), c.format);
        EXPECT_EQ(MclImgDepth(img.get()), c.expected.depth);
    }
}

TEST(MclImage, RedimKeepsDrawnPixelsAndBlackensNewOnes) {
    Image image = Gradient(6, 4);
    const QImage before = *MclImgData(image.get());
    // Growing 6x4 to 9x7 keeps old pixels at their coordinates and blackens added columns and
    // rows. Depth 16 is only reported, since the old colours compare exactly.
    MclImgRedim(image.get(), 9, 7, 16);
    EXPECT_EQ(InfoOf(image.get()), (Info{9, 7, 16}));
    EXPECT_EQ(Pixel(image.get(), 5, 3), before.pixel(5, 3));
    EXPECT_EQ(Pixel(image.get(), 0, 0), before.pixel(0, 0));
    EXPECT_EQ(Pixel(image.get(), 6, 0), qRgb(0, 0, 0));
    EXPECT_EQ(Pixel(image.get(), 8, 6), qRgb(0, 0, 0));
    // Shrinking keeps the top-left part, so (2,1) still holds the gradient's pixel.
    MclImgRedim(image.get(), 3, 2, 24);
    EXPECT_EQ(Pixel(image.get(), 2, 1), before.pixel(2, 1));

    // A picture with alpha keeps it; the new part is opaque black.
    Image alpha = Mask(3, 2, 60);
    // The alpha is added at 3x2 and then redimmed to 4x2. The kept pixel must keep alpha 60, while
    // the added column is opaque black.
    MclImgAddAlpha(image.get(), alpha.get());
    MclImgRedim(image.get(), 4, 2, 24);
    EXPECT_EQ(qAlpha(Pixel(image.get(), 2, 1)), 60);
    EXPECT_EQ(Pixel(image.get(), 3, 1), qRgba(0, 0, 0, 255));

    // Colour to mask keeps the grey of what was drawn.
    Image white = NewImage(4, 4, 24, MclRGB(255, 255, 255));
    // Going to depth 8 turns the white into grey 255 and fills the two new columns with 0.
    MclImgRedim(white.get(), 6, 4, 8);
    EXPECT_EQ(MclImgData(white.get())->format(), QImage::Format_Grayscale8);
    EXPECT_EQ(Grey(white.get(), 3, 3), 255);
    EXPECT_EQ(Grey(white.get(), 5, 3), 0);
}

TEST(MclImage, ClearFillsColourAndMaskGrey) {
    Image colour = NewImage(3, 2, 24, MclRGB(10, 20, 30));
    EXPECT_EQ(Pixel(colour.get(), 2, 1), qRgb(10, 20, 30));
    Image mask = NewImage(3, 2, 8, MclRGB(77, 77, 77));
    EXPECT_EQ(Grey(mask.get(), 2, 1), 77);
    MclImgClear(mask.get(), MclRGB(255, 255, 255));
    EXPECT_EQ(Grey(mask.get(), 0, 0), 255);
    // A clear makes the picture opaque again.
    Image alpha = Mask(3, 2, 100);
    MclImgAddAlpha(colour.get(), alpha.get());
    ASSERT_TRUE(MclImgData(colour.get())->hasAlphaChannel());
    // The picture has an alpha channel before this clear and none after it.
    MclImgClear(colour.get(), MclRGB(1, 2, 3));
    EXPECT_EQ(Pixel(colour.get(), 1, 1), qRgb(1, 2, 3));
    EXPECT_FALSE(MclImgData(colour.get())->hasAlphaChannel());
}

TEST(MclImage, CopyIsIndependentAndCarriesDepthAndAlpha) {
    Image src = Gradient(5, 4);
    // Redimming to the same size only changes the reported depth, to 16.
    MclImgRedim(src.get(), 5, 4, 16);
    Image mask = Mask(5, 4, 90);
    MclImgAddAlpha(src.get(), mask.get());
    Image dest = NewImage(100, 100, 8);
    // The 100x100 mask destination takes on the source's size, depth and alpha entirely.
    MclImgCopy(dest.get(), src.get());
    EXPECT_EQ(InfoOf(dest.get()), (Info{5, 4, 16}));
    EXPECT_EQ(qAlpha(Pixel(dest.get(), 2, 2)), 90);
    // The source's (0,0) is still the gradient's black with alpha 90 after dest is cleared, so the
    // copy does not share pixels.
    MclImgClear(dest.get(), MclRGB(255, 0, 0));
    EXPECT_EQ(Pixel(src.get(), 0, 0), qRgba(0, 0, 0, 90));
    // Copying a picture onto itself must leave its size and depth as they were.
    MclImgCopy(src.get(), src.get());
    EXPECT_EQ(InfoOf(src.get()), (Info{5, 4, 16}));
}

TEST(MclImage, ResizeGivesExactSizeAndKeepsColours) {
    struct Case {
        int width, height;
        Info expected;
    } cases[] = {
        {720, 480, {720, 480, 24}}, {1, 1, {1, 1, 24}},   {7, 1001, {7, 1001, 24}},
        {0, 5, {0, 0, 24}},         {-3, -3, {0, 0, 24}}, {70000, 70000, {0, 0, 24}},
    };
    // Zero, negative and 70000x70000 targets empty the picture but keep depth 24. Every other
    // target is hit exactly.
    for (const Case& c : cases) {
        Image image = NewImage(800, 600, 24, MclRGB(200, 100, 50));
        MclImgResize(image.get(), c.width, c.height);
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        EXPECT_EQ(InfoOf(image.get()), c.expected);
        if (c.expected.width > 0) {
            // Reads the last column at mid height: smoothing must pass a uniform fill through
            // unchanged, even at the edge.
            EXPECT_EQ(Pixel(image.get(), c.expected.width - 1, c.expected.height / 2), qRgb(200, 100, 50));
        }
    }
    // Half-transparent red must stay red, not darken towards the transparent black.
    Image red = NewImage(40, 30, 24, MclRGB(255, 0, 0));
    Image half = Mask(40, 30, 128);
    MclImgAddAlpha(red.get(), half.get());
    MclImgResize(red.get(), 17, 9);
    EXPECT_EQ(Pixel(red.get(), 8, 4), qRgba(255, 0, 0, 128));
    Image mask = Mask(30, 30, 60);
    // A mask stays depth 8 and Grayscale8 when resized, including when one side grows from 30 to
    // 45.
    MclImgResize(mask.get(), 11, 45);
    EXPECT_EQ(InfoOf(mask.get()), (Info{11, 45, 8}));
    EXPECT_EQ(MclImgData(mask.get())->format(), QImage::Format_Grayscale8);
    EXPECT_EQ(Grey(mask.get(), 10, 44), 60);
    // Smooth: a hard black/white edge gets in-between greys when shrunk.
    Image stripes = NewImage(4, 1, 8);
    // A 2-wide left border on the 4x1 black mask gives white, white, black, black. Shrinking to 3
    // puts the middle sample across the edge, so smoothing yields a grey strictly between 0 and
    // 255.
    MclImgBorder(stripes.get(), 0, 0, 2, 0, MclRGB(255, 255, 255));
    MclImgResize(stripes.get(), 3, 1);
    const int middle = Grey(stripes.get(), 1, 0);
    EXPECT_GT(middle, 0);
    EXPECT_LT(middle, 255);
}

TEST(MclImage, CropKeepsTheRectangleClipped) {
    // The rectangle is clipped to the 10x8 source. For example, (-3,-2,6,5) spans x -3..2 and y
    // -2..2, which leaves 3x3 at the origin. Zero or negative sizes, or a rectangle wholly
    // outside, give an empty picture.
    struct Case {
        int x, y, width, height;
        QRect kept; // in the 10x8 source
    } cases[] = {
        {2, 3, 4, 2, QRect(2, 3, 4, 2)},
        {-3, -2, 6, 5, QRect(0, 0, 3, 3)},
        {7, 5, 100, 100, QRect(7, 5, 3, 3)},
        {0, 0, 10, 8, QRect(0, 0, 10, 8)},
        {10, 0, 5, 5, QRect()},
        {3, 3, -2, 4, QRect()},
        {3, 3, 0, 4, QRect()},
    };
    for (const Case& c : cases) {
        Image image = Gradient(10, 8);
        const QImage before = *MclImgData(image.get());
        MclImgCrop(image.get(), c.x, c.y, c.width, c.height);
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.width << "x" << c.height);
        EXPECT_EQ(InfoOf(image.get()), (Info{c.kept.width(), c.kept.height(), 24}));
        if (!c.kept.isEmpty()) {
            // The kept rectangle's two corners must land on the result's corners, which proves the
            // offset is applied.
            EXPECT_EQ(Pixel(image.get(), 0, 0), before.pixel(c.kept.topLeft()));
            EXPECT_EQ(Pixel(image.get(), c.kept.width() - 1, c.kept.height() - 1),
                      before.pixel(c.kept.bottomRight()));
        }
    }
}

TEST(MclImage, InsertIsClippedToTheDestination) {
    // For (-2,-1), the 4x3 source spans x -2..1 and y -1..1, so it covers only destination
    // (0,0)-(1,1). The INT_MIN/INT_MAX case must not wrap into any coverage.
    struct Case {
        int x, y;
        QRect covered; // part of the 10x8 destination the 4x3 source lands on
    } cases[] = {
        {2, 3, QRect(2, 3, 4, 3)},
        {-2, -1, QRect(0, 0, 2, 2)},
        {8, 6, QRect(8, 6, 2, 2)},
        {10, 0, QRect()},
        {-4, 0, QRect()},
        {0, -3, QRect()},
        {INT_MIN, INT_MAX, QRect()},
    };
    for (const Case& c : cases) {
        Image dest = NewImage(10, 8, 24, MclRGB(0, 0, 255));
        Image src = Gradient(4, 3);
        MclImgInsert(dest.get(), src.get(), c.x, c.y);
        SCOPED_TRACE(testing::Message() << "at " << c.x << "," << c.y);
        EXPECT_EQ(InfoOf(dest.get()), (Info{10, 8, 24}));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x) {
                const QRgb expected =
                    c.covered.contains(x, y) ? Pixel(src.get(), x - c.x, y - c.y) : qRgb(0, 0, 255);
                ASSERT_EQ(Pixel(dest.get(), x, y), expected) << x << "," << y;
            }
    }
}

TEST(MclImage, InsertBlendsBySourceAlpha) {
    const MclColor red = MclRGB(255, 0, 0), blue = MclRGB(0, 0, 255), white = MclRGB(255, 255, 255);
    // Worked expectations: half alpha gives red 255*128/255 = 128 and blue 255*127/255 = 127.
    // Alpha 51 white over grey 50 gives 51 + 50*204/255 = 91. White at 128 over a black mask gives
    // 128.
    struct Case {
        const char* name;
        int srcDepth;
        MclColor srcColour;
        int srcAlpha; // -1: no alpha channel
        int destDepth;
        MclColor destColour;
        QRgb expected; // at a covered pixel (a mask reads as grey)
    } cases[] = {
        {"opaque colour", 24, red, -1, 24, blue, qRgb(255, 0, 0)},
        {"half alpha", 24, red, 128, 24, blue, qRgb(128, 0, 127)},
        {"alpha 0 leaves dest", 24, red, 0, 24, blue, qRgb(0, 0, 255)},
        {"alpha 255 replaces", 16, red, 255, 24, blue, qRgb(255, 0, 0)},
        {"mask into colour is grey", 8, MclRGB(100, 100, 100), -1, 24, blue, qRgb(100, 100, 100)},
        {"mask into mask replaces", 8, MclRGB(200, 200, 200), -1, 8, MclRGB(50, 50, 50), qRgb(200, 200, 200)},
        {"mask with alpha into mask blends", 8, white, 51, 8, MclRGB(50, 50, 50), qRgb(91, 91, 91)},
        {"colour into mask is grey", 24, white, 128, 8, 0, qRgb(128, 128, 128)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image dest = NewImage(6, 6, c.destDepth, c.destColour);
        Image src = NewImage(3, 3, c.srcDepth, c.srcColour);
        if (c.srcAlpha >= 0) {
            Image alpha = Mask(3, 3, c.srcAlpha);
            MclImgAddAlpha(src.get(), alpha.get());
        }
        MclImgInsert(dest.get(), src.get(), 1, 1);
        // Forces full alpha so only the colour channels are compared. (2,2) lies inside the 3x3
        // source placed at (1,1); (5,5) lies outside and must equal a fresh fill at the
        // destination depth.
        EXPECT_EQ(Pixel(dest.get(), 2, 2) | 0xff000000u, c.expected);
        EXPECT_EQ(Pixel(dest.get(), 5, 5), Pixel(NewImage(1, 1, c.destDepth, c.destColour).get(), 0, 0));
        EXPECT_EQ(InfoOf(dest.get()).depth, c.destDepth);
    }
}

TEST(MclImage, InsertOntoAPictureWithAlphaComposesBothOpacities) {
    Image dest = NewImage(4, 4, 24, MclRGB(0, 0, 255));
    Image destAlpha = Mask(4, 4, 128);
    MclImgAddAlpha(dest.get(), destAlpha.get());
    Image src = NewImage(2, 2, 24, MclRGB(255, 0, 0));
    Image srcAlpha = Mask(2, 2, 128);
    MclImgAddAlpha(src.get(), srcAlpha.get());
    // Worked numbers: red 255*0.5/0.75 = 170 and blue 255*0.25/0.75 = 85. The alpha 0.75*255 is
    // about 191, and the tolerance of 1 allows for 128 not being exactly half.
    MclImgInsert(dest.get(), src.get(), 0, 0);
    // Opacity 0.5 over 0.5 gives 0.75; the colour is two parts red to one part blue.
    const QRgb p = Pixel(dest.get(), 1, 1);
    EXPECT_NEAR(qAlpha(p), 192, 1);
    EXPECT_NEAR(qRed(p), 170, 1);
    EXPECT_NEAR(qBlue(p), 85, 1);
    // An uncovered pixel keeps both its blue and its alpha of 128.
    EXPECT_EQ(Pixel(dest.get(), 3, 3), qRgba(0, 0, 255, 128));
}

TEST(MclImage, InsertIntoItselfReadsTheOldPixels) {
    Image image = Gradient(6, 6);
    const QImage before = *MclImgData(image.get());
    // Overlapping source and destination shifted by (2,2). The results match a copy taken
    // beforehand, so (5,5) gets the old (3,3), and pixels outside the target, like (1,1), are
    // unchanged.
    MclImgInsert(image.get(), image.get(), 2, 2);
    EXPECT_EQ(Pixel(image.get(), 5, 5), before.pixel(3, 3));
    EXPECT_EQ(Pixel(image.get(), 2, 2), before.pixel(0, 0));
    EXPECT_EQ(Pixel(image.get(), 1, 1), before.pixel(1, 1));
}

TEST(MclImage, AddAlphaNeedsAMaskOfEqualSize) {
    Image image = Gradient(5, 5);
    Image wrong = Mask(4, 5, 10);
    // A 4x5 mask on a 5x5 picture is ignored, so no alpha channel appears.
    MclImgAddAlpha(image.get(), wrong.get());
    EXPECT_FALSE(MclImgData(image.get())->hasAlphaChannel());
    Image mask = NewImage(5, 5, 8);
    // A bottom border of two rows at 200 gives alpha 200 in rows 3 and 4 and 0 elsewhere. (4,4)
    // keeps its colour unmultiplied.
    MclImgBorder(mask.get(), 0, 0, 0, 2, MclRGB(200, 200, 200));
    const QRgb colour = Pixel(image.get(), 4, 4);
    MclImgAddAlpha(image.get(), mask.get());
    EXPECT_EQ(InfoOf(image.get()), (Info{5, 5, 24}));
    EXPECT_EQ(qAlpha(Pixel(image.get(), 0, 0)), 0);
    EXPECT_EQ(Pixel(image.get(), 4, 4), qRgba(qRed(colour), qGreen(colour), qBlue(colour), 200));
    // A second mask replaces the first.
    Image full = Mask(5, 5, 255);
    MclImgAddAlpha(image.get(), full.get());
    EXPECT_EQ(qAlpha(Pixel(image.get(), 0, 0)), 255);
}

TEST(MclImage, BrightnessInPercent) {
    // Each channel is scaled by (100+p)/100 and clamped, independently of the others. For example,
    // -66 on 200, 100, 50 gives 68, 34, 17; +50 gives 300 clamped to 255, then 150 and 75; -500
    // clamps to 0.
    struct Case {
        int r, g, b;
        QRgb expected; // from (200, 100, 50)
    } cases[] = {
        {0, 0, 0, qRgb(200, 100, 50)},      {-100, -100, -100, qRgb(0, 0, 0)},
        {-50, -50, -50, qRgb(100, 50, 25)}, {-66, -66, -66, qRgb(68, 34, 17)},
        {-100, 0, -50, qRgb(0, 100, 25)},   {-500, -500, -500, qRgb(0, 0, 0)},
        {50, 50, 50, qRgb(255, 150, 75)},
    };
    for (const Case& c : cases) {
        Image image = NewImage(3, 2, 16, MclRGB(200, 100, 50));
        MclImgBrightness(image.get(), c.r, c.g, c.b);
        EXPECT_EQ(Pixel(image.get(), 2, 1), c.expected) << c.r << " " << c.g << " " << c.b;
    }
    Image mask = Mask(3, 3, 200);
    // Grey 200 at -57 becomes 200*0.43 = 86.
    MclImgBrightness(mask.get(), -57, -57, -57);
    EXPECT_EQ(Grey(mask.get(), 1, 1), 86);
    // The alpha channel is not a colour: it stays.
    Image alpha = NewImage(2, 2, 24, MclRGB(100, 100, 100));
    Image m = Mask(2, 2, 77);
    MclImgAddAlpha(alpha.get(), m.get());
    // Brightness -100 blackens the colour but leaves the alpha at 77.
    MclImgBrightness(alpha.get(), -100, -100, -100);
    EXPECT_EQ(Pixel(alpha.get(), 0, 0), qRgba(0, 0, 0, 77));
}

TEST(MclImage, BorderDrawsEachEdge) {
    struct Case {
        int l, t, r, b;
    } cases[] = {{2, 2, 2, 2}, {1, 0, 3, 0}, {0, 4, 0, 1}, {-2, 1, 0, 0}, {50, 0, 0, 0}};
    for (const Case& c : cases) {
        Image image = NewImage(8, 6, 24, MclRGB(0, 0, 0));
        MclImgBorder(image.get(), c.l, c.t, c.r, c.b, MclRGB(51, 102, 153));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool edge = x < c.l || x >= 8 - c.r || y < c.t || y >= 6 - c.b;
                ASSERT_EQ(Pixel(image.get(), x, y), edge ? qRgb(51, 102, 153) : qRgb(0, 0, 0))
                    << c.l << c.t << c.r << c.b << " at " << x << "," << y;
            }
    }
}

TEST(MclImage, ShowInRectPaintsOntoTheSurface) {
    Image image = Gradient(20, 10);
    RecordingSurface surface;
    // The surface receives the picture at its own 20x10 size together with the requested target
    // rectangle, and one Repaint follows the Paint.
    MclImgShowInRect(image.get(), &surface, 5, 6, 200, 100, 0);
    EXPECT_EQ(surface.paints, 1);
    EXPECT_EQ(surface.repaints, 1);
    EXPECT_EQ(surface.rect, QRect(5, 6, 200, 100));
    EXPECT_EQ(surface.painted.size(), QSize(20, 10));
    EXPECT_EQ(surface.painted.pixel(3, 4), Pixel(image.get(), 3, 4));
    // A zero-width target and an empty picture both paint nothing, so the paint count stays at 1.
    MclImgShowInRect(image.get(), &surface, 0, 0, 0, 100);
    Image empty = NewImage();
    MclImgShowInRect(empty.get(), &surface, 0, 0, 10, 10);
    EXPECT_EQ(surface.paints, 1);
}

TEST(MclImage, DibBecomesAColourPicture) {
    // Each format replaces a 1x1 mask with a 4x3 RGB32 picture. The ARGB fill at alpha 128 becomes
    // colour times opacity: 200*128/255 is about 100, then 50 and 25, within 1.
    QImage argb(4, 3, QImage::Format_ARGB32);
    argb.fill(qRgba(200, 100, 50, 128));
    QImage indexed(4, 3, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(1, 2, 3), qRgb(40, 50, 60)});
    indexed.fill(1);
    QImage grey(4, 3, QImage::Format_Grayscale8);
    grey.fill(99);
    QImage rgb888(4, 3, QImage::Format_RGB888);
    rgb888.fill(qRgb(9, 8, 7));
    struct Case {
        QImage bitmap;
        QRgb expected;
    } cases[] = {
        {argb, qRgb(100, 50, 25)}, // transparency shows as black
        {indexed, qRgb(40, 50, 60)},
        {grey, qRgb(99, 99, 99)},
        {rgb888, qRgb(9, 8, 7)},
    };
    for (const Case& c : cases) {
        Image image = NewImage(1, 1, 8);
        MclDIBToImg(image.get(), c.bitmap);
        EXPECT_EQ(InfoOf(image.get()), (Info{4, 3, 24}));
        EXPECT_EQ(MclImgData(image.get())->format(), QImage::Format_RGB32);
        const QRgb p = Pixel(image.get(), 3, 2);
        EXPECT_NEAR(qRed(p), qRed(c.expected), 1);
        EXPECT_NEAR(qGreen(p), qGreen(c.expected), 1);
        EXPECT_NEAR(qBlue(p), qBlue(c.expected), 1);
    }
    Image image = Gradient(3, 3);
    // A null QImage empties the picture to 0x0 but still reports depth 24.
    MclDIBToImg(image.get(), QImage());
    EXPECT_EQ(InfoOf(image.get()), (Info{0, 0, 24}));
}

TEST(MclImage, SimpleReadFirstImageUsesTheSharedReader) {
    TestDir dir;
    QImage photo(1600, 1200, QImage::Format_RGB32);
    photo.fill(qRgb(30, 160, 90));
    ASSERT_TRUE(photo.save(dir.File("photo.jpg"), "JPEG", 90));
    ASSERT_TRUE(photo.copy(0, 0, 30, 20).save(dir.File("small.png")));
    {
        QFile broken(dir.File("broken.jpg"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        // Writes a file that is not a decodable picture, so reading it must fail.
        broken.write("\xff\xd8\xff\xe0 not really a picture");
    }
    Image image = NewImage();
    EXPECT_EQ(MclSimpleReadFirstImage(dir.File("small.png"), image.get()), 0);
    EXPECT_EQ(InfoOf(image.get()), (Info{30, 20, 24}));
    EXPECT_EQ(MclSimpleReadFirstImage(dir.File("photo.jpg"), image.get()), 0);
    EXPECT_EQ(InfoOf(image.get()), (Info{1600, 1200, 24}));
    // With a hint the JPEG is decoded smaller, still covering the hint.
    EXPECT_EQ(MclSimpleReadFirstImage(dir.File("photo.jpg"), image.get(), QSize(352, 240)), 0);
    const Info hinted = InfoOf(image.get());
    EXPECT_GE(hinted.width, 352);
    EXPECT_GE(hinted.height, 240);
    EXPECT_LE(hinted.width, 800);
    const QRgb p = Pixel(image.get(), hinted.width / 2, hinted.height / 2);
    EXPECT_NEAR(qGreen(p), 160, 4);
    // A photo taken sideways comes out upright.
    QImageWriter writer(dir.File("turned.jpg"));
    // Stores a rotate-by-90 transformation with a 40x20 crop, so reading must apply it and give
    // 20x40.
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    ASSERT_TRUE(writer.write(photo.copy(0, 0, 40, 20)));
    Image turned = NewImage();
    EXPECT_EQ(MclSimpleReadFirstImage(dir.File("turned.jpg"), turned.get()), 0);
    EXPECT_EQ(InfoOf(turned.get()), (Info{20, 40, 24}));
    // Failures say so and leave the picture as it was.
    for (const char* name : {"missing.jpg", "broken.jpg"}) {
        // Both the missing and the broken file return nonzero, and the picture keeps the hinted
        // size from the earlier read.
        EXPECT_NE(MclSimpleReadFirstImage(dir.File(QString::fromLatin1(name)), image.get()), 0) << name;
        EXPECT_EQ(InfoOf(image.get()), hinted) << name;
    }
}

} // namespace
