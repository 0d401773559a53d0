// Opens the photo browser on a folder of generated 24-megapixel JPEGs and prints:
//   first_screen_ms  time from choosing the folder until every thumbnail in view is shown
//   longest_stall_ms the longest gap between ticks of a 5 ms timer on the window's thread
//                    while the folder loads (the window stays responsive when this is small)
//   serial_ms        baseline: decoding the same pictures in full, one after the other, on
//                    the window's thread, as a browser without the picture reader would
//   ratio            serial_ms / first_screen_ms
// Usage: bench_dialogs [picture count, default 40]. Pictures are kept in the system's
// temporary folder between runs.
#include "platform/picture/picture_reader.h"
#include "ui/dialogs/frm_photo.h"
#include "ui/main_window/thumbnail_model.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImageWriter>
#include <QListView>
#include <QPainter>
#include <QTimer>
#include <cstdio>

namespace {
QString MakeFolder(int count) {
    const QString folder = QDir::tempPath() + QStringLiteral("/pictavo-bench-24mp/");
    QDir().mkpath(folder);
    QImage picture;
    for (int i = 0; i < count; ++i) {
        const QString file = folder + QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        if (QFileInfo::exists(file))
            continue;
        if (picture.isNull()) {
            picture = QImage(6000, 4000, QImage::Format_RGB32);
            QPainter p(&picture);
            QLinearGradient g(0, 0, 6000, 4000);
            g.setColorAt(0, QColor(40, 90, 160));
            g.setColorAt(1, QColor(240, 200, 90));
            p.fillRect(picture.rect(), g);
            for (int k = 0; k < 400; ++k)
                p.fillRect((k * 7919) % 6000, (k * 104729) % 4000, 180, 120,
                           QColor::fromHsv(k % 360, 180, 210));
        }
        QImageWriter writer(file, "jpeg");
        writer.setQuality(90);
        writer.write(picture);
    }
    return folder;
}

bool FirstScreenShown(TfrmPhoto& dialog) {
    TThumbnailModel* thumbs = dialog.Thumbnails();
    const QRect view = dialog.lstPhoto->viewport()->rect();
    bool any = false;
    for (int row = 0; row < thumbs->rowCount(); ++row) {
        const QModelIndex index = thumbs->index(row);
        if (!dialog.lstPhoto->visualRect(index).intersects(view))
            continue;
        any = true;
        if (!thumbs->data(index, TThumbnailModel::LoadedRole).toBool())
            return false;
    }
    return any;
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 40;
    std::printf("preparing %d pictures of 6000x4000...\n", count);
    const QString folder = MakeFolder(count);

    TfrmPhoto dialog;
    dialog.resize(900, 640);
    dialog.show();
    QElapsedTimer clock;
    qint64 lastTick = 0, longest = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - lastTick);
        lastTick = now;
    });
    ticker.start();
    for (int i = 0; i < 20; ++i)
        app.processEvents();

    clock.start();
    lastTick = 0;
    dialog.SelectFolder(folder);
    longest = std::max(longest, clock.elapsed());
    qint64 firstScreen = -1;
    while (clock.elapsed() < 60000) {
        app.processEvents(QEventLoop::AllEvents, 5);
        dialog.lstPhoto->viewport()->repaint(); // the view asks for what it shows
        if (FirstScreenShown(dialog)) {
            firstScreen = clock.elapsed();
            break;
        }
    }
    ticker.stop();
    int visible = 0;
    for (int row = 0; row < dialog.Thumbnails()->rowCount(); ++row)
        visible += dialog.lstPhoto->visualRect(dialog.Thumbnails()->index(row))
                           .intersects(dialog.lstPhoto->viewport()->rect())
                       ? 1
                       : 0;

    QElapsedTimer serial;
    serial.start();
    const QStringList files = dialog.ListedFiles();
    for (int i = 0; i < visible && i < files.size(); ++i) {
        QImage full(files[i]);
        full = full.scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    const qint64 serialMs = serial.elapsed();

    std::printf("pictures in folder: %lld, thumbnails in view: %d\n", static_cast<long long>(files.size()),
                visible);
    std::printf("first_screen_ms: %lld\n", static_cast<long long>(firstScreen));
    std::printf("longest_stall_ms: %lld\n", static_cast<long long>(longest));
    std::printf("serial_ms: %lld\n", static_cast<long long>(serialMs));
    if (firstScreen > 0)
        std::printf("ratio (serial / first screen): %.1f\n", double(serialMs) / double(firstScreen));
    return 0;
}
