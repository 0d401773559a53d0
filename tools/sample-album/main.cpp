// Draws the pictures of the sample album and writes the album file beside them.
// Usage: pictavo-sample-album <album folder>/
#include "app/constants.h"
#include "model/album.h"
#include "model/album_write_error.h"
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <cmath>
#include <cstdio>

namespace {
// One scene per photo. The colours are the sky's top and bottom, the sun, the far ridge and the
// near ground; sunX and sunY are fractions of the width and height. When water is set, a sea with
// the sun's reflection replaces the near ridge.
struct Scene {
    const char* file;
    const char* title;
    const char* description;
    QColor skyTop, skyBottom, sun, far, near;
    double sunX, sunY;
    bool water;
};

// The array order is the photos' order in the album and also fixes their seeds, 1 to 6.
const Scene kScenes[] = {
    {"harbour-dawn.jpg",
     "Harbour at dawn",
     "The boats still asleep.",
     {38, 62, 112},
     {247, 176, 122},
     {255, 236, 190},
     {72, 84, 120},
     {30, 40, 66},
     0.62,
     0.55,
     true},
    {"high-meadow.jpg",
     "High meadow",
     "Lunch above the clouds.",
     {64, 136, 214},
     {196, 228, 250},
     {255, 255, 235},
     {104, 140, 176},
     {78, 138, 64},
     0.22,
     0.2,
     false},
    {"lake-evening.jpg",
     "Lake in the evening",
     "Quiet water, long shadows.",
     {52, 40, 96},
     {236, 120, 86},
     {255, 214, 150},
     {86, 60, 100},
     {36, 30, 52},
     0.5,
     0.6,
     true},
    {"pine-ridge.jpg",
     "Pine ridge",
     "The trail along the top.",
     {92, 150, 206},
     {220, 236, 244},
     {255, 250, 230},
     {90, 120, 130},
     {34, 72, 52},
     0.8,
     0.25,
     false},
    {"dunes.jpg",
     "Dunes",
     "Sand as far as we could see.",
     {74, 140, 210},
     {250, 226, 180},
     {255, 252, 230},
     {214, 162, 102},
     {186, 126, 70},
     0.3,
     0.18,
     false},
    {"night-bay.jpg",
     "Night over the bay",
     "The moon came up behind the hill.",
     {8, 14, 40},
     {40, 56, 104},
     {236, 240, 255},
     {28, 36, 70},
     {12, 16, 32},
     0.7,
     0.3,
     true},
};

// A hill line across the picture made of a few sine waves.
QPainterPath Ridge(const QSizeF& size, double base, double height, double seed) {
    // The path starts at the bottom-left corner, traces the hill line, and closes along the bottom
    // edge. base and height are fractions of the picture height. The sine weights sum to 1, so y
    // stays within base ± height: base 0.62 with height 0.08 gives rows 648 to 840 on a 1200-pixel
    // picture.
    QPainterPath path;
    path.moveTo(0, size.height());
    // A point every 8 pixels; at width 1600 the last point lands exactly on the right edge.
    for (int x = 0; x <= int(size.width()); x += 8) {
        const double t = x / size.width();
        const double y =
            base - height * (0.55 * std::sin(t * 5.1 + seed) + 0.3 * std::sin(t * 13.7 + 2 * seed) +
                             0.15 * std::sin(t * 31.0 + 3 * seed));
        path.lineTo(x, y * size.height());
    }
    path.lineTo(size.width(), size.height());
    path.closeSubpath();
    return path;
}

QImage Draw(const Scene& s, QSize size, quint32 seed) {
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QSizeF sz(size);
    // The gradient ends at 75 % of the height, and the rows below take its end colour.
    QLinearGradient sky(0, 0, 0, sz.height() * 0.75);
    sky.setColorAt(0, s.skyTop);
    sky.setColorAt(1, s.skyBottom);
    p.fillRect(image.rect(), sky);

    const QPointF sun(s.sunX * sz.width(), s.sunY * sz.height());
    // At 1200 pixels high, the sun's radius is 84 and the glow fades out at 504.
    const double r = sz.height() * 0.07;
    QRadialGradient glow(sun, r * 6);
    QColor halo = s.sun;
    halo.setAlpha(110);
    glow.setColorAt(0, halo);
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(image.rect(), glow);
    p.setPen(Qt::NoPen);
    p.setBrush(s.sun);
    p.drawEllipse(sun, r, r);

    p.setBrush(s.far);
    // Each ridge uses a different remainder of the seed as its phase, so the three hill lines
    // differ from one another and from photo to photo.
    p.drawPath(Ridge(sz, 0.62, 0.08, seed % 7));
    // The middle ridge's colour is the channel-wise average of the far and near colours.
    QColor mid = QColor::fromRgbF((s.far.redF() + s.near.redF()) / 2, (s.far.greenF() + s.near.greenF()) / 2,
                                  (s.far.blueF() + s.near.blueF()) / 2);
    p.setBrush(mid);
    p.drawPath(Ridge(sz, 0.72, 0.06, seed % 11 + 1.3));
    if (s.water) {
        // The water band starts at 74 % of the height and covers the lower part of the middle
        // ridge.
        QLinearGradient water(0, sz.height() * 0.74, 0, sz.height());
        water.setColorAt(0, s.skyBottom.darker(115));
        water.setColorAt(1, s.skyTop.darker(130));
        p.setBrush(water);
        p.drawRect(QRectF(0, sz.height() * 0.74, sz.width(), sz.height() * 0.26));
        // The sun's path on the water.
        QRandomGenerator random(seed);
        p.setBrush(QColor(s.sun.red(), s.sun.green(), s.sun.blue(), 120));
        // Sixty streaks, each thin and widening toward the bottom: a streak at y = 0.99 of the
        // height is about twice as wide as one at 0.5 for the same random draw.
        for (int i = 0; i < 60; ++i) {
            const double y = sz.height() * (0.75 + 0.24 * random.generateDouble());
            const double w = sz.width() * (0.01 + 0.05 * random.generateDouble()) * (y / sz.height());
            p.drawRect(
                QRectF(sun.x() - w / 2 + (random.generateDouble() - 0.5) * w, y, w, sz.height() * 0.004));
        }
    } else {
        p.setBrush(s.near);
        p.drawPath(Ridge(sz, 0.86, 0.05, seed % 13 + 2.1));
    }
    p.end();
    // A little grain, as a camera would give.
    QRandomGenerator random(seed * 31 + 7);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // n ranges from -4 to 4, and the same n is added to all three channels so the grain
            // carries no colour; each sum is clamped to 0..255.
            const int n = int(random.bounded(9)) - 4;
            const QRgb c = line[x];
            line[x] = qRgb(qBound(0, qRed(c) + n, 255), qBound(0, qGreen(c) + n, 255),
                           qBound(0, qBlue(c) + n, 255));
        }
    }
    return image;
}
} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: pictavo-sample-album <album folder>/\n");
        return 2;
    }
    // cleanPath drops any trailing slash, and one is added back, so "x" and "x/" give the same
    // paths.
    const QString folder = QDir::cleanPath(QString::fromLocal8Bit(argv[1])) + QLatin1Char('/');
    const QString photos = folder + QStringLiteral("Sample/");
    if (!QDir().mkpath(photos)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(photos));
        return 1;
    }
    SetSystemConstants();
    TAlbum album(QStringLiteral("Sample Holidays"), MakerName, 1, 0);
    album.SetDescription(QStringLiteral("A few pictures to try the program with."));
    quint32 seed = 1;
    for (const Scene& scene : kScenes) {
        const QString path = photos + QString::fromLatin1(scene.file);
        QImageWriter writer(path, "jpeg");
        writer.setQuality(90);
        // seed++ gives scene i the seed i + 1, so each run draws the same pictures.
        if (!writer.write(Draw(scene, QSize(1600, 1200), seed++))) {
            std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
            return 1;
        }
        album.AddPhoto(path);
        // The name and description are set on the last entry of Photos, taken as the photo just
        // added.
        TPhoto* photo = album.Photos.back().get();
        photo->SetName(QString::fromLatin1(scene.title));
        photo->SetDescription(QString::fromLatin1(scene.description));
    }
    try {
        // The album file is written only after every photo has been written; an earlier failure
        // leaves the photos without an album file.
        album.SaveToFile(folder + QStringLiteral("Sample.abm"));
    } catch (const AlbumWriteError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.Message()));
        return 1;
    }
    return 0;
}
