// Text styles of the media library: extents, where the letters land, and that a
// line adds nothing but its letters and shadow to a picture or a mask.
#include "platform/mcl/mcl_image.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

struct ImageDeleter {
    void operator()(MclImage* image) const { MclImgFree(image); }
};
struct TextDeleter {
    void operator()(MclText* text) const { MclTextFree(text); }
};
using Image = std::unique_ptr<MclImage, ImageDeleter>;
using Text = std::unique_ptr<MclText, TextDeleter>;

const MclColor kWhite = MclRGB(255, 255, 255), kBlack = 0, kKey = MclRGB(0, 255, 0);

Image NewImage(int width, int height, int depth, MclColor fill) {
    Image image(MclImgCreate());
    MclImgRedim(image.get(), width, height, depth);
    MclImgClear(image.get(), fill);
    return image;
}

Text NewText(const char* face, int height, int style = 0, MclColor colour = kWhite, MclColor shadow = kWhite,
             MclColor key = kBlack) {
    Text text(MclTextCreate());
    MclTextSetFont(text.get(), QString::fromLatin1(face), height, style, 1);
    MclTextSetColor(text.get(), colour, shadow, key, -1);
    return text;
}

QSize Extents(HMCLTEXT text, const QString& line) {
    int w = -1, h = -1;
    MclTextGetExtents(text, line, &w, &h);
    return QSize(w, h);
}

// Bounding box of the non-zero pixels of a mask, and their largest value.
struct Ink {
    QRect box;
    int max = 0;
};
Ink InkOf(HMCLIMG mask) {
    const QImage& q = *MclImgData(mask);
    Ink ink;
    for (int y = 0; y < q.height(); ++y)
        for (int x = 0; x < q.width(); ++x)
            if (const int v = q.constScanLine(y)[x]; v > 0) {
                ink.box |= QRect(x, y, 1, 1);
                ink.max = std::max(ink.max, v);
            }
    return ink;
}

const QString kLine = QStringLiteral("Summer 2024, Gdańsk");

TEST(MclText, ExtentsFollowHeightStyleAndShadow) {
    Text plain = NewText("Arial", -40);
    const QSize base = Extents(plain.get(), kLine);
    // A character height of 40 pixels gives a cell a little taller than that.
    EXPECT_GE(base.height(), 40);
    EXPECT_LE(base.height(), 52);
    EXPECT_GT(base.width(), 10 * 20);
    EXPECT_EQ(Extents(plain.get(), QString()).width(), 0);
    EXPECT_GT(Extents(plain.get(), kLine + kLine).width(), base.width() + base.width() / 2);

    // A positive height is the whole cell.
    Text cell = NewText("Arial", 40);
    EXPECT_NEAR(Extents(cell.get(), kLine).height(), 40, 1);

    Text bold = NewText("Arial", -40, MclStyleBold);
    EXPECT_GT(Extents(bold.get(), kLine).width(), base.width());

    struct Case {
        int mode, dx, dy;
        QSize added;
    } cases[] = {{0, 5, 5, QSize(0, 0)},
                 {1, 2, 3, QSize(2, 3)},
                 {1, -4, 1, QSize(4, 1)},
                 {2, 2, 2, QSize(4, 4)},
                 {7, 9, 9, QSize(0, 0)}};
    for (const Case& c : cases) {
        Text t = NewText("Arial", -40);
        MclTextShadow(t.get(), c.mode, c.dx, c.dy);
        EXPECT_EQ(Extents(t.get(), kLine), base + c.added) << c.mode << " " << c.dx << "," << c.dy;
    }

    int w = 5, h = 5;
    MclTextGetExtents(nullptr, kLine, &w, &h);
    EXPECT_EQ(QSize(w, h), QSize(0, 0));
}

TEST(MclText, FacesResolveToInstalledFonts) {
    // The usual face names must give real, different faces, not one fallback.
    Text sans = NewText("Arial", -40), serif = NewText("Times New Roman", -40);
    EXPECT_NE(Extents(sans.get(), kLine).width(), Extents(serif.get(), kLine).width());
}

TEST(MclText, LineIntoAMaskCoversItsBoxOnly) {
    struct Case {
        const char* face;
        int height, style, mode, dx, dy, x, y;
    } cases[] = {
        {"Arial", -30, 0, 0, 0, 0, 20, 15},
        {"Times New Roman", -24, MclStyleItalic | MclStyleUnderline, 1, 2, 2, 5, 40},
        {"Arial", 36, MclStyleBold, 2, 2, 2, 0, 0},
        {"Arial", -30, MclStyleStrikeOut, 1, -3, -2, 30, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.face << " " << c.height << " mode " << c.mode);
        Image mask = NewImage(480, 120, 8, kBlack);
        Text t = NewText(c.face, c.height, c.style);
        MclTextShadow(t.get(), c.mode, c.dx, c.dy);
        const QSize size = Extents(t.get(), kLine);
        MclImgText(mask.get(), t.get(), c.x, c.y, kLine);
        const Ink ink = InkOf(mask.get());
        EXPECT_EQ(ink.max, 255);
        EXPECT_TRUE(QRect(QPoint(c.x, c.y), size).contains(ink.box)) << ink.box.x() << "," << ink.box.y();
        // The letters fill most of the box, not a corner of it.
        EXPECT_GT(ink.box.width(), size.width() * 8 / 10);
        EXPECT_GT(ink.box.height(), size.height() / 2);
    }
}

// Underline and strike-out draw a line across the whole text; plain and italic do not.
TEST(MclText, StyleBitsDrawTheirLines) {
    struct Case {
        int style;
        bool line;
    } cases[] = {{0, false}, {MclStyleItalic, false}, {MclStyleUnderline, true}, {MclStyleStrikeOut, true}};
    for (const Case& c : cases) {
        Image mask = NewImage(520, 60, 8, kBlack);
        Text t = NewText("Arial", -30, c.style);
        MclImgText(mask.get(), t.get(), 0, 0, kLine);
        const QImage& q = *MclImgData(mask.get());
        const Ink ink = InkOf(mask.get());
        int widest = 0;
        for (int y = 0; y < q.height(); ++y) {
            int run = 0;
            for (int x = 0; x < q.width(); ++x) {
                run = q.constScanLine(y)[x] > 128 ? run + 1 : 0;
                widest = std::max(widest, run);
            }
        }
        EXPECT_EQ(widest > ink.box.width() * 9 / 10, c.line) << "style " << c.style << ", run " << widest;
    }
}

TEST(MclText, GreyTextGivesThatOpacity) {
    for (int grey : {1, 77, 180, 255}) {
        Image mask = NewImage(300, 60, 8, kBlack);
        Text t = NewText("Arial", -30, 0, MclRGB(grey, grey, grey), MclRGB(grey, grey, grey));
        MclTextShadow(t.get(), 1, 2, 2);
        MclImgText(mask.get(), t.get(), 0, 0, kLine);
        EXPECT_EQ(InkOf(mask.get()).max, grey);
    }
    // Drawn again over itself in a lower grey, the letters take that grey.
    Image mask = NewImage(300, 60, 8, kBlack);
    Text bright = NewText("Arial", -30);
    MclImgText(mask.get(), bright.get(), 0, 0, kLine);
    Text dim = NewText("Arial", -30, 0, MclRGB(40, 40, 40));
    MclImgText(mask.get(), dim.get(), 0, 0, kLine);
    const QImage& q = *MclImgData(mask.get());
    int full = 0;
    for (int y = 0; y < q.height(); ++y)
        for (int x = 0; x < q.width(); ++x)
            full += q.constScanLine(y)[x] == 40;
    EXPECT_GT(full, 100);
}

// Only the letters and their shadow reach the picture: every pixel the same line
// leaves black in a mask is untouched, and fully covered ones take the text colour.
TEST(MclText, OnAPictureOnlyLettersAndShadowShow) {
    struct Case {
        int mode, dx, dy;
    } cases[] = {{0, 0, 0}, {1, 2, 2}, {2, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        Image picture = NewImage(400, 80, 24, MclRGB(10, 60, 110));
        Image mask = NewImage(400, 80, 8, kBlack);
        Text colour = NewText("Arial", -40, MclStyleBold, MclRGB(250, 220, 0), MclRGB(160, 160, 160), kKey);
        Text opacity = NewText("Arial", -40, MclStyleBold, kWhite, kWhite, kBlack);
        for (HMCLTEXT t : {colour.get(), opacity.get()})
            MclTextShadow(t, c.mode, c.dx, c.dy);
        MclImgText(picture.get(), colour.get(), 12, 9, kLine);
        MclImgText(mask.get(), opacity.get(), 12, 9, kLine);
        const QImage& p = *MclImgData(picture.get());
        const QImage& m = *MclImgData(mask.get());
        int letters = 0, shadow = 0;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x) {
                const int cover = m.constScanLine(y)[x];
                if (cover == 0) {
                    ASSERT_EQ(p.pixel(x, y), qRgb(10, 60, 110)) << x << "," << y;
                }
                letters += p.pixel(x, y) == qRgb(250, 220, 0);
                shadow += p.pixel(x, y) == qRgb(160, 160, 160);
            }
        EXPECT_GT(letters, 500);
        EXPECT_EQ(shadow > 20, c.mode != 0);
    }
}

TEST(MclText, MaskWithLettersLaysIntoAnotherMask) {
    // A block mask whose own grey is its opacity adds its letters without its black box.
    Image letters = NewImage(200, 50, 8, kBlack);
    Text t = NewText("Arial", -30);
    MclImgText(letters.get(), t.get(), 0, 0, kLine);
    MclImgAddAlpha(letters.get(), letters.get());
    Image frame = NewImage(300, 100, 8, MclRGB(100, 100, 100));
    MclImgInsert(frame.get(), letters.get(), 50, 20);
    const Ink ink = InkOf(letters.get());
    EXPECT_EQ(qRed(MclImgData(frame.get())->pixel(50, 20 + 49)), 100);
    const QImage& f = *MclImgData(frame.get());
    const QImage& l = *MclImgData(letters.get());
    int checked = 0;
    for (int y = 0; y < l.height(); ++y)
        for (int x = 0; x < l.width(); ++x)
            if (l.constScanLine(y)[x] == 255) {
                ASSERT_EQ(f.constScanLine(y + 20)[x + 50], 255);
                ++checked;
            } else if (l.constScanLine(y)[x] == 0) {
                ASSERT_EQ(f.constScanLine(y + 20)[x + 50], 100);
            }
    EXPECT_GT(checked, 100);
    EXPECT_FALSE(ink.box.isEmpty());
}

TEST(MclText, ClippedAndBadCallsAreSafe) {
    // A line cut by the edges shows exactly the part of the whole line that is inside.
    Image mask = NewImage(100, 40, 8, kBlack);
    Text t = NewText("Arial", -30);
    const QSize size = Extents(t.get(), kLine);
    MclImgText(mask.get(), t.get(), -size.width() / 2, -10, kLine);
    Image whole = NewImage(size.width() + 100, size.height() + 40, 8, kBlack);
    MclImgText(whole.get(), t.get(), 0, 0, kLine);
    MclImgCrop(whole.get(), size.width() / 2, 10, 100, 40);
    EXPECT_FALSE(InkOf(mask.get()).box.isEmpty());
    EXPECT_EQ(*MclImgData(mask.get()), *MclImgData(whole.get()));
    for (QPoint at : {QPoint(100, 0), QPoint(0, 40), QPoint(-size.width(), 0), QPoint(INT_MIN, INT_MAX),
                      QPoint(INT_MAX, INT_MIN)}) {
        Image blank = NewImage(100, 40, 8, kBlack);
        MclImgText(blank.get(), t.get(), at.x(), at.y(), kLine);
        EXPECT_TRUE(InkOf(blank.get()).box.isEmpty()) << at.x() << "," << at.y();
    }
    // Wild heights, unknown faces, null handles and empty pictures do no harm.
    MclTextSetFont(t.get(), QStringLiteral("No Such Face At All"), INT_MIN, 255, 1);
    MclImgText(mask.get(), t.get(), 0, 0, kLine);
    MclTextSetFont(t.get(), QString(), INT_MAX, 0, 1);
    EXPECT_GT(Extents(t.get(), QStringLiteral("x")).height(), 0);
    MclImgText(mask.get(), nullptr, 0, 0, kLine);
    MclImgText(nullptr, t.get(), 0, 0, kLine);
    Image empty(MclImgCreate());
    MclImgText(empty.get(), t.get(), 0, 0, kLine);
    MclTextSetFont(nullptr, QStringLiteral("Arial"), -10, 0, 1);
    MclTextSetColor(nullptr, 0, 0, 0, -1);
    MclTextShadow(nullptr, 1, 1, 1);
    MclTextFree(nullptr);
    int w = 0, h = 0;
    MclImgGetInfo(empty.get(), &w, &h, nullptr);
    EXPECT_EQ(QSize(w, h), QSize(0, 0));
}

} // namespace

// For pixels shown narrower than high (a DVD's), the letters are drawn wider by the
// stretch, and stay that wide when the font is set again.
TEST(MclText, StretchWidensTheLettersOnly) {
    Text plain = NewText("Arial", -40);
    const QSize base = Extents(plain.get(), kLine);
    for (const int percent : {75, 113, 133}) {
        SCOPED_TRACE(percent);
        Text t = NewText("Arial", -40);
        MclTextSetStretch(t.get(), percent);
        const QSize wide = Extents(t.get(), kLine);
        EXPECT_EQ(wide.height(), base.height());
        EXPECT_NEAR(wide.width(), base.width() * percent / 100.0, base.width() * 0.02 + 2);
        MclTextSetFont(t.get(), QStringLiteral("Arial"), -40, 0);
        EXPECT_EQ(Extents(t.get(), kLine), wide);
    }
    Text back = NewText("Arial", -40);
    MclTextSetStretch(back.get(), 140);
    MclTextSetStretch(back.get(), 100);
    EXPECT_EQ(Extents(back.get(), kLine), base);
}
