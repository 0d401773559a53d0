// The photo page: the template's page with its box frame, the box's fill, and the
// photo fitted into the box with a one-pixel border.
#include "movie_fixtures.h"
#include "temp_dir.h"
#include <QFile>
#include <gtest/gtest.h>

using namespace moviefx;

namespace {

QImage Flat(int w, int h, QColor colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

::testing::AssertionResult Near(QRgb actual, QColor expected, int tolerance = 6) {
    const int d =
        std::max({std::abs(qRed(actual) - expected.red()), std::abs(qGreen(actual) - expected.green()),
                  std::abs(qBlue(actual) - expected.blue())});
    if (d <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << qRed(actual) << ", " << qGreen(actual) << ", " << qBlue(actual) << "), want ("
           << expected.red() << ", " << expected.green() << ", " << expected.blue() << ")";
}

} // namespace

TEST(PhotoPage, FillsFitsAndBordersThePhotoInItsBox) {
    TestDir dir;
    TTemplet templet(dir.Path());
    ASSERT_TRUE(templet.LoadInfo(FixtureTemplet(QStringLiteral("plain"))));
    TMpegCreater creater;
    // A file for computers: the page is composed at the template's own size.
    creater.Configure(ExportSettings(nullptr, &templet, dir.File(QStringLiteral("unused.mpg")), MclPresetMpeg2,
                                     MclTvNtsc));
    creater.Prepare();
    ASSERT_NE(creater.LoadedTemplet(), nullptr);
    ASSERT_TRUE(creater.LoadedTemplet()->IsLoaded());

    const QString wide = dir.File(QStringLiteral("wide.png")), tall = dir.File(QStringLiteral("tall.png")),
                  broken = dir.File(QStringLiteral("broken.jpg"));
    Flat(200, 100, Qt::red).save(wide);
    Flat(100, 200, Qt::green).save(tall);
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();

    const QColor border(51, 102, 153), page(30, 60, 200), frame(240, 230, 200);
    const QColor veiled(246, 240, 221); // white at opacity 100 over the frame picture
    const struct {
        const char* what;
        QString file;
        QList<std::pair<QPoint, QColor>> pixels;
    } cases[] = {
        // Landscape box {14, 26, 86, 78}, white fill: 66 x 33 at (17, 35).
        {"wide photo",
         wide,
         {{{2, 60}, page},
          {{11, 23}, frame},
          {{15, 27}, Qt::white},
          {{17, 35}, border},
          {{82, 67}, border},
          {{18, 36}, Qt::red},
          {{81, 66}, Qt::red},
          {{50, 68}, Qt::white}}},
        // Portrait box {104, 22, 146, 84}, fill 3: 28 x 56 at (111, 25).
        {"tall photo",
         tall,
         {{{106, 50}, veiled},
          {{111, 25}, border},
          {{138, 80}, border},
          {{112, 26}, Qt::green},
          {{137, 79}, Qt::green}}},
        // The placeholder is 4:3 and grey: 66 x 49 at (17, 27).
        {"unreadable photo",
         broken,
         {{{17, 27}, border}, {{20, 31}, QColor(128, 128, 128)}, {{15, 26}, Qt::white}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HMCLIMG target = MclImgCreate();
        creater.Timeline().ComposePhotoPage(target, 0, false, c.file);
        const QImage* picture = MclImgData(target);
        ASSERT_EQ(picture->size(), QSize(160, 120));
        for (const auto& [at, colour] : c.pixels)
            EXPECT_TRUE(Near(picture->pixel(at), colour)) << "at " << at.x() << ", " << at.y();
        // Scaled to the target's present size on request.
        MclImgRedim(target, 320, 240, 24);
        creater.Timeline().ComposePhotoPage(target, 1, true, c.file);
        EXPECT_EQ(MclImgData(target)->size(), QSize(320, 240));
        EXPECT_TRUE(Near(MclImgData(target)->pixel(4, 120), QColor(30, 140, 200)));
        MclImgFree(target);
    }
}

// A DVD's page is composed at the frame's size, and a 720x480 frame is shown 4:3, its
// pixels narrower than high: the photo is drawn that much wider so that it keeps its
// shape on the television, and the letters are widened with it.
TEST(PhotoPage, OnADvdThePhotoKeepsItsShapeAsShown) {
    TestDir dir;
    const QString square = dir.File(QStringLiteral("square.png"));
    Flat(300, 300, Qt::red).save(square);
    const struct {
        const char* what;
        int preset, tv, aspect;
        QSize frame;
        double shown; // width a pixel is shown at, against its height
    } cases[] = {
        {"NTSC DVD 4:3", MclPresetDvd, MclTvNtsc, MclAspect4x3, {720, 480}, 8.0 / 9.0},
        {"PAL DVD 4:3", MclPresetDvd, MclTvPal, MclAspect4x3, {720, 576}, 16.0 / 15.0},
        {"NTSC DVD 16:9", MclPresetDvd, MclTvNtsc, MclAspect16x9, {720, 400}, 400.0 * 16 / (720.0 * 9)},
        {"Super Video CD", MclPresetSvcd, MclTvNtsc, MclAspect4x3, {480, 480}, 4.0 / 3.0},
        {"MP4 1080p", MclPresetMp4Hd1080, MclTvNtsc, MclAspect16x9, {1920, 1080}, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TTemplet templet(dir.Path());
        ASSERT_TRUE(templet.LoadInfo(FixtureTemplet(QStringLiteral("plain"))));
        TMpegCreater creater;
        MovieRequest settings =
            ExportSettings(nullptr, &templet, dir.File(QStringLiteral("unused.mpg")), c.preset, c.tv, c.aspect);
        settings.computerSize = c.preset == MclPresetMp4Hd1080;
        creater.Configure(settings);
        creater.Prepare();
        const TTemplet* loaded = creater.LoadedTemplet();
        ASSERT_TRUE(loaded && loaded->IsLoaded()) << creater.LastError().toStdString();
        EXPECT_NEAR(creater.Format().pixelStretch, 1.0 / c.shown, 1e-9);
        EXPECT_EQ(loaded->Photo(0)->TitleFont.Stretch, static_cast<int>(std::lround(100 / c.shown)));
        // The movie is drawn from a copy of its own: the chosen template (a window's
        // list entry) is neither loaded nor redrawn for the frame.
        EXPECT_FALSE(templet.IsLoaded());
        EXPECT_EQ(templet.PhotoCount(), 0);

        HMCLIMG target = MclImgCreate();
        creater.Timeline().ComposePhotoPage(target, 0, false, square);
        const QImage* picture = MclImgData(target);
        ASSERT_EQ(picture->size(), c.frame);
        QRect red;
        for (int y = 0; y < picture->height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(picture->constScanLine(y));
            for (int x = 0; x < picture->width(); ++x)
                if (qRed(row[x]) > 200 && qGreen(row[x]) < 60 && qBlue(row[x]) < 60)
                    red |= QRect(x, y, 1, 1);
        }
        ASSERT_FALSE(red.isEmpty());
        // As shown, the square photo is square to within a pixel of rounding.
        EXPECT_NEAR(red.width() * c.shown, red.height(), 2.0) << red.width() << " x " << red.height();
        MclImgFree(target);
    }
}
