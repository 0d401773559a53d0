// The media library's picture operations on QImage. Every movie frame passes through
// insert, resize and brightness many times, so those run as plain scanline loops.
#include "platform/mcl/mcl_image.h"
#include "platform/mcl/mcl_image_data.h"
#include "platform/mcl/smooth_scale.h"
#include "platform/picture/picture_reader.h"
#include <QPainter>
#include <QRect>
#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <memory>

namespace {

// Only the alpha byte is set. OR-ing it into a pixel makes the pixel opaque and keeps its colour.
// It is also the fill value for black colour pictures.
constexpr QRgb kOpaqueBlack = 0xff000000u;

// Only 8 and 16 pass through. Every other depth, 0 and 32 included, is taken as 24. FormatFor
// still stores a depth-16 picture as 32-bit pixels, so depth 16 differs from 24 only in the
// recorded value.
int NormalDepth(int depth) {
    if (depth == 8 || depth == 16)
        return depth;
    return 24;
}

// Depth 8 maps to one grey byte per pixel. Every other depth maps to 32-bit pixels, with an alpha
// channel only when asked for. For example, FormatFor(16, false) gives Format_RGB32.
QImage::Format FormatFor(int depth, bool alpha) {
    if (depth == 8)
        return QImage::Format_Grayscale8;
    return alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
}

// Sizes beyond these come only from broken input; refusing them keeps a wild template
// rectangle from taking all memory (a 1 GiB colour picture is the most we make).
constexpr int kMaxSide = 32767;
// That is 268,435,456 pixels. A 32767x32767 picture (1,073,676,289 pixels) passes the side checks
// but fails this one.
constexpr long long kMaxPixels = 1LL << 28;

// The product is formed in 64 bits, so two sides near 32767 cannot overflow int before the pixel
// limit is compared.
bool SizeAllowed(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
           static_cast<long long>(width) * height <= kMaxPixels;
}

// A new picture of that size filled black (opaque), or a null one when the size is
// empty, too large or cannot be allocated.
QImage BlackImage(int width, int height, QImage::Format format) {
    if (!SizeAllowed(width, height))
        return QImage();
    // An allowed size can still fail to allocate. The caller then gets the same null picture as
    // for a refused size.
    QImage image(width, height, format);
    if (image.isNull())
        return image;
    // Grey pictures start at byte 0 and colour pictures at opaque black, so a new ARGB32 picture
    // is fully opaque rather than transparent.
    if (format == QImage::Format_Grayscale8)
        image.fill(0);
    else
        image.fill(kOpaqueBlack);
    return image;
}

// Any picture as an opaque colour picture: transparent parts show black, as they
// would over a black frame.
QImage OpaqueColour(const QImage& source) {
    if (source.isNull())
        return QImage();
    // Without alpha a plain conversion is enough, because RGB32 pixels are read as opaque.
    if (!source.hasAlphaChannel())
        return source.convertToFormat(QImage::Format_RGB32);
    // Premultiplied pixels already hold colour times coverage. Forcing alpha to 255 therefore
    // gives exactly the picture composed over black. A white pixel at alpha 128 becomes roughly
    // (128,128,128), opaque.
    const QImage premultiplied = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out(premultiplied.size(), QImage::Format_RGB32);
    if (out.isNull())
        return out;
    const int w = out.width(), h = out.height();
    for (int y = 0; y < h; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(premultiplied.constScanLine(y));
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = in[x] | kOpaqueBlack;
    }
    return out;
}

// The part of a w x h source placed at (x, y) that falls inside a dw x dh target.
struct Clip {
    // sx and sy are the first source pixel used, dx and dy are where it lands, and w and h are the
    // overlap size. A default Clip is empty.
    int sx = 0, sy = 0, dx = 0, dy = 0, w = 0, h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
};

// The arithmetic is 64-bit, so placements near the int limits cannot overflow. A negative x skips
// -x source columns and starts at target column 0. For example, a 100-wide source at x = -30 in a
// 50-wide target gives sx 30, dx 0 and w min(70, 50) = 50.
Clip ClipPlacement(int w, int h, int x, int y, int dw, int dh) {
    Clip c;
    const long long sx = x < 0 ? -static_cast<long long>(x) : 0;
    const long long sy = y < 0 ? -static_cast<long long>(y) : 0;
    const long long dx = static_cast<long long>(x) + sx;
    const long long dy = static_cast<long long>(y) + sy;
    // The width is bounded both by the source left after skipping and by the room left in the
    // target. A placement past the right edge gives a non-positive width and an empty clip.
    const long long cw = std::min<long long>(w - sx, dw - dx);
    const long long ch = std::min<long long>(h - sy, dh - dy);
    if (cw <= 0 || ch <= 0)
        return c;
    c.sx = static_cast<int>(sx);
    c.sy = static_cast<int>(sy);
    c.dx = static_cast<int>(dx);
    c.dy = static_cast<int>(dy);
    c.w = static_cast<int>(cw);
    c.h = static_cast<int>(ch);
    return c;
}

// The result is the rectangle's intersection with the picture. A negative width or height counts
// as 0, which always gives an empty QRect. For example, x = -10, width 30 on a 15-wide picture
// gives left 0 and right min(20, 15) = 15.
QRect ClipRect(int x, int y, int width, int height, const QSize& size) {
    const long long left = std::max<long long>(x, 0);
    const long long top = std::max<long long>(y, 0);
    const long long right = std::min<long long>(static_cast<long long>(x) + std::max(width, 0), size.width());
    const long long bottom =
        std::min<long long>(static_cast<long long>(y) + std::max(height, 0), size.height());
    if (right <= left || bottom <= top)
        return QRect();
    return QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                 static_cast<int>(bottom - top));
}

// (s * a + d * (255 - a)) / 255 on the three colour bytes at once, rounded.
inline QRgb BlendOpaque(QRgb s, QRgb d, unsigned a) {
    const unsigned na = 255 - a;
    // Red and blue sit in separate 16-bit lanes. Each product plus 0x80 stays below 65536, so one
    // multiply-add serves both channels, and the 0x80 per lane rounds.
    unsigned rb = (s & 0xff00ffu) * a + (d & 0xff00ffu) * na + 0x800080u;
    // Adding the value shifted right by 8 before the final shift divides by 255 rather than 256.
    // For example, 255*255+128 = 65153 gives (65153+254)>>8 = 255. The mask stops one lane from
    // spilling into the other.
    rb = ((rb + ((rb >> 8) & 0xff00ffu)) >> 8) & 0xff00ffu;
    unsigned g = ((s >> 8) & 0xffu) * a + ((d >> 8) & 0xffu) * na + 0x80u;
    g = ((g + (g >> 8)) >> 8) & 0xffu;
    // The result is opaque whatever alphas s and d carried.
    return kOpaqueBlack | rb | (g << 8);
}

// One channel of "source over destination" when the destination keeps its own
// opacity (straight, not premultiplied, colours).
inline int OverChannel(int cs, int as, int cd, int ad, int den) {
    // The source weighs as*255 and the destination ad*(255-as). Their sum den makes this a
    // weighted mean, rounded by den/2. For example, cs 255, as 128 over cd 0, ad 255 gives den
    // 65025 and the result 128.
    return (cs * as * 255 + cd * ad * (255 - as) + den / 2) / den;
}

inline QRgb OverStraight(QRgb s, int as, QRgb d) {
    const int ad = qAlpha(d);
    // den is 255 times the output alpha. It is 0 only when both pixels are fully transparent, and
    // then the result is transparent black instead of a division by zero.
    const int den = as * 255 + ad * (255 - as);
    if (den == 0)
        return 0;
    // For example, as 128 over ad 255 gives den 65025, so the output alpha is 255: an opaque
    // destination stays opaque.
    const int ao = (den + 127) / 255;
    return qRgba(OverChannel(qRed(s), as, qRed(d), ad, den), OverChannel(qGreen(s), as, qGreen(d), ad, den),
                 OverChannel(qBlue(s), as, qBlue(d), ad, den), ao);
}

// Grey and opacity of a source pixel seen from a mask, or colour seen from a picture.
struct SourceView {
    // This is a reference, so a SourceView must not outlive the MclImage it reads. MclImgInsert
    // points it at its local copy.
    const MclImage& image;
    bool mask;
    bool alpha;
    // Without alpha every pixel counts as fully opaque. A mask reads its opacity from the separate
    // maskAlpha plane, and a colour picture from each pixel's alpha byte.
    int Opacity(int x, int y) const {
        if (!alpha)
            return 255;
        if (mask)
            return image.maskAlpha.constScanLine(y)[x];
        return qAlpha(reinterpret_cast<const QRgb*>(image.pixels.constScanLine(y))[x]);
    }
    int Grey(int x, int y) const {
        if (mask)
            return image.pixels.constScanLine(y)[x];
        const QRgb p = reinterpret_cast<const QRgb*>(image.pixels.constScanLine(y))[x];
        return qGray(p);
    }
    // The colour is returned opaque. The caller applies the opacity from Opacity separately.
    QRgb Colour(int x, int y) const {
        if (mask) {
            const int g = image.pixels.constScanLine(y)[x];
            return qRgb(g, g, g);
        }
        return reinterpret_cast<const QRgb*>(image.pixels.constScanLine(y))[x] | kOpaqueBlack;
    }
};

// Rows run from top() to bottom() inclusive. r must lie inside the picture, which MclImgBorder
// ensures by clamping. An existing mask alpha plane is set to 255 and colour pixels get alpha 255
// from qRgb, so the filled area is always opaque.
void FillRect(MclImage& image, const QRect& r, MclColor color) {
    if (r.isEmpty())
        return;
    if (image.IsMask()) {
        const int g = MclGreyOf(color);
        for (int y = r.top(); y <= r.bottom(); ++y) {
            std::memset(image.pixels.scanLine(y) + r.left(), g, r.width());
            if (!image.maskAlpha.isNull())
                std::memset(image.maskAlpha.scanLine(y) + r.left(), 255, r.width());
        }
        return;
    }
    const QRgb p = qRgb(MclRed(color), MclGreen(color), MclBlue(color));
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.pixels.scanLine(y)) + r.left();
        std::fill(row, row + r.width(), p);
    }
}

// ARGB32 input is premultiplied before scaling so the colours of transparent pixels do not bleed
// into neighbouring pixels. The scaled result is converted back to the requested format when it
// differs.
QImage ScaleSmooth(const QImage& source, int width, int height, QImage::Format back) {
    QImage input = source;
    if (back == QImage::Format_ARGB32)
        input = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage scaled = SmoothScaled(input, width, height);
    if (scaled.format() != back)
        scaled = scaled.convertToFormat(back);
    return scaled;
}

} // namespace

int MclGreyOf(MclColor color) {
    return qGray(MclRed(color), MclGreen(color), MclBlue(color));
}

// The layer's pixels are read as 32-bit premultiplied ARGB, placed at (x, y) and clipped. Pixels
// with zero coverage are skipped and leave the target unchanged.
void MclBlendLayer(MclImage& image, const QImage& layer, int x, int y) {
    if (image.pixels.isNull() || layer.isNull())
        return;
    const Clip c =
        ClipPlacement(layer.width(), layer.height(), x, y, image.pixels.width(), image.pixels.height());
    if (c.Empty())
        return;
    for (int row = 0; row < c.h; ++row) {
        const auto* s = reinterpret_cast<const QRgb*>(layer.constScanLine(c.sy + row)) + c.sx;
        if (image.IsMask()) {
            uchar* d = image.pixels.scanLine(c.dy + row) + c.dx;
            uchar* da = image.maskAlpha.isNull() ? nullptr : image.maskAlpha.scanLine(c.dy + row) + c.dx;
            for (int i = 0; i < c.w; ++i) {
                const int a = qAlpha(s[i]);
                if (a == 0)
                    continue;
                // The layer's grey is premultiplied by its coverage.
                if (!da) {
                    // Without an alpha plane this is premultiplied "over": the destination is
                    // scaled by 255 - a and the layer grey is added, capped at 255.
                    d[i] = static_cast<uchar>(std::min(255, qRed(s[i]) + MclMul255(d[i], 255 - a)));
                    continue;
                }
                const int ad = da[i];
                // With an alpha plane, qRed*255 stands for the straight grey times a. This matches
                // OverChannel, with den equal to 255 times the new alpha. den is never 0 here
                // because a > 0.
                const int den = a * 255 + ad * (255 - a);
                d[i] = static_cast<uchar>((qRed(s[i]) * 255 * 255 + d[i] * ad * (255 - a) + den / 2) / den);
                da[i] = static_cast<uchar>((den + 127) / 255);
            }
            continue;
        }
        auto* d = reinterpret_cast<QRgb*>(image.pixels.scanLine(c.dy + row)) + c.dx;
        const bool dstAlpha = image.pixels.format() == QImage::Format_ARGB32;
        for (int i = 0; i < c.w; ++i) {
            const unsigned a = qAlpha(s[i]);
            if (a == 0)
                continue;
            if (!dstAlpha) {
                // Premultiplied over: layer + destination * (1 - coverage).
                const QRgb dd = BlendOpaque(0, d[i], a);
                // The cap guards layer pixels whose colour exceeds their coverage.
                const unsigned r = std::min(255u, unsigned(qRed(dd)) + qRed(s[i]));
                const unsigned g = std::min(255u, unsigned(qGreen(dd)) + qGreen(s[i]));
                const unsigned b = std::min(255u, unsigned(qBlue(dd)) + qBlue(s[i]));
                d[i] = qRgb(r, g, b);
            } else {
                // An ARGB32 destination holds straight colours, so the layer pixel is
                // unpremultiplied and combined by OverStraight, which keeps the destination's own
                // alpha.
                const QRgb straight = qUnpremultiply(s[i]);
                d[i] = OverStraight(straight, static_cast<int>(a), d[i]);
            }
        }
    }
}

HMCLIMG MclImgCreate() {
    // The caller owns the new picture and releases it with MclImgFree.
    return std::make_unique<MclImage>().release();
}

void MclImgFree(HMCLIMG image) {
    // unique_ptr deletes the picture on scope exit; a null handle deletes nothing.
    std::unique_ptr<MclImage> owned(image);
}

void MclImgCopy(HMCLIMG dest, HMCLIMG src) {
    if (!dest || !src || dest == src)
        return;
    // QImage shares its pixels until one side writes, so a copy that is only read
    // (or soon replaced) costs nothing.
    *dest = *src;
}

// This changes size and depth without scaling: the overlapping top-left part is kept and new area
// is black. Alpha survives only when the picture stays a mask or stays colour. For example, 100x50
// to 80x60 keeps the top 80x50, and rows 50 to 59 are black.
void MclImgRedim(HMCLIMG image, int width, int height, int depth) {
    if (!image)
        return;
    depth = NormalDepth(depth);
    width = std::max(width, 0);
    height = std::max(height, 0);
    const bool toMask = depth == 8;
    const bool keepAlpha = image->IsMask() == toMask && image->HasAlpha();
    const QImage::Format format = FormatFor(depth, keepAlpha && !toMask);
    // Going from depth 24 to 16 lands here, because both use RGB32: only the recorded depth
    // changes.
    if (image->pixels.size() == QSize(width, height) && image->pixels.format() == format) {
        image->depth = depth;
        return;
    }
    QImage grown = BlackImage(width, height, format);
    QImage grownAlpha;
    if (keepAlpha && toMask) {
        // The new alpha plane starts fully opaque, so the added area is visible.
        grownAlpha = BlackImage(width, height, QImage::Format_Grayscale8);
        if (!grownAlpha.isNull())
            grownAlpha.fill(255);
    }
    if (!grown.isNull() && !image->pixels.isNull()) {
        // A change between mask and colour goes through Qt's format conversion first. The copy
        // then takes 1 byte per pixel for a mask and 4 for colour.
        const QImage old =
            image->pixels.format() == format ? image->pixels : image->pixels.convertToFormat(format);
        const int w = std::min(width, old.width());
        const int h = std::min(height, old.height());
        const int bytes = w * (toMask ? 1 : 4);
        for (int y = 0; y < h; ++y) {
            std::memcpy(grown.scanLine(y), old.constScanLine(y), bytes);
            if (!grownAlpha.isNull())
                std::memcpy(grownAlpha.scanLine(y), image->maskAlpha.constScanLine(y), w);
        }
    }
    // If the size was refused or allocation failed, grown is null and the picture becomes null.
    image->pixels = grown;
    image->maskAlpha = grownAlpha;
    image->depth = depth;
}

void MclImgClear(HMCLIMG image, MclColor color) {
    if (!image || image->pixels.isNull())
        return;
    // A filled picture is opaque everywhere, so it drops any alpha channel.
    image->maskAlpha = QImage();
    if (image->IsMask()) {
        image->pixels.fill(MclGreyOf(color));
        return;
    }
    // A shared or non-RGB32 buffer is replaced by a fresh one rather than detached or converted,
    // since every pixel is overwritten. This also drops an ARGB32 alpha channel.
    if (image->pixels.format() != QImage::Format_RGB32 || !image->pixels.isDetached())
        image->pixels = QImage(image->pixels.size(), QImage::Format_RGB32);
    image->pixels.fill(qRgb(MclRed(color), MclGreen(color), MclBlue(color)));
}

// The reserved outputs always receive 0, and a null handle reports zeros. Any output pointer may
// be null.
void MclImgGetInfo(HMCLIMG image, int* width, int* height, int* depth, int* reserved1, int* reserved2,
                   int* reserved3) {
    for (int* out : {reserved1, reserved2, reserved3})
        if (out)
            *out = 0;
    if (width)
        *width = image ? image->pixels.width() : 0;
    if (height)
        *height = image ? image->pixels.height() : 0;
    if (depth)
        *depth = image ? image->depth : 0;
}

void MclImgResize(HMCLIMG image, int width, int height) {
    if (!image)
        return;
    // Unlike MclImgRedim this scales the content. A refused size (zero, negative or too large)
    // leaves a null picture. A null picture gets a fresh black one at its depth instead of being
    // scaled.
    if (image->pixels.size() == QSize(width, height))
        return;
    if (!SizeAllowed(width, height)) {
        image->pixels = QImage();
        image->maskAlpha = QImage();
        return;
    }
    if (image->pixels.isNull()) {
        image->pixels = BlackImage(width, height, FormatFor(image->depth, false));
        return;
    }
    image->pixels = ScaleSmooth(image->pixels, width, height, image->pixels.format());
    // The alpha plane is scaled too, so it keeps the same size as the pixels.
    if (!image->maskAlpha.isNull())
        image->maskAlpha = ScaleSmooth(image->maskAlpha, width, height, QImage::Format_Grayscale8);
}

void MclImgCrop(HMCLIMG image, int x, int y, int width, int height) {
    if (!image || image->pixels.isNull())
        return;
    // The rectangle is clipped to the picture, and nothing left gives a null picture. Requesting
    // the whole picture returns without copying, so the pixels stay shared.
    const QRect r = ClipRect(x, y, width, height, image->pixels.size());
    if (r.isEmpty()) {
        image->pixels = QImage();
        image->maskAlpha = QImage();
        return;
    }
    if (r == image->pixels.rect())
        return;
    image->pixels = image->pixels.copy(r);
    if (!image->maskAlpha.isNull())
        image->maskAlpha = image->maskAlpha.copy(r);
}

void MclImgInsert(HMCLIMG dest, HMCLIMG src, int x, int y) {
    if (!dest || !src || dest->pixels.isNull() || src->pixels.isNull())
        return;
    // Inserting a picture into itself reads the pixels as they were before.
    const MclImage source = *src;
    const Clip c = ClipPlacement(source.pixels.width(), source.pixels.height(), x, y, dest->pixels.width(),
                                 dest->pixels.height());
    if (c.Empty())
        return;
    const bool srcAlpha = source.HasAlpha();
    // Colour into colour with source alpha goes through QPainter. Without source alpha it is a row
    // copy with each pixel's alpha forced to 255.
    if (!dest->IsMask() && !source.IsMask()) {
        if (srcAlpha) {
            // Qt's raster blending is vectorised and rounds exactly; it also composes
            // onto a destination that has an alpha channel of its own.
            QPainter painter(&dest->pixels);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter.drawImage(QPoint(c.dx, c.dy), source.pixels, QRect(c.sx, c.sy, c.w, c.h));
            return;
        }
        // bits() detaches dest before any write. When src is dest, the copy in source keeps the
        // old buffer, so reads see the pixels from before. Painting detaches the same way.
        uchar* base = dest->pixels.bits();
        const qsizetype stride = dest->pixels.bytesPerLine();
        for (int row = 0; row < c.h; ++row) {
            const auto* s = reinterpret_cast<const QRgb*>(source.pixels.constScanLine(c.sy + row)) + c.sx;
            auto* d = reinterpret_cast<QRgb*>(base + (c.dy + row) * stride) + c.dx;
            for (int i = 0; i < c.w; ++i)
                d[i] = s[i] | kOpaqueBlack;
        }
        return;
    }
    const SourceView view{source, source.IsMask(), srcAlpha};
    if (dest->IsMask()) {
        const bool dstAlpha = !dest->maskAlpha.isNull();
        // A mask into a mask with no alpha on either side is a plain byte copy.
        if (source.IsMask() && !srcAlpha && !dstAlpha) {
            for (int row = 0; row < c.h; ++row)
                std::memcpy(dest->pixels.scanLine(c.dy + row) + c.dx,
                            source.pixels.constScanLine(c.sy + row) + c.sx, c.w);
            return;
        }
        for (int row = 0; row < c.h; ++row) {
            uchar* d = dest->pixels.scanLine(c.dy + row) + c.dx;
            uchar* da = dstAlpha ? dest->maskAlpha.scanLine(c.dy + row) + c.dx : nullptr;
            for (int i = 0; i < c.w; ++i) {
                const int g = view.Grey(c.sx + i, c.sy + row);
                const int a = view.Opacity(c.sx + i, c.sy + row);
                if (!da) {
                    d[i] = static_cast<uchar>(MclMul255(g, a) + MclMul255(d[i], 255 - a));
                    continue;
                }
                const int den = a * 255 + da[i] * (255 - a);
                // Both sides are transparent here, so the pixel is left as it was.
                if (den == 0)
                    continue;
                d[i] = static_cast<uchar>(OverChannel(g, a, d[i], da[i], den));
                da[i] = static_cast<uchar>((den + 127) / 255);
            }
        }
        return;
    }
    // A mask laid into a colour picture shows as grey.
    const bool dstAlpha = dest->HasAlpha();
    for (int row = 0; row < c.h; ++row) {
        auto* d = reinterpret_cast<QRgb*>(dest->pixels.scanLine(c.dy + row)) + c.dx;
        for (int i = 0; i < c.w; ++i) {
            const QRgb s = view.Colour(c.sx + i, c.sy + row);
            const int a = view.Opacity(c.sx + i, c.sy + row);
            if (a == 255)
                d[i] = s;
            else if (a != 0)
                d[i] = dstAlpha ? OverStraight(s, a, d[i]) : BlendOpaque(s, d[i], static_cast<unsigned>(a));
        }
    }
}

// The mask must match the picture's size, or nothing happens. A colour mask is reduced to grey by
// Qt's conversion. A mask picture takes that grey as its separate alpha plane. A colour picture is
// converted to ARGB32 and each pixel's alpha byte is replaced, with its colour kept.
void MclImgAddAlpha(HMCLIMG image, HMCLIMG mask) {
    if (!image || !mask || image->pixels.isNull() || mask->pixels.size() != image->pixels.size())
        return;
    QImage alpha = mask->IsMask() ? mask->pixels : mask->pixels.convertToFormat(QImage::Format_Grayscale8);
    if (image->IsMask()) {
        image->maskAlpha = alpha;
        return;
    }
    if (image->pixels.format() != QImage::Format_ARGB32)
        image->pixels = image->pixels.convertToFormat(QImage::Format_ARGB32);
    const int w = alpha.width(), h = alpha.height();
    for (int y = 0; y < h; ++y) {
        const uchar* a = alpha.constScanLine(y);
        auto* row = reinterpret_cast<QRgb*>(image->pixels.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = (row[x] & 0x00ffffffu) | (static_cast<QRgb>(a[x]) << 24);
    }
}

void MclImgBrightness(HMCLIMG image, int red, int green, int blue) {
    if (!image || image->pixels.isNull() || (red == 0 && green == 0 && blue == 0))
        return;
    // Each channel scales by (100 + percent) / 100, truncated, so -100 is black.
    auto table = [](int percent) {
        // For example, +50 maps 200 to 300, capped at 255, and -50 maps 200 to 100. The upper
        // bound of 10000 keeps 255*(100+percent) within int.
        percent = std::clamp(percent, -100, 10000);
        std::array<uchar, 256> t{};
        for (int v = 0; v < 256; ++v)
            t[v] = static_cast<uchar>(std::min(255, v * (100 + percent) / 100));
        return t;
    };
    if (image->IsMask()) {
        // A mask takes the mean of the three percentages, truncated; for example, 30, 0, 0 gives
        // 10.
        const auto t = table((red + green + blue) / 3);
        const int w = image->pixels.width(), h = image->pixels.height();
        for (int y = 0; y < h; ++y) {
            uchar* row = image->pixels.scanLine(y);
            for (int x = 0; x < w; ++x)
                row[x] = t[row[x]];
        }
        return;
    }
    const auto tr = table(red), tg = table(green), tb = table(blue);
    const int w = image->pixels.width(), h = image->pixels.height();
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image->pixels.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb p = row[x];
            // The alpha byte is kept; only the colour bytes go through the tables.
            row[x] =
                (p & 0xff000000u) | (QRgb(tr[qRed(p)]) << 16) | (QRgb(tg[qGreen(p)]) << 8) | tb[qBlue(p)];
        }
    }
}

// Each width is clamped to the picture, so for example top 200 on a 100x50 picture fills it
// completely. The four strips overlap at the corners, which is harmless since all four get the
// same colour.
void MclImgBorder(HMCLIMG image, int left, int top, int right, int bottom, MclColor color) {
    if (!image || image->pixels.isNull())
        return;
    const QSize size = image->pixels.size();
    const int w = size.width(), h = size.height();
    left = std::clamp(left, 0, w);
    right = std::clamp(right, 0, w);
    top = std::clamp(top, 0, h);
    bottom = std::clamp(bottom, 0, h);
    for (const QRect& r : {QRect(0, 0, w, top), QRect(0, h - bottom, w, bottom), QRect(0, 0, left, h),
                           QRect(w - right, 0, right, h)})
        FillRect(*image, r, color);
}

// The flags are ignored and the rectangle is passed to the surface unclipped. Paint comes first,
// then Repaint.
void MclImgShowInRect(HMCLIMG image, IPictureSurfacePort* surface, int x, int y, int width, int height,
                      int /*flags*/) {
    if (!image || !surface || image->pixels.isNull() || width <= 0 || height <= 0)
        return;
    surface->Paint(image->pixels, QRect(x, y, width, height));
    surface->Repaint();
}

// Any QImage becomes an opaque colour picture at depth 24 with no alpha plane. A null bitmap
// leaves a null picture.
void MclDIBToImg(HMCLIMG image, const QImage& bitmap) {
    if (!image)
        return;
    image->pixels = OpaqueColour(bitmap);
    image->maskAlpha = QImage();
    image->depth = 24;
}

// Returns 0 on success. It returns 1 for a null handle, an unreadable file or a failed conversion,
// and in those cases the picture is left unchanged.
int MclSimpleReadFirstImage(const QString& fileName, HMCLIMG image, QSize sizeHint) {
    if (!image)
        return 1;
    const QImage picture = ReadPicture(fileName, sizeHint);
    if (picture.isNull())
        return 1;
    QImage colour = OpaqueColour(picture);
    if (colour.isNull())
        return 1;
    image->pixels = colour;
    image->maskAlpha = QImage();
    image->depth = 24;
    return 0;
}

// The pointer is to the picture's own QImage: it stays valid while the picture lives, and its
// content follows later calls.
const QImage* MclImgData(HMCLIMG image) {
    return image ? &image->pixels : nullptr;
}

int MclImgDepth(HMCLIMG image) {
    return image ? image->depth : 0;
}
