// A seek in the music track lands where reading the track from its start would have
// arrived: files in turn, looped, at other rates and in other formats.
#include "encoder_fixture.h"
#include "platform/mcl/music_feed.h"
#include "temp_dir.h"
#include <gtest/gtest.h>
#include <cmath>

namespace {

constexpr int Rate = 48000;
// The decoder's frame: how far a seek may land from the point (an MP3 frame).
constexpr int Slack = 1152;
// Sound just after a seek may still be settling in the decoder.
constexpr int Settle = 2 * Slack;
constexpr int Window = Rate / 4;

struct Track {
    QStringList files; // named in turn, the list again and again
    int named = 0;
    MusicFeed feed;
    explicit Track(const QStringList& list)
        : files(list), feed(Rate, [this] { return files[named++ % files.size()]; }, [](const QString&) {}) {}
};

// Frames [from, from + count) of the track, read from its start.
std::vector<float> ReadOn(Track& track, long long from, int count) {
    std::vector<float> block(4096 * 2);
    track.feed.Start();
    for (long long at = 0; at < from;) {
        const int n = static_cast<int>(std::min<long long>(4096, from - at));
        track.feed.Read(block.data(), n);
        at += n;
    }
    std::vector<float> out(static_cast<size_t>(count) * 2);
    track.feed.Read(out.data(), count);
    return out;
}

struct SeekCase {
    const char* name;
    QStringList files;
    double seconds;
};

TEST(MusicSeek, LandsWhereReadingFromTheStartArrives) {
    TestDir dir;
    // Rising or falling tones, so that every moment of a file sounds different.
    WriteToneWav(dir.File("rise.wav"), 2.0, 300, 44100, 1200);
    WriteToneWav(dir.File("mp3 source.wav"), 2.3, 1500, 48000, 500);
    WriteToneWav(dir.File("ogg source.wav"), 1.7, 400, 22050, 1000);
    for (const auto& [source, coded, codec] :
         {std::tuple{"mp3 source.wav", "song.mp3", "libmp3lame"}, {"ogg source.wav", "song.ogg", "libvorbis"}}) {
        const ToolRun run = RunTool(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-i", dir.File(source), "-c:a",
                                                               codec, dir.File(coded)});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    }
    const QString wav = dir.File("rise.wav"), mp3 = dir.File("song.mp3"), ogg = dir.File("song.ogg");
    const SeekCase cases[] = {
        {"into the first file, resampled", {wav}, 1.234},
        {"a file played over and over", {wav}, 7.5},
        {"an mp3 played over and over (its delay and padding left out)", {mp3}, 25.0},
        {"mp3 and ogg in turn, looped", {mp3, ogg}, 9.1},
        {"three formats in turn, far in", {ogg, wav, mp3}, 31.37},
        {"into the second file", {mp3, wav}, 3.0},
    };
    for (const SeekCase& c : cases) {
        SCOPED_TRACE(c.name);
        const long long target = std::llround(c.seconds * Rate);
        Track reading(c.files);
        const std::vector<float> read = ReadOn(reading, target - Slack, Window + 2 * Slack);
        // First with the files' lengths to be measured, then with them known.
        MusicFeed::Lengths lengths;
        for (const char* pass : {"lengths measured", "lengths known"}) {
            SCOPED_TRACE(pass);
            Track seeking(c.files);
            seeking.feed.SeekTo(target, &lengths);
            std::vector<float> sought(static_cast<size_t>(Window) * 2);
            seeking.feed.Read(sought.data(), Window);

            double loudness = 0;
            for (int i = Settle; i < Window; ++i)
                loudness += sought[2 * i] * sought[2 * i];
            ASSERT_GT(std::sqrt(loudness / (Window - Settle)), 0.1) << "music after the seek";
            // The sought sound against the read one, shifted by up to a decoder frame.
            double best = 1e9;
            int bestShift = 0;
            for (int shift = -Slack; shift <= Slack; ++shift) {
                double diff = 0;
                for (int i = Settle; i < Window; ++i)
                    diff += std::abs(sought[2 * i] - read[2 * (i + Slack + shift)]);
                if (diff < best) {
                    best = diff;
                    bestShift = shift;
                }
            }
            EXPECT_LT(best / (Window - Settle), 0.04) << "best shift " << bestShift;
            // Files are named as reading names them, and music counted alike: what the
            // movie's own source goes by when it picks the next file.
            EXPECT_NEAR(seeking.feed.MusicFrames(), target + Window, Slack + 4096);
            EXPECT_LE(seeking.named, reading.named);
            EXPECT_LE(lengths.size(), c.files.size());
        }
    }
}

} // namespace
