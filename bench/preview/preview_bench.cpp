// Usage: bench_preview [--photos N] [--long-photos L] [--seconds S] [--templets <folder>]
// Plays an album of generated 1600x1200 photos with the bundled template in the preview
// window (NTSC 4:3 DVD timing) and prints:
//  - the time from opening the preview to its first picture on screen (median of 3),
//  - the time from a jump to a photo to that photo's first picture: for the first, middle
//    and last photo, and over a spread of photos, on this album and on one of L photos
//    (60 unless told),
//  - pictures and movie frames composed per second on one core at 720x480 and 1920x1080,
//  - movie frames skipped in S seconds of playback (60 unless told), and the longest
//    event-loop stall meanwhile,
//  - which clock drove the picture (the sound device's, or the system's without one) and
//    how it kept time against the system clock during that playback,
//  - how soon the music is ready at the last photo of the long album: by a seek in the
//    music (lengths first measured, then known) and by decoding it from the start,
//  - with a sound device, how far picture and sound stand apart: the album's music has a
//    click where the first photo's transition begins; the time the picture changes on
//    screen is set against the time the click is heard from the device's monitor (parec),
//    played from the start, after a seek and after a pause.
// With a sound device the device's clock drives the picture: scripts/with-sound-server
// bench_preview ... gives it a silent one.
#include "common/median.h"
#include "common/stall_meter.h"
#include "model/album.h"
#include "movie/movie_frames.h"
#include "platform/mcl/music_feed.h"
#include "templet/templet.h"
#include "templet/templets.h"
#include "ui/preview/frm_preview.h"
#include "ui/preview/preview_player.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QDataStream>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <cstdio>
#include <memory>
#include <pthread.h>
#include <sched.h>
#include <vector>

namespace {

std::unique_ptr<TAlbum> MakeAlbum(const QString& folder, int photos) {
    auto album = std::make_unique<TAlbum>(QStringLiteral("Bench"), QStringLiteral("Ann"), 0, 0);
    album->Description = QStringLiteral("A week of pictures");
    for (int i = 0; i < photos; ++i) {
        QImage image(1600, 1200, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient g(0, 0, 1600, 1200);
        g.setColorAt(0, QColor::fromHsv(i * 37 % 360, 160, 220));
        g.setColorAt(1, QColor::fromHsv(i * 37 % 360, 200, 60));
        p.fillRect(image.rect(), g);
        p.setBrush(Qt::white);
        p.drawEllipse(QPoint(500 + i * 40, 400), 200, 150);
        p.end();
        const QString file = QStringLiteral("%1/photo%2.jpg").arg(folder).arg(i);
        image.save(file, "JPG", 90);
        album->AddPhoto(file);
        album->Photos.back()->Name = QStringLiteral("Photo %1").arg(i + 1);
        if (i % 2 == 0)
            album->Photos.back()->Description = QStringLiteral("A description of photo %1").arg(i + 1);
    }
    return album;
}

// Milliseconds until the first sound at `seconds` into the template's music (its files
// in turn, looped, as in the movie): seeking there (with `lengths` as known so far), or
// decoding from the start and passing over what comes before.
double MusicReadyMs(const TTemplet* templet, double seconds, MusicFeed::Lengths* lengths) {
    int named = 0;
    MusicFeed feed(48000, [&] { return templet->MusicFile(named++ % templet->MusicCount()); },
                   [](const QString&) {});
    const long long frame = std::llround(seconds * 48000);
    std::vector<float> block(1024 * 2);
    QElapsedTimer clock;
    clock.start();
    if (lengths) {
        feed.SeekTo(frame, lengths);
    } else {
        feed.Start();
        for (long long at = 0; at < frame; at += 1024)
            feed.Read(block.data(), static_cast<int>(std::min<long long>(1024, frame - at)));
    }
    feed.Read(block.data(), 1024);
    return clock.nsecsElapsed() / 1e6;
}

// Pictures and movie frames composed per second, on the calling thread only.
void ComposeRate(TAlbum* album, TTemplet* templet, const MovieChoice& choice, const char* what) {
    TMovieFrames frames(album, templet, choice, 1);
    if (!frames.Open()) {
        std::printf("%-28s cannot be composed: %s\n", what, qPrintable(frames.LastError()));
        return;
    }
    TMovieFrames::Picture picture;
    long long pictures = 0, movieFrames = 0;
    QElapsedTimer clock;
    clock.start();
    while (frames.Next(&picture)) {
        ++pictures;
        movieFrames += picture.count;
    }
    const double seconds = clock.nsecsElapsed() / 1e9;
    std::printf("%-28s %4dx%-4d %7.1f pictures/s  %7.1f movie frames/s  (%.1f s of movie in %.1f s, %.1fx real "
                "time)\n",
                what, frames.FrameSize().width(), frames.FrameSize().height(), pictures / seconds,
                movieFrames / seconds, movieFrames / frames.FrameRate(), seconds,
                movieFrames / frames.FrameRate() / seconds);
}

// The time from a jump to a photo (as the Left and Right keys and the photo list do) to
// that photo's picture on screen, whole on its page: for the first, middle and last photo
// (median of 3 each, visited in turn so every jump goes elsewhere), and over a spread of
// photos.
void SeekLatency(TfrmPreview* preview, int photos) {
    const auto starts = preview->Player->Course().photoShown;
    const auto seek = [&](int k) {
        QElapsedTimer clock;
        clock.start();
        preview->GoToPhoto(k);
        while (preview->ShownFrame() != starts[static_cast<std::size_t>(k - 1)] && clock.elapsed() < 30000)
            QTest::qWait(1);
        return clock.nsecsElapsed() / 1e6;
    };
    std::vector<int> marks = {1, (photos + 1) / 2, photos};
    marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
    std::vector<std::vector<double>> byMark(marks.size());
    std::vector<double> all;
    for (int run = 0; run < 3; ++run) {
        for (std::size_t m = 0; m < marks.size(); ++m) {
            byMark[m].push_back(seek(marks[m]));
            all.push_back(byMark[m].back());
        }
    }
    for (int k = 2; k < photos; k += std::max(1, photos / 6))
        all.push_back(seek(k));
    std::printf("seek to a photo, %2d photos:  ", photos);
    for (std::size_t m = 0; m < marks.size(); ++m)
        std::printf("photo %d %.1f ms%s", marks[m], Median(byMark[m]), m + 1 < marks.size() ? ", " : "");
    std::printf(" (median of 3 each)\n");
    std::printf("                             %7.1f ms median, %.1f ms longest over %zu seeks (goal <= 100)\n",
                Median(all), *std::max_element(all.begin(), all.end()), all.size());
}

// A mono 16-bit WAV at 48 kHz, silent but for a 10 ms click at `click` seconds.
void WriteClickWav(const QString& path, double seconds, double click) {
    constexpr int rate = 48000;
    const int frames = static_cast<int>(seconds * rate);
    QByteArray pcm(frames * 2, '\0');
    const int from = static_cast<int>(click * rate);
    for (int i = from; i < std::min(frames, from + rate / 100); ++i) {
        const auto v = static_cast<qint16>(std::lround(30000.0 * std::sin(2 * M_PI * 1000.0 * (i - from) / rate)));
        pcm[2 * i] = static_cast<char>(v & 0xff);
        pcm[2 * i + 1] = static_cast<char>((v >> 8) & 0xff);
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + pcm.size());
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(pcm.size());
    out.writeRawData(pcm.constData(), pcm.size());
}

// How far the picture and the sound stand apart at the first photo's change, in ms
// (positive: the picture comes late). `lead`: how the preview gets near the change.
double PictureAgainstSound(TAlbum* album, TTemplet* templet, const std::function<void(TfrmPreview*, long long)>& lead) {
    constexpr int rate = 48000;
    QProcess recorder;
    recorder.start(QStringLiteral("parec"), {QStringLiteral("-d"), QStringLiteral("@DEFAULT_MONITOR@"),
                                             QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                                             QStringLiteral("--rate=48000"), QStringLiteral("--channels=1"),
                                             QStringLiteral("--latency-msec=5")});
    if (!recorder.waitForStarted(5000))
        return NAN;
    QElapsedTimer wall;
    wall.start();
    // The wall time of recorded sample 0: the earliest a sample can have arrived.
    double origin = 1e18;
    QByteArray heard;
    const auto listen = [&] {
        const QByteArray more = recorder.readAllStandardOutput();
        if (more.isEmpty())
            return;
        heard += more;
        origin = std::min(origin, wall.nsecsElapsed() / 1e6 - heard.size() / 2 * 1000.0 / rate);
    };
    TfrmPreview* preview = TfrmPreview::Play(ExportRequest::Of(album, templet), nullptr);
    while (preview->ShownFrame() < 0)
        QTest::qWait(1), listen();
    const long long change = preview->Player->Course().photoStarts.front();
    lead(preview, change);
    double changed = -1;
    while (wall.elapsed() < 60000) {
        QTest::qWait(1);
        listen();
        if (changed < 0 && preview->ShownFrame() >= change)
            changed = wall.nsecsElapsed() / 1e6;
        if (changed >= 0 && wall.nsecsElapsed() / 1e6 > changed + 1500)
            break;
    }
    preview->close();
    recorder.kill();
    recorder.waitForFinished(3000);
    const qint16* samples = reinterpret_cast<const qint16*>(heard.constData());
    const int count = static_cast<int>(heard.size() / 2);
    for (int i = 0; i < count; ++i) {
        if (std::abs(samples[i]) > 8000)
            return changed - (origin + i * 1000.0 / rate);
    }
    return NAN;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int photos = 12;
    int playSeconds = 60;
    int longPhotos = 60;
    QString templets = QStringLiteral(PICTAVO_BENCH_TEMPLETS);
    for (int i = 1; i + 1 < argc; i += 2) {
        const QString option = QString::fromLocal8Bit(argv[i]);
        if (option == QLatin1String("--photos"))
            photos = std::max(1, QString::fromLocal8Bit(argv[i + 1]).toInt());
        else if (option == QLatin1String("--seconds"))
            playSeconds = std::max(1, QString::fromLocal8Bit(argv[i + 1]).toInt());
        else if (option == QLatin1String("--long-photos"))
            longPhotos = std::max(1, QString::fromLocal8Bit(argv[i + 1]).toInt());
        else if (option == QLatin1String("--templets"))
            templets = QString::fromLocal8Bit(argv[i + 1]) + QLatin1Char('/');
    }
    QTemporaryDir dir;
    auto album = MakeAlbum(dir.path(), photos);
    TTemplets catalogue;
    catalogue.Search(templets, dir.path() + QLatin1Char('/'), nullptr);
    TTemplet* templet = catalogue.Items(0);
    if (!templet) {
        std::fprintf(stderr, "no template in %s\n", qPrintable(templets));
        return 1;
    }
    std::printf("album: %d photos of 1600x1200, template %s, NTSC 4:3 DVD timing\n", photos,
                qPrintable(templet->Name));

    // First picture on screen after opening the preview.
    std::vector<double> first;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer clock;
        clock.start();
        TfrmPreview* preview = TfrmPreview::Play(ExportRequest::Of(album.get(), templet), nullptr);
        while (preview->ShownFrame() < 0 && clock.elapsed() < 30000)
            QTest::qWait(1);
        first.push_back(clock.nsecsElapsed() / 1e6);
        preview->close();
        QTest::qWait(50);
    }
    std::printf("first frame on screen:       %7.1f ms (median of 3; goal <= 300)\n", Median(first));

    // Seek latency and playback.
    TfrmPreview* preview = TfrmPreview::Play(ExportRequest::Of(album.get(), templet), nullptr);
    while (preview->ShownFrame() < 0)
        QTest::qWait(1);
    StallMeter stalls;
    stalls.Start();
    SeekLatency(preview, photos);
    const double seekStall = stalls.LongestMs();

    preview->GoToPhoto(0);
    stalls.Start();
    const long long skippedBefore = preview->Player->Skipped();
    // The clock against the system's: where the sound device keeps time, how far its
    // position strays from the time passed (sampled twice a second).
    TPreviewPlayer* player = preview->Player;
    while (preview->ShownFrame() != 0)
        QTest::qWait(1);
    QElapsedTimer played;
    played.start();
    const long long startFrame = player->Position();
    // The offset after the first 2 s is the device's latency as the clock learns it;
    // what changes after that is drift.
    double offset = 0, apart = 0, widest = 0;
    bool settled = false;
    long long backwards = 0, last = startFrame;
    while (played.elapsed() < playSeconds * 1000LL) {
        QTest::qWait(500);
        const long long now = player->Position();
        backwards += now < last ? 1 : 0;
        last = now;
        apart = (now - startFrame) / player->FrameRate() * 1000.0 - played.nsecsElapsed() / 1e6;
        if (!settled && played.elapsed() >= 2000) {
            settled = true;
            offset = apart;
        }
        if (settled)
            widest = std::max(widest, std::abs(apart - offset));
    }
    if (player->Sounding())
        std::printf("clock:                       sound device \"%s\"\n",
                    qPrintable(QMediaDevices::defaultAudioOutput().description()));
    else
        std::printf("clock:                       system clock (no sound device)\n");
    std::printf("clock against the system's:  %+.1f ms at 2 s (start-up), then %+.1f ms drift after %d s (%.1f ms at "
                "most); %lld times backwards\n",
                offset, apart - offset, playSeconds, widest, backwards);
    std::printf("playback of %d s at %dx%d:     %lld movie frames skipped (goal 0); longest event-loop stall "
                "%.1f ms playing, %.1f ms seeking (goal <= 50)\n",
                playSeconds, 720, 480, preview->Player->Skipped() - skippedBefore, stalls.LongestMs(), seekStall);
    stalls.Stop();
    preview->close();
    QTest::qWait(50);

    // Seeks on a long album: they cost the same wherever the photo stands.
    {
        QTemporaryDir longDir;
        auto longAlbum = MakeAlbum(longDir.path(), longPhotos);
        TfrmPreview* longPreview = TfrmPreview::Play(ExportRequest::Of(longAlbum.get(), templet), nullptr);
        while (longPreview->ShownFrame() < 0)
            QTest::qWait(1);
        SeekLatency(longPreview, longPhotos);
        // After a jump far into the movie, how soon its clock runs on (the sound, where
        // it keeps the time, must first be ready at that point of the music).
        const long long to = longPreview->Player->Course().photoShown.back();
        QElapsedTimer clock;
        clock.start();
        longPreview->GoToPhoto(longPhotos);
        while (longPreview->ShownFrame() != to && clock.elapsed() < 30000)
            QTest::qWait(1);
        const double shown = clock.nsecsElapsed() / 1e6;
        while (longPreview->Player->Position() <= to && clock.elapsed() < 60000)
            QTest::qWait(1);
        std::printf("jump to photo %d, playing:   picture after %.1f ms, clock running after %.1f ms\n", longPhotos,
                    shown, clock.nsecsElapsed() / 1e6);
        const double at = to / longPreview->Player->FrameRate();
        longPreview->close();
        QTest::qWait(50);
        // The preview loads a template of its own; the music's files come from a load here.
        templet->Load(nullptr);
        if (templet->MusicCount() > 0) {
            MusicFeed::Lengths lengths;
            const double measured = MusicReadyMs(templet, at, &lengths);
            const double known = MusicReadyMs(templet, at, &lengths);
            const double decoded = MusicReadyMs(templet, at, nullptr);
            std::printf("music ready at %d:%02d:     %.1f ms by a seek (%.1f ms with the lengths known), %.1f ms "
                        "decoding from the start (%.0fx)\n",
                        static_cast<int>(at) / 60, static_cast<int>(at) % 60, measured, known, decoded,
                        decoded / std::max(0.001, measured));
        }
    }

    // Picture against sound, with the click where the first photo's change begins.
    if (templet && !QMediaDevices::defaultAudioOutput().isNull()) {
        QTemporaryDir clickDir;
        auto clickAlbum = MakeAlbum(clickDir.path(), 2);
        TMovieFrames course(clickAlbum.get(), templet, MovieChoice{}, 1);
        if (course.Open()) {
            const double at = course.MovieCourse().photoStarts.front() / course.FrameRate();
            clickAlbum->MusicFiles = {clickDir.path() + QStringLiteral("/click.wav")};
            WriteClickWav(clickAlbum->MusicFiles.front(), at + 5, at);
            const double fromStart = PictureAgainstSound(clickAlbum.get(), templet, [](TfrmPreview*, long long) {});
            const double afterSeek =
                PictureAgainstSound(clickAlbum.get(), templet, [&](TfrmPreview* p, long long change) {
                    p->Player->Seek(change - static_cast<long long>(3 * p->Player->FrameRate()));
                });
            const double afterPause =
                PictureAgainstSound(clickAlbum.get(), templet, [&](TfrmPreview* p, long long change) {
                    p->Player->Seek(change - static_cast<long long>(3 * p->Player->FrameRate()));
                    QTest::qWait(1000);
                    p->Player->Pause();
                    QTest::qWait(700);
                    p->Player->Play();
                });
            std::printf("picture against sound:       %+.1f ms from the start, %+.1f ms after a seek, %+.1f ms after "
                        "a pause (positive: the picture late; goal within 40)\n",
                        fromStart, afterSeek, afterPause);
        }
    } else {
        std::printf("picture against sound:       not measured (no sound device; run under scripts/with-sound-server)\n");
    }

    // Composition on one core.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(0, &one);
    pthread_setaffinity_np(pthread_self(), sizeof(one), &one);
    ComposeRate(album.get(), templet, MovieChoice{}, "compose, DVD NTSC 4:3");
    ComposeRate(album.get(), templet, MovieChoice{MclPresetMp4Hd1080, MclTvNtsc, MclAspectComputer, true},
                "compose, 1080p MP4");
    return 0;
}
