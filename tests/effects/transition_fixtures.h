#pragma once
// Small media library pictures made by code for the picture effect tests, and ways to
// look at what was drawn.
#include "platform/mcl/mcl_image.h"
#include <QColor>
#include <QImage>
#include <QString>
#include <functional>
#include <memory>

namespace fx {

struct ImageFree {
    void operator()(MclImage* image) const { MclImgFree(image); }
};
using Image = std::unique_ptr<MclImage, ImageFree>;

inline Image FromQImage(const QImage& picture) {
    Image image(MclImgCreate());
    MclDIBToImg(image.get(), picture);
    return image;
}

inline Image Solid(int width, int height, QRgb colour) {
    QImage q(width, height, QImage::Format_RGB32);
    q.fill(colour);
    return FromQImage(q);
}

// A picture whose every pixel tells where it came from: red 6x, green 8y, and the
// given blue to tell two such pictures apart (sides up to 42 x 31).
inline QImage CoordinateQImage(int width, int height, int blue) {
    QImage q(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            q.setPixel(x, y, qRgb(6 * x, 8 * y, blue));
    return q;
}

inline Image Coordinates(int width, int height, int blue) {
    return FromQImage(CoordinateQImage(width, height, blue));
}

inline QImage Pixels(HMCLIMG image) {
    const QImage* data = MclImgData(image);
    return data ? data->convertToFormat(QImage::Format_RGB32) : QImage();
}

inline QSize SizeOf(HMCLIMG image) {
    int w = 0, h = 0;
    MclImgGetInfo(image, &w, &h, nullptr);
    return QSize(w, h);
}

inline QString Describe(QRgb c) {
    return QStringLiteral("(%1,%2,%3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

inline bool Near(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The first pixel of the picture for which check answers false, described; empty
// when every pixel passes.
inline std::string FirstBadPixel(const QImage& picture, const std::function<bool(int, int, QRgb)>& check) {
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = picture.pixel(x, y);
            if (!check(x, y, c))
                return QStringLiteral("pixel (%1, %2) is %3").arg(x).arg(y).arg(Describe(c)).toStdString();
        }
    return {};
}

} // namespace fx
