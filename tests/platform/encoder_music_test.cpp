// The sound track: music files in turn, resampled, skipped when unreadable, silence
// without music, and a fade-out at the end. Checked on the sound ffmpeg decodes back.
#include "encoder_fixture.h"
#include "temp_dir.h"
#include <gtest/gtest.h>

namespace {

struct MusicCase {
    const char* name;
    QStringList files; // names in the test folder; "tone" files are written, "broken" ones are junk
    bool expectSound;
    int expectNotes;
};

TEST(EncoderMusic, FollowsTheSourceSkipsBrokenFilesAndFadesOut) {
    const MusicCase cases[] = {
        {"short music repeats", {"tone.wav"}, true, 0},
        {"two files in turn", {"tone.wav", "tone2.wav"}, true, 0},
        {"broken file skipped", {"broken.mp3", "tone.wav"}, true, 1},
        {"only broken music", {"broken.mp3"}, false, 1},
        {"no music", {}, false, 0},
    };
    for (const MusicCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestDir dir;
        WriteToneWav(dir.File("tone.wav"), 1.0, 440.0, 22050);
        WriteToneWav(dir.File("tone2.wav"), 1.0, 660.0, 48000);
        QFile broken(dir.File("broken.mp3"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write(QByteArray(5000, '\x5a'));
        broken.close();

        ScriptedSource source;
        source.frames = 3;
        source.holds = {{0, 1.0 / 3}, {1, 1.0 / 2}, {2, 1.0 / 3}}; // 8 seconds
        for (const QString& f : c.files)
            source.music.append(dir.File(f));
        const QString movie = dir.File("movie.mpg");
        const EncodeResult result = Encode(source, {MclPresetSvcd, MclTvPal, MclAspect4x3, {}}, movie);
        ASSERT_EQ(result.rc, 0) << result.error.toStdString();
        EXPECT_EQ(result.messages.size(), c.expectNotes) << result.messages.join('\n').toStdString();
        if (c.expectNotes > 0) {
            EXPECT_TRUE(result.messages.first().contains("broken.mp3"));
        }
        EXPECT_GT(source.audioBlocks, 0);

        const ProbedFile probed = Probe(movie);
        EXPECT_EQ(probed.audio.value("channels").toInt(), 2);
        EXPECT_NEAR(Number(probed.audio, "duration"), 8.0, 0.1);
        const std::vector<qint16> sound = DecodeSound(movie);
        const double middle = Loudness(sound, 3.0, 4.5);
        const double tail = Loudness(sound, 7.8, 8.0);
        if (c.expectSound) {
            // One second of music and an eight-second movie: the source is asked again
            // and again, and every second has music until the fade.
            EXPECT_GE(source.musicRequests, 6);
            for (double at = 0.2; at < 4.5; at += 1.0)
                EXPECT_GT(Loudness(sound, at, at + 0.5), 3000) << "at " << at;
            EXPECT_LT(tail, middle * 0.15);
            EXPECT_GT(Loudness(sound, 5.5, 6.0), middle * 0.35); // fading, not cut
        } else {
            EXPECT_LT(Loudness(sound, 0.0, 8.0), 30);
        }
    }
}

} // namespace
