// Writes the sample album: FOLDER/Sample.abm and its eight photos in FOLDER/Sample/.
// The photos are drawn here (sky, sea, hills, sun, houses) so that they look like
// photos to the encoder: gradients and edges, no flat areas.
#include "model/album.h"
#include "model/date_time.h"
#include <QDate>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QTime>
#include <algorithm>
#include <cstdio>
#include <exception>

namespace {

// Width and height vary between scenes, giving landscape and portrait photos; sky and ground are
// base colours that Draw lightens and darkens.
struct Scene {
    const char* file;
    int width, height;
    QColor sky, ground;
    const char* title;
    const char* description;
};

// A single generator seeded once drives the hills, the houses and the grain in that order, so a
// picture depends only on its scene and seed.
QImage Draw(const Scene& s, quint32 seed) {
    QImage image(s.width, s.height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The horizon lies at 55 % of the height: 660 on a 1200-pixel picture.
    const int w = s.width, h = s.height, horizon = h * 55 / 100;
    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0, s.sky.darker(160));
    sky.setColorAt(1, s.sky.lighter(140));
    p.fillRect(0, 0, w, horizon, sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 236, 160));
    p.drawEllipse(QPointF(w * 0.75, h * 0.18), w * 0.07, w * 0.07);
    // Three hill layers are drawn back to front, each lower by h/14. At h = 1200 each point lies
    // at 560 + 85 × layer plus a random 0 to 119.
    for (int layer = 0; layer < 3; ++layer) {
        QPainterPath hills;
        hills.moveTo(0, h);
        // The step is w/16, which gives 17 points; every width used here divides by 16, so the
        // last point reaches the right edge.
        for (int x = 0; x <= w; x += w / 16)
            hills.lineTo(x, horizon - h / 12 + layer * h / 14 + int(random.bounded(h / 10)));
        hills.lineTo(w, h);
        hills.closeSubpath();
        QLinearGradient g(0, horizon - h / 8, 0, h);
        // Each layer in front starts less light and ends darker.
        g.setColorAt(0, s.ground.lighter(130 - layer * 15));
        g.setColorAt(1, s.ground.darker(150 + layer * 30));
        p.setBrush(g);
        p.drawPath(hills);
    }
    for (int i = 0; i < 6; ++i) {
        // x stays below 90 % of the width, and the widest house with its roof overhang reaches
        // under 8.5 % of the width, so houses stay inside the picture.
        const int x = int(random.bounded(w - w / 10)), y = horizon + int(random.bounded(h / 4));
        const int size = w / 24 + int(random.bounded(w / 30));
        p.setBrush(QColor::fromHsv(int(random.bounded(360)), 90, 230));
        p.drawRect(x, y, size, size * 3 / 4);
        p.setBrush(QColor(150, 50, 40));
        // The roof is a triangle on top of the wall, overhanging by size/8 on each side.
        p.drawPolygon(QPolygon(
            {QPoint(x - size / 8, y), QPoint(x + size / 2, y - size / 2), QPoint(x + size + size / 8, y)}));
    }
    // Grain, as a camera would give.
    for (int y = 0; y < h; y += 2) {
        // Grain is added to every second row only.
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // d ranges from -6 to 6 and is added equally to all three channels, clamped to 0..255.
            const int d = int(random.bounded(13)) - 6;
            row[x] = qRgb(std::clamp(qRed(row[x]) + d, 0, 255), std::clamp(qGreen(row[x]) + d, 0, 255),
                          std::clamp(qBlue(row[x]) + d, 0, 255));
        }
    }
    return image;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: pictavo-sample-album ALBUM_FOLDER/\n");
        return 2;
    }
    // absolutePath makes a relative argument give absolute photo paths for the album.
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QLatin1Char('/');
    const QString photos = folder + QStringLiteral("Sample/");
    if (!QDir().mkpath(photos)) {
        std::fprintf(stderr, "pictavo-sample-album: cannot create %s\n", qPrintable(photos));
        return 1;
    }
    const Scene scenes[] = {
        {"01-harbour.jpg", 1600, 1200, QColor(90, 140, 210), QColor(60, 110, 150), "The harbour",
         "Fishing boats coming in at dawn."},
        {"02-lighthouse.jpg", 1200, 1600, QColor(120, 160, 220), QColor(110, 120, 90), "The lighthouse",
         "Two hundred steps up to the lamp, and the whole bay below."},
        {"03-dunes.jpg", 1600, 1066, QColor(150, 190, 240), QColor(210, 180, 120), "Dunes",
         "Wind-drawn ripples in the sand."},
        {"04-village.jpg", 1600, 1200, QColor(100, 150, 200), QColor(90, 140, 70), "The village",
         "Red roofs along the river."},
        {"05-tower.jpg", 1200, 1600, QColor(200, 140, 110), QColor(100, 90, 80), "Clock tower",
         "It still strikes every hour, a minute late."},
        {"06-meadow.jpg", 1600, 900, QColor(110, 170, 230), QColor(120, 170, 60), "Meadow",
         "Afternoon picnic in the long grass."},
        {"07-forest.jpg", 1200, 1600, QColor(140, 170, 200), QColor(40, 90, 50), "Forest path",
         "Moss, ferns and the smell of rain."},
        {"08-sunset.jpg", 1600, 1200, QColor(230, 120, 70), QColor(70, 60, 90), "Sunset",
         "The last evening on the coast."},
    };
    TAlbum album(QStringLiteral("Sample Album"), QStringLiteral("Pictavo"), 0, 0);
    album.Description = QStringLiteral("A week by the sea: the harbour, the dunes and the village.");
    album.Date = ToDateTimeValue(QDate(2024, 7, 14), QTime(0, 0));
    // The eight scenes get seeds 7 to 14, so each run draws the same pictures.
    quint32 seed = 7;
    for (const Scene& scene : scenes) {
        const QString file = photos + QString::fromLatin1(scene.file);
        // A failed write ends the run with the earlier photos left on disk and no album file.
        if (!Draw(scene, seed++).save(file, "JPEG", 90)) {
            std::fprintf(stderr, "pictavo-sample-album: cannot write %s\n", qPrintable(file));
            return 1;
        }
        album.AddPhoto(file);
        album.Photos.back()->Name = QString::fromUtf8(scene.title);
        album.Photos.back()->Description = QString::fromUtf8(scene.description);
        // Every photo gets the album's date.
        album.Photos.back()->Date = album.Date;
    }
    try {
        album.SaveToFile(folder + QStringLiteral("Sample.abm"));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "pictavo-sample-album: %s\n", error.what());
        return 1;
    }
    return 0;
}
