// A picture held on screen is coded as a repeat of the reference picture, without the
// encoder, wherever the stream allows it. Both the stream read back by ffmpeg and its
// own headers must show that: repeats decode exactly as the picture before them, groups of
// pictures still start at most every group length, and the frame counters that the
// encoder writes (temporal references, group time codes) count the repeats too.
#include "encoder_fixture.h"
#include "temp_dir.h"
#include <gtest/gtest.h>

namespace {

struct CodedPicture {
    int type = 0; // 1 I, 2 P, 3 B
    int temporalReference = -1;
    int vbvDelay = 0;
    long long timeCode = -1; // frames, when a group of pictures starts here
    int size = 0;            // bytes from its picture start code to the next header
};

// The pictures of an MPEG-1/2 elementary stream, in stream order.
std::vector<CodedPicture> ParsePictures(const QByteArray& es, int fps) {
    std::vector<CodedPicture> pictures;
    long long pendingTimeCode = -1;
    int pictureStart = -1;
    const auto* d = reinterpret_cast<const uint8_t*>(es.constData());
    const int n = static_cast<int>(es.size());
    auto endPicture = [&](int at) {
        if (pictureStart >= 0)
            pictures.back().size = at - pictureStart;
        pictureStart = -1;
    };
    for (int i = 0; i + 7 < n; ++i) {
        if (d[i] != 0 || d[i + 1] != 0 || d[i + 2] != 1)
            continue;
        const uint8_t code = d[i + 3];
        const uint8_t* p = d + i + 4;
        if (code == 0xB8) {
            endPicture(i);
            const int hours = (p[0] >> 2) & 31;
            const int minutes = ((p[0] & 3) << 4) | (p[1] >> 4);
            const int seconds = ((p[1] & 7) << 3) | (p[2] >> 5);
            const int frames = ((p[2] & 31) << 1) | (p[3] >> 7);
            pendingTimeCode = ((hours * 60LL + minutes) * 60 + seconds) * fps + frames;
        } else if (code == 0xB3 || code == 0xB7) {
            endPicture(i);
        } else if (code == 0x00) {
            endPicture(i);
            CodedPicture picture;
            picture.temporalReference = (p[0] << 2) | (p[1] >> 6);
            picture.type = (p[1] >> 3) & 7;
            picture.vbvDelay = ((p[1] & 7) << 13) | (p[2] << 5) | (p[3] >> 3);
            picture.timeCode = pendingTimeCode;
            pendingTimeCode = -1;
            pictures.push_back(picture);
            pictureStart = i;
        }
        i += 3;
    }
    endPicture(n);
    return pictures;
}

QByteArray ElementaryStream(const QString& movie) {
    return RunTool(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"),
                                              movie, QStringLiteral("-map"), QStringLiteral("0:v"),
                                              QStringLiteral("-c"), QStringLiteral("copy"), QStringLiteral("-f"),
                                              QStringLiteral("rawvideo"), QStringLiteral("-")})
        .out;
}

// A digest of each decoded frame, in showing order; ffmpeg refuses any damaged picture.
QStringList DecodedFrames(const QString& movie) {
    const ToolRun run = RunTool(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-xerror"), QStringLiteral("-err_detect"),
         QStringLiteral("explode+careful+compliant"), QStringLiteral("-i"), movie, QStringLiteral("-map"),
         QStringLiteral("0:v"), QStringLiteral("-fps_mode"), QStringLiteral("passthrough"), QStringLiteral("-f"),
         QStringLiteral("framemd5"), QStringLiteral("-")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    QStringList digests;
    for (const QByteArray& line : run.out.split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        digests.append(QString::fromLatin1(line.split(',').last().trimmed()));
    }
    return digests;
}

// Which written frames show a new picture, replaying the encoder's own rule for holds on
// the script below: a new picture every fourth source frame, the one of frame 16 held
// for two seconds, every other source frame for one frame.
std::vector<bool> NewPictures(const ScriptedSource& script, double fps) {
    std::vector<bool> isNew;
    double position = 0;
    for (int frame = 0; frame < script.frames; ++frame) {
        const auto hold = script.holds.find(frame);
        position += hold != script.holds.end() ? fps / hold->second : 1.0;
        const long long end = std::llround(position);
        for (bool first = true; static_cast<long long>(isNew.size()) < end; first = false)
            isNew.push_back(first && frame % script.renderStep == 0);
    }
    return isNew;
}

struct RepeatCase {
    const char* name;
    EncodeJob job;
    double fps;
    int groupLength;
    bool repeats; // a variable-rate stream; a constant-rate one is left to the encoder
};

TEST(EncoderRepeats, HeldPicturesAreRepeatsThatDecodeAsThePictureBefore) {
    const RepeatCase cases[] = {
        {"DVD NTSC", {MclPresetDvd, MclTvNtsc, MclAspect4x3, {}}, 30000.0 / 1001, 18, true},
        {"DVD PAL", {MclPresetDvd, MclTvPal, MclAspect16x9, {}}, 25, 15, true},
        {"SVCD NTSC", {MclPresetSvcd, MclTvNtsc, MclAspect4x3, {}}, 30000.0 / 1001, 18, true},
        {"MPEG-1 800x600", {MclPresetMpeg1, MclTvNtsc, MclAspectComputer, QSize(800, 600)}, 30000.0 / 1001, 18,
         true},
        {"MPEG-2 odd size", {MclPresetMpeg2, MclTvPal, MclAspectComputer, QSize(1090, 246)}, 25, 15, true},
        {"Video CD PAL", {MclPresetVcd, MclTvPal, MclAspect4x3, {}}, 25, 15, false},
    };
    for (const RepeatCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestDir dir;
        ScriptedSource source;
        source.frames = 48;
        source.renderStep = 4;
        source.holds = {{16, 0.5}};
        const QString movie = dir.File(QStringLiteral("movie.mpg"));
        const EncodeResult result = Encode(source, c.job, movie);
        ASSERT_EQ(result.rc, 0) << result.error.toStdString();

        const std::vector<bool> isNew = NewPictures(source, c.fps);
        const int fps = static_cast<int>(std::lround(c.fps));
        const std::vector<CodedPicture> pictures = ParsePictures(ElementaryStream(movie), fps);
        const QStringList decoded = DecodedFrames(movie);
        ASSERT_EQ(pictures.size(), isNew.size());
        ASSERT_EQ(decoded.size(), static_cast<qsizetype>(isNew.size()));

        const int rows = (source.size.height() + 15) / 16;
        int lastIntra = -1;
        int repeats = 0;
        for (int n = 0; n < static_cast<int>(pictures.size()); ++n) {
            SCOPED_TRACE(n);
            const CodedPicture& p = pictures[static_cast<size_t>(n)];
            ASSERT_TRUE(p.type == 1 || p.type == 2);
            if (p.type == 1) {
                EXPECT_EQ(p.timeCode, n) << "a group of pictures starts with its frame number";
                lastIntra = n;
            }
            ASSERT_GE(lastIntra, 0);
            EXPECT_LT(n - lastIntra, c.groupLength);
            EXPECT_EQ(p.temporalReference, n - lastIntra);
            // A repeat takes a few bytes per row of macroblocks, and belongs to a
            // variable-rate stream.
            const bool repeat = p.type == 2 && p.vbvDelay == 0xFFFF && p.size < 16 * rows + 64;
            if (repeat) {
                ++repeats;
                EXPECT_FALSE(isNew[static_cast<size_t>(n)]);
                EXPECT_EQ(decoded[n], decoded[n - 1]) << "a repeat shows the picture before it";
            } else if (c.repeats && !isNew[static_cast<size_t>(n)]) {
                EXPECT_EQ(p.type, 1) << "a held picture is a repeat unless a group starts there";
            }
        }
        if (c.repeats)
            EXPECT_GT(repeats, static_cast<int>(pictures.size()) / 2);
        else
            EXPECT_EQ(repeats, 0);
    }
}

} // namespace
