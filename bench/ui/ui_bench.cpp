// Usage: bench_ui [photo count = 300] [picture folder = /tmp/pictavo-bench-24mp/]
//        bench_ui --start-only      (the child run that the cold-start figure times)
//
// The pictures are 6000 x 4000 JPEGs drawn once and kept in the folder for later runs.
// The longest stall is measured by a 2 ms timer that timestamps the event loop: any gap
// between two of its ticks is time the user-interface thread could not react.
#include "app/options.h"
#include "common/event_pump.h"
#include "common/stall_meter.h"
#include "model/album_recovery.h"
#include "model/album.h"
#include "model/work_list.h"
#include "platform/picture/picture_reader.h"
#include "ui/main_window/frm_main.h"
#include "ui/main_window/photo_list.h"
#include "ui/main_window/photo_list_model.h"
#include "ui/main_window/photo_list_view.h"
#include "ui/main_window/picture_preview.h"
#include "ui/main_window/thumb_pool.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
constexpr QSize kCamera(6000, 4000);
constexpr int kDistinct = 6; // drawn pictures; the rest are copies under their own names

QImage Scene(int n) {
    QImage image(kCamera, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kCamera.height());
    sky.setColorAt(0, QColor::fromHsv((n * 53) % 360, 120, 220));
    sky.setColorAt(1, QColor::fromHsv((n * 53 + 40) % 360, 60, 250));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 400; ++i) {
        p.setBrush(QColor::fromHsv((i * 37 + n * 11) % 360, 160, 120 + (i * 7) % 120, 160));
        const double x = std::fmod(i * 977.0 + n * 131.0, kCamera.width());
        const double y = std::fmod(i * 613.0 + n * 71.0, kCamera.height());
        p.drawEllipse(QPointF(x, y), 40 + (i % 9) * 30, 30 + (i % 7) * 25);
    }
    p.end();
    // Fine detail over everything, as a camera gives; it is what makes decoding cost.
    quint32 state = 2463534242u + n;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const int d = int(state & 15) - 8;
            const QRgb c = line[x];
            line[x] = qRgb(qBound(0, qRed(c) + d, 255), qBound(0, qGreen(c) + d, 255),
                           qBound(0, qBlue(c) + d, 255));
        }
    }
    return image;
}

QStringList MakePictures(const QString& folder, int count) {
    QDir().mkpath(folder);
    QStringList files;
    for (int i = 0; i < count; ++i) {
        const QString path = folder + QStringLiteral("photo-%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
        files.append(path);
        if (QFile::exists(path))
            continue;
        if (i < kDistinct) {
            QImageWriter writer(path, "jpeg");
            writer.setQuality(92);
            if (!writer.write(Scene(i)))
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        } else {
            QFile::copy(files[i % kDistinct], path);
        }
    }
    return files;
}

QList<int> VisibleRows(TPhotoListView* view) {
    QList<int> rows;
    for (int i = 0; i < view->model()->rowCount(); ++i)
        if (view->visualRect(view->model()->index(i, 0)).intersects(view->viewport()->rect()))
            rows.append(i);
    return rows;
}

// A settings store whose folders all exist, so the start-up opens no dialog.
void PrepareStore(QTemporaryDir& dir) {
    TOptions::SetStoreFile(dir.filePath(QStringLiteral("Pictavo.conf")));
    TAlbumRecovery::SetFolder(dir.filePath(QStringLiteral("Recovery")));
    TOptions options;
    for (const char* name : {"Templet", "Album", "Temp", "Output", "Function"})
        QDir().mkpath(dir.filePath(QString::fromLatin1(name)));
    options.SetTempletPath(dir.filePath(QStringLiteral("Templet")));
    options.SetAlbumPath(dir.filePath(QStringLiteral("Album")));
    options.SetTempPath(dir.filePath(QStringLiteral("Temp")));
    options.SetOutputPath(dir.filePath(QStringLiteral("Output")));
    options.SetFunctionPath(dir.filePath(QStringLiteral("Function")));
    options.Save();
}

int StartOnly(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir store;
    PrepareStore(store);
    TfrmMain main;
    main.show();
    Pump(10000, [&] { return main.StartedUp(); });
    std::printf("ready\n");
    std::fflush(stdout);
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && QByteArray(argv[1]) == "--start-only")
        return StartOnly(argc, argv);
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 300;
    const QString folder = argc > 2 ? QDir::cleanPath(QString::fromLocal8Bit(argv[2])) + QLatin1Char('/')
                                    : QStringLiteral("/tmp/pictavo-bench-24mp/");
    std::printf("Preparing %d pictures of %dx%d in %s ...\n", count, kCamera.width(), kCamera.height(),
                qPrintable(folder));
    std::fflush(stdout);
    const QStringList files = MakePictures(folder, count);

    // Baseline: one picture decoded whole against decoded for a thumbnail.
    QElapsedTimer t;
    t.start();
    const QImage whole = ReadPicture(files[0]);
    const double wholeMs = t.nsecsElapsed() / 1e6;
    t.restart();
    const QImage thumb = ReadPicture(files[0], QSize(100, 100));
    const double thumbMs = t.nsecsElapsed() / 1e6;
    std::printf("decode one picture: whole %.1f ms (%dx%d), for a thumbnail %.1f ms (%dx%d), %.1fx faster\n",
                wholeMs, whole.width(), whole.height(), thumbMs, thumb.width(), thumb.height(),
                wholeMs / thumbMs);

    QTemporaryDir store;
    PrepareStore(store);
    TAlbum album(QStringLiteral("Big"), QStringLiteral("bench"), 0, 0);
    album.SetDescription(QStringLiteral("300 camera pictures"));
    for (const QString& f : files)
        album.AddPhoto(f);
    const QString albumFile = store.filePath(QStringLiteral("Album/big.abm"));
    album.SaveToFile(albumFile);

    TfrmMain main;
    main.resize(1024, 700);
    main.show();
    Pump(10000, [&] { return main.StartedUp(); });
    std::printf("picture threads: %d\n", main.Pictures->ThreadCount());

    StallMeter meter;
    meter.Start();
    QElapsedTimer clock;
    clock.start();
    main.OpenAlbumFile(albumFile);
    const double openedMs = clock.nsecsElapsed() / 1e6;
    TPhotoListModel* model = main.PhotoList->Model();
    const auto screenDone = [&] {
        const QList<int> rows = VisibleRows(main.lstPhotos);
        if (rows.isEmpty())
            return false;
        for (int r : rows)
            if (model->StateOf(r) == TPhotoListModel::State::Loading)
                return false;
        return true;
    };
    Pump(60000, screenDone);
    const double firstScreenMs = clock.nsecsElapsed() / 1e6;
    const int onScreen = int(VisibleRows(main.lstPhotos).size());
    const double stallFirst = meter.LongestMs();

    // Select a photo: the preview comes in at its shown size.
    clock.restart();
    main.lstPhotos->setCurrentIndex(model->index(2));
    Pump(20000, [&] { return main.imgPhoto->Complete(); });
    const double previewMs = clock.nsecsElapsed() / 1e6;

    // Then the user runs through the whole strip, a screen at a time.
    clock.restart();
    QScrollBar* bar = main.lstPhotos->horizontalScrollBar();
    while (bar->value() < bar->maximum()) {
        bar->setValue(bar->value() + main.lstPhotos->viewport()->width());
        Pump(20000, screenDone);
    }
    const double throughMs = clock.nsecsElapsed() / 1e6;
    const double stallAll = meter.LongestMs();

    std::printf("open album of %d photos (file read, %d thumbnails placed): %.1f ms\n", count,
                model->rowCount(), openedMs);
    std::printf("first screen of thumbnails (%d shown): %.1f ms   [goal <= 1000 ms]\n", onScreen,
                firstScreenMs);
    std::printf("preview of a selected photo at its shown size: %.1f ms\n", previewMs);
    std::printf("scrolling through the whole strip, each screen loaded: %.1f ms\n", throughMs);
    std::printf("longest event-loop stall: first screen %.1f ms, whole run %.1f ms   [goal <= 100 ms]\n",
                stallFirst, stallAll);

    // The window coming back to the front looks again at every picture file of the shown
    // album (files deleted behind the program's back); it must stay far below a stall.
    constexpr int kChecks = 20;
    clock.restart();
    for (int i = 0; i < kChecks; ++i)
        model->CheckFiles();
    const double checkMs = clock.nsecsElapsed() / 1e6 / kChecks;
    std::printf("window back in front: %d picture files looked at again in %.2f ms (%.1f%% of opening "
                "the album)\n",
                model->rowCount(), checkMs, 100.0 * checkMs / openedMs);
    main.WorkList->ClearModified();

    // Cold start of a fresh process to the main window's first paint being done.
    double best = 1e9, total = 0;
    const int runs = 3;
    for (int i = 0; i < runs; ++i) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer start;
        start.start();
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--start-only")});
        child.waitForReadyRead(20000);
        const double ms = start.nsecsElapsed() / 1e6;
        child.waitForFinished(20000);
        best = std::min(best, ms);
        total += ms;
    }
    std::printf(
        "cold start to the main window (no splash click): best %.1f ms, mean %.1f ms of %d   [goal <= "
        "1000 ms]\n",
        best, total / runs, runs);
    return 0;
}
