/*
 * Draws a folder of synthetic JPEG photos and lists them. GenerateBenchPhotos paints each missing
 * file from its index alone: a gradient whose hue follows the index, then sixty ellipses and
 * per-pixel grain from a generator seeded with n + 1. It skips files already there, so a rerun
 * only fills gaps. BenchPhotos returns the JPEGs sorted by name, which the three-digit padding
 * keeps in index order up to 999.
 */
#include "common/bench_photos.h"
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>

int GenerateBenchPhotos(const QString& folder, int count, int width, int height) {
    QDir().mkpath(folder);
    for (int n = 0; n < count; ++n) {
        const QString file = QStringLiteral("%1/photo%2.jpg").arg(folder).arg(n, 3, 10, QLatin1Char('0'));
        if (QFileInfo::exists(file))
            continue;
        // Every third photo is portrait.
        const bool portrait = n % 3 == 2;
        QImage image(portrait ? height : width, portrait ? width : height, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient g(0, 0, image.width(), image.height());
        // The hue advances 37 degrees per photo; the far corner is 150 degrees further on and
        // darker.
        g.setColorAt(0, QColor::fromHsv((n * 37) % 360, 160, 230));
        g.setColorAt(1, QColor::fromHsv((n * 37 + 150) % 360, 200, 70));
        p.fillRect(image.rect(), g);
        QRandomGenerator random(static_cast<quint32>(n + 1));
        for (int i = 0; i < 60; ++i) {
            p.setBrush(QColor::fromHsv(int(random.bounded(360)), 180, 220));
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPoint(int(random.bounded(image.width())), int(random.bounded(image.height()))),
                          int(random.bounded(image.width() / 10)) + 20,
                          int(random.bounded(image.height() / 10)) + 20);
        }
        p.end();
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            quint32 r = random.generate();
            for (int x = 0; x < image.width(); ++x) {
                // Takes one linear congruential step per pixel, seeded per row from the generator.
                // Its top four bits give d from -8 to 7, which is added to each channel and
                // clamped, so a channel at 250 with d of 7 becomes 255.
                r = r * 1664525u + 1013904223u;
                const int d = int(r >> 28) - 8;
                const QRgb c = row[x];
                row[x] = qRgb(std::clamp(qRed(c) + d, 0, 255), std::clamp(qGreen(c) + d, 0, 255),
                              std::clamp(qBlue(c) + d, 0, 255));
            }
        }
        if (!image.save(file, "JPEG", 88)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        std::printf("wrote %s\n", qPrintable(file));
        std::fflush(stdout);
    }
    return 0;
}

QStringList BenchPhotos(const QString& folder) {
    QStringList files;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
        files.append(QDir(folder).filePath(name));
    return files;
}
