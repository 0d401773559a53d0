#pragma once
// A picture of random grain everywhere, so that every result row depends on its own
// source rows and every row's colours reach into the chroma of its neighbours.
#include <QImage>
#include <QRandomGenerator>

inline QImage GrainPicture(QSize size, quint32 seed) {
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] = 0xff000000u | (random.generate() & 0xffffffu);
    }
    return image;
}
