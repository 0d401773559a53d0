#include "app/random.h"
#include "effects/des_transition.h"
#include "text_effect_fixtures.h"
#include <algorithm>
#include <vector>

using namespace textfx_test;

namespace {

constexpr int kW = 160, kH = 90;

// The opacity of one line as the effects draw it: white letters on black.
QImage LineMask(const QString& line) {
    textfx::Text style;
    textfx::SetUpTextStyle(style, WhiteFont(), -20, 0, TTextPass::Mask, 1);
    int w = 0, h = 0;
    MclTextGetExtents(style.get(), line, &w, &h);
    Image mask = textfx::NewImage();
    MclImgRedim(mask.get(), w, h, 8);
    MclImgClear(mask.get(), 0);
    MclImgText(mask.get(), style.get(), 0, 0, line);
    return Pixels(mask.get());
}

// Runs an animation of count frames over a black picture and gives frame i, with the
// block's mask as built on the first frame.
struct Shot {
    QImage frame;
    QImage blockMask;
    int blockHeight = 0;
};

Shot Shoot(const QString& text, const TTempletRect& box, int effect, int count, int i) {
    Image source = Solid(kW, kH, Qt::black);
    Image out = Solid(kW, kH, Qt::black);
    TDesTransition t;
    Shot shot;
    t.Animate(source.get(), out.get(), text, WhiteFont(), box, 0, effect, count, 1);
    shot.blockMask = Pixels(t.TextMask.get());
    shot.blockHeight = textfx::ImageHeight(t.TextImage.get());
    if (i != 1)
        t.Animate(source.get(), out.get(), text, WhiteFont(), box, 0, effect, count, i);
    shot.frame = GreyOf(out.get());
    return shot;
}

// The part of a picture of height h placed at y that remains inside the box's rows.
void CutToBox(int& y, QRect& part, const TTempletRect& box) {
    if (y < box.Top) {
        part.setTop(box.Top - y);
        y = box.Top;
    }
    part.setHeight(std::min(part.height(), box.Bottom - y));
}

} // namespace

TEST(DesTransitionTest, BlockEffectsGoThroughInHoldAndOut) {
    // count 11: a third is 4 frames; in below 4, hold 4..8, out above 8.
    const TTempletRect box{20, 30, 150, 80};
    struct Case {
        int effect, i;
        int x, y;
    };
    for (const Case c :
         {Case{9, 2, 90, 30}, Case{9, 4, 20, 30}, Case{9, 8, 20, 30}, Case{9, 10, 90, 30},
          Case{9, 11, 125, 30}, Case{10, 2, 20, 60}, Case{10, 6, 20, 30}, Case{10, 11, 20, 75}}) {
        SCOPED_TRACE(testing::Message() << "effect " << c.effect << " at " << c.i);
        const Shot s = Shoot("Sun Sea", box, c.effect, 11, c.i);
        const QRect part(0, 0, std::min(s.blockMask.width(), kW - c.x),
                         std::min(s.blockMask.height(), kH - c.y));
        ExpectPlaced(s.frame, s.blockMask, part, QPoint(c.x, c.y));
    }
    // The fade: the letters' grey rises, holds at full and falls again.
    for (const auto& [i, g] :
         std::vector<std::pair<int, int>>{{1, 63}, {2, 127}, {6, 255}, {10, 127}, {11, 63}}) {
        const Shot s = Shoot("Sun Sea", box, 4, 11, i);
        EXPECT_NEAR(MaxGrey(s.frame), g, 2) << i;
        EXPECT_TRUE(box.Left <= LitBox(s.frame).left() && LitBox(s.frame).top() >= box.Top) << i;
    }
}

TEST(DesTransitionTest, ScrollingBlocksTakeEveryLineAndAreCutToTheBox) {
    const QString text = "one\rtwo\rthree\rfour";
    const TTempletRect box{20, 30, 150, 60}; // room for one line
    // The held effects keep only what fits; the scrolling ones take all four lines.
    EXPECT_LE(Shoot(text, box, 4, 9, 1).blockHeight, box.Height());
    EXPECT_LE(Shoot(text, box, 9, 9, 1).blockHeight, box.Height());
    EXPECT_LE(Shoot(text, box, 10, 9, 1).blockHeight, box.Height());
    for (const int effect : {2, 3}) {
        for (const int i : {1, 3, 5, 7, 9}) {
            SCOPED_TRACE(testing::Message() << "effect " << effect << " at " << i);
            const Shot s = Shoot(text, box, effect, 9, i);
            const int h = s.blockMask.height();
            EXPECT_GT(h, 3 * box.Height());
            const double p = i / 10.0;
            int y = effect == 2 ? box.Bottom - int(p * (h + box.Height()))
                                : box.Top - h + int(p * (h + box.Height()));
            QRect part(0, 0, s.blockMask.width(), h);
            CutToBox(y, part, box);
            if (part.height() > 0)
                ExpectPlaced(s.frame, s.blockMask, part, QPoint(box.Left, y));
            else
                EXPECT_EQ(MaxGrey(s.frame), 0);
        }
    }
}

TEST(DesTransitionTest, LineEffectsGiveEachLineAnEqualShare) {
    const TTempletRect box{20, 20, 150, 70};
    const QStringList lines{" aa", " bb", " cc"};
    // count 11 and three lines: four frames per line; frames 2, 6 and 10 are the middles.
    for (const auto& [i, k] : std::vector<std::pair<int, int>>{{2, 0}, {6, 1}, {10, 2}}) {
        const QImage line = LineMask(lines[k]);
        const int lh = line.height();
        SCOPED_TRACE(testing::Message() << "frame " << i << ", line " << k);
        ExpectPlaced(Shoot("aa\rbb\rcc", box, 8, 11, i).frame, line, line.rect(), QPoint(box.Left, box.Top));
        for (const int effect : {5, 6}) {
            int y = effect == 5 ? box.Bottom - int((lh + box.Height()) * 0.5)
                                : box.Top - lh + int((lh + box.Height()) * 0.5);
            QRect part = line.rect();
            CutToBox(y, part, box);
            ExpectPlaced(Shoot("aa\rbb\rcc", box, effect, 11, i).frame, line, part, QPoint(box.Left, y));
        }
    }
    // One line has the whole stage: fading in over its first third.
    EXPECT_NEAR(MaxGrey(Shoot("aa", box, 8, 11, 2).frame), int(3 * (2 / 12.0) * 255), 2);
    EXPECT_NEAR(MaxGrey(Shoot("aa", box, 8, 11, 6).frame), 255, 2);
    EXPECT_NEAR(MaxGrey(Shoot("aa", box, 8, 11, 11).frame), int((3 - 3 * (11 / 12.0)) * 255), 2);
}

TEST(DesTransitionTest, TickerJoinsParagraphsAndRunsAcross) {
    TDesTransition t;
    for (const auto& [text, joined] : std::vector<std::pair<QString, QString>>{
             {"ab\r\ncd", "abcd"}, {"one\rtwo\nthree", "onetwothree"}, {"a b\r\n\r\nc", "a bc"}, {"", ""}}) {
        t.JoinLines(text);
        EXPECT_EQ(t.Lines, QStringList{joined});
    }
    const TTempletRect box{20, 30, 150, 80};
    for (const int i : {1, 5, 9}) {
        SCOPED_TRACE(i);
        const Shot s = Shoot("Sunny\r\nday at the sea", box, 7, 9, i);
        const int w = s.blockMask.width();
        EXPECT_GT(w, box.Width()); // one line, wider than the box
        const int x = kW - int(i / 10.0 * (w + kW));
        const QRect part = x < 0 ? QRect(-x, 0, w + x, s.blockMask.height()) : s.blockMask.rect();
        ExpectPlaced(s.frame, s.blockMask, part, QPoint(std::max(x, 0), box.Top));
    }
}

TEST(DesTransitionTest, TickerLongerThanAnyPictureStillRuns) {
    // Some 50000 pixels of text: wider than the media library makes a picture.
    const QString text = QString("Wave ").repeated(2000);
    const TTempletRect box{20, 30, 150, 80};
    Image source = Solid(kW, kH, Qt::black);
    TDesTransition t;
    for (const int i : {1, 2, 3, 4, 5, 6, 7, 8, 9}) {
        Image out = Solid(kW, kH, Qt::black);
        t.Animate(source.get(), out.get(), text, WhiteFont(), box, 0, 7, 9, i);
        const QRect lit = LitBox(GreyOf(out.get()));
        ASSERT_FALSE(lit.isEmpty()) << i;
        EXPECT_GE(lit.top(), box.Top);
        // It moves by thousands of pixels a frame: from the first on it fills the width.
        EXPECT_LT(lit.left(), 10) << i;
        EXPECT_GT(lit.right(), kW - 10) << i;
    }
}

TEST(DesTransitionTest, LettersOnTheirOwnColourLeaveNoDarkEdge) {
    // Light letters over a white picture: their soft edges must blend with white only.
    Image picture = Solid(200, 100, Qt::white);
    const TTempletRect box{10, 10, 190, 90};
    for (const int effect : {2, 4, 5, 7, 8}) {
        SCOPED_TRACE(effect);
        Image out = Solid(200, 100, Qt::black);
        TDesTransition t;
        for (const int i : {1, 2})
            t.Animate(picture.get(), out.get(), "Soft edges", GreyFont(200, -30), box, 0, effect, 3, i);
        // The ticker runs across the whole picture's width.
        const QRect area = effect == 7 ? QRect(0, 10, 200, 80) : QRect(10, 10, 180, 80);
        ExpectLettersBlendOnlyWithWhite(GreyOf(out.get()), area, 200);
    }
}

// Thirds of the stage and shares of the lines are exact fractions of the frame count:
// each case below is one where a floating-point product lands just below a whole number
// and truncates one pixel or grey level short.
TEST(DesTransitionTest, PositionsAndLevelsAreExactFractions) {
    // The fade's grey, read from the mask as drawn for the frame: with 16 frames the
    // third is 17/3, and frame 1 is 3/17 of the way in, 45 exactly; with 29 frames,
    // frame 28 is 2/30 from the end of the fade out, 51 exactly.
    struct Level {
        int count, i, grey;
    };
    for (const Level c : {Level{16, 1, 45}, Level{16, 4, 180}, Level{29, 28, 51}}) {
        Image source = Solid(kW, kH, Qt::black);
        Image out = Solid(kW, kH, Qt::black);
        TDesTransition t;
        t.Animate(source.get(), out.get(), "Sun Sea", WhiteFont(-40), {20, 20, 150, 80}, 0, 4, c.count, 1);
        if (c.i != 1)
            t.Animate(source.get(), out.get(), "Sun Sea", WhiteFont(-40), {20, 20, 150, 80}, 0, 4, c.count,
                      c.i);
        const QImage mask = Pixels(t.TextMask.get()).convertToFormat(QImage::Format_Grayscale8);
        EXPECT_EQ(MaxGrey(mask), c.grey) << c.i << " of " << c.count;
    }
    // The slides: x = L + (i - 2 T3) / T3 * (W - L) out, T + (1 - i / T3) * (H - T) in.
    const TTempletRect box{20, 30, 150, 80};
    struct Case {
        int effect, count, i;
        int x, y;
    };
    for (const Case c :
         {Case{9, 4, 4, 20 + 56, 30}, Case{10, 4, 4, 20, 30 + 24}, Case{10, 14, 4, 20, 30 + 12}}) {
        SCOPED_TRACE(testing::Message() << "effect " << c.effect << " at " << c.i << " of " << c.count);
        const Shot s = Shoot("Sun Sea", box, c.effect, c.count, c.i);
        const QRect part(0, 0, std::min(s.blockMask.width(), kW - c.x),
                         std::min(s.blockMask.height(), kH - c.y));
        ExpectPlaced(s.frame, s.blockMask, part, QPoint(c.x, c.y));
    }
    // Two lines over 2 frames: each has 3/2 frames, and frame 2 is a third into the
    // second line. The box is sized so that a third of (line height + box height) is
    // whole.
    const QImage line = LineMask(" bb");
    const int lh = line.height();
    const int bh = 60 - (lh + 60) % 3;
    const TTempletRect lineBox{20, 10, 150, 10 + bh};
    for (const int effect : {5, 6}) {
        SCOPED_TRACE(effect);
        const int third = (lh + bh) / 3;
        int y = effect == 5 ? lineBox.Bottom - third : lineBox.Top - lh + third;
        QRect part = line.rect();
        CutToBox(y, part, lineBox);
        ExpectPlaced(Shoot("aa\rbb", lineBox, effect, 2, 2).frame, line, part, QPoint(lineBox.Left, y));
    }
}

TEST(DesTransitionTest, FramesDoNotDependOnSkippedIndexes) {
    const int n = 10;
    for (int effect = 0; effect <= 10; ++effect) {
        SCOPED_TRACE(effect);
        Image source = Solid(200, 120, QColor(40, 90, 160));
        auto run = [&](const std::vector<int>& indexes) {
            SeedProgramRandom(11);
            TDesTransition t;
            std::vector<QImage> frames;
            for (const int i : indexes) {
                Image out = Solid(100, 60, Qt::black);
                t.Animate(source.get(), out.get(), "A walk by the river\rwith the dog\r\nand rain",
                          WhiteFont(-18), {15, 20, 170, 110}, 3, effect, n, i);
                frames.push_back(Pixels(out.get()));
            }
            EXPECT_TRUE(t.Lines.isEmpty());
            EXPECT_EQ(t.Style, nullptr);
            EXPECT_EQ(t.TextImage, nullptr);
            EXPECT_EQ(t.TextMask, nullptr);
            return frames;
        };
        const std::vector<QImage> all = run({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        const std::vector<QImage> some = run({1, 3, 6, 10});
        EXPECT_TRUE(some[0] == all[0] && some[1] == all[2] && some[2] == all[5] && some[3] == all[9]);
        EXPECT_EQ(all[0].size(), QSize(100, 60));
    }
}

TEST(DesTransitionTest, NoTextForEffectZeroEmptyTextsAndUnknownEffects) {
    Image picture = Solid(kW, kH, QColor(200, 180, 20));
    for (int effect = 0; effect <= 10; ++effect) {
        const QString text = effect == 0 ? QStringLiteral("Visible words") : QString();
        for (const int i : {1, 2, 3}) {
            Image out = Solid(kW, kH, Qt::black);
            TDesTransition t;
            t.Animate(picture.get(), out.get(), text, WhiteFont(), {10, 10, 150, 80}, 1, effect, 3, 1);
            if (i != 1)
                t.Animate(picture.get(), out.get(), text, WhiteFont(), {10, 10, 150, 80}, 1, effect, 3, i);
            EXPECT_TRUE(SamePixels(out.get(), picture.get())) << effect << " at " << i;
        }
    }
    for (const int effect : {11, 200, -3}) {
        Image out = Solid(80, 45, Qt::red);
        const QImage before = Pixels(out.get());
        TDesTransition t;
        t.Animate(picture.get(), out.get(), "Words", WhiteFont(), {10, 10, 150, 80}, 0, effect, 3, 1);
        EXPECT_TRUE(Pixels(out.get()) == before) << effect;
    }
    // The background alone, scaled back when asked.
    Image out = Solid(80, 45, Qt::red);
    TDesTransition().CopyBackground(picture.get(), out.get(), true);
    EXPECT_EQ(Pixels(out.get()).size(), QSize(80, 45));
    EXPECT_EQ(Pixels(out.get()).pixel(40, 20), qRgb(200, 180, 20));
    TDesTransition().CopyBackground(picture.get(), out.get(), false);
    EXPECT_EQ(Pixels(out.get()).size(), QSize(kW, kH));
}

TEST(DesTransitionTest, RandomEffectIsChosenOncePerDescription) {
    Image source = Solid(kW, kH, Qt::black);
    std::vector<int> seen;
    for (const std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SeedProgramRandom(seed);
        TDesTransition t;
        Image out = Solid(kW, kH, Qt::black);
        t.Animate(source.get(), out.get(), "Words", WhiteFont(), {10, 10, 150, 80}, 0, 1, 6, 1);
        const int chosen = t.Effect;
        EXPECT_GE(chosen, 2);
        EXPECT_LE(chosen, 10);
        for (const int i : {3, 5}) {
            t.Animate(source.get(), out.get(), "Words", WhiteFont(), {10, 10, 150, 80}, 0, 1, 6, i);
            EXPECT_EQ(t.Effect, chosen);
        }
        seen.push_back(chosen);
    }
    EXPECT_NE(std::count(seen.begin(), seen.end(), seen.front()), std::ssize(seen))
        << "always the same effect";
}
