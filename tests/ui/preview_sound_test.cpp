// The preview's sound as a listener hears it, recorded from the silent sound device of
// the ui_sound test: the preview plays the movie's own sound track (the album's music,
// not the template's), and a device that stops leaves the pictures on the system clock.
#include "../platform/encoder_fixture.h"
#include "export_wizard_fixture.h"
#include "templet/templet.h"
#include "ui/preview/frm_preview.h"
#include "ui/preview/preview_player.h"
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <cmath>
#include <csignal>

#ifndef PICTAVO_UI_MUSIC_TEMPLET
#error "the music template is set by the build"
#endif

namespace {

constexpr int RecordRate = 48000;

// The share of the power of the samples that lies at the frequency (Goertzel).
double ToneShare(const std::vector<qint16>& samples, double hertz) {
    const double w = 2 * M_PI * hertz / RecordRate, coeff = 2 * std::cos(w);
    double s1 = 0, s2 = 0, energy = 0;
    for (const qint16 sample : samples) {
        const double s = sample + coeff * s1 - s2;
        s2 = s1;
        s1 = s;
        energy += double(sample) * sample;
    }
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    return energy > 0 ? 2 * power / (double(samples.size()) * energy) : 0;
}

class PreviewSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!qEnvironmentVariableIsSet("PICTAVO_TEST_SOUND"))
            GTEST_SKIP() << "needs a sound device: run by the ui_sound test";
        QDir().mkpath(dir.File("Temp"));
        album = std::make_unique<TAlbum>(QStringLiteral("Tones"), QStringLiteral("Ann"), 0, 0);
        album->AddPhoto(wizardfx::WritePhoto(dir.File("a.jpg"), QColor(200, 120, 40)));
        album->AddPhoto(wizardfx::WritePhoto(dir.File("b.jpg"), QColor(40, 120, 200)));
        ASSERT_TRUE(templet.LoadInfo(QStringLiteral(PICTAVO_UI_MUSIC_TEMPLET))) << templet.LastError().toStdString();
    }
    TfrmPreview* Open() {
        TfrmPreview* preview = TfrmPreview::Play(ExportRequest::Of(album.get(), &templet), nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return preview->isVisible() && preview->ShownFrame() >= 0; }, 10000));
        return preview;
    }
    static void Close(TfrmPreview* preview) {
        QPointer<TfrmPreview> alive(preview);
        preview->close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 3000));
    }

    TestDir dir;
    TTemplet templet{dir.File("Temp")};
    std::unique_ptr<TAlbum> album;
};

TEST_F(PreviewSoundTest, PlaysTheAlbumsMusicInPlaceOfTheTemplates) {
    // The template's music is a 440 Hz tone; the album's own is 1000 Hz.
    const QString tone = dir.File("album-tone.wav");
    WriteToneWav(tone, 4.0, 1000.0);
    album->MusicFiles = {tone};

    // What the silent device plays, heard from its monitor.
    QProcess recorder;
    recorder.start(QStringLiteral("parec"), {QStringLiteral("-d"), QStringLiteral("@DEFAULT_MONITOR@"),
                                             QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                                             QStringLiteral("--rate=%1").arg(RecordRate),
                                             QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=20")});
    ASSERT_TRUE(recorder.waitForStarted(5000)) << "parec (package pulseaudio-utils) records the device";

    TfrmPreview* preview = Open();
    ASSERT_TRUE(preview->Player->Sounding());
    QByteArray heard;
    QElapsedTimer listening;
    listening.start();
    // A second and a half of what the device played, however late the recorder starts.
    while (heard.size() < 3 * RecordRate && listening.elapsed() < 10000) {
        QTest::qWait(20);
        heard += recorder.readAllStandardOutput();
    }
    recorder.kill();
    recorder.waitForFinished(3000);
    Close(preview);

    std::vector<qint16> samples(static_cast<std::size_t>(heard.size()) / 2);
    std::memcpy(samples.data(), heard.constData(), samples.size() * 2);
    ASSERT_GT(samples.size(), std::size_t(RecordRate)) << "a second of sound at least was recorded";
    const double album = ToneShare(samples, 1000.0), template_ = ToneShare(samples, 440.0);
    EXPECT_GT(album, 0.5) << "the album's tone; the template's has " << template_;
    EXPECT_LT(template_, 0.05);
}

// The sound server goes away: the device fails, and the preview goes on by the system
// clock and says that it has no sound (run alone, as the ui_sound_lost test).
TEST_F(PreviewSoundTest, WithoutAWorkingDeviceThePicturesKeepTime) {
    if (!qEnvironmentVariableIsSet("PICTAVO_TEST_STOP_SOUND"))
        GTEST_SKIP() << "stops the sound server: run alone by the ui_sound_lost test";
    QFile pidFile(qEnvironmentVariable("PULSE_RUNTIME_PATH") + QStringLiteral("/pid"));
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const pid_t server = static_cast<pid_t>(pidFile.readAll().trimmed().toLongLong());
    ASSERT_GT(server, 0);

    TfrmPreview* preview = Open();
    ASSERT_TRUE(preview->Player->Sounding());
    ::kill(server, SIGKILL);
    // The device's failure is seen, and the clock runs on by the system's.
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview->labTime->text().endsWith("(no sound)"); }, 5000))
        << preview->labTime->text().toStdString();
    EXPECT_FALSE(preview->Player->Sounding());
    const long long from = preview->Player->Position();
    QElapsedTimer wall;
    wall.start();
    QTest::qWait(1000);
    const double seconds = (preview->Player->Position() - from) / preview->Player->FrameRate();
    EXPECT_NEAR(seconds, wall.elapsed() / 1000.0, 0.3) << "the pictures keep time";
    EXPECT_TRUE(preview->Player->Playing());
    Close(preview);
}

} // namespace
