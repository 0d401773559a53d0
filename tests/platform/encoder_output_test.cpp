// Short clips in every output format, read back by ffprobe and handed to the disc
// authoring tools.
#include "encoder_fixture.h"
#include "platform/mcl/encoder_preset.h"
#include "temp_dir.h"
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Picks which disc authoring tool ExpectAuthored runs on the finished movie; None runs no tool at
// all.
enum class Authoring { None, Vcd, Svcd, Dvd };

// One row per preset, TV system and aspect: the job handed to Encode, and what ffprobe and the
// stream's own headers must show for it.
struct OutputCase {
    const char* name;
    EncodeJob job;
    const char* videoCodec;
    int width;
    int height;
    const char* frameRate;
    const char* sar; // exact, or nullptr where the stream can only approximate it (MPEG-1)
    // Display aspect, checked as SAR × width / height within 1%; for DvdPalWide, 64/45 × 720/576 =
    // 1.778.
    double dar;
    const char* audioCodec;
    int sampleRate;
    // At 30000/1001, 2 s is 60 frames and 3 s is 90, so 60 + 10 + 90 = 160; at 25/1, 50 + 10 + 75
    // = 135.
    int outputFrames;  // 2 s opening hold + 10 frames + 3 s still
    // -1 is what VideoBufferKb returns when it finds no video entry in a system header.
    int videoBufferKb; // as announced by the stream's system header
    Authoring authoring;
};

// googletest calls this to print a parameter, so failures name the case instead of dumping the
// struct's bytes.
void PrintTo(const OutputCase& c, std::ostream* os) {
    *os << c.name;
}

// Source size for the two WideFrom720x400 cases; the other DVD cases leave the size empty.
const QSize Wide(720, 400);

// Example row: SvcdPal's 8:5 × 480/576 = 3840/2880 = 4/3, which matches its dar.
const OutputCase Cases[] = {
    {"VcdNtsc",
     {MclPresetVcd, MclTvNtsc, MclAspect4x3, {}},
     "mpeg1video",
     352,
     240,
     "30000/1001",
     nullptr,
     4.0 / 3,
     "mp2",
     44100,
     160,
     46,
     Authoring::Vcd},
    {"VcdPal",
     {MclPresetVcd, MclTvPal, MclAspect4x3, {}},
     "mpeg1video",
     352,
     288,
     "25/1",
     nullptr,
     4.0 / 3,
     "mp2",
     44100,
     135,
     46,
     Authoring::Vcd},
    {"SvcdNtsc",
     {MclPresetSvcd, MclTvNtsc, MclAspect4x3, {}},
     "mpeg2video",
     480,
     480,
     "30000/1001",
     "4:3",
     4.0 / 3,
     "mp2",
     44100,
     160,
     230,
     Authoring::Svcd},
    {"SvcdPal",
     {MclPresetSvcd, MclTvPal, MclAspect4x3, {}},
     "mpeg2video",
     480,
     576,
     "25/1",
     "8:5",
     4.0 / 3,
     "mp2",
     44100,
     135,
     230,
     Authoring::Svcd},
    {"DvdNtsc",
     {MclPresetDvd, MclTvNtsc, MclAspect4x3, {}},
     "mpeg2video",
     720,
     480,
     "30000/1001",
     "8:9",
     4.0 / 3,
     "ac3",
     48000,
     160,
     230,
     Authoring::Dvd},
    {"DvdPal",
     {MclPresetDvd, MclTvPal, MclAspect4x3, {}},
     "mpeg2video",
     720,
     576,
     "25/1",
     "16:15",
     4.0 / 3,
     "ac3",
     48000,
     135,
     230,
     Authoring::Dvd},
    {"DvdNtscWideFrom720x400",
     {MclPresetDvd, MclTvNtsc, MclAspect16x9, Wide},
     "mpeg2video",
     720,
     480,
     "30000/1001",
     "32:27",
     16.0 / 9,
     "ac3",
     48000,
     160,
     230,
     Authoring::Dvd},
    {"DvdPalWideFrom720x400",
     {MclPresetDvd, MclTvPal, MclAspect16x9, Wide},
     "mpeg2video",
     720,
     576,
     "25/1",
     "64:45",
     16.0 / 9,
     "ac3",
     48000,
     135,
     230,
     Authoring::Dvd},
    {"DvdPalWide",
     {MclPresetDvd, MclTvPal, MclAspect16x9, {}},
     "mpeg2video",
     720,
     576,
     "25/1",
     "64:45",
     16.0 / 9,
     "ac3",
     48000,
     135,
     230,
     Authoring::Dvd},
    {"Mpeg1Computer",
     {MclPresetMpeg1, MclTvNtsc, MclAspectComputer, QSize(800, 600)},
     "mpeg1video",
     800,
     600,
     "30000/1001",
     "1:1",
     4.0 / 3,
     "mp2",
     44100,
     160,
     230,
     Authoring::None},
    {"Mpeg2Computer",
     {MclPresetMpeg2, MclTvNtsc, MclAspectComputer, QSize(800, 600)},
     "mpeg2video",
     800,
     600,
     "30000/1001",
     "1:1",
     4.0 / 3,
     "mp2",
     44100,
     160,
     230,
     Authoring::None},
    // No program stream: no system header announces a buffer.
    {"Mp4Ntsc",
     {MclPresetMp4, MclTvNtsc, MclAspectComputer, QSize(1024, 768)},
     "h264",
     1024,
     768,
     "30000/1001",
     "1:1",
     4.0 / 3,
     "aac",
     48000,
     160,
     -1,
     Authoring::None},
    {"Mp4Pal",
     {MclPresetMp4, MclTvPal, MclAspectComputer, QSize(1024, 768)},
     "h264",
     1024,
     768,
     "25/1",
     "1:1",
     4.0 / 3,
     "aac",
     48000,
     135,
     -1,
     Authoring::None},
};

// Samples per channel in one coded audio frame.
int SamplesPerAudioFrame(const QString& codec) {
    // AC-3 frames hold 1536 samples per channel and AAC frames 1024.
    if (codec == QLatin1String("ac3"))
        return 1536;
    if (codec == QLatin1String("aac"))
        return 1024;
    // MP2, and any codec not named above, counts as 1152 samples per frame.
    return 1152;
}

// The video buffer size that the first system header of a program stream announces for
// the video stream, in KiB; players and disc checkers size their buffers by it.
int VideoBufferKb(const QString& path) {
    // A file that cannot be opened gives -1, just as a stream with no header does.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // Only the first 64 KiB is scanned, so a system header further in also gives -1.
    const QByteArray data = f.read(64 * 1024);
    // Bytes are read as unsigned so that the shifts below do not sign-extend values of 0x80 and
    // up.
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(data[i]); };
    // Visits each 00 00 01 BB system header start code; at + 12 < size keeps the 12-byte fixed
    // part inside the data.
    for (qsizetype at = data.indexOf(QByteArray("\x00\x00\x01\xbb", 4)); at >= 0 && at + 12 < data.size();
         at = data.indexOf(QByteArray("\x00\x00\x01\xbb", 4), at + 4)) {
        // The 16-bit length field counts the bytes after itself, so the header ends 6 + length
        // bytes past its start code.
        const qsizetype end = at + 6 + (byte(at + 4) << 8 | byte(at + 5));
        // Stream entries are 3 bytes each and start after the fixed part; reading stops at the
        // header's end or at the end of the data read, whichever comes first.
        for (qsizetype e = at + 12; e + 2 < end && e + 2 < data.size(); e += 3) {
            if (byte(e) != 0xe0 && byte(e) != 0xb9) // the first video stream, or all of them
                continue;
            // This is the entry's buffer bound scale bit: set, the 13-bit bound counts 1024-byte
            // units; clear, it counts 128-byte units.
            const int scale = (byte(e + 1) >> 5) & 1;
            const int bound = (byte(e + 1) & 0x1f) << 8 | byte(e + 2);
            // For example, scale 1 with bound 230 gives 230 KiB, and scale 0 with bound 368 gives
            // 368 × 128 / 1024 = 46 KiB; the integer division drops any remainder.
            return scale ? bound : bound * 128 / 1024;
        }
    }
    // Reached when no header in the scanned bytes lists a video entry.
    return -1;
}

// The fixture holds no state; each instantiation gets one OutputCase through GetParam.
class EncoderOutput : public testing::TestWithParam<OutputCase> {};

// Runs the authoring tool that fits the case on the movie, writing into the test folder;
// Authoring::None checks nothing.
void ExpectAuthored(Authoring authoring, const QString& movie, const TestDir& dir, bool ntsc) {
    if (authoring == Authoring::Vcd || authoring == Authoring::Svcd) {
        const ToolRun run =
            RunTool(QStringLiteral("vcdimager"),
                    {QStringLiteral("-t"),
                     authoring == Authoring::Vcd ? QStringLiteral("vcd2") : QStringLiteral("svcd"),
                     QStringLiteral("-c"), dir.File(QStringLiteral("disc.cue")), QStringLiteral("-b"),
                     dir.File(QStringLiteral("disc.bin")), movie});
        // Both output streams are searched, so any mention of "error" or "scan" fails the case
        // even when the exit code is 0.
        const QString said = QString::fromLocal8Bit(run.out + run.err);
        EXPECT_EQ(run.exitCode, 0) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("error"), Qt::CaseInsensitive)) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("scan"), Qt::CaseInsensitive)) << said.toStdString();
        EXPECT_GT(QFileInfo(dir.File(QStringLiteral("disc.bin"))).size(), 0);
    } else if (authoring == Authoring::Dvd) {
        // dvdauthor takes the video format from the VIDEO_FORMAT environment variable, so it is
        // set from the case's TV system.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VIDEO_FORMAT"), ntsc ? QStringLiteral("NTSC") : QStringLiteral("PAL"));
        const QString out = dir.File(QStringLiteral("dvd"));
        const ToolRun titles =
            RunTool(QStringLiteral("dvdauthor"),
                    {QStringLiteral("-o"), out, QStringLiteral("-t"), QStringLiteral("-f"), movie}, env);
        const QString said = QString::fromLocal8Bit(titles.out + titles.err);
        EXPECT_EQ(titles.exitCode, 0) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("ERR:"))) << said.toStdString();
        // The -T run works on the folder that the title run just filled, so it must come after it.
        const ToolRun toc =
            RunTool(QStringLiteral("dvdauthor"), {QStringLiteral("-o"), out, QStringLiteral("-T")}, env);
        EXPECT_EQ(toc.exitCode, 0) << (toc.out + toc.err).toStdString();
        // The first title VOB must exist after both runs.
        EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/VIDEO_TS/VTS_01_1.VOB")));
    }
}

TEST_P(EncoderOutput, FileReadsBackAsTheFormat) {
    const OutputCase& c = GetParam();
    TestDir dir;
    ScriptedSource source = HoldsAndStillScript(dir.File(QStringLiteral("tone.wav")));
    const QString movie = dir.File(QStringLiteral("movie.mpg"));

    const EncodeResult result = Encode(source, c.job, movie);
    ASSERT_EQ(result.rc, 0) << result.error.toStdString();

    const ProbedFile probed = Probe(movie);
    const QJsonObject& v = probed.video;
    EXPECT_EQ(v.value("codec_name").toString(), QString(c.videoCodec));
    EXPECT_EQ(v.value("width").toInt(), c.width);
    EXPECT_EQ(v.value("height").toInt(), c.height);
    EXPECT_EQ(v.value("r_frame_rate").toString(), QString(c.frameRate));
    if (c.sar) {
        EXPECT_EQ(v.value("sample_aspect_ratio").toString(), QString(c.sar));
    }
    // This runs even where sar is nullptr, so MPEG-1 streams still have to come close to the
    // display aspect; for DvdNtsc, 8/9 × 720/480 = 1.333.
    EXPECT_NEAR(Ratio(v, "sample_aspect_ratio") * c.width / c.height, c.dar, c.dar * 0.01);
    // Where the container keeps durations, held pictures are not coded for every frame
    // (the MP4 tests look at their timing).
    if (FindEncoderPreset(c.job.preset, c.job.tv)->lastingPictures)
        EXPECT_LT(Number(v, "nb_read_frames"), c.outputFrames);
    else
        EXPECT_EQ(Number(v, "nb_read_frames"), c.outputFrames);
    // MP4 cases expect -1 because the file has no system header.
    EXPECT_EQ(VideoBufferKb(movie), c.videoBufferKb);

    const QJsonObject& a = probed.audio;
    EXPECT_EQ(a.value("codec_name").toString(), QString(c.audioCodec));
    EXPECT_EQ(Number(a, "sample_rate"), c.sampleRate);
    EXPECT_EQ(a.value("channels").toInt(), 2);
    // Frame rate parsed from the "num/den" string: 30000/1001 gives 29.97, so 160 frames last
    // 5.339 s.
    const double fps =
        QString(c.frameRate).section('/', 0, 0).toDouble() / QString(c.frameRate).section('/', 1).toDouble();
    const double videoSeconds = c.outputFrames / fps;
    // Coded audio frames × samples per frame / rate; at 48000 with AC-3, 167 frames × 1536 / 48000
    // = 5.344 s, within 0.05 of 5.339.
    const double audioSeconds =
        Number(a, "nb_read_frames") * SamplesPerAudioFrame(QString(c.audioCodec)) / c.sampleRate;
    EXPECT_NEAR(audioSeconds, videoSeconds, 0.05);

    // The NTSC flag only matters for the DVD tool's VIDEO_FORMAT.
    ExpectAuthored(c.authoring, movie, dir, c.job.tv == MclTvNtsc);
}

INSTANTIATE_TEST_SUITE_P(Presets, EncoderOutput, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<OutputCase>& info) {
                             // googletest names each instantiation by the case name, so names must
                             // be unique and use only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

} // namespace
