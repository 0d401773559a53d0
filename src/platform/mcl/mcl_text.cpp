// The media library's text styles. A line is rendered once into a small transparent
// layer (shadow or outline first, then the letters, antialiased) and that layer is
// laid over the picture, so only the letters and their shadow ever reach it: on a
// colour picture in their colours, on a mask as the grey of exactly those pixels.
#include "platform/mcl/mcl_image.h"
#include "platform/mcl/mcl_image_data.h"
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// A face size when the caller gives none (height 0).
constexpr int kDefaultPixelSize = 16;
// Keeps a wild height from asking for a picture larger than any frame.
constexpr int kMaxPixelSize = 2000;

QColor ToQColor(MclColor c) {
    return QColor(MclRed(c), MclGreen(c), MclBlue(c));
}

int OutlineWidth(const MclText& t) {
    return t.shadowMode == 2 ? std::clamp(t.dx, 0, 100) : 0;
}

// Where the letters sit inside the drawn box, and how much the shadow adds to it.
struct Layout {
    int textX = 0, textY = 0;     // top left of the letters' cell
    int width = 0, height = 0;    // the whole box
    int shadowX = 0, shadowY = 0; // drop shadow position (mode 1)
};

Layout LayOut(const MclText& t, const QString& line) {
    const QFontMetricsF fm(t.font);
    double advance = fm.horizontalAdvance(line);
    if (!line.isEmpty()) // slanted letters reach past their advance
        advance = std::max(advance, fm.boundingRect(line).right());
    const int cellW = static_cast<int>(std::ceil(advance));
    const int cellH = static_cast<int>(std::ceil(fm.ascent() + fm.descent()));
    Layout l;
    l.width = cellW;
    l.height = cellH;
    if (t.shadowMode == 1) {
        const int dx = std::clamp(t.dx, -100, 100), dy = std::clamp(t.dy, -100, 100);
        l.textX = dx < 0 ? -dx : 0;
        l.textY = dy < 0 ? -dy : 0;
        l.shadowX = l.textX + dx;
        l.shadowY = l.textY + dy;
        l.width += std::abs(dx);
        l.height += std::abs(dy);
    } else if (const int o = OutlineWidth(t); o > 0) {
        l.textX = l.textY = o;
        l.width += 2 * o;
        l.height += 2 * o;
    }
    return l;
}

// On a mask only the grey of a colour counts.
QColor PaintColour(MclColor c, bool mask) {
    if (!mask)
        return ToQColor(c);
    const int g = MclGreyOf(c);
    return QColor(g, g, g);
}

// The letters' coverage (0..255) over `area` of the box.
QImage Coverage(const MclText& t, const QString& line, const Layout& l, const QRect& area) {
    QImage cover(area.size(), QImage::Format_Alpha8);
    if (cover.isNull())
        return cover;
    cover.fill(0);
    QPainter p(&cover);
    p.translate(-area.topLeft());
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    p.setFont(t.font);
    p.setPen(Qt::black);
    p.drawText(QPointF(l.textX, l.textY + QFontMetricsF(t.font).ascent()), line);
    return cover;
}

// Grows the coverage by `radius` pixels: alternating four- and eight-neighbour steps
// give a rounded (octagonal) outline at a few taps per pixel and step.
QImage Dilate(QImage cover, int radius) {
    const int w = cover.width(), h = cover.height();
    QImage next(cover.size(), QImage::Format_Alpha8);
    for (int step = 0; step < radius; ++step) {
        const bool square = step % 2 == 1;
        for (int y = 0; y < h; ++y) {
            const uchar* up = cover.constScanLine(std::max(y - 1, 0));
            const uchar* mid = cover.constScanLine(y);
            const uchar* down = cover.constScanLine(std::min(y + 1, h - 1));
            uchar* out = next.scanLine(y);
            for (int x = 0; x < w; ++x) {
                const int l = std::max(x - 1, 0), r = std::min(x + 1, w - 1);
                uchar m = std::max({mid[l], mid[x], mid[r], up[x], down[x]});
                if (square)
                    m = std::max({m, up[l], up[r], down[l], down[r]});
                out[x] = m;
            }
        }
        std::swap(cover, next);
    }
    return cover;
}

// Letters in the text colour over an outline in the shadow colour, both from the
// letters' own coverage.
QImage OutlinedLayer(const MclText& t, const QString& line, const Layout& l, const QRect& visible, int o,
                     QColor text, QColor outline) {
    const QRect area = visible.adjusted(-o, -o, o, o) & QRect(0, 0, l.width, l.height);
    const QImage letters = Coverage(t, line, l, area);
    QImage layer(visible.size(), QImage::Format_ARGB32_Premultiplied);
    if (letters.isNull() || layer.isNull())
        return QImage();
    const QImage grown = Dilate(letters, o);
    const QPoint at = visible.topLeft() - area.topLeft();
    const int w = layer.width(), h = layer.height();
    const int tr = text.red(), tg = text.green(), tb = text.blue();
    const int orr = outline.red(), og = outline.green(), ob = outline.blue();
    for (int y = 0; y < h; ++y) {
        const uchar* g = letters.constScanLine(y + at.y()) + at.x();
        const uchar* grownRow = grown.constScanLine(y + at.y()) + at.x();
        auto* out = reinterpret_cast<QRgb*>(layer.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int a = g[x], b = MclMul255(grownRow[x], 255 - a);
            out[x] = qRgba(MclMul255(tr, a) + MclMul255(orr, b), MclMul255(tg, a) + MclMul255(og, b),
                           MclMul255(tb, a) + MclMul255(ob, b), a + b);
        }
    }
    return layer;
}

// Renders the part `visible` (in box coordinates) of the drawn box.
QImage RenderLayer(const MclText& t, const QString& line, const Layout& l, const QRect& visible, bool mask) {
    if (const int o = OutlineWidth(t); o > 0)
        return OutlinedLayer(t, line, l, visible, o, PaintColour(t.textColor, mask),
                             PaintColour(t.shadowColor, mask));
    QImage layer(visible.size(), QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull())
        return layer;
    layer.fill(Qt::transparent);
    QPainter p(&layer);
    p.translate(-visible.topLeft());
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    p.setFont(t.font);
    const double ascent = QFontMetricsF(t.font).ascent();
    if (t.shadowMode == 1) {
        p.setPen(PaintColour(t.shadowColor, mask));
        p.drawText(QPointF(l.shadowX, l.shadowY + ascent), line);
    }
    p.setPen(PaintColour(t.textColor, mask));
    p.drawText(QPointF(l.textX, l.textY + ascent), line);
    return layer;
}

} // namespace

HMCLTEXT MclTextCreate() {
    auto text = std::make_unique<MclText>();
    MclTextSetFont(text.get(), QStringLiteral("Arial"), 0, 0);
    return text.release();
}

void MclTextFree(HMCLTEXT text) {
    std::unique_ptr<MclText> owned(text);
}

void MclTextSetFont(HMCLTEXT text, const QString& face, int height, int style, int /*reserved*/) {
    if (!text)
        return;
    QFont font(face.isEmpty() ? QStringLiteral("Arial") : face);
    font.setStyleStrategy(QFont::PreferAntialias);
    // Unhinted outlines keep letters, shadow and outline aligned, and movie text is
    // scaled again afterwards anyway.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setBold(style & MclStyleBold);
    font.setItalic(style & MclStyleItalic);
    font.setUnderline(style & MclStyleUnderline);
    font.setStrikeOut(style & MclStyleStrikeOut);
    if (height == 0) {
        font.setPixelSize(kDefaultPixelSize);
    } else if (height < 0) {
        // The character height: the em size of the face.
        font.setPixelSize(
            std::clamp(-static_cast<long long>(height), 1LL, static_cast<long long>(kMaxPixelSize)));
    } else {
        // The cell height: ascent plus descent together make that many pixels.
        const int cell = std::min(height, kMaxPixelSize);
        font.setPixelSize(cell);
        const QFontMetricsF fm(font);
        const double drawn = fm.ascent() + fm.descent();
        if (drawn > 0)
            font.setPixelSize(std::max(1, static_cast<int>(std::lround(cell * cell / drawn))));
    }
    if (text->stretch != 100)
        font.setStretch(text->stretch);
    text->font = font;
    text->height = height;
}

void MclTextSetStretch(HMCLTEXT text, int percent) {
    if (!text)
        return;
    // QFont takes 1 to 4000; a stretch set back to 100 draws the face as it is.
    text->stretch = std::clamp(percent, 1, 4000);
    text->font.setStretch(text->stretch == 100 ? QFont::AnyStretch : text->stretch);
}

void MclTextSetColor(HMCLTEXT text, MclColor textColor, MclColor shadowColor, MclColor keyColor,
                     int /*reserved*/) {
    if (!text)
        return;
    text->textColor = textColor;
    text->shadowColor = shadowColor;
    // The letters are laid over the picture by their own coverage, so the background
    // never shows and the key colour needs no keying out; it is kept for the record.
    text->keyColor = keyColor;
}

void MclTextShadow(HMCLTEXT text, int mode, int dx, int dy) {
    if (!text)
        return;
    text->shadowMode = (mode == 1 || mode == 2) ? mode : 0;
    text->dx = dx;
    text->dy = dy;
}

void MclTextGetExtents(HMCLTEXT text, const QString& line, int* width, int* height) {
    const Layout l = text ? LayOut(*text, line) : Layout();
    if (width)
        *width = l.width;
    if (height)
        *height = l.height;
}

void MclImgText(HMCLIMG image, HMCLTEXT text, int x, int y, const QString& line) {
    if (!image || !text || image->pixels.isNull() || line.isEmpty())
        return;
    const Layout l = LayOut(*text, line);
    if (l.width <= 0 || l.height <= 0)
        return;
    // Only the part of the box that lands on the picture is rendered.
    const long long left = std::max<long long>(x, 0), top = std::max<long long>(y, 0);
    const long long right = std::min<long long>(static_cast<long long>(x) + l.width, image->pixels.width());
    const long long bottom =
        std::min<long long>(static_cast<long long>(y) + l.height, image->pixels.height());
    if (right <= left || bottom <= top)
        return;
    const QRect visible(static_cast<int>(left - x), static_cast<int>(top - y), static_cast<int>(right - left),
                        static_cast<int>(bottom - top));
    const QImage layer = RenderLayer(*text, line, l, visible, image->IsMask());
    MclBlendLayer(*image, layer, static_cast<int>(left), static_cast<int>(top));
}
