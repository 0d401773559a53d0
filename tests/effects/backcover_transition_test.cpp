/*
 * Checks a back-cover transition that splits its frame count into four equal pages, each faded by
 * a brightness percentage. The first three pages are a half-height label over a full-height value
 * (album name, creator, date), and the fourth is a three-line product block. The helpers measure
 * lines with the style the effect uses and centre the predicted block in the rectangle, so drawn
 * frames can be checked against them. Movie keeps one transition object across frames, because the
 * effect holds its style and text images between calls until the last frame releases them.
 */
#include "app/constants.h"
#include "effects/backcover_transition.h"
#include "platform/mcl/mcl_image_data.h"
#include "text_effect_fixtures.h"
#include <vector>

using namespace textfx_test;

namespace {

// The rectangle runs from (20, 40) to (380, 260), so it is 360 wide and 220 high.
constexpr int kW = 400, kH = 300;
const TTempletRect kRect{20, 40, 380, 260};

// Size of one line drawn with WhiteFont(-24); half halves the font height by integer division, so
// -24 becomes -12.
QSize Extents(const QString& text, bool half) {
    textfx::Text style;
    const TTempletFont font = WhiteFont(-24);
    textfx::SetUpTextStyle(style, font, half ? font.Height / 2 : font.Height, 0, TTextPass::Colour, 2);
    int w = 0, h = 0;
    MclTextGetExtents(style.get(), text, &w, &h);
    return QSize(w, h);
}

// Where a page's block lands: its size from its lines, centred in the rectangle.
QRect PageRect(int page, const QString& name, const QString& creator, const QString& date) {
    int bw = 0, bh = 0;
    // Pages 1 to 3 are a label line over a value line, and only the label is drawn at half height.
    if (page < 4) {
        const QString labels[] = {"Album Name", "Produced by", "Published in"};
        const QString values[] = {name, creator, date};
        const QSize l = Extents(labels[page - 1], true), v = Extents(values[page - 1], false);
        // The value is indented by half the label's width plus one, so a label 100 wide over a
        // value 150 wide gives a block 150 + 50 + 1 = 201 wide.
        bw = v.width() + l.width() / 2 + 1;
        bh = l.height() + v.height() + 10;
    } else {
        const QSize a = Extents(ProductName + " " + ProductVersion, false), b = Extents(MakerName, true),
                    c = Extents(HomePageAddress, true);
        bw = std::max({a.width(), b.width(), c.width()});
        // Page 4 leaves a 10-pixel gap after the product line and a 6-pixel gap between the two
        // half-height lines.
        bh = a.height() + 10 + b.height() + 6 + c.height();
    }
    // Centring uses integer division: a 201-wide block in the 360-wide rectangle starts at x = 20
    // + 159 / 2 = 99.
    return QRect(kRect.Left + (kRect.Width() - bw) / 2, kRect.Top + (kRect.Height() - bh) / 2, bw, bh);
}

struct Movie {
    // The black picture keeps everything but the letters dark, so the brightest grey in a frame is
    // the letters'.
    Image from = Solid(kW, kH, Qt::black);
    TBackcoverTransition back;
    QImage Frame(int index, int count, const QString& name, const QString& creator, TDateTime date,
                 QSize outSize = QSize(kW, kH)) {
        Image out = Solid(outSize.width(), outSize.height(), Qt::red);
        // Animate takes the date, creator and name in that order, the reverse of Frame's
        // parameters.
        back.Animate(from.get(), out.get(), 1, index, count, kRect, 0, WhiteFont(-24), date, creator, name);
        return GreyOf(out.get());
    }
};

} // namespace

TEST(BackcoverTransitionTest, PagesAndOpacityOverTheStage) {
    struct Case {
        int index;
        int page;
        double t;
        int brightness;
    };
    // count 139: quarters of 35 frames.
    const std::vector<Case> cases = {{1, 1, 1 / 35.0, -91},   {20, 1, 20 / 35.0, 0}, {40, 2, 1 / 7.0, -57},
                                     {66, 2, 31 / 35.0, -65}, {80, 3, 2 / 7.0, -14}, {110, 4, 1 / 7.0, -85},
                                     {139, 4, 34 / 35.0, -2}};
    // The page is the 35-frame quarter the index falls in, and part/whole is how far into it:
    // index 80 is page 3 at 80 - 70 = 10 of 35, which is 2/7.
    for (const Case& c : cases) {
        const auto at = TBackcoverTransition::ChoosePage(c.index, 139);
        EXPECT_EQ(at.page, c.page) << c.index;
        EXPECT_NEAR(static_cast<double>(at.part) / at.whole, c.t, 1e-9) << c.index;
        EXPECT_EQ(TBackcoverTransition::PageBrightness(at), c.brightness) << c.index;
    }
    // Drawn: the page's block centred in the rectangle, its letters at the mask's level.
    const QString name = "Summer", creator = "Anna Lindqvist and family";
    const TDateTime date = ToDateTimeValue(QDate(2004, 3, 5), QTime(10, 0));
    // The date is formatted with the same locale the drawn frame uses, so the predicted width of
    // page 3 matches it.
    const QString shownDate = TBackcoverTransition::FormatDate(date, QLocale::system());
    Movie movie;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const QImage frame = movie.Frame(c.index, 139, name, creator, date);
        const QRect expected = PageRect(c.page, name, creator, shownDate);
        const QRect lit = LitBox(frame, 0);
        ASSERT_FALSE(lit.isEmpty());
        EXPECT_TRUE(expected.contains(lit))
            << "lit " << lit.x() << "," << lit.y() << " " << lit.width() << "x" << lit.height();
        // The lit pixels must sit inside the prediction and come within 12 pixels of its width, so
        // a block placed off centre or clipped fails.
        EXPECT_GT(lit.width(), expected.width() - 12);
        // Brightness scales full white: at -57 the brightest grey is 255 * 43 / 100 = 109, within
        // 2.
        EXPECT_NEAR(MaxGrey(frame), 255 * (100 + c.brightness) / 100, 2);
    }
}

// The time into a page is an exact fraction: in each case a floating-point quotient
// lands just off a whole percentage and the brightness comes out one percent short.
TEST(BackcoverTransitionTest, BrightnessIsExactAtWholePercentages) {
    struct Case {
        int count, index, page, brightness;
    };
    for (const Case c : {Case{74, 5, 1, -20}, Case{9, 3, 2, -40}, Case{14, 11, 3, -80}, Case{19, 19, 4, -20},
                         Case{24, 6, 1, -88}}) {
        const auto at = TBackcoverTransition::ChoosePage(c.index, c.count);
        EXPECT_EQ(at.page, c.page) << c.index << " of " << c.count;
        EXPECT_EQ(TBackcoverTransition::PageBrightness(at), c.brightness) << c.index << " of " << c.count;
    }
}

// A block wider (or taller) than its rectangle by an odd number of pixels: half the
// overflow is truncated toward zero, so it sticks out one pixel more right (below).
TEST(BackcoverTransitionTest, CentringTruncatesTowardZero) {
    // Page 1 with only a name gives the block size that both rectangles below are built around.
    const QRect page = PageRect(1, "Summer", "", "");
    const int bw = page.width(), bh = page.height();
    auto litAt = [&](const TTempletRect& rect) {
        TBackcoverTransition back;
        Image from = Solid(kW, kH, Qt::black);
        Image out = Solid(kW, kH, Qt::black);
        // Index 20 of 139 is page 1 at brightness 0, so the letters are drawn at full level.
        back.Animate(from.get(), out.get(), 1, 20, 139, rect, 0, WhiteFont(-24), 0, "", "Summer");
        return LitBox(GreyOf(out.get()), 0).topLeft();
    };
    // With 2 pixels to spare the block starts at (101, 81). Short by 3 and 5 pixels it
    // starts at (100 + trunc(-3 / 2), 80 + trunc(-5 / 2)) = (99, 78), not (98, 77).
    const QPoint roomy = litAt({100, 80, 100 + bw + 2, 80 + bh + 2});
    const QPoint tight = litAt({100, 80, 100 + bw - 3, 80 + bh - 5});
    ASSERT_NE(roomy, QPoint(0, 0));
    // Comparing the two offsets cancels the gap between the block's corner and its first lit
    // pixel.
    EXPECT_EQ(tight - roomy, QPoint(99 - 101, 78 - 81));
}

TEST(BackcoverTransitionTest, EmptyNameKeepsTheLabelAndTheValueIsIndented) {
    Movie movie;
    // Index 20 is page 1, and an empty name still has its label drawn.
    const QImage frame = movie.Frame(20, 139, "", "x", 0);
    const QRect lit = LitBox(frame);
    ASSERT_FALSE(lit.isEmpty());
    const QSize label = Extents("Album Name", true);
    EXPECT_LE(lit.height(), label.height()) << "only the label line shows";
    // A label far wider than its value still indents the value by half its width plus one.
    Movie another;
    const QImage narrow = another.Frame(20, 139, "i", "x", 0);
    const QRect page = PageRect(1, "i", "x", "");
    // The crop starts at the value line's top: the block's top plus the label height and the
    // 10-pixel gap.
    const QRect value = LitBox(narrow.copy(0, page.top() + label.height() + 10, kW, kH));
    ASSERT_FALSE(value.isEmpty());
    EXPECT_GE(value.left(), page.left() + label.width() / 2 + 1);
    // The value's first lit pixel may sit up to 3 pixels right of the indent.
    EXPECT_LE(value.left(), page.left() + label.width() / 2 + 1 + 3);
}

TEST(BackcoverTransitionTest, StyleHalvesTheHeightAndDrawsWiderOutlines) {
    struct Case {
        int shadow;
        bool half;
        int height;
        MclColor shadowColour;
        int mode, size;
    };
    // Half height truncates -25 to -12. Shadows 1 and 2 use mode 1 with offsets 2 and 1, shadows 3
    // to 5 use mode 2 with offset 2, and shadow 0 has mode and offset 0.
    const std::vector<Case> cases = {
        {0, false, -25, MclRGB(160, 160, 160), 0, 0}, {1, true, -12, MclRGB(160, 160, 160), 1, 2},
        {2, false, -25, MclRGB(160, 160, 160), 1, 1}, {3, true, -12, MclRGB(255, 255, 255), 2, 2},
        {4, false, -25, MclRGB(51, 102, 153), 2, 2},  {5, true, -12, MclRGB(0, 0, 0), 2, 2}};
    TBackcoverTransition back;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shadow);
        // The colour pass keeps white text and takes its shadow colour, mode and offset from the
        // shadow number.
        back.SetUpBackStyle(c.half, TTextPass::Colour, c.shadow, WhiteFont(-25));
        EXPECT_EQ(back.Style->height, c.height);
        EXPECT_EQ(back.Style->textColor, MclRGB(255, 255, 255));
        EXPECT_EQ(back.Style->shadowColor, c.shadowColour);
        EXPECT_EQ(back.Style->shadowMode, c.mode);
        EXPECT_EQ(back.Style->dx, c.size);
        EXPECT_EQ(back.Style->dy, c.size);
        // The mask pass draws the shadow white on a black key, whatever the shadow number.
        back.SetUpBackStyle(c.half, TTextPass::Mask, c.shadow, WhiteFont(-25));
        EXPECT_EQ(back.Style->shadowColor, MclRGB(255, 255, 255));
        EXPECT_EQ(back.Style->keyColor, MclRGB(0, 0, 0));
    }
}

TEST(BackcoverTransitionTest, DateReadsMonthDayYearInTheUsersLanguage) {
    const TDateTime date = ToDateTimeValue(QDate(2004, 3, 5), QTime(18, 30));
    // The month name comes from the locale and is followed by day and year, so German gives März.
    EXPECT_EQ(TBackcoverTransition::FormatDate(date, QLocale(QLocale::English)), "March 5, 2004");
    EXPECT_EQ(TBackcoverTransition::FormatDate(date, QLocale(QLocale::German)),
              QString::fromUtf8("März 5, 2004"));
    // Years are zero-padded to four digits, so 987 prints as 0987.
    EXPECT_EQ(TBackcoverTransition::FormatDate(ToDateTimeValue(QDate(987, 12, 31), QTime()),
                                               QLocale(QLocale::English)),
              "December 31, 0987");
    // A value too large to be a date formats as an empty string.
    EXPECT_EQ(TBackcoverTransition::FormatDate(1e300, QLocale(QLocale::English)), "");
}

TEST(BackcoverTransitionTest, OutKeepsItsSizeAndTheLastPageHoldsPastTheCount) {
    Movie movie;
    // A 200 by 150 output keeps its own size rather than taking the picture's.
    const QImage first = movie.Frame(1, 139, "Summer", "Anna", 0, QSize(200, 150));
    EXPECT_EQ(first.size(), QSize(200, 150));
    EXPECT_EQ(movie.back.Style != nullptr, true);
    // Drawing the last frame releases the style and both text images.
    movie.Frame(139, 139, "Summer", "Anna", 0);
    EXPECT_EQ(movie.back.Style, nullptr);
    EXPECT_EQ(movie.back.TextImage, nullptr);
    EXPECT_EQ(movie.back.TextMask, nullptr);
    // Past the count, the fourth page stays at full brightness inside its predicted block.
    for (const int index : {140, 200, 500}) {
        const QImage frame = movie.Frame(index, 139, "Summer", "Anna", 0);
        EXPECT_NEAR(MaxGrey(frame), 255, 2) << index;
        EXPECT_TRUE(PageRect(4, "", "", "").contains(LitBox(frame, 0))) << index;
    }
}

TEST(BackcoverTransitionTest, LettersOnTheirOwnColourLeaveNoDarkEdge) {
    // Light letters over a white picture: their soft edges must blend with white only.
    TBackcoverTransition back;
    Image from = Solid(kW, kH, Qt::white);
    Image out = Solid(kW, kH, Qt::black);
    // The letters are grey 200 over white, so their blended edges should lie between that grey and
    // white.
    back.Animate(from.get(), out.get(), 1, 20, 139, kRect, 0, GreyFont(200, -24), 38000, "Creator", "Name");
    ExpectLettersBlendOnlyWithWhite(GreyOf(out.get()),
                                    QRect(kRect.Left, kRect.Top, kRect.Width(), kRect.Height()), 200);
}

TEST(BackcoverTransitionTest, SkippedFramesAndBadCallsAreSafe) {
    // Frames drawn after skipping match those of a run through every index.
    Movie all, some;
    std::vector<QImage> every;
    // The reference run draws every index from 1 to 40 on one object.
    for (int i = 1; i <= 40; ++i)
        every.push_back(all.Frame(i, 40, "Name", "Creator", 38000));
    // A separate object given only these indexes must produce identical frames, so no frame may
    // rely on earlier frames having been drawn.
    for (const int i : {1, 9, 17, 30, 40})
        EXPECT_TRUE(some.Frame(i, 40, "Name", "Creator", 38000) == every[i - 1]) << i;
    // Null pictures and odd counts draw nothing or something, but never crash.
    TBackcoverTransition back;
    Image out = Solid(50, 40, Qt::red);
    // A null picture makes Animate report failure.
    EXPECT_FALSE(back.Animate(nullptr, out.get(), 1, 1, 10, kRect, 0, WhiteFont(), 0, "", ""));
    // Counts of zero, one, two and below zero, an empty rectangle and indexes past the count.
    for (const int count : {0, 1, 2, -4})
        for (const int index : {1, 2, 7})
            back.Animate(some.from.get(), out.get(), 3, index, count, {300, 300, 0, 0}, 9, WhiteFont(), 0,
                         "a", "b");
    // The output keeps its 50-pixel width through all of these calls.
    EXPECT_EQ(textfx::ImageWidth(out.get()), 50);
}
