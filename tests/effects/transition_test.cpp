/*
 * Checks TTransition::Animate by drawing frames between two pictures whose pixels encode their own
 * position, then telling pixel by pixel which source and which spot each frame pixel came from.
 * Sources holds a fresh from, to and output picture per run. Every check calls Animate at index 1
 * before the index it looks at, and Reference replays that sequence on a new object so whole
 * frames can be compared. Beyond the per-effect layouts in kCases, the tests cover cross-fade and
 * through-black arithmetic, the random choice seeded by SeedProgramRandom, skipped indexes,
 * sources resized in place and out-of-range input.
 */
#include "app/random.h"
#include "effects/transition.h"
#include "transition_fixtures.h"
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

using fx::Image;

// Kept inside what the coordinate picture can encode: the last column gives red 6 · 39 = 234 and
// the last row green 8 · 29 = 232, both below 256, so every position in a picture has its own red
// and green.
constexpr int W = 40, H = 30;
// Blue is the only channel that tells the two sources apart; the gap of 150 leaves room for the
// tolerance of 2 in scaled checks and for the blend in the cross-fade.
constexpr int FromBlue = 50, ToBlue = 200;

// One layer of an expected frame: the part (sx, sy, sw, sh) of the from ('F') or to
// ('T') picture that shows at (x, y, w, h) of the frame; sw = 0 means unscaled.
struct Piece {
    // 'F' or 'T'; Expected turns it into FromBlue or ToBlue.
    char source;
    int x, y, w, h;
    // Origin of the source rectangle; sw and sh stay 0 for unscaled pieces, so the piece copies a
    // w by h block one to one.
    int sx, sy, sw = 0, sh = 0;
};

// Unscaled piece: Expected then demands exact pixel equality.
Piece U(char source, int x, int y, int w, int h, int sx, int sy) {
    return {source, x, y, w, h, sx, sy};
}
// Scaled piece: a sw by sh source block stretched or shrunk into w by h, checked with a tolerance.
Piece S(char source, int x, int y, int w, int h, int sx, int sy, int sw, int sh) {
    return {source, x, y, w, h, sx, sy, sw, sh};
}

// One expected frame: the effect given at index 1, the index and count drawn next, and the layout
// that frame must show.
struct Case {
    int effect;
    int index;
    int count;
    char base; // 'F', 'T', or 0 when the pieces cover the frame
    // Later pieces lie over earlier ones; frame pixels under no piece must match base.
    std::vector<Piece> pieces;
};

// Frames of 40 x 30. With index 2 of count 6 (n = 7): pW 11, pH 8, qW 28, qH 21,
// p·W/2 5, p·H/2 4, q·W/2 14, q·H/2 10; every one of them is truncated, and W - pW
// (29) differs from qW, so a wrong rounding or a swapped p and q shows.
const std::vector<Case> kCases = {
    {0, 2, 4, 'F', {}},
    {0, 3, 4, 'T', {}},
    {4, 2, 6, 'F', {U('T', 0, 0, 11, 30, 0, 0)}},
    {5, 2, 6, 'T', {U('F', 0, 0, 28, 30, 0, 0)}},
    {6, 2, 6, 'F', {U('T', 0, 0, 40, 8, 0, 0)}},
    {7, 2, 6, 'T', {U('F', 0, 0, 40, 21, 0, 0)}},
    {8, 2, 6, 'F', {U('T', 0, 0, 11, 8, 0, 0)}},
    {9, 2, 6, 'F', {U('T', 29, 0, 11, 8, 29, 0)}},
    {10, 2, 6, 'F', {U('T', 0, 22, 11, 8, 0, 22)}},
    {11, 2, 6, 'F', {U('T', 29, 22, 11, 8, 29, 22)}},
    {12, 2, 6, 'T', {U('F', 5, 0, 30, 30, 5, 0)}},
    {12, 5, 6, 'T', {U('F', 14, 0, 12, 30, 14, 0)}},
    {13, 2, 6, 'T', {U('F', 0, 4, 40, 22, 0, 4)}},
    {14, 2, 6, 'F', {U('T', 0, 10, 40, 10, 0, 10)}},
    {15, 2, 6, 'F', {U('T', 14, 0, 12, 30, 14, 0)}},
    {16, 2, 6, 'F', {U('T', 14, 10, 12, 10, 14, 10)}},
    {17, 2, 6, 'T', {U('F', 5, 4, 30, 22, 5, 4)}},
    {18, 2, 6, 'F', {U('T', 0, 0, 12, 30, 28, 0)}},
    {19, 2, 6, 'F', {U('T', 29, 0, 11, 30, 0, 0)}},
    {20, 2, 6, 'F', {U('T', 0, 0, 40, 9, 0, 21)}},
    {21, 2, 6, 'F', {U('T', 0, 22, 40, 8, 0, 0)}},
    {22, 2, 6, 'F', {U('T', 0, 0, 12, 9, 28, 21)}},
    {23, 2, 6, 'F', {U('T', 29, 0, 11, 9, 0, 21)}},
    {24, 2, 6, 'F', {U('T', 0, 22, 12, 8, 28, 0)}},
    {25, 2, 6, 'F', {U('T', 29, 22, 11, 8, 0, 0)}},
    {26, 2, 6, 'T', {U('F', 0, 0, 29, 30, 11, 0)}},
    {27, 2, 6, 'T', {U('F', 12, 0, 28, 30, 0, 0)}},
    {28, 2, 6, 'T', {U('F', 0, 0, 40, 22, 0, 8)}},
    {29, 2, 6, 'T', {U('F', 0, 9, 40, 21, 0, 0)}},
    {30, 2, 6, 'T', {U('F', 0, 0, 29, 22, 11, 8)}},
    {31, 2, 6, 'T', {U('F', 12, 0, 28, 22, 0, 8)}},
    {32, 2, 6, 'T', {U('F', 0, 9, 29, 21, 11, 0)}},
    {33, 2, 6, 'T', {U('F', 12, 9, 28, 21, 0, 0)}},
    {34, 2, 6, 0, {U('T', 0, 0, 12, 30, 28, 0), U('F', 12, 0, 28, 30, 0, 0)}},
    {35, 2, 6, 0, {U('F', 0, 0, 29, 30, 11, 0), U('T', 29, 0, 11, 30, 0, 0)}},
    {36, 2, 6, 0, {U('T', 0, 0, 40, 9, 0, 21), U('F', 0, 9, 40, 21, 0, 0)}},
    {37, 2, 6, 0, {U('F', 0, 0, 40, 22, 0, 8), U('T', 0, 22, 40, 8, 0, 0)}},
    {42, 2, 6, 'F', {S('T', 14, 10, 11, 8, 0, 0, 40, 30)}},
    {42, 6, 6, 'F', {S('T', 2, 2, 34, 25, 0, 0, 40, 30)}},
    {43, 2, 6, 'T', {S('F', 5, 4, 28, 21, 0, 0, 40, 30)}},
    {44, 2, 6, 'F', {S('T', 0, 0, 11, 30, 0, 0, 40, 30)}},
    {45, 2, 6, 'F', {S('T', 29, 0, 11, 30, 0, 0, 40, 30)}},
    {46, 2, 6, 'F', {S('T', 0, 0, 40, 8, 0, 0, 40, 30)}},
    {47, 2, 6, 'F', {S('T', 0, 22, 40, 8, 0, 0, 40, 30)}},
    {48, 2, 6, 'F', {S('T', 0, 0, 11, 8, 0, 0, 40, 30)}},
    {49, 2, 6, 'F', {S('T', 29, 0, 11, 8, 0, 0, 40, 30)}},
    {50, 2, 6, 'F', {S('T', 0, 22, 11, 8, 0, 0, 40, 30)}},
    {51, 2, 6, 'F', {S('T', 29, 22, 11, 8, 0, 0, 40, 30)}},
    {52, 2, 6, 'F', {S('T', 0, 0, 5, 30, 0, 0, 20, 30), S('T', 35, 0, 5, 30, 20, 0, 20, 30)}},
    {53, 2, 6, 'F', {S('T', 0, 0, 40, 4, 0, 0, 40, 15), S('T', 0, 26, 40, 4, 0, 15, 40, 15)}},
    {54, 2, 6, 'T', {S('F', 0, 0, 40, 10, 0, 0, 40, 15), S('F', 0, 20, 40, 10, 0, 15, 40, 15)}},
    {55, 2, 6, 'T', {S('F', 0, 0, 14, 30, 0, 0, 20, 30), S('F', 26, 0, 14, 30, 20, 0, 20, 30)}},
};

// Exact colour any coordinate picture has at (x, y), by the same formula fx::CoordinateQImage
// uses.
QRgb Coordinate(int x, int y, int blue) {
    return qRgb(6 * x, 8 * y, blue);
}

// Whether pixel c at (x, y) is what the case expects there.
bool Expected(const Case& c, int x, int y, QRgb pixel) {
    // Searching from the last piece lets the topmost piece covering the pixel decide it.
    for (auto it = c.pieces.rbegin(); it != c.pieces.rend(); ++it) {
        const Piece& p = *it;
        // Rectangles are half-open: a piece at x 29 of width 11 covers columns 29 to 39.
        if (x < p.x || y < p.y || x >= p.x + p.w || y >= p.y + p.h)
            continue;
        const int blue = p.source == 'F' ? FromBlue : ToBlue;
        // Unscaled: the pixel must be the source's pixel shifted by the piece's offset. For effect
        // 18, U('T', 0, 0, 12, 30, 28, 0) makes frame pixel (0, 0) equal to the to picture's (28,
        // 0), qRgb(168, 0, 200).
        if (p.sw == 0)
            return pixel == Coordinate(p.sx + x - p.x, p.sy + y - p.y, blue);
        // Scaled: the source is told by its blue; the place it was taken from by red
        // and green, within what smoothing spreads.
        const double fx = double(p.sw) / p.w, fy = double(p.sh) / p.h;
        // Maps the frame pixel's centre back into the source. For effect 42 at index 2, fx = 40 /
        // 11 ≈ 3.64, so frame x 14 lands on source x ≈ 1.32, red ≈ 7.9, allowed to differ by 6 ·
        // (1.82 + 1.5) ≈ 19.9.
        const double sx = p.sx + (x - p.x + 0.5) * fx - 0.5, sy = p.sy + (y - p.y + 0.5) * fy - 0.5;
        // Blue must be within 2 of the source's. Red and green may be off by half a source step
        // plus one and a half pixels, scaled by 6 and 8 like the encoding.
        return std::abs(qBlue(pixel) - blue) <= 2 && std::abs(qRed(pixel) - 6 * sx) <= 6 * (fx / 2 + 1.5) &&
               std::abs(qGreen(pixel) - 8 * sy) <= 8 * (fy / 2 + 1.5);
    }
    // With no base the pieces must cover every pixel, so any uncovered one fails.
    if (c.base == 0)
        return false;
    // Outside all pieces the frame shows the base picture unmoved, pixel for pixel.
    return pixel == Coordinate(x, y, c.base == 'F' ? FromBlue : ToBlue);
}

// Fresh pictures for each run. out starts as qRgb(1, 2, 3), whose blue of 3 neither source has, so
// a pixel the effect leaves undrawn cannot pass as a source pixel.
struct Sources {
    Image from = fx::Coordinates(W, H, FromBlue);
    Image to = fx::Coordinates(W, H, ToBlue);
    Image out = fx::Solid(W, H, qRgb(1, 2, 3));
};

TEST(TransitionTest, EachLookTakesItsRectanglesFromTheRightPicture) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message()
                     << "effect " << c.effect << " index " << c.index << " of " << c.count);
        Sources s;
        TTransition transition;
        // Index 1 fixes the effect; the frame under test is then drawn by itself.
        EXPECT_TRUE(transition.Animate(s.from.get(), s.to.get(), c.effect, 1, c.count, s.out.get()));
        // The effect number is 0 here on purpose: once fixed, a later call's number must not
        // change what is drawn.
        EXPECT_TRUE(transition.Animate(s.from.get(), s.to.get(), 0, c.index, c.count, s.out.get()));
        // Effect still holds the number given at index 1.
        EXPECT_EQ(transition.Effect, c.effect);
        const QImage frame = fx::Pixels(s.out.get());
        ASSERT_EQ(frame.size(), QSize(W, H));
        // An empty string means every pixel matched; otherwise the string names the first failing
        // one.
        EXPECT_EQ(fx::FirstBadPixel(frame, [&](int x, int y, QRgb p) { return Expected(c, x, y, p); }), "");
    }
}

TEST(TransitionTest, CrossFadeLaysFromOverToAtTheRemainingShare) {
    // Index 2 of 6: q = 5/7, grey 182; the same for 38 to 41, stored as 2.
    for (int effect : {2, 38, 39, 40, 41}) {
        SCOPED_TRACE(effect);
        Sources s;
        TTransition transition;
        transition.Animate(s.from.get(), s.to.get(), effect, 1, 6, s.out.get());
        // Asking for 2 or for any of 38 to 41 stores 2.
        EXPECT_EQ(transition.Effect, 2);
        transition.Animate(s.from.get(), s.to.get(), 0, 2, 6, s.out.get());
        const QImage frame = fx::Pixels(s.out.get());
        EXPECT_EQ(fx::FirstBadPixel(frame,
                                    [](int x, int y, QRgb p) {
                                        const auto mix = [](int f, int t) {
                                            // The weights 182 and 73 add up to 255. For blue, (50
                                            // · 182 + 200 · 73) / 255 = 23700 / 255, truncated to
                                            // 92. Red and green are equal in both sources, so only
                                            // blue shows the blend.
                                            return (f * 182 + t * 73) / 255;
                                        };
                                        // Each channel may differ by one from this truncated
                                        // value.
                                        return fx::Near(p, qRgb(6 * x, 8 * y, mix(FromBlue, ToBlue)), 1);
                                    }),
                  "");
    }
}

TEST(TransitionTest, ThroughBlackDimsFromThenBrightensTo) {
    // Count 5: n = 6, c = 3. Index 1 shows from at -33 %, 3 is black, 4 shows to at -66 %.
    struct Row {
        int index;
        int blue;
        // Share of each channel kept, in percent.
        int keepPercent;
    };
    for (const Row& row :
         {Row{1, FromBlue, 67}, Row{3, FromBlue, 0}, Row{4, ToBlue, 34}, Row{5, ToBlue, 67}}) {
        SCOPED_TRACE(row.index);
        Sources s;
        TTransition transition;
        transition.Animate(s.from.get(), s.to.get(), 3, 1, 5, s.out.get());
        // For the row with index 1, this second call draws index 1 again.
        transition.Animate(s.from.get(), s.to.get(), 3, row.index, 5, s.out.get());
        // Truncates, and the frame must match exactly: at 67 %, red 234 becomes 234 · 67 / 100 =
        // 156.
        const auto dim = [&](int v) { return v * row.keepPercent / 100; };
        EXPECT_EQ(fx::FirstBadPixel(
                      fx::Pixels(s.out.get()),
                      [&](int x, int y, QRgb p) { return p == qRgb(dim(6 * x), dim(8 * y), dim(row.blue)); }),
                  "");
    }
}

TEST(TransitionTest, NumbersAboveTheLastLookLeaveTheFrameAsItWas) {
    for (int effect : {56, 60, 255}) {
        SCOPED_TRACE(effect);
        Sources s;
        // Taken before any Animate call, so equality afterwards shows the output was never
        // written.
        const QImage before = fx::Pixels(s.out.get());
        TTransition transition;
        // Animate still reports success for these numbers.
        for (int index : {1, 2, 6})
            EXPECT_TRUE(transition.Animate(s.from.get(), s.to.get(), effect, index, 6, s.out.get()));
        // The unknown number is stored as given.
        EXPECT_EQ(transition.Effect, effect);
        EXPECT_EQ(fx::Pixels(s.out.get()), before);
    }
}

// The frame a fresh object draws for effect at index of count.
QImage Reference(int effect, int index, int count) {
    Sources s;
    TTransition transition;
    // Fixes the effect first, as the tests do; when index is 1, the next call draws that frame a
    // second time.
    transition.Animate(s.from.get(), s.to.get(), effect, 1, count, s.out.get());
    transition.Animate(s.from.get(), s.to.get(), effect, index, count, s.out.get());
    return fx::Pixels(s.out.get());
}

TEST(TransitionTest, RandomLookIsChosenOnceAndKeptForTheWholeTransition) {
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        // The same seed gives the same random choice, so a failure repeats.
        SeedProgramRandom(seed);
        Sources s;
        TTransition transition;
        // Effect 1 asks for a random look; the pick is stored in Effect at index 1.
        transition.Animate(s.from.get(), s.to.get(), 1, 1, 6, s.out.get());
        const int chosen = transition.Effect;
        // 38 to 41 cannot appear because they are stored as 2, as the cross-fade test shows.
        EXPECT_TRUE(chosen >= 2 && chosen <= 55 && !(chosen >= 38 && chosen <= 41)) << chosen;
        for (int index : {3, 6}) {
            // The number passed after index 1 is ignored.
            transition.Animate(s.from.get(), s.to.get(), 60, index, 6, s.out.get());
            EXPECT_EQ(transition.Effect, chosen);
            // The frame must match one drawn by a fresh object given the chosen number directly.
            EXPECT_EQ(fx::Pixels(s.out.get()), Reference(chosen, index, 6));
        }
    }
}

TEST(TransitionTest, RandomPickOf39DrawsTheCrossFade) {
    std::uint32_t seed = 0;
    // Looks for a seed whose first pick is 39, so the mapping to the cross-fade is reached through
    // the random path.
    while (seed < 10000) {
        SeedProgramRandom(seed);
        if (TTransition::PickRandomEffect() == 39)
            break;
        ++seed;
    }
    // Fails if none of the first 10000 seeds yields 39.
    ASSERT_LT(seed, 10000u);
    // Reseeds with the found seed, so the random pick at index 1 starts from the same state.
    SeedProgramRandom(seed);
    Sources s;
    TTransition transition;
    transition.Animate(s.from.get(), s.to.get(), 1, 1, 6, s.out.get());
    // 39 is stored as 2.
    EXPECT_EQ(transition.Effect, 2);
    transition.Animate(s.from.get(), s.to.get(), 1, 4, 6, s.out.get());
    EXPECT_EQ(fx::Pixels(s.out.get()), Reference(2, 4, 6));
}

TEST(TransitionTest, RandomPickCoversTwoToFiftyFiveOnly) {
    // 5000 draws from seed 7 must hit every number from 2 to 55, 38 to 41 included, and nothing
    // outside that range.
    SeedProgramRandom(7);
    std::set<int> seen;
    for (int k = 0; k < 5000; ++k)
        seen.insert(TTransition::PickRandomEffect());
    std::set<int> all;
    for (int e = 2; e <= 55; ++e)
        all.insert(e);
    EXPECT_EQ(seen, all);
}

TEST(TransitionTest, SkippedIndexesDrawTheSameFramesAsEveryIndex) {
    for (int effect : {0, 2, 3, 17, 35, 43, 52}) {
        SCOPED_TRACE(effect);
        // Sources of another size than the frame, as template pictures are.
        Image fromAll = fx::Coordinates(80, 60, FromBlue), toAll = fx::Coordinates(80, 60, ToBlue);
        Image fromSome = fx::Coordinates(80, 60, FromBlue), toSome = fx::Coordinates(80, 60, ToBlue);
        Image outAll = fx::Solid(W, H, 0), outSome = fx::Solid(W, H, 0);
        // Each object has its own sources because Animate may resize them in place at the first
        // frame, as the next test shows.
        TTransition every, some;
        std::vector<QImage> frames;
        // Draws all nine frames in order to get the reference for each index.
        for (int index = 1; index <= 9; ++index) {
            every.Animate(fromAll.get(), toAll.get(), effect, index, 9, outAll.get());
            frames.push_back(fx::Pixels(outAll.get()));
        }
        // The second object jumps from 1 straight to 4, 5 and 9, and must still produce identical
        // frames.
        for (int index : {1, 4, 5, 9}) {
            some.Animate(fromSome.get(), toSome.get(), effect, index, 9, outSome.get());
            // frames holds index 1 at position 0.
            EXPECT_EQ(fx::Pixels(outSome.get()), frames[index - 1]) << "index " << index;
        }
    }
}

TEST(TransitionTest, SourceOfAnotherSizeIsScaledInPlaceAndStaysScaled) {
    // An 80 by 60 picture, scaled from a coordinate picture, so its size differs from the 40 by 30
    // frame.
    const QImage big = fx::CoordinateQImage(40, 30, FromBlue).scaled(80, 60);
    Image from = fx::FromQImage(big);
    Image scaled = fx::FromQImage(big);
    // What resizing to the frame's size gives; it is the expected result of Animate's own resize.
    MclImgResize(scaled.get(), W, H);
    Image to = fx::Coordinates(W, H, ToBlue);
    Image out = fx::Solid(W, H, 0);
    TTransition transition;
    // The first frame resizes from in place to the frame's size.
    transition.Animate(from.get(), to.get(), 4, 1, 6, out.get());
    EXPECT_EQ(fx::SizeOf(from.get()), QSize(W, H));
    EXPECT_EQ(fx::Pixels(from.get()), fx::Pixels(scaled.get()));
    // Later frames find it at the frame's size and take it as it is.
    transition.Animate(from.get(), to.get(), 4, 2, 6, out.get());
    EXPECT_EQ(fx::SizeOf(from.get()), QSize(W, H));
    const QImage frame = fx::Pixels(out.get());
    const QImage expectedFrom = fx::Pixels(scaled.get());
    // Effect 4 at index 2 of 6 puts the to picture in columns 0 to 10, so column 11 and beyond
    // shows the resized from picture and column 10 shows to.
    EXPECT_EQ(frame.pixel(11, 5), expectedFrom.pixel(11, 5));
    EXPECT_EQ(frame.pixel(39, 29), expectedFrom.pixel(39, 29));
    EXPECT_EQ(frame.pixel(10, 29), Coordinate(10, 29, ToBlue));
}

TEST(TransitionTest, CallsOutsideTheRulesDrawNothingHarmful) {
    // An empty frame: nothing drawn, the sources keep their size.
    {
        Sources s;
        Image empty(MclImgCreate());
        TTransition transition;
        // An output with no size: Animate still returns true, and from is not resized to match it.
        EXPECT_TRUE(transition.Animate(s.from.get(), s.to.get(), 4, 1, 6, empty.get()));
        EXPECT_EQ(fx::SizeOf(s.from.get()), QSize(W, H));
        EXPECT_TRUE(fx::SizeOf(empty.get()).isEmpty());
        // A null source is accepted too.
        EXPECT_TRUE(transition.Animate(nullptr, s.to.get(), 4, 1, 6, s.out.get()));
    }
    // A count of 0 and indexes outside 1..count draw the nearest real frame; through
    // black with count 1 is black at its only index.
    struct Row {
        // The index and count actually passed, the effect, and the index and count whose frame
        // must come out. Count 0 draws 1 of 1, index 0 draws index 1, index 9 of 6 draws index 6,
        // and -5 of -5 draws 1 of 1.
        int index, count, effect, sameIndex, sameCount;
    };
    for (const Row& r :
         {Row{1, 0, 3, 1, 1}, Row{0, 6, 4, 1, 6}, Row{9, 6, 26, 6, 6}, Row{-5, -5, 17, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << r.index << " of " << r.count);
        Sources s;
        TTransition transition;
        transition.Animate(s.from.get(), s.to.get(), r.effect, 1, r.count, s.out.get());
        transition.Animate(s.from.get(), s.to.get(), r.effect, r.index, r.count, s.out.get());
        EXPECT_EQ(fx::Pixels(s.out.get()), Reference(r.effect, r.sameIndex, r.sameCount));
    }
    // Through black with a single frame: that frame is black.
    EXPECT_EQ(Reference(3, 1, 1).pixel(20, 20), qRgb(0, 0, 0));
}

TEST(TransitionTest, FirstCallWithoutIndexOneDrawsTheCut) {
    Sources s;
    TTransition transition;
    transition.Animate(s.from.get(), s.to.get(), 4, 5, 6, s.out.get());
    // Without a call at index 1 the effect stays 0, the cut, whatever number was passed.
    EXPECT_EQ(transition.Effect, 0);
    // The cut shows the to picture exactly.
    EXPECT_EQ(fx::Pixels(s.out.get()), fx::Pixels(s.to.get()));
}

} // namespace
