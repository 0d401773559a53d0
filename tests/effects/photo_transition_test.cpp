/*
 * Tests TPhotoTransition, which shows a bordered photo over a page darkened behind it. FramedPlace
 * fits the photo inside the page's margins, BoxPlace fits it into a landscape or portrait box,
 * ShowFramed draws the final framed page, and Animate draws one frame of the photo moving from its
 * box to its framed place while the page darkens over what was shown. Index 1 loads the photo and
 * builds PhotoImage and DimmedPage, later indexes draw from them, and the last index frees them.
 * Photos are solid-colour PNGs written to a temporary directory, so every expected pixel colour is
 * known.
 */
#include "app/random.h"
#include "effects/photo_transition.h"
#include "temp_dir.h"
#include "transition_fixtures.h"
#include <QFile>
#include <climits>
#include <gtest/gtest.h>
#include <vector>

namespace {

using fx::Image;
using Place = TPhotoTransition::Place;

constexpr QRgb PageColour = qRgb(200, 100, 0);
constexpr QRgb ShownColour = qRgb(0, 0, 200); // the page as shown so far
constexpr QRgb PhotoColour = qRgb(0, 200, 0);
// Expected on the photo's outer edge pixels in every frame that shows it.
constexpr QRgb Border = qRgb(51, 102, 153);
const TTempletRect LandscapeBox{100, 100, 420, 340};
const TTempletRect PortraitBox{500, 80, 700, 380};

// The page at 180 of 255 over black, then laid over what was shown at the grey.
QRgb Shaded(int grey) {
    // Each step truncates: the page dims to 180/255, then mixes with ShownColour by grey. At 255
    // this is the dimmed page alone, qRgb(141, 70, 0); at 0 it is ShownColour.
    const auto dim = [](int v) { return v * 180 / 255; };
    const auto mix = [grey](int shade, int shown) { return (shade * grey + shown * (255 - grey)) / 255; };
    return qRgb(mix(dim(qRed(PageColour)), qRed(ShownColour)),
                mix(dim(qGreen(PageColour)), qGreen(ShownColour)),
                mix(dim(qBlue(PageColour)), qBlue(ShownColour)));
}

class PhotoTransitionTest : public testing::Test {
protected:
    QString Photo(int width, int height) {
        // The name carries the size, so photos of different sizes in one test get separate files.
        const QString file = dir_.File(QStringLiteral("photo_%1x%2.png").arg(width).arg(height));
        QImage q(width, height, QImage::Format_RGB32);
        q.fill(PhotoColour);
        EXPECT_TRUE(q.save(file));
        return file;
    }

    // Whether the frame shows the photo with its border exactly at place, over the
    // page shaded at grey around it.
    static void ExpectPhotoAt(const QImage& frame, const Place& p, int grey) {
        SCOPED_TRACE(testing::Message()
                     << "place " << p.X << "," << p.Y << " " << p.Width << "x" << p.Height);
        // right and bottom are inclusive pixel coordinates.
        const int right = p.X + p.Width - 1, bottom = p.Y + p.Height - 1;
        // Corners and pixels one in along the edges must be the border colour.
        for (auto [x, y] : {std::pair{p.X, p.Y}, {right, bottom}, {p.X + 1, bottom}, {right, p.Y + 1}})
            EXPECT_EQ(frame.pixel(x, y), Border) << x << "," << y;
        // Two pixels inside the border, the photo's colour within 2.
        for (auto [x, y] :
             {std::pair{p.X + 2, p.Y + 2}, {right - 2, bottom - 2}, {p.X + p.Width / 2, p.Y + 2}})
            EXPECT_TRUE(fx::Near(frame.pixel(x, y), PhotoColour, 2)) << x << "," << y;
        // One pixel outside each edge, the page shaded at grey.
        for (auto [x, y] :
             {std::pair{p.X - 1, p.Y}, {right + 1, bottom}, {p.X, p.Y - 1}, {right, bottom + 1}})
            EXPECT_TRUE(fx::Near(frame.pixel(x, y), Shaded(grey), 2))
                << x << "," << y << " " << fx::Describe(frame.pixel(x, y)).toStdString() << " not "
                << fx::Describe(Shaded(grey)).toStdString();
    }

    Image page_ = fx::Solid(800, 600, PageColour);
    // What was shown before the transition; Animate mixes the dimmed page over it by grey.
    Image shown_ = fx::Solid(800, 600, ShownColour);
    TestDir dir_;
};

TEST_F(PhotoTransitionTest, PlacesFollowTheMarginsAndTruncateTowardZero) {
    struct Row {
        const char* what;
        Place place;
        Place expected;
    };
    // The expected values fit this trace: 1600x1200 on 800x600 gets height 600 - 100 = 500, width
    // int(500 * 4/3) = 666, X = (800 - 666) / 2 - 1 = 66 and Y = (600 - 500) / 2 - 1 = 49. Where
    // the width decides it is 700 and the height follows, as 393 for 16:9. In the 320x240
    // landscape box the photo is 10 smaller, 310x232, and centred.
    const std::vector<Row> rows = {
        // 1600/1200 = 1.333 is less than 750/550: the height decides.
        {"4:3 on 800x600", TPhotoTransition::FramedPlace(800, 600, 1600, 1200), {66, 49, 666, 500}},
        {"16:9 on 800x600", TPhotoTransition::FramedPlace(800, 600, 1600, 900), {49, 102, 700, 393}},
        {"exactly the page shape", TPhotoTransition::FramedPlace(800, 600, 1500, 1100), {49, 42, 700, 513}},
        {"portrait on 720x576", TPhotoTransition::FramedPlace(720, 576, 900, 1600), {225, 49, 267, 476}},
        {"landscape box",
         TPhotoTransition::BoxPlace(LandscapeBox, PortraitBox, 1600, 1200),
         {105, 104, 310, 232}},
        {"portrait box",
         TPhotoTransition::BoxPlace(LandscapeBox, PortraitBox, 900, 1600),
         {518, 85, 163, 290}},
        // A square photo takes the portrait box; (201 - 290) / 2 truncates to -44.
        {"square, box too narrow",
         TPhotoTransition::BoxPlace(LandscapeBox, {500, 80, 701, 380}, 1000, 1000),
         {456, 85, 290, 290}},
        {"unreadable photo", TPhotoTransition::FramedPlace(800, 600, 0, 0), {0, 0, 0, 0}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.place, r.expected) << r.what << ": " << r.place.X << "," << r.place.Y << " "
                                       << r.place.Width << "x" << r.place.Height;
}

TEST_F(PhotoTransitionTest, ShowFramedDrawsThePhotoAtItsEndPlaceOverTheDimmedPage) {
    const QString photo = Photo(1600, 1200);
    TPhotoTransition framing;
    Image out = fx::Solid(400, 300, 0);
    // Without scaling, out takes the page's 800x600 size.
    framing.ShowFramed(out.get(), page_.get(), false, photo);
    const QImage frame = fx::Pixels(out.get());
    ASSERT_EQ(frame.size(), QSize(800, 600));
    // Grey 255: the page around the photo is fully dimmed.
    ExpectPhotoAt(frame, {66, 49, 666, 500}, 255);

    // Scaled to the frame, the timeline's way: out keeps its size.
    Image frameOut = fx::Solid(720, 480, 0);
    // With scaling, the framed page is drawn into out's own 720x480.
    framing.ShowFramed(frameOut.get(), page_.get(), true, photo);
    const QImage scaled = fx::Pixels(frameOut.get());
    ASSERT_EQ(scaled.size(), QSize(720, 480));
    EXPECT_TRUE(fx::Near(scaled.pixel(360, 240), PhotoColour, 2));
    EXPECT_TRUE(fx::Near(scaled.pixel(20, 240), Shaded(255), 2));
}

TEST_F(PhotoTransitionTest, AnimationMovesThePhotoFromItsBoxAndDarkensThePage) {
    struct Row {
        int pw, ph, index;
        Place expected;
        int grey;
    };
    // Count 9 (n = 10). 4:3 photo: box place 105,104 310x232, end 66,49 666x500; at index 1
    // the width is 666 + trunc(0.9 * -356) = 346. Square photo: box 455,85 290x290, end
    // 149,49 500x500.
    const std::vector<Row> rows = {
        {1600, 1200, 1, {101, 98, 346, 259}, 25},  {1600, 1200, 5, {85, 76, 488, 366}, 127},
        {1600, 1200, 9, {69, 54, 631, 474}, 229},  {1000, 1000, 1, {424, 81, 311, 311}, 25},
        {1000, 1000, 9, {179, 52, 479, 479}, 229},
    };
    // grey is index * 255 / 10, truncated: 25, 127 and 229 for indexes 1, 5 and 9.
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.pw << "x" << r.ph << " index " << r.index);
        const QString photo = Photo(r.pw, r.ph);
        TPhotoTransition framing;
        Image out = fx::Solid(800, 600, 0);
        const QImage before = fx::Pixels(shown_.get());
        // Index 1 with a readable photo reports success and prepares the images the later frame
        // draws from.
        EXPECT_TRUE(
            framing.Animate(out.get(), shown_.get(), 1, 9, 1, LandscapeBox, PortraitBox, photo, page_.get()));
        // With q = (10 - index) / 10 the place moves from box to end: index 5 gives X = 66 +
        // int(0.5 * 39) = 85 and width 666 + int(0.5 * -356) = 488.
        framing.Animate(out.get(), shown_.get(), r.index, 9, 1, LandscapeBox, PortraitBox, photo,
                        page_.get());
        ExpectPhotoAt(fx::Pixels(out.get()), r.expected, r.grey);
        // shown_ is only read, never drawn into.
        EXPECT_EQ(fx::Pixels(shown_.get()), before) << "the page as shown is not changed";
    }
}

TEST_F(PhotoTransitionTest, FrameKeepsItsSizeAndImagesLiveForOneAnimation) {
    const QString photo = Photo(1600, 1200);
    TPhotoTransition framing;
    Image out = fx::Solid(360, 240, 0);
    // Count 4 and effect 2, drawn into a 360x240 frame that must keep its size.
    framing.Animate(out.get(), shown_.get(), 1, 4, 2, LandscapeBox, PortraitBox, photo, page_.get());
    EXPECT_EQ(fx::SizeOf(out.get()), QSize(360, 240));
    EXPECT_TRUE(framing.PhotoImage && framing.DimmedPage);
    framing.Animate(out.get(), shown_.get(), 3, 4, 2, LandscapeBox, PortraitBox, photo, page_.get());
    EXPECT_TRUE(framing.PhotoImage && framing.DimmedPage);
    // Index 4 of count 4 is the last frame, after which both images are freed.
    framing.Animate(out.get(), shown_.get(), 4, 4, 2, LandscapeBox, PortraitBox, photo, page_.get());
    EXPECT_FALSE(framing.PhotoImage);
    EXPECT_FALSE(framing.DimmedPage);
    EXPECT_EQ(fx::SizeOf(out.get()), QSize(360, 240));
    // The last frame (q = 1/5) has the photo at 73,60 595x447 of the page, which the
    // scaling to 360x240 takes to about 33,27 268x201.
    const QImage frame = fx::Pixels(out.get());
    EXPECT_TRUE(fx::Near(frame.pixel(180, 120), PhotoColour, 4));
    // The last frame shades the page at grey 4 * 255 / 5 = 204.
    EXPECT_TRUE(fx::Near(frame.pixel(10, 120), Shaded(4 * 255 / 5), 4));
}

TEST_F(PhotoTransitionTest, EffectZeroPicksOneOfTheTwoAndDrawsTheSame) {
    const QString photo = Photo(1200, 1600);
    std::vector<QImage> frames;
    for (int effect : {1, 2}) {
        TPhotoTransition framing;
        Image out = fx::Solid(800, 600, 0);
        framing.Animate(out.get(), shown_.get(), 1, 6, effect, LandscapeBox, PortraitBox, photo, page_.get());
        framing.Animate(out.get(), shown_.get(), 4, 6, effect, LandscapeBox, PortraitBox, photo, page_.get());
        frames.push_back(fx::Pixels(out.get()));
    }
    // Effects 1 and 2 draw the same frame for this portrait photo.
    EXPECT_EQ(frames[0], frames[1]);
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        SeedProgramRandom(seed);
        TPhotoTransition framing;
        Image out = fx::Solid(800, 600, 0);
        framing.Animate(out.get(), shown_.get(), 1, 6, 0, LandscapeBox, PortraitBox, photo, page_.get());
        // Effect 0 picks 1 or 2 at random on the first frame and keeps it in Effect.
        EXPECT_TRUE(framing.Effect == 1 || framing.Effect == 2) << int(framing.Effect);
        framing.Animate(out.get(), shown_.get(), 4, 6, 0, LandscapeBox, PortraitBox, photo, page_.get());
        EXPECT_EQ(fx::Pixels(out.get()), frames[0]);
    }
}

TEST_F(PhotoTransitionTest, OtherEffectsLeaveTheFrameAsItWas) {
    const QString photo = Photo(1600, 1200);
    // Effect 3 and a large number both leave out untouched and load no photo.
    for (int effect : {3, 200}) {
        TPhotoTransition framing;
        Image out = fx::Solid(720, 480, qRgb(9, 8, 7));
        const QImage before = fx::Pixels(out.get());
        for (int index : {1, 2, 3})
            framing.Animate(out.get(), shown_.get(), index, 3, effect, LandscapeBox, PortraitBox, photo,
                            page_.get());
        EXPECT_EQ(fx::Pixels(out.get()), before) << effect;
        EXPECT_FALSE(framing.PhotoImage);
    }
}

TEST_F(PhotoTransitionTest, SkippedIndexesDrawTheSameFrames) {
    const QString photo = Photo(1600, 1200);
    TPhotoTransition every, some;
    Image outAll = fx::Solid(800, 600, 0), outSome = fx::Solid(800, 600, 0);
    std::vector<QImage> frames;
    for (int index = 1; index <= 7; ++index) {
        every.Animate(outAll.get(), shown_.get(), index, 7, 1, LandscapeBox, PortraitBox, photo, page_.get());
        frames.push_back(fx::Pixels(outAll.get()));
    }
    // A second object drawing only some indexes must match the full run at each one, so a frame
    // depends only on its index.
    for (int index : {1, 3, 6, 7}) {
        some.Animate(outSome.get(), shown_.get(), index, 7, 1, LandscapeBox, PortraitBox, photo, page_.get());
        EXPECT_EQ(fx::Pixels(outSome.get()), frames[index - 1]) << index;
    }
}

TEST_F(PhotoTransitionTest, WildBoxFromABrokenTemplateIsNotDrawn) {
    const QString photo = Photo(1600, 1200);
    // A box spanning the whole int range, as a broken template might give.
    const TTempletRect wild{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    TPhotoTransition framing;
    Image out = fx::Solid(800, 600, 0);
    framing.Animate(out.get(), shown_.get(), 1, 9, 1, wild, wild, photo, page_.get());
    // Every pixel is the page shaded at grey 25, index 1 of count 9: the photo is not drawn at
    // all.
    EXPECT_EQ(
        fx::FirstBadPixel(fx::Pixels(out.get()), [](int, int, QRgb p) { return fx::Near(p, Shaded(25), 2); }),
        "");
}

TEST_F(PhotoTransitionTest, UnreadablePhotoStillDarkensThePage) {
    const QString missing = dir_.File(QStringLiteral("missing.jpg"));
    const QString broken = dir_.File(QStringLiteral("broken.jpg"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Bytes that don't form a valid picture, so loading fails as it does for the missing file.
    f.write("\xff\xd8\xff\xe0 not really a picture");
    f.close();
    for (const QString& photo : {missing, broken}) {
        TPhotoTransition framing;
        Image out = fx::Solid(800, 600, 0);
        framing.Animate(out.get(), shown_.get(), 1, 4, 1, LandscapeBox, PortraitBox, photo, page_.get());
        // At the last index the page still darkens to grey 204, though no photo is drawn.
        framing.Animate(out.get(), shown_.get(), 4, 4, 1, LandscapeBox, PortraitBox, photo, page_.get());
        const QImage frame = fx::Pixels(out.get());
        EXPECT_EQ(
            fx::FirstBadPixel(frame, [](int, int, QRgb p) { return fx::Near(p, Shaded(4 * 255 / 5), 2); }),
            "");
        // ShowFramed with no readable photo shows the fully dimmed page only.
        framing.ShowFramed(out.get(), page_.get(), true, photo);
        EXPECT_EQ(fx::FirstBadPixel(fx::Pixels(out.get()),
                                    [](int, int, QRgb p) { return fx::Near(p, Shaded(255), 2); }),
                  "");
    }
}

} // namespace
