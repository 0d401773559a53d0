// The MP4s for computers, phones and televisions (1024x768, HD and Full HD): what ffprobe
// and GStreamer, two independent readers, find in them, and where their index stands.
#include "encoder_fixture.h"
#include "platform/mcl/encoder_preset.h"
#include "temp_dir.h"
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// How much each of the first `frames` frames differs from the one before (mean absolute
// difference of a small grey copy, 0 to 255), decoded by ffmpeg at the constant rate
// given. (ffmpeg guesses the last picture's length from the gap before it, so the count
// is fixed rather than read from the file; the durations are checked on their own.)
std::vector<double> FrameChanges(const QString& movie, const char* rate, int frames) {
    const ToolRun run = RunTool(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), movie, QStringLiteral("-map"),
         QStringLiteral("0:v"), QStringLiteral("-frames:v"), QString::number(frames), QStringLiteral("-vf"),
         QStringLiteral("fps=%1,scale=32:24,format=gray").arg(QString::fromLatin1(rate)),
         QStringLiteral("-f"), QStringLiteral("rawvideo"), QStringLiteral("-")});
    constexpr int Size = 32 * 24;
    std::vector<double> changes;
    for (qsizetype at = 0; at + Size <= run.out.size(); at += Size) {
        double sum = 0;
        for (int i = 0; at > 0 && i < Size; ++i)
            sum += std::abs(static_cast<unsigned char>(run.out[at + i]) -
                            static_cast<unsigned char>(run.out[at - Size + i]));
        changes.push_back(sum / Size);
    }
    return changes;
}

// The names of the file's top-level boxes, in file order.
QStringList TopLevelBoxes(const QString& path) {
    QFile file(path);
    QStringList boxes;
    if (!file.open(QIODevice::ReadOnly))
        return boxes;
    const qint64 total = file.size();
    qint64 at = 0;
    while (at + 8 <= total && file.seek(at)) {
        const QByteArray head = file.read(16);
        if (head.size() < 8)
            break;
        const auto byte = [&](int i) { return static_cast<quint64>(static_cast<unsigned char>(head[i])); };
        quint64 size = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
        if (size == 1 && head.size() == 16) {
            size = 0;
            for (int i = 8; i < 16; ++i)
                size = size << 8 | byte(i);
        } else if (size == 0) {
            size = static_cast<quint64>(total - at);
        }
        boxes.append(QString::fromLatin1(head.mid(4, 4)));
        if (size < 8)
            break;
        at += static_cast<qint64>(size);
    }
    return boxes;
}

struct Mp4Case {
    const char* name;
    int preset;
    int width, height;
    const char* displayAspect;
    const char* colorSpace;
    int tv;
    const char* frameRate;
    int outputFrames; // 2 s opening hold + 10 frames + 3 s still
};

void PrintTo(const Mp4Case& c, std::ostream* os) {
    *os << c.name;
}

class Mp4Output : public testing::TestWithParam<Mp4Case> {
protected:
    void SetUp() override {
        const auto preset = FindEncoderPreset(GetParam().preset, MclTvNtsc);
        ASSERT_TRUE(preset.has_value());
        const QString missing = MissingVideoEncoder(*preset);
        if (!missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
    }
};

TEST_P(Mp4Output, ReadsBackInFfprobeAndGStreamerWithTheIndexFirst) {
    const Mp4Case& c = GetParam();
    TestDir dir;
    ScriptedSource source = HoldsAndStillScript(dir.File(QStringLiteral("tone.wav")));
    // A name with a space and no .mp4 ending: the format comes from the preset.
    const QString movie = dir.File(QStringLiteral("slide show.movie"));
    const EncodeResult result =
        Encode(source, {c.preset, c.tv, MclAspectComputer, QSize(c.width, c.height)}, movie);
    ASSERT_EQ(result.rc, 0) << result.error.toStdString();

    const ProbedFile probed = Probe(movie);
    EXPECT_EQ(probed.video.value("codec_name").toString(), QStringLiteral("h264"));
    EXPECT_EQ(probed.video.value("profile").toString(), QStringLiteral("High"));
    EXPECT_EQ(probed.video.value("pix_fmt").toString(), QStringLiteral("yuv420p"));
    EXPECT_LE(probed.video.value("level").toInt(), 40) << "what televisions and phones play";
    EXPECT_EQ(probed.video.value("width").toInt(), c.width);
    EXPECT_EQ(probed.video.value("height").toInt(), c.height);
    EXPECT_EQ(probed.video.value("sample_aspect_ratio").toString(), QStringLiteral("1:1"));
    EXPECT_EQ(probed.video.value("display_aspect_ratio").toString(), QString(c.displayAspect));
    EXPECT_EQ(probed.video.value("r_frame_rate").toString(), QString(c.frameRate));
    for (const char* key : {"color_space", "color_primaries", "color_transfer"})
        EXPECT_EQ(probed.video.value(key).toString(), QString(c.colorSpace)) << key;
    EXPECT_EQ(probed.audio.value("codec_name").toString(), QStringLiteral("aac"));
    EXPECT_EQ(probed.audio.value("profile").toString(), QStringLiteral("LC"));
    EXPECT_TRUE(probed.format.value("format_name").toString().contains(QStringLiteral("mp4")));
    const double fps =
        QString(c.frameRate).section('/', 0, 0).toDouble() / QString(c.frameRate).section('/', 1).toDouble();
    EXPECT_NEAR(Number(probed.video, "duration"), c.outputFrames / fps, 1.5 / fps);

    // A held picture is coded about once a second and lasts; shown at the movie's frame
    // rate, every picture still starts and ends on its own frame: the first picture
    // stands for two seconds, ten pictures follow one a frame, the last stands to the end.
    EXPECT_LT(Number(probed.video, "nb_read_frames"), c.outputFrames / 4);
    const std::vector<double> change = FrameChanges(movie, c.frameRate, c.outputFrames);
    ASSERT_EQ(change.size(), static_cast<size_t>(c.outputFrames));
    const int firstNew = c.outputFrames - 10 - static_cast<int>(std::lround(3 * fps));
    for (int n = 1; n < c.outputFrames; ++n) {
        SCOPED_TRACE(n);
        if (n >= firstNew && n <= firstNew + 10)
            EXPECT_GT(change[n], 1.5) << "a new picture";
        else
            EXPECT_LT(change[n], 0.5) << "the same picture";
    }

    // The colours come back as they were drawn: the pictures are converted with the
    // matrix the file is tagged with. (The first picture: the ramp's colour above, the
    // dark blue band in the middle.)
    const ToolRun rgb = RunTool(QStringLiteral("ffmpeg"),
                                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), movie,
                                 QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("-f"),
                                 QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"), QStringLiteral("rgb24"),
                                 QStringLiteral("-")});
    ASSERT_EQ(rgb.out.size(), 3LL * c.width * c.height);
    const QImage drawn = TestPicture(QSize(c.width, c.height), 0);
    for (const QPoint at : {QPoint(c.width * 3 / 4, c.height / 6), QPoint(c.width * 3 / 4, c.height / 2)}) {
        const QColor want = drawn.pixelColor(at);
        const qsizetype i = 3LL * (at.y() * c.width + at.x());
        const int got[3] = {static_cast<unsigned char>(rgb.out[i]), static_cast<unsigned char>(rgb.out[i + 1]),
                            static_cast<unsigned char>(rgb.out[i + 2])};
        EXPECT_NEAR(got[0], want.red(), 4) << at.x() << "," << at.y();
        EXPECT_NEAR(got[1], want.green(), 4) << at.x() << "," << at.y();
        EXPECT_NEAR(got[2], want.blue(), 4) << at.x() << "," << at.y();
    }

    // The index comes before the data, so a browser starts playing at once.
    const QStringList boxes = TopLevelBoxes(movie);
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_EQ(boxes.first(), QStringLiteral("ftyp")) << boxes.join(' ').toStdString();
    const qsizetype moov = boxes.indexOf(QStringLiteral("moov"));
    const qsizetype mdat = boxes.indexOf(QStringLiteral("mdat"));
    ASSERT_GE(moov, 0) << boxes.join(' ').toStdString();
    ASSERT_GE(mdat, 0) << boxes.join(' ').toStdString();
    EXPECT_LT(moov, mdat) << boxes.join(' ').toStdString();

    // GStreamer has readers of its own for MP4, H.264 and AAC.
    const ToolRun gst = RunTool(QStringLiteral("gst-discoverer-1.0"), {QStringLiteral("-v"), movie});
    if (gst.exitCode == -1 && gst.out.isEmpty())
        GTEST_SKIP() << "gst-discoverer-1.0 is not installed";
    const QString said = QString::fromUtf8(gst.out + gst.err);
    EXPECT_EQ(gst.exitCode, 0) << said.toStdString();
    for (const QString& wanted :
         {QStringLiteral("video/x-h264"), QStringLiteral("profile=(string)high"),
          QStringLiteral("width=(int)%1").arg(c.width), QStringLiteral("height=(int)%1").arg(c.height),
          QStringLiteral("Frame rate: ") + QString(c.frameRate),
          QStringLiteral("pixel-aspect-ratio=(fraction)1/1"),
          QStringLiteral("audio/mpeg, mpegversion=(int)4"), QStringLiteral("profile=(string)lc"),
          QStringLiteral("rate=(int)48000"), QStringLiteral("channels=(int)2")})
        EXPECT_TRUE(said.contains(wanted)) << wanted.toStdString() << " not in\n" << said.toStdString();
    const QRegularExpressionMatch duration =
        QRegularExpression(QStringLiteral("Duration: (\\d+):(\\d+):(\\d+\\.\\d+)")).match(said);
    ASSERT_TRUE(duration.hasMatch()) << said.toStdString();
    const double seconds = duration.captured(1).toDouble() * 3600 + duration.captured(2).toDouble() * 60 +
                           duration.captured(3).toDouble();
    EXPECT_NEAR(seconds, c.outputFrames / fps, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Standards, Mp4Output,
                         testing::Values(Mp4Case{"Ntsc", MclPresetMp4, 1024, 768, "4:3", "smpte170m", MclTvNtsc,
                                                 "30000/1001", 160},
                                         Mp4Case{"Pal", MclPresetMp4, 1024, 768, "4:3", "smpte170m", MclTvPal,
                                                 "25/1", 135},
                                         Mp4Case{"Hd720Ntsc", MclPresetMp4Hd720, 1280, 720, "16:9", "bt709",
                                                 MclTvNtsc, "30000/1001", 160},
                                         Mp4Case{"Hd720Pal", MclPresetMp4Hd720, 1280, 720, "16:9", "bt709",
                                                 MclTvPal, "25/1", 135},
                                         Mp4Case{"FullHdPal", MclPresetMp4Hd1080, 1920, 1080, "16:9", "bt709",
                                                 MclTvPal, "25/1", 135}),
                         [](const testing::TestParamInfo<Mp4Case>& info) {
                             return std::string(info.param.name);
                         });

// A system whose FFmpeg lacks the wanted encoder gets a message that names it, and the
// format is refused before anything is written.
TEST(Mp4Preset, AMissingEncoderIsNamedInTheMessage) {
    auto preset = FindEncoderPreset(MclPresetMp4, MclTvPal);
    ASSERT_TRUE(preset.has_value());
    preset->videoEncoder = "libx264-not-built-here";
    const QString missing = MissingVideoEncoder(*preset);
    EXPECT_TRUE(missing.contains(QStringLiteral("libx264-not-built-here"))) << missing.toStdString();
    EXPECT_TRUE(missing.contains(QStringLiteral("H264"))) << missing.toStdString();

    preset->videoEncoder = nullptr; // the codec's default encoder is there
    EXPECT_TRUE(MissingVideoEncoder(*preset).isEmpty());
}

} // namespace
