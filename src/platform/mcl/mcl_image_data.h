#pragma once
// What lies behind the media library's picture and text handles. Only the library's
// own sources include this; everyone else holds the opaque handles.
#include "platform/mcl/mcl_color.h"
#include <QFont>
#include <QImage>

struct MclImage {
    // Colour pictures are Format_RGB32, or Format_ARGB32 once they carry an alpha
    // channel; masks are Format_Grayscale8. An empty picture is a null QImage.
    QImage pixels;
    // The depth as the caller set it: 24 or 16 for colour (both kept at full
    // quality), 8 for a mask.
    int depth = 24;
    // A mask may carry an opacity of its own (Format_Grayscale8, same size), so that
    // a mask with letters can be laid into another mask without its black box.
    QImage maskAlpha;

    bool IsMask() const { return depth == 8; }
    bool HasAlpha() const {
        return IsMask() ? !maskAlpha.isNull() : pixels.format() == QImage::Format_ARGB32;
    }
};

struct MclText {
    QFont font;
    int height = 0; // as set: negative is the character height, positive the cell height
    int stretch = 100; // the letters' width in percent of their own
    MclColor textColor = 0xffffff;
    MclColor shadowColor = 0xa0a0a0;
    MclColor keyColor = 0x00ff00;
    int shadowMode = 0;
    int dx = 0;
    int dy = 0;
};

// Fast 0..255 * 0..255 / 255 with rounding, exact for every pair of bytes.
inline int MclMul255(int a, int b) {
    const int t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// The grey level a colour value gives in a mask (white 255, black 0, grey g gives g).
int MclGreyOf(MclColor color);
// Lays the premultiplied layer (Format_ARGB32_Premultiplied) over image at (x, y),
// clipped: colour pictures take its colours, masks its grey, both blended by its
// coverage; a picture with alpha becomes opaque where the layer covers it.
void MclBlendLayer(MclImage& image, const QImage& layer, int x, int y);
