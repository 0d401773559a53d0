// The widescreen HD movie against the DVD movie of the same album: the same length, the
// format two independent readers find, and a photo page drawn at the movie's own size
// rather than enlarged.
#include "../platform/encoder_fixture.h"
#include "movie_fixtures.h"
#include "temp_dir.h"
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace moviefx;

namespace {

// The bundled template when it is built (800x600 pages), else a fixture.
QString BundledTemplet() {
#ifdef PICTAVO_BUNDLED_TEMPLET
    if (QFileInfo::exists(QStringLiteral(PICTAVO_BUNDLED_TEMPLET)))
        return QStringLiteral(PICTAVO_BUNDLED_TEMPLET);
#endif
    return FixtureTemplet(QStringLiteral("plain"));
}

// A photo full of fine detail: thin lines of changing colour and small print.
QString DetailedPhoto(const QString& path) {
    QImage image(3000, 2000, QImage::Format_RGB32);
    image.fill(QColor(90, 110, 140));
    QPainter p(&image);
    for (int x = 0; x < image.width(); x += 6)
        p.fillRect(x, 0, 2, image.height(), QColor::fromHsv((x / 6 * 37) % 360, 200, 230));
    for (int y = 0; y < image.height(); y += 10)
        p.fillRect(0, y, image.width(), 3, QColor(20, 20, 20));
    QFont font = p.font();
    font.setPixelSize(24);
    p.setFont(font);
    p.setPen(Qt::white);
    for (int y = 30; y < image.height(); y += 60)
        p.drawText(10, y, QStringLiteral("Fine print on every line of the holiday photo %1").arg(y).repeated(4));
    p.end();
    image.save(path);
    return path;
}

struct Made {
    bool ok = false;
    QString error;
    std::vector<double> chapters;
};

Made MakeMovie(const TAlbum& album, const TestDir& dir, const QString& templetFile, int preset, int aspect,
               bool computer, const QString& movie) {
    TTemplet templet(dir.Path());
    Made made;
    if (!templet.LoadInfo(templetFile)) {
        made.error = templet.LastError();
        return made;
    }
    TMpegCreater creater;
    MovieRequest settings = ExportSettings(const_cast<TAlbum*>(&album), &templet, movie, preset, MclTvNtsc, aspect);
    settings.computerSize = computer;
    creater.Configure(settings);
    creater.Prepare();
    made.ok = creater.Check() && creater.MakeMovie();
    made.error = creater.LastError();
    made.chapters = creater.ChapterSeconds();
    return made;
}

constexpr int Width = 1920, Height = 1080;

// The frame shown at `seconds`, scaled to 1920x1080 (a DVD's 16:9 frame is anamorphic,
// so this gives it its shape), in grey.
QByteArray GreyFrame(const QString& movie, double seconds) {
    return RunTool(QStringLiteral("ffmpeg"),
                   {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-ss"),
                    QString::number(seconds, 'f', 3), QStringLiteral("-i"), movie, QStringLiteral("-frames:v"),
                    QStringLiteral("1"), QStringLiteral("-vf"),
                    QStringLiteral("scale=%1:%2:flags=bicubic,format=gray").arg(Width).arg(Height),
                    QStringLiteral("-f"), QStringLiteral("rawvideo"), QStringLiteral("-")})
        .out;
}

// Variance of the Laplacian: the more fine detail a picture carries, the larger.
double LaplacianVariance(const QByteArray& grey) {
    const auto at = [&](int x, int y) { return static_cast<unsigned char>(grey[y * Width + x]); };
    double sum = 0, squares = 0;
    long long n = 0;
    for (int y = 1; y + 1 < Height; ++y) {
        for (int x = 1; x + 1 < Width; ++x) {
            const double l = at(x - 1, y) + at(x + 1, y) + at(x, y - 1) + at(x, y + 1) - 4.0 * at(x, y);
            sum += l;
            squares += l * l;
            ++n;
        }
    }
    const double mean = sum / n;
    return squares / n - mean * mean;
}

// Still frames of a page with a detailed photo, 1080p against the DVD frame enlarged to
// 1080p. The 1080p page is composed at its own size, so it carries far more detail; the
// fixture template's tiny 160x120 pages show it plainest: enlarged, they hold next to none.
void ExpectSharperThanDvd(const QString& templetFile, const QString& dvd, const Made& dvdMade, const QString& hd,
                          const Made& hdMade) {
    ASSERT_EQ(hdMade.chapters.size(), 2u);
    ASSERT_EQ(dvdMade.chapters.size(), 2u);
    EXPECT_NEAR(hdMade.chapters[1], dvdMade.chapters[1], 1001.0 / 30000);
    // The photo's still picture: its transition (2 s) and framing (4 s) after its chapter
    // mark, then 3 s; the middle of it in both movies.
    const double still = hdMade.chapters[1] + 2 + 4 + 1.5;
    const QByteArray hdFrame = GreyFrame(hd, still);
    const QByteArray dvdFrame = GreyFrame(dvd, still);
    ASSERT_EQ(hdFrame.size(), Width * Height);
    ASSERT_EQ(dvdFrame.size(), Width * Height);
    const double hdDetail = LaplacianVariance(hdFrame);
    const double dvdDetail = LaplacianVariance(dvdFrame);
    const QString name = QFileInfo(templetFile).baseName();
    testing::Test::RecordProperty((name + "_hd_laplacian_variance").toStdString(), QString::number(hdDetail).toStdString());
    testing::Test::RecordProperty((name + "_dvd_laplacian_variance").toStdString(), QString::number(dvdDetail).toStdString());
    EXPECT_GT(hdDetail, 2.0 * dvdDetail) << name.toStdString() << ": 1080p " << hdDetail << ", DVD enlarged "
                                         << dvdDetail;
}

} // namespace

TEST(HdMovie, FullHdPageIsSharperThanTheDvdPageEnlargedAndLastsAsLong) {
    TestDir dir;
    const auto album = MakeAlbum({{DetailedPhoto(dir.File(QStringLiteral("detail.png"))), {}, {}}});
    ASSERT_EQ(album->PhotoCount(), 1);
    const QString dvd = dir.File(QStringLiteral("wide.mpg"));
    const QString hd = dir.File(QStringLiteral("full hd.mp4"));
    const Made dvdMade = MakeMovie(*album, dir, BundledTemplet(), MclPresetDvd, MclAspect16x9, false, dvd);
    ASSERT_TRUE(dvdMade.ok) << dvdMade.error.toStdString();
    const Made hdMade = MakeMovie(*album, dir, BundledTemplet(), MclPresetMp4Hd1080, MclAspectComputer, true, hd);
    ASSERT_TRUE(hdMade.ok) << hdMade.error.toStdString();
    ExpectSharperThanDvd(BundledTemplet(), dvd, dvdMade, hd, hdMade);

    // ffprobe: the format, and the length of the DVD movie.
    const ProbedFile probed = ::Probe(hd);
    const ProbedFile dvdProbed = ::Probe(dvd);
    EXPECT_EQ(probed.video.value("codec_name").toString(), QStringLiteral("h264"));
    EXPECT_EQ(probed.video.value("profile").toString(), QStringLiteral("High"));
    EXPECT_LE(probed.video.value("level").toInt(), 40);
    EXPECT_EQ(probed.video.value("width").toInt(), 1920);
    EXPECT_EQ(probed.video.value("height").toInt(), 1080);
    EXPECT_EQ(probed.video.value("sample_aspect_ratio").toString(), QStringLiteral("1:1"));
    EXPECT_EQ(probed.video.value("display_aspect_ratio").toString(), QStringLiteral("16:9"));
    EXPECT_EQ(probed.video.value("r_frame_rate").toString(), QStringLiteral("30000/1001"));
    EXPECT_EQ(probed.video.value("pix_fmt").toString(), QStringLiteral("yuv420p"));
    for (const char* key : {"color_space", "color_primaries", "color_transfer"})
        EXPECT_EQ(probed.video.value(key).toString(), QStringLiteral("bt709")) << key;
    EXPECT_EQ(probed.audio.value("codec_name").toString(), QStringLiteral("aac"));
    EXPECT_EQ(probed.audio.value("profile").toString(), QStringLiteral("LC"));
    EXPECT_EQ(probed.audio.value("sample_rate").toString(), QStringLiteral("48000"));
    EXPECT_EQ(probed.audio.value("channels").toInt(), 2);
    const double frame = 1001.0 / 30000;
    const double dvdSeconds = Number(dvdProbed.format, "duration");
    EXPECT_GT(dvdSeconds, 30);
    EXPECT_NEAR(Number(probed.video, "duration"), dvdSeconds, 2 * frame);
    EXPECT_NEAR(Number(probed.format, "duration"), dvdSeconds, 2 * frame);

    // GStreamer reads the same.
    const ToolRun gst = RunTool(QStringLiteral("gst-discoverer-1.0"), {QStringLiteral("-v"), hd});
    ASSERT_FALSE(gst.exitCode == -1 && gst.out.isEmpty()) << "gst-discoverer-1.0 did not run";
    const QString said = QString::fromUtf8(gst.out + gst.err);
    EXPECT_EQ(gst.exitCode, 0) << said.toStdString();
    for (const QString& wanted :
         {QStringLiteral("video/x-h264"), QStringLiteral("profile=(string)high"),
          QStringLiteral("width=(int)1920"), QStringLiteral("height=(int)1080"),
          QStringLiteral("Frame rate: 30000/1001"), QStringLiteral("pixel-aspect-ratio=(fraction)1/1"),
          QStringLiteral("colorimetry=(string)bt709"), QStringLiteral("audio/mpeg, mpegversion=(int)4"),
          QStringLiteral("rate=(int)48000"), QStringLiteral("channels=(int)2")})
        EXPECT_TRUE(said.contains(wanted)) << wanted.toStdString() << " not in\n" << said.toStdString();
    const QRegularExpressionMatch duration =
        QRegularExpression(QStringLiteral("Duration: (\\d+):(\\d+):(\\d+\\.\\d+)")).match(said);
    ASSERT_TRUE(duration.hasMatch()) << said.toStdString();
    EXPECT_NEAR(duration.captured(1).toDouble() * 3600 + duration.captured(2).toDouble() * 60 +
                    duration.captured(3).toDouble(),
                dvdSeconds, 0.1);

    // Tiny template pages: only a page composed at full size carries the photo's detail.
    const QString tiny = FixtureTemplet(QStringLiteral("plain"));
    const Made tinyDvd = MakeMovie(*album, dir, tiny, MclPresetDvd, MclAspect16x9, false, dvd);
    ASSERT_TRUE(tinyDvd.ok) << tinyDvd.error.toStdString();
    const Made tinyHd = MakeMovie(*album, dir, tiny, MclPresetMp4Hd1080, MclAspectComputer, true, hd);
    ASSERT_TRUE(tinyHd.ok) << tinyHd.error.toStdString();
    ExpectSharperThanDvd(tiny, dvd, tinyDvd, hd, tinyHd);
}
