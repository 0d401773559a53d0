#pragma once
// Small helpers for the text effect tests: solid pictures, a plain white font, and the
// comparison of a frame with a mask placed where the text should be.
#include "effects/text_block.h"
#include "templet/templet_font.h"
#include <QImage>
#include <QPainter>
#include <QRect>
#include <gtest/gtest.h>

namespace textfx_test {

using textfx::Image;

inline Image Solid(int width, int height, QColor colour) {
    QImage q(width, height, QImage::Format_RGB32);
    q.fill(colour);
    Image image = textfx::NewImage();
    MclDIBToImg(image.get(), q);
    return image;
}

inline TTempletFont WhiteFont(int height = -20) {
    TTempletFont f;
    f.Name = QStringLiteral("Arial");
    f.Height = height;
    f.Color = MclRGB(255, 255, 255);
    return f;
}

inline TTempletFont GreyFont(int grey, int height) {
    TTempletFont f = WhiteFont(height);
    f.Color = MclRGB(grey, grey, grey);
    return f;
}

// Light grey letters over a white picture, as the soft-edge tests draw them: every
// pixel must stay between the letters' own grey and white (an edge that blends with
// anything else is darker), and some pixels inside `box` must show the letters.
inline void ExpectLettersBlendOnlyWithWhite(const QImage& grey, const QRect& box, int letterGrey) {
    int darkest = 255, letterPixels = 0, outside = 0;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x) {
            const int g = grey.constScanLine(y)[x];
            darkest = std::min(darkest, g);
            if (g < 250)
                (box.contains(x, y) ? letterPixels : outside) += 1;
        }
    EXPECT_GE(darkest, letterGrey - 6) << "an edge darker than the letters";
    EXPECT_GT(letterPixels, 30) << "no letters drawn";
    EXPECT_EQ(outside, 0) << "letters outside their box";
}

inline QImage Pixels(HMCLIMG image) {
    const QImage* q = MclImgData(image);
    return q ? q->copy() : QImage();
}

inline QImage GreyOf(HMCLIMG image) {
    return Pixels(image).convertToFormat(QImage::Format_Grayscale8);
}

// Lit pixels (grey above a threshold) of a picture: their bounding box.
inline QRect LitBox(const QImage& grey, int threshold = 40) {
    QRect box;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            if (grey.constScanLine(y)[x] > threshold)
                box |= QRect(x, y, 1, 1);
    return box;
}

inline int MaxGrey(const QImage& grey) {
    int m = 0;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            m = std::max<int>(m, grey.constScanLine(y)[x]);
    return m;
}

// White letters on black: the frame's grey is the text's opacity. Checks that the
// frame is black except for the part `part` of mask placed at `at`.
inline void ExpectPlaced(const QImage& frameGrey, const QImage& mask, const QRect& part, QPoint at,
                         int tolerance = 2) {
    QImage expected(frameGrey.size(), QImage::Format_RGB32);
    expected.fill(Qt::black);
    {
        QPainter p(&expected);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(at, mask.convertToFormat(QImage::Format_RGB32).copy(part));
    }
    expected = expected.convertToFormat(QImage::Format_Grayscale8);
    int bad = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (std::abs(int(frameGrey.constScanLine(y)[x]) - int(expected.constScanLine(y)[x])) >
                tolerance) {
                if (bad++ == 0)
                    first = QPoint(x, y);
            }
    EXPECT_EQ(bad, 0) << "first differing pixel at " << first.x() << "," << first.y() << " of a part "
                      << part.width() << "x" << part.height() << " at " << at.x() << "," << at.y();
}

inline bool SamePixels(HMCLIMG a, HMCLIMG b) {
    return Pixels(a) == Pixels(b);
}

} // namespace textfx_test
