// The encoder works on a thread of its own beside the callbacks: the file must not depend
// on how the two threads happen to interleave, and a failure on the encoding thread must
// come back as the conversion's answer.
#include "encoder_fixture.h"
#include "temp_dir.h"
#include <QDir>
#include <atomic>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <thread>

namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct SameBytesCase {
    const char* name;
    EncodeJob job;
    bool caption = false; // pictures pieced together from converted bands of rows
};

TEST(EncoderThreads, TheSameSourceGivesTheSameBytes) {
    const SameBytesCase cases[] = {
        {"DVD NTSC", {MclPresetDvd, MclTvNtsc, MclAspect4x3, {}}},
        {"Video CD PAL", {MclPresetVcd, MclTvPal, MclAspect4x3, {}}},
        {"MPEG-2 800x600", {MclPresetMpeg2, MclTvNtsc, MclAspectComputer, QSize(800, 600)}},
        {"MP4 1024x768", {MclPresetMp4, MclTvNtsc, MclAspectComputer, QSize(1024, 768)}},
        {"DVD NTSC, a caption sliding in", {MclPresetDvd, MclTvNtsc, MclAspect4x3, {}}, true},
        // Large pictures wait converted, without their pixels.
        {"MP4 1080p, a caption sliding in", {MclPresetMp4Hd1080, MclTvNtsc, MclAspectComputer, QSize(1920, 1080)}, true},
    };
    for (const SameBytesCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestDir dir;
        WriteToneWav(dir.File("tone.wav"), 1.5, 440.0, 22050);
        QByteArray first;
        for (int run = 0; run < 2; ++run) {
            ScriptedSource source;
            source.frames = 90;
            source.renderStep = 3; // pictures handed over again, as a slideshow does
            source.caption = c.caption;
            source.holds = {{0, 0.5}, {45, 1.0 / 3}};
            source.music = {dir.File("tone.wav")};
            const QString movie = dir.File(QStringLiteral("movie%1.mpg").arg(run));
            // The second run competes with a busy thread, so that the two threads of the
            // encoder interleave differently.
            std::atomic<bool> busy{run == 1};
            std::thread spinner([&] {
                while (busy.load())
                    std::this_thread::yield();
            });
            const EncodeResult result = Encode(source, c.job, movie);
            busy = false;
            spinner.join();
            ASSERT_EQ(result.rc, 0) << result.error.toStdString();
            const QByteArray bytes = ReadAll(movie);
            ASSERT_GT(bytes.size(), 100000);
            if (run == 0)
                first = bytes;
            else
                EXPECT_TRUE(bytes == first) << "the two files differ";
        }
    }
}

// Limits the size of files this process may write: the movie runs into a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : previous_(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit{bytes, old_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit old_{};
    void (*previous_)(int);
};

TEST(EncoderThreads, AFullDiskOnTheEncodingThreadFailsTheConversionAndLeavesNoFile) {
    TestDir dir;
    ScriptedSource source;
    source.frames = 600;
    EncodeResult result;
    {
        FileSizeLimit limit(300 * 1024);
        result = Encode(source, {MclPresetDvd, MclTvPal, MclAspect4x3, {}}, dir.File("movie.mpg"));
    }
    EXPECT_NE(result.rc, 0);
    EXPECT_TRUE(result.error.contains(QStringLiteral("Cannot write the movie file")))
        << result.error.toStdString();
    EXPECT_TRUE(result.error.contains(dir.Path())) << result.error.toStdString();
    // The failure stopped the source soon after the limit: far fewer than all frames.
    EXPECT_LT(source.frameNumbers.size(), 400u);
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
}

} // namespace
