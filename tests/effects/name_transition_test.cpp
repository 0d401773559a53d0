/*
 * Tests TNameTransition, which lays a title over a picture. SetUpStyle builds the text style for a
 * colour or a mask pass, BreakLines splits the title into Lines that fit a width, DrawStatic draws
 * the whole title once, and Animate draws one frame of an effect chosen by number. Index 1 of an
 * animation builds TextImage and TextMask, and later indexes draw from them. The tests check that
 * a frame depends only on its index, that the random effect is picked once, and that Lines, Style
 * and TextImage are released after the last index. Fixtures make solid pictures and compare grey
 * frames with the mask.
 */
#include "app/random.h"
#include "effects/name_transition.h"
#include "platform/mcl/mcl_image_data.h"
#include "text_effect_fixtures.h"
#include <functional>
#include <vector>

using namespace textfx_test;

namespace {

// Pixel width of s in the style, asked of MclTextGetExtents with the height pointer null; the
// line-breaking cases set their widths from it so they follow whatever face is rendered.
int Width(HMCLTEXT style, const QString& s) {
    int w = 0;
    MclTextGetExtents(style, s, &w, nullptr);
    return w;
}

// Pixel height measured the same way; the drawing tests use it as the line height lh to predict
// how many lines fit a box.
int Height(HMCLTEXT style, const QString& s) {
    int h = 0;
    MclTextGetExtents(style, s, nullptr, &h);
    return h;
}

// Twelve letters with no space: one word wider than the narrow boxes below, so it can't be broken
// and must stand alone or be cut to the box's width.
const QString kLong = QStringLiteral("WWWWWWWWWWWW");

} // namespace

TEST(NameTransitionTest, StyleFollowsTheShadowStyleAndThePass) {
    // One row per shadow style: the shadow colour, mode and offset the colour pass must set; the
    // offset is expected in both dx and dy.
    struct Case {
        int shadow;
        MclColor shadowColour;
        int mode, dx;
    };
    const std::vector<Case> cases = {{0, MclRGB(160, 160, 160), 0, 0}, {1, MclRGB(160, 160, 160), 1, 2},
                                     {2, MclRGB(160, 160, 160), 1, 1}, {3, MclRGB(255, 255, 255), 2, 1},
                                     {4, MclRGB(51, 102, 153), 2, 1},  {5, MclRGB(0, 0, 0), 2, 1}};
    // Bold, strike-out, a named face and a non-white colour make every attribute visible, so a
    // style that dropped one fails the checks below.
    TTempletFont font = WhiteFont(-31);
    font.Name = "Times New Roman";
    font.Color = MclRGB(200, 10, 30);
    font.Bold = font.StrikeOut = true;
    TNameTransition t;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shadow);
        t.SetUpStyle(font, c.shadow, TTextPass::Colour);
        const MclText& colour = *t.Style;
        EXPECT_EQ(colour.height, -31);
        EXPECT_TRUE(colour.font.bold() && colour.font.strikeOut() && !colour.font.italic());
        EXPECT_EQ(colour.textColor, font.Color);
        EXPECT_EQ(colour.shadowColor, c.shadowColour);
        EXPECT_EQ(colour.keyColor, MclRGB(0, 255, 0));
        EXPECT_EQ(colour.shadowMode, c.mode);
        EXPECT_EQ(colour.dx, c.dx);
        EXPECT_EQ(colour.dy, c.dx);
        // The mask pass keeps the colour pass's shadow mode but paints text and shadow white over
        // a black key, so the mask's grey is the text's opacity.
        t.SetUpStyle(font, c.shadow, TTextPass::Mask);
        const MclText& mask = *t.Style;
        EXPECT_EQ(mask.textColor, MclRGB(255, 255, 255));
        EXPECT_EQ(mask.shadowColor, MclRGB(255, 255, 255));
        EXPECT_EQ(mask.keyColor, MclRGB(0, 0, 0));
        EXPECT_EQ(mask.shadowMode, c.mode);
    }
    // Another shadow style sets the font only.
    t.SetUpStyle(font, 6, TTextPass::Colour);
    // After style 5's mask pass set white text, style 6 still shows a default MclText's text
    // colour, so Style is built afresh on each call.
    const MclText fresh;
    EXPECT_EQ(t.Style->height, -31);
    EXPECT_EQ(t.Style->textColor, fresh.textColor);
    EXPECT_EQ(t.Style->shadowMode, 0);
}

TEST(NameTransitionTest, BreakLinesFollowsWordsSpacesAndBreaks) {
    TNameTransition t;
    t.SetUpStyle(WhiteFont(), 0, TTextPass::Colour);
    HMCLTEXT s = t.Style.get();
    // Wide enough that no case here breaks on width; only the breaks, and the narrow widths
    // further down, decide the lines.
    const int wide = 10000;
    struct Case {
        QString text;
        int maxWidth;
        QStringList lines;
    };
    // As the cases show: \r ends a line and \r\n is one break, a lone \n is dropped, runs of
    // spaces are kept, a blank line comes back as one space, and one-word lines carry a leading
    // space that a fitting two-word line does not.
    const std::vector<Case> cases = {
        {"ab cd", wide, {"ab cd"}},
        {"ab", wide, {" ab"}},
        {" ab", wide, {"  ab"}},
        {"ab   cd", wide, {"ab   cd"}},
        {"ab\r\ncd", wide, {" ab", " cd"}},
        {"ab\ncd", wide, {" abcd"}},
        {"ab\r\rcd", wide, {" ab", " ", " cd"}},
        // The candidate must be narrower than the width, not as wide.
        {"ab cd", Width(s, " ab cd"), {" ab", "cd"}},
        {"ab cd", Width(s, " ab cd") + 1, {"ab cd"}},
        // A word wider than the box stands whole on a line of its own.
        {"ab " + kLong + " cd", Width(s, kLong) - 1, {" ab", kLong, "cd"}},
        {kLong + " cd", Width(s, kLong) - 1, {kLong, " cd"}},
        {kLong, Width(s, kLong) - 1, {kLong, ""}},
    };
    // One object is reused, so each call must replace Lines rather than append to them.
    for (const Case& c : cases) {
        t.BreakLines(c.text, c.maxWidth);
        EXPECT_EQ(t.Lines, c.lines) << c.text.toStdString() << " in " << c.maxWidth;
    }
}

TEST(NameTransitionTest, DrawStaticDrawsTheFirstLineEvenWhenTooTallAndStopsBelowTheBox) {
    TNameTransition probe;
    probe.SetUpStyle(WhiteFont(), 0, TTextPass::Colour);
    // lh is the first line's height as BreakLines gives it, leading space included.
    const int lh = Height(probe.Style.get(), " ab");
    struct Case {
        int boxHeight;
        bool second;
    };
    // The second line is drawn when the first line's bottom plus the gap stays in the box.
    for (const Case c : {Case{5, false}, Case{lh + 3, false}, Case{lh + 4, true}, Case{200, true}}) {
        // The destination is half the source's size, so the width check shows DrawStatic resizes
        // it to the source when the size is not restored.
        Image source = Solid(200, 150, Qt::black);
        Image out = Solid(100, 75, Qt::red);
        TNameTransition t;
        // The box runs from y = 10 to 10 + boxHeight; a 5-pixel box is far shorter than lh, yet
        // the first line is drawn.
        t.DrawStatic(source.get(), out.get(), "ab\rcd", {10, 10, 190, 10 + c.boxHeight}, WhiteFont(), 0,
                     false);
        EXPECT_EQ(textfx::ImageWidth(out.get()), 200);
        const QRect lit = LitBox(GreyOf(out.get()));
        ASSERT_FALSE(lit.isEmpty()) << c.boxHeight;
        EXPECT_GE(lit.top(), 10);
        EXPECT_EQ(lit.bottom() >= 10 + lh + 4, c.second) << c.boxHeight;
        // DrawStatic clears Lines and frees Style before returning, so a one-off draw leaves
        // nothing behind.
        EXPECT_TRUE(t.Lines.isEmpty());
        EXPECT_EQ(t.Style, nullptr);
    }
    // Restoring the size scales the result back to the destination's former size.
    Image source = Solid(200, 150, Qt::black);
    Image out = Solid(100, 75, Qt::red);
    TNameTransition().DrawStatic(source.get(), out.get(), "ab", {10, 10, 190, 140}, WhiteFont(), 1, true);
    EXPECT_EQ(textfx::ImageWidth(out.get()), 100);
    EXPECT_EQ(textfx::ImageHeight(out.get()), 75);
    // A grey above 100 shows the white text survived the scaling from 200x150 back to 100x75.
    EXPECT_GT(MaxGrey(GreyOf(out.get())), 100);
}

TEST(NameTransitionTest, BlockDropsLinesPassingTheBoxHeight) {
    TNameTransition probe;
    probe.SetUpStyle(WhiteFont(), 0, TTextPass::Colour);
    const int lh = Height(probe.Style.get(), " ab");
    struct Case {
        int boxHeight;
        int blockHeight;
    };
    // A block of k lines is k * lh tall plus 4 for each gap: one line gives lh, two give 2 * lh +
    // 4, three give 3 * lh + 8. A line is kept only if it ends inside the box, so lh - 1 keeps
    // none and 2 * lh + 3 keeps one.
    for (const Case c : {Case{lh - 1, 0}, Case{lh, lh}, Case{2 * lh + 3, lh}, Case{2 * lh + 4, 2 * lh + 4},
                         Case{500, 3 * lh + 8}}) {
        Image source = Solid(300, 600, Qt::black);
        Image out = Solid(300, 600, Qt::black);
        TNameTransition t;
        // Index 1 lays out the block and fills TextImage and TextMask, whose heights are the
        // block's.
        t.Animate(source.get(), out.get(), "ab\rcd\ref", {0, 0, 200, c.boxHeight}, WhiteFont(), 0, 3, 4, 1);
        EXPECT_EQ(textfx::ImageHeight(t.TextImage.get()), c.blockHeight) << c.boxHeight;
        EXPECT_EQ(textfx::ImageHeight(t.TextMask.get()), c.blockHeight);
        if (c.blockHeight == 0) { // an empty block leaves the source as it is
            EXPECT_TRUE(SamePixels(out.get(), source.get()));
        }
    }
}

// Each row: the effect, the frame, and the part of the block and where it lands, from
// the block's size (w, h), the frame's (W, H) and the box's left and top.
struct PlaceCase {
    int effect;
    int i, n;
    int left, top;
    // part is the rectangle of the mask, in block coordinates, that must appear, and at is where
    // its top-left lands; both are functions because w and h are known only after the first
    // Animate call.
    std::function<QRect(int w, int h, int W, int H)> part;
    std::function<QPoint(int w, int h, int W, int H)> at;
};

TEST(NameTransitionTest, BlockEffectsPlaceTheirPartOfTheBlock) {
    // The fractions come from i and n as p = i / (n + 1) and q = 1 - p: 2 of 3 gives p = 2/4, 4 of
    // 4 gives 0.8, and 1 of 3 leaves q = 0.75, the factor in the slide rows.
    const std::vector<PlaceCase> cases = {
        // p = 1/2: half the block wiped in from the left
        {3, 2, 3, 20, 30, [](int w, int h, int, int) { return QRect(0, 0, w / 2, h); },
         [](int, int, int, int) { return QPoint(20, 30); }},
        {3, 4, 4, 20, 30, [](int w, int h, int, int) { return QRect(0, 0, int(0.8 * w), h); },
         [](int, int, int, int) { return QPoint(20, 30); }},
        // p = 1/4: the right three quarters still hidden
        {4, 1, 3, 20, 30,
         [](int w, int h, int, int) { return QRect(int(0.75 * w), 0, w - int(0.75 * w), h); },
         [](int w, int, int, int) { return QPoint(20 + int(0.75 * w), 30); }},
        {5, 1, 3, 20, 30,
         [](int w, int h, int, int) { return QRect(int(0.75 * w), 0, w - int(0.75 * w), h); },
         [](int, int, int, int) { return QPoint(20, 30); }},
        {6, 1, 3, 20, 30, [](int w, int h, int, int) { return QRect(0, 0, int(0.25 * w), h); },
         [](int w, int, int, int) { return QPoint(20 + int(0.75 * w), 30); }},
        // slide in from the left with the box at the picture's edge: cut at x < 0
        {7, 2, 3, 0, 30, [](int w, int h, int, int) { return QRect(int(0.5 * w), 0, w - int(0.5 * w), h); },
         [](int, int, int, int) { return QPoint(0, 30); }},
        {7, 1, 3, 20, 30,
         [](int w, int h, int, int) {
             // The block starts off the left edge at x = 20 - int(0.75 * (20 + w)), a negative x;
             // the -x columns left of the picture are cut, so the part starts at column -x and is
             // w + x wide.
             const int x = 20 - int(0.75 * (20 + w));
             return QRect(-x, 0, w + x, h);
         },
         [](int, int, int, int) { return QPoint(0, 30); }},
        // slide in from the right: clipped by the picture's right edge
        {8, 1, 3, 20, 30, [](int w, int h, int, int) { return QRect(0, 0, w, h); },
         [](int, int, int W, int) { return QPoint(20 + int(0.75 * (W - 20)), 30); }},
        {9, 1, 3, 20, 10,
         [](int w, int h, int, int) {
             // The same above the top: y is negative, so the part drops the first -y rows and
             // lands at y = 0.
             const int y = 10 - int(0.75 * (10 + h));
             return QRect(0, -y, w, h + y);
         },
         [](int, int, int, int) { return QPoint(20, 0); }},
        // slide in from the bottom: clipped by the picture's bottom edge
        {10, 1, 3, 20, 30, [](int w, int h, int, int) { return QRect(0, 0, w, h); },
         [](int, int, int, int H) { return QPoint(20, 30 + int(0.75 * (H - 30))); }},
        {10, 3, 3, 20, 30, [](int w, int h, int, int) { return QRect(0, 0, w, h); },
         [](int, int, int, int H) { return QPoint(20, 30 + int(0.25 * (H - 30))); }},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "effect " << c.effect << " at " << c.i << " of " << c.n);
        Image source = Solid(160, 90, Qt::black);
        Image out = Solid(160, 90, Qt::black);
        TNameTransition t;
        const TTempletRect box{c.left, c.top, c.left + 120, c.top + 50};
        // Index 1 is always drawn first because it builds TextMask; its size gives w and h for the
        // expected part and place.
        t.Animate(source.get(), out.get(), "Sun Sea", box, WhiteFont(), 0, c.effect, c.n, 1);
        const QImage mask = Pixels(t.TextMask.get());
        const int w = mask.width(), h = mask.height();
        ASSERT_GT(w, 20);
        // Frame 1 is already in out; any other index is drawn by a second call from the same
        // block.
        if (c.i != 1)
            t.Animate(source.get(), out.get(), "Sun Sea", box, WhiteFont(), 0, c.effect, c.n, c.i);
        ExpectPlaced(GreyOf(out.get()), mask, c.part(w, h, 160, 90), c.at(w, h, 160, 90));
    }
}

TEST(NameTransitionTest, FadeRedrawsTheMaskInTheFrameGrey) {
    for (const int i : {1, 3, 5, 7}) {
        Image source = Solid(160, 90, Qt::black);
        Image out = Solid(160, 90, Qt::black);
        TNameTransition t;
        t.Animate(source.get(), out.get(), "Sun Sea", {10, 10, 150, 80}, WhiteFont(-40), 0, 2, 7, 1);
        if (i != 1)
            t.Animate(source.get(), out.get(), "Sun Sea", {10, 10, 150, 80}, WhiteFont(-40), 0, 2, 7, i);
        // The brightest grey is p * 255 with p = i / 8: i = 3 gives int(0.375 * 255) = 95 and i =
        // 7 gives 223, within 2 for rounding.
        const int g = int(i / 8.0 * 255);
        EXPECT_NEAR(MaxGrey(GreyOf(out.get())), g, 2) << i;
        EXPECT_TRUE(LitBox(GreyOf(out.get()), 0).intersects(QRect(10, 10, 140, 70)));
    }
}

TEST(NameTransitionTest, FramesDoNotDependOnSkippedIndexes) {
    const int n = 10;
    for (int effect = 0; effect <= 10; ++effect) {
        SCOPED_TRACE(effect);
        Image source = Solid(200, 120, QColor(40, 90, 160));
        auto run = [&](const std::vector<int>& indexes) {
            // Both runs reseed the program's random source, so they make the same random draws and
            // differ only in the skipped indexes.
            SeedProgramRandom(7);
            TNameTransition t;
            std::vector<QImage> frames;
            for (const int i : indexes) {
                Image out = Solid(100, 60, Qt::black);
                t.Animate(source.get(), out.get(), "Evening at the lake\rwith friends", {15, 20, 170, 110},
                          WhiteFont(-18), 4, effect, n, i);
                frames.push_back(Pixels(out.get()));
            }
            // After index 10 of 10 the object has freed Lines, Style and TextImage.
            EXPECT_TRUE(t.Lines.isEmpty());
            EXPECT_EQ(t.Style, nullptr);
            EXPECT_EQ(t.TextImage, nullptr);
            return frames;
        };
        const std::vector<QImage> all = run({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        const std::vector<QImage> some = run({1, 3, 6, 10});
        EXPECT_TRUE(some[0] == all[0] && some[1] == all[2] && some[2] == all[5] && some[3] == all[9]);
        // Animate keeps the destination's own 100x60 instead of taking the source's size.
        EXPECT_EQ(all[0].size(), QSize(100, 60));
    }
}

TEST(NameTransitionTest, RandomEffectIsChosenOncePerAnimation) {
    Image source = Solid(160, 90, Qt::black);
    for (const std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SeedProgramRandom(seed);
        TNameTransition random;
        std::vector<QImage> frames;
        int chosen = -1;
        for (const int i : {1, 2, 4, 5}) {
            Image out = Solid(160, 90, Qt::black);
            random.Animate(source.get(), out.get(), "Sun Sea", {10, 10, 150, 80}, WhiteFont(), 0, 1, 5, i);
            // Effect 1 picks an effect on the first frame and keeps it in Effect; later frames
            // must not pick again.
            if (i == 1)
                chosen = random.Effect;
            EXPECT_EQ(random.Effect, chosen);
            frames.push_back(Pixels(out.get()));
        }
        // The pick lies in 2 to 10, never 0 or 1 itself.
        ASSERT_GE(chosen, 2);
        ASSERT_LE(chosen, 10);
        // The same frames as the chosen effect asked for directly.
        TNameTransition direct;
        int k = 0;
        for (const int i : {1, 2, 4, 5}) {
            Image out = Solid(160, 90, Qt::black);
            // A second object given the chosen number directly must draw identical frames.
            direct.Animate(source.get(), out.get(), "Sun Sea", {10, 10, 150, 80}, WhiteFont(), 0, chosen, 5,
                           i);
            EXPECT_TRUE(Pixels(out.get()) == frames[k++]) << chosen << " at " << i;
        }
    }
}

TEST(NameTransitionTest, UnknownEffectsAndEmptyTitlesLeaveThePicture) {
    Image source = Solid(160, 90, Qt::black);
    // Numbers past 10 and negative ones: out keeps its own size and pixels, and no block is built.
    for (const int effect : {11, 60, 255, -1}) {
        Image out = Solid(80, 45, Qt::red);
        const QImage before = Pixels(out.get());
        TNameTransition t;
        for (const int i : {1, 2, 3})
            t.Animate(source.get(), out.get(), "Sun", {10, 10, 150, 80}, WhiteFont(), 0, effect, 3, i);
        EXPECT_TRUE(Pixels(out.get()) == before) << effect;
        EXPECT_EQ(t.TextImage, nullptr);
    }
    Image picture = Solid(160, 90, QColor(200, 180, 20));
    // With an empty title, every effect and shadow style must leave out equal to the picture after
    // frames 1 and 2.
    for (int effect = 0; effect <= 10; ++effect) {
        for (const int shadow : {0, 1, 5}) {
            Image out = Solid(160, 90, Qt::black);
            TNameTransition t;
            t.Animate(picture.get(), out.get(), "", {10, 10, 150, 80}, WhiteFont(), shadow, effect, 3, 1);
            t.Animate(picture.get(), out.get(), "", {10, 10, 150, 80}, WhiteFont(), shadow, effect, 3, 2);
            EXPECT_TRUE(SamePixels(out.get(), picture.get())) << effect << " " << shadow;
        }
    }
}

TEST(NameTransitionTest, WordWiderThanTheBoxLeavesNoBoxAroundTheLetters) {
    // The block is cut to the box's width; its mask must be cut alike, or the block
    // loses its transparency and covers the picture as a box.
    Image picture = Solid(300, 120, QColor(200, 180, 20));
    Image out = Solid(300, 120, Qt::black);
    TNameTransition t;
    const TTempletRect box{10, 10, 110, 110};
    t.Animate(picture.get(), out.get(), kLong + " ab", box, WhiteFont(), 0, 3, 3, 1);
    const QImage mask = Pixels(t.TextMask.get());
    EXPECT_EQ(mask.width(), box.Width());
    // Index 3 of 3 wipes in three quarters of a block cut to the 100-pixel box.
    t.Animate(picture.get(), out.get(), kLong + " ab", box, WhiteFont(), 0, 3, 3, 3);
    const QImage frame = Pixels(out.get());
    int changedOutsideLetters = 0, changed = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            if (frame.pixel(x, y) == qRgb(200, 180, 20))
                continue;
            ++changed;
            const QPoint m(x - box.Left, y - box.Top);
            // A changed pixel counts as outside when it falls beyond the mask or on a mask pixel
            // of grey 0.
            if (!mask.rect().contains(m) || qGray(mask.pixel(m)) == 0)
                ++changedOutsideLetters;
        }
    // At least 100 changed pixels, so the test can't pass with nothing drawn.
    EXPECT_GT(changed, 100);
    EXPECT_EQ(changedOutsideLetters, 0);
}

TEST(NameTransitionTest, LettersOnTheirOwnColourLeaveNoDarkEdge) {
    // Light letters over a white picture: their soft edges must blend with white only.
    Image picture = Solid(200, 100, Qt::white);
    const TTempletRect box{10, 10, 190, 90};
    for (const int effect : {2, 3, 8}) {
        SCOPED_TRACE(effect);
        Image out = Solid(200, 100, Qt::black);
        TNameTransition t;
        for (const int i : {1, 2})
            t.Animate(picture.get(), out.get(), "Soft edges", box, GreyFont(200, -30), 0, effect, 3, i);
        // Effect 8 slides in from the right: the block is on its way, past the box.
        const QRect area = effect == 8 ? QRect(10, 10, 190, 80) : QRect(10, 10, 180, 80);
        ExpectLettersBlendOnlyWithWhite(GreyOf(out.get()), area, 200);
    }
}

// The fractions of a frame are exact: with 75 frames, frame 15 has q = 61/76, and a
// block 152 wide is cut at q * 152 = 122 exactly, where a floating-point product lands
// just below and truncates to 121.
TEST(NameTransitionTest, CutsAtExactFractionsOfTheBlock) {
    const int n = 75, i = 15, cut = 122;
    const TTempletRect box{4, 10, 4 + 152, 60};
    struct Case {
        int effect;
        QRect part; // of the block, which is as wide as the box
        QPoint at;
    };
    // Heights are 0 here and set from the rendered mask below.
    const std::vector<Case> cases = {
        {4, QRect(cut, 0, 152 - cut, 0), QPoint(4 + cut, 10)},
        {5, QRect(cut, 0, 152 - cut, 0), QPoint(4, 10)},
        {6, QRect(0, 0, 152 - cut, 0), QPoint(4 + cut, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        Image source = Solid(170, 80, Qt::black);
        Image out = Solid(170, 80, Qt::black);
        TNameTransition t;
        // One word wider than the box: the block is cut to the box's width.
        t.Animate(source.get(), out.get(), kLong, box, WhiteFont(), 0, c.effect, n, 1);
        const QImage mask = Pixels(t.TextMask.get());
        ASSERT_EQ(mask.width(), 152);
        t.Animate(source.get(), out.get(), kLong, box, WhiteFont(), 0, c.effect, n, i);
        QRect part = c.part;
        part.setHeight(mask.height());
        ExpectPlaced(GreyOf(out.get()), mask, part, c.at);
    }
}

TEST(NameTransitionTest, NullAndWildArgumentsDoNotCrash) {
    Image source = Solid(60, 40, Qt::black);
    Image out = Solid(60, 40, Qt::black);
    TNameTransition t;
    // A null source, then a null destination: each call must return without drawing.
    t.Animate(nullptr, out.get(), "a", {0, 0, 50, 30}, WhiteFont(), 0, 3, 5, 1);
    t.Animate(source.get(), nullptr, "a", {0, 0, 50, 30}, WhiteFont(), 0, 3, 5, 1);
    // An inverted box and shadow style 9, outside the styles tested above.
    t.DrawStatic(source.get(), out.get(), "a b c", {50, 30, 0, 0}, WhiteFont(), 9, false);
    for (const int effect : {2, 7, 9})
        for (const int n : {0, -5, 1})
            t.Animate(source.get(), out.get(), "word", {-100, -100, 5000, 5000}, WhiteFont(-400), 7, effect,
                      n, 9);
    EXPECT_EQ(textfx::ImageWidth(out.get()), 60);
}
