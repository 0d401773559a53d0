/*
 * Paints the Classic Blue pictures with Qt: the cover, the back cover, four photo pages, frame
 * pictures with their masks, and a small preview scaled from SampleCover. Every place a text or
 * photo goes is taken from classic_blue_layout.h, so the painted bands, panels and rules line up
 * with the rectangles from that header. Each picture seeds its own std::mt19937 with a fixed
 * number, so its bokeh, stars, clouds and grain come out the same each run, and adding a random
 * draw shifts every later one. The helpers draw on a QPainter the caller has set up, while Grain
 * and Blur change image pixels directly and so run only after the painter is done.
 */
#include "artwork.h"
#include "../classic_blue_layout.h"
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <random>

namespace artwork {
namespace {

const QColor Blue(51, 102, 153);
const QColor Navy(16, 36, 70);
const QColor Silver(226, 234, 244);

QRect ToQRect(const CbRect& r) {
    // QRect's two-corner constructor includes both corners, so one is taken off to give a width of
    // Right - Left and a height of Bottom - Top: {530, 120, 770, 250} becomes 240 by 130 from
    // (530, 120) to (769, 249).
    return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1));
}

QImage NewPage(int w = CB_PAGE_WIDTH, int h = CB_PAGE_HEIGHT) {
    // Format_RGB32 has no alpha, so every page is opaque, and the black fill shows wherever
    // nothing is painted.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

// Three box blurs approach a gaussian; enough for shadows and glows.
QImage Blur(const QImage& source, int radius) {
    // Premultiplied alpha lets colour and alpha be averaged channel by channel without the colour
    // of transparent pixels bleeding in. The result stays in this format.
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width(), h = image.height();
    std::vector<int> acc(4 * std::max(w, h));
    for (int pass = 0; pass < 3; ++pass) {
        for (int horizontal = 0; horizontal < 2; ++horizontal) {
            // horizontal 0 blurs columns, one line per x running down h pixels, and 1 blurs rows.
            // Each of the three passes does both.
            const int lines = horizontal ? h : w, length = horizontal ? w : h;
            for (int line = 0; line < lines; ++line) {
                auto px = [&](int i) -> QRgb& {
                    return horizontal ? reinterpret_cast<QRgb*>(image.scanLine(line))[i]
                                      : reinterpret_cast<QRgb*>(image.scanLine(i))[line];
                };
                // Reads come from a copy because the line itself is overwritten as the window
                // moves along it.
                std::vector<QRgb> copy(length);
                for (int i = 0; i < length; ++i)
                    copy[i] = px(i);
                int sa = 0, sr = 0, sg = 0, sb = 0;
                auto add = [&](int i, int sign) {
                    // Clamping repeats the edge pixel beyond the ends, so edges are not darkened
                    // by a zero border.
                    i = std::clamp(i, 0, length - 1);
                    sa += sign * qAlpha(copy[i]);
                    sr += sign * qRed(copy[i]);
                    sg += sign * qGreen(copy[i]);
                    sb += sign * qBlue(copy[i]);
                };
                // The window starts centred on pixel 0 with n samples. For radius 3, n = 7, and
                // pixel 0 is counted four times because of the clamping.
                for (int i = -radius; i <= radius; ++i)
                    add(i, 1);
                const int n = 2 * radius + 1;
                for (int i = 0; i < length; ++i) {
                    // Each average is truncated by integer division. The window then drops its
                    // leftmost sample and takes the next, holding n samples for pixel i + 1.
                    // Radius 0 gives n = 1 and leaves the line unchanged.
                    px(i) = qRgba(sr / n, sg / n, sb / n, sa / n);
                    add(i - radius, -1);
                    add(i + radius + 1, 1);
                }
            }
        }
    }
    return image;
}

// Soft round lights, the way out-of-focus highlights look in a photograph.
void Bokeh(QPainter& p, std::mt19937& rng, QRectF area, int count, QColor colour, int maxAlpha) {
    // Each light gets a centre inside area, a radius of 8 to 46 and an alpha of maxAlpha times
    // 0.25 to 1, so maxAlpha 26 gives alphas 6 to 26.
    std::uniform_real_distribution<double> x(area.left(), area.right()), y(area.top(), area.bottom()),
        r(8, 46), a(0.25, 1);
    for (int i = 0; i < count; ++i) {
        const QPointF c(x(rng), y(rng));
        const double radius = r(rng);
        QRadialGradient g(c, radius);
        QColor inner = colour, outer = colour;
        inner.setAlpha(static_cast<int>(maxAlpha * a(rng)));
        outer.setAlpha(0);
        g.setColorAt(0, inner);
        // The flat stop out to 0.75 keeps the disc evenly lit, and only its outer quarter fades to
        // clear.
        g.setColorAt(0.75, inner);
        g.setColorAt(1, outer);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(c, radius, radius);
    }
}

// A flowing band between two waves, the template's signature ornament.
void Ribbon(QPainter& p, double y0, double amplitude, double thickness, double phase, QColor a, QColor b,
            int width = CB_PAGE_WIDTH) {
    // The band is one closed path: the upper edge is traced left to right over 81 points, then the
    // lower edge back from right to left, so both edges join into one outline.
    QPainterPath path;
    const int steps = 80;
    for (int i = 0; i <= steps; ++i) {
        const double x = width * i / double(steps);
        // Two sines over width make the wave: 1.3 periods at full amplitude plus 2.55 periods at
        // 0.35 of it. At x = 0 only the phases decide the height.
        const double y = y0 + amplitude * std::sin(phase + x / width * 2.6 * M_PI) +
                         amplitude * 0.35 * std::sin(phase * 1.7 + x / width * 5.1 * M_PI);
        i == 0 ? path.moveTo(x, y) : path.lineTo(x, y);
    }
    for (int i = steps; i >= 0; --i) {
        const double x = width * i / double(steps);
        // Thickness swings between 0.1 and 1 times thickness along the band, so the ribbon swells
        // and narrows.
        const double t = thickness * (0.55 + 0.45 * std::sin(phase * 0.7 + x / width * 1.9 * M_PI));
        // The lower edge's main wave is shifted by 0.35 radians against the upper one, so the gap
        // between the edges is not just t.
        const double y = y0 + amplitude * std::sin(phase + 0.35 + x / width * 2.6 * M_PI) +
                         amplitude * 0.35 * std::sin(phase * 1.7 + x / width * 5.1 * M_PI) + t;
        path.lineTo(x, y);
    }
    path.closeSubpath();
    // Colour b sits at the centre and a at both ends. With the alphas the callers pass, the ribbon
    // fades towards the sides.
    QLinearGradient g(0, 0, width, 0);
    g.setColorAt(0, a);
    g.setColorAt(0.5, b);
    g.setColorAt(1, a);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(path);
}

void Stars(QPainter& p, std::mt19937& rng, QRectF area, int count) {
    std::uniform_real_distribution<double> x(area.left(), area.right()), y(area.top(), area.bottom()),
        u(0, 1);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const double s = u(rng);
        // Squaring s makes most stars small: radius runs from 0.5 to 2.1, and those with s below
        // 0.5 stay under 0.9.
        const double radius = 0.5 + s * s * 1.6;
        const QPointF at(x(rng), y(rng));
        // Fainter towards the bottom of the area, where the sky brightens.
        const double fade = 1 - 0.8 * (at.y() - area.top()) / area.height();
        // Alpha 60 to 230 is scaled by fade, which falls from 1 at the top of area to 0.2 at its
        // bottom.
        QColor c(235, 242, 255, static_cast<int>((60 + 170 * u(rng)) * fade));
        p.setBrush(c);
        p.drawEllipse(at, radius, radius);
        // s above 0.93 means a radius above about 1.88, so only the largest stars get a glow six
        // radii wide.
        if (s > 0.93) { // a few brighter ones with a glow
            QRadialGradient g(at, radius * 6);
            g.setColorAt(0, QColor(200, 220, 255, 90));
            g.setColorAt(1, QColor(200, 220, 255, 0));
            p.setBrush(g);
            p.drawEllipse(at, radius * 6, radius * 6);
        }
    }
}

// A line that fades out towards both ends.
void FadingLine(QPainter& p, QPointF from, QPointF to, QColor colour, double width) {
    // Stops at 0.2 and 0.8 give full colour over the middle three fifths and fade each outer fifth
    // to clear. The gradient follows from and to, so the line can run in any direction.
    QLinearGradient g(from, to);
    QColor clear = colour;
    clear.setAlpha(0);
    g.setColorAt(0, clear);
    g.setColorAt(0.2, colour);
    g.setColorAt(0.8, colour);
    g.setColorAt(1, clear);
    p.setPen(QPen(QBrush(g), width));
    p.drawLine(from, to);
}

// A small diamond with two short lines: the divider under titles.
void Ornament(QPainter& p, QPointF centre, double halfWidth, QColor colour) {
    // The two lines stop 9 pixels either side of centre, leaving a gap around the diamond, whose
    // points lie 5 pixels out.
    FadingLine(p, centre - QPointF(halfWidth, 0), centre - QPointF(9, 0), colour, 1.2);
    FadingLine(p, centre + QPointF(9, 0), centre + QPointF(halfWidth, 0), colour, 1.2);
    QPainterPath d;
    d.moveTo(centre + QPointF(0, -5));
    d.lineTo(centre + QPointF(5, 0));
    d.lineTo(centre + QPointF(0, 5));
    d.lineTo(centre + QPointF(-5, 0));
    d.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(d);
}

// Very fine grain, so large gradients do not band after JPEG and MPEG coding.
void Grain(QImage& image, std::mt19937& rng, int strength) {
    // One offset per pixel is added to all three channels alike, so the noise changes brightness,
    // not hue. Strength 2 gives offsets -2 to 2.
    std::uniform_int_distribution<int> d(-strength, strength);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int n = d(rng);
            // The clamps keep 254 + 2 or 1 - 2 inside 0 to 255, and qRgb sets alpha to 255.
            line[x] = qRgb(std::clamp(qRed(line[x]) + n, 0, 255), std::clamp(qGreen(line[x]) + n, 0, 255),
                           std::clamp(qBlue(line[x]) + n, 0, 255));
        }
    }
}

// Light falling in from a corner.
void Rays(QPainter& p, QPointF origin, double fromDeg, double toDeg, int count, int alpha) {
    for (int i = 0; i < count; ++i) {
        // Start angles step evenly by (toDeg - fromDeg) / count from fromDeg, then become radians.
        // For 12 to 62 degrees over 9 rays, the starts are about 5.6 degrees apart.
        const double a0 = (fromDeg + (toDeg - fromDeg) * i / count) * M_PI / 180;
        const double a1 = a0 + (toDeg - fromDeg) / count * 0.45;
        QPainterPath ray;
        ray.moveTo(origin);
        // The wedge reaches 1400 pixels out, beyond the 800 by 600 page from any origin near it.
        // The radial gradient fades its light to nothing 900 pixels from origin.
        ray.lineTo(origin + 1400 * QPointF(std::cos(a0), std::sin(a0)));
        ray.lineTo(origin + 1400 * QPointF(std::cos(a1), std::sin(a1)));
        ray.closeSubpath();
        QRadialGradient g(origin, 900);
        g.setColorAt(0, QColor(255, 255, 255, alpha));
        g.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(ray);
    }
}

void Vignette(QPainter& p, int alpha) {
    // The gradient radius is 0.72 × 800 = 576, clear out to 0.65 of it and darkening to alpha at
    // 1. The corners, 500 pixels from the centre, sit at about 0.87 and so get about 0.62 of
    // alpha.
    QRadialGradient g(QPointF(CB_PAGE_WIDTH / 2.0, CB_PAGE_HEIGHT / 2.0), CB_PAGE_WIDTH * 0.72);
    g.setColorAt(0, QColor(0, 0, 0, 0));
    g.setColorAt(0.65, QColor(0, 0, 0, 0));
    g.setColorAt(1, QColor(0, 0, 0, alpha));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRect(0, 0, CB_PAGE_WIDTH, CB_PAGE_HEIGHT);
}

// The glowing blue background shared by cover and back cover.
void CoverBackground(QPainter& p, std::mt19937& rng, QPointF glow) {
    // The painting order stacks the layers: gradient, rays, bokeh over the top 260 pixels, three
    // ribbons low on the page, then the vignette over all of it. Bokeh draws from rng, so the
    // caller's later draws depend on this call coming first.
    QRadialGradient g(glow, 640);
    g.setColorAt(0, QColor(92, 148, 202));
    g.setColorAt(0.42, Blue);
    g.setColorAt(1, QColor(12, 28, 58));
    p.fillRect(0, 0, CB_PAGE_WIDTH, CB_PAGE_HEIGHT, g);
    Rays(p, QPointF(-60, -80), 12, 62, 9, 22);
    Bokeh(p, rng, QRectF(0, 0, CB_PAGE_WIDTH, 260), 26, QColor(200, 225, 255), 26);
    Ribbon(p, 470, 26, 46, 0.3, QColor(120, 170, 220, 30), QColor(170, 205, 240, 90));
    Ribbon(p, 500, 20, 34, 1.9, QColor(230, 240, 255, 20), QColor(230, 240, 255, 70));
    Ribbon(p, 528, 16, 60, 3.1, QColor(10, 30, 70, 90), QColor(10, 30, 70, 150));
    Vignette(p, 120);
}

void DoubleBorder(QPainter& p) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(226, 234, 244, 170), 1.6));
    // The .5 offsets centre the thin pens on pixel middles. A width of 800 - 45 ends the rectangle
    // at 777.5, mirroring the 22.5 inset on the right.
    p.drawRect(QRectF(22.5, 22.5, CB_PAGE_WIDTH - 45, CB_PAGE_HEIGHT - 45));
    p.setPen(QPen(QColor(226, 234, 244, 90), 0.9));
    p.drawRect(QRectF(30.5, 30.5, CB_PAGE_WIDTH - 61, CB_PAGE_HEIGHT - 61));
    // Corner ornaments: a small arc inside each corner.
    p.setPen(QPen(QColor(226, 234, 244, 170), 1.4));
    const QPointF corners[] = {{22.5, 22.5},
                               {CB_PAGE_WIDTH - 22.5, 22.5},
                               {22.5, CB_PAGE_HEIGHT - 22.5},
                               {CB_PAGE_WIDTH - 22.5, CB_PAGE_HEIGHT - 22.5}};
    for (const QPointF& c : corners) {
        p.drawEllipse(c, 14, 14);
        p.drawEllipse(c, 4, 4);
    }
}

// A soft darker band behind a text place, fading out at the ends.
void TextBand(QPainter& p, QRectF band, QColor colour, int alpha) {
    // Only the horizontal direction fades: full alpha between 18 and 82 percent of the width, with
    // hard top and bottom edges.
    QLinearGradient g(band.left(), 0, band.right(), 0);
    QColor c = colour;
    c.setAlpha(0);
    g.setColorAt(0, c);
    c.setAlpha(alpha);
    g.setColorAt(0.18, c);
    g.setColorAt(0.82, c);
    c.setAlpha(0);
    g.setColorAt(1, c);
    p.fillRect(band, g);
}

// A rounded panel with a thin light edge.
void Panel(QPainter& p, QRectF r, QColor fill, QColor edge) {
    p.setPen(QPen(edge, 1.2));
    p.setBrush(fill);
    p.drawRoundedRect(r, 10, 10);
}

QSize PhotoArea(bool portrait) {
    // These are the photo-area sizes from the shared layout header, so one frame picture per
    // orientation fits every page of its style.
    return portrait ? QSize(CB_PORTRAIT_WIDTH, CB_PORTRAIT_HEIGHT)
                    : QSize(CB_LANDSCAPE_WIDTH, CB_LANDSCAPE_HEIGHT);
}

} // namespace

QImage Cover() {
    QImage image = NewPage();
    // Seed 11 makes the cover's bokeh and grain the same each run.
    std::mt19937 rng(11);
    {
        // The painter lives in this block so that it has finished with the image before Grain
        // writes pixels.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        CoverBackground(p, rng, QPointF(400, 250));
        DoubleBorder(p);
        // Titles are written from the left edge of their place, so the cover is laid
        // out from the left too: an accent bar, and lines that fade out to the right.
        const QRectF title = ToQRect(cb_cover_title);
        const QRectF desc = ToQRect(cb_cover_description);
        // The dark band starts 40 pixels left of the title place and fades to clear at x = 760.
        // With the title at x 96, it begins at x 56.
        QLinearGradient band(title.left() - 40, 0, CB_PAGE_WIDTH - 40, 0);
        band.setColorAt(0, QColor(6, 20, 48, 120));
        band.setColorAt(0.7, QColor(6, 20, 48, 70));
        band.setColorAt(1, QColor(6, 20, 48, 0));
        p.fillRect(QRectF(title.left() - 40, title.top() - 12, CB_PAGE_WIDTH, title.height() + 24), band);
        // The accent bar is 5 pixels wide, 22 pixels left of the title, and reaches 4 pixels past
        // the title place at top and bottom.
        p.fillRect(QRectF(title.left() - 22, title.top() - 4, 5, title.height() + 8),
                   QColor(226, 234, 244, 220));
        QLinearGradient rule(title.left(), 0, CB_PAGE_WIDTH - 80, 0);
        rule.setColorAt(0, QColor(226, 234, 244, 220));
        rule.setColorAt(1, QColor(226, 234, 244, 0));
        p.setPen(QPen(QBrush(rule), 1.3));
        // The two rules run along the band's top and bottom edges, fading to clear towards the
        // right.
        p.drawLine(QPointF(title.left() - 40, title.top() - 12.5),
                   QPointF(CB_PAGE_WIDTH - 80, title.top() - 12.5));
        p.drawLine(QPointF(title.left() - 40, title.bottom() + 12.5),
                   QPointF(CB_PAGE_WIDTH - 80, title.bottom() + 12.5));
        // A thin rule on the left of the description.
        p.setPen(QPen(QColor(226, 234, 244, 120), 1));
        // With the description at y 318 to 450, the rule runs from y 322 to 420.
        p.drawLine(QPointF(desc.left() - 18.5, desc.top() + 4),
                   QPointF(desc.left() - 18.5, desc.bottom() - 30));
    }
    // Grain uses rng after the background's draws, so its noise follows from them.
    Grain(image, rng, 2);
    return image;
}

QImage BackCover() {
    QImage image = NewPage();
    // Seed 23 and a glow at (400, 300), against the cover's 11 and (400, 250), make this
    // background differ from the cover's.
    std::mt19937 rng(23);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        CoverBackground(p, rng, QPointF(400, 300));
        DoubleBorder(p);
        // The glow, the panel 14 pixels outside, the inner outline 8 pixels outside, and the
        // ornaments 32 pixels above and below are all placed around cb_back_cover_text.
        const QRectF text = ToQRect(cb_back_cover_text);
        // A glow behind the panel, then the panel itself.
        QRadialGradient glow(text.center(), text.width() * 0.7);
        glow.setColorAt(0, QColor(140, 190, 240, 60));
        glow.setColorAt(1, QColor(140, 190, 240, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        // The radii are 0.7 of the width and 0.9 of the height: for the 480 by 240 place that is
        // 336 by 216, while the gradient radius is 336 both ways.
        p.drawEllipse(text.center(), text.width() * 0.7, text.height() * 0.9);
        Panel(p, text.adjusted(-14, -14, 14, 14), QColor(8, 24, 54, 120), QColor(226, 234, 244, 150));
        p.setPen(QPen(QColor(226, 234, 244, 70), 0.8));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(text.adjusted(-8, -8, 8, 8), 7, 7);
        Ornament(p, QPointF(text.center().x(), text.top() - 32), 110, QColor(226, 234, 244, 200));
        Ornament(p, QPointF(text.center().x(), text.bottom() + 32), 110, QColor(226, 234, 244, 200));
    }
    Grain(image, rng, 2);
    return image;
}

QImage PhotoPage(int page) {
    QImage image = NewPage();
    // Seed 100 + page gives each page its own fixed random pattern.
    std::mt19937 rng(100 + page);
    // page must be 0 to CB_PAGE_COUNT - 1 because it indexes cb_pages. The switch gives pages 0, 1
    // and 2 their own designs and any other index the pale sky.
    const CbPageLayout& l = cb_pages[page];
    const QRectF title = ToQRect(l.Title), desc = ToQRect(l.Description);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    switch (page) {
    case 0: { // deep blue, light from the top left, text column on the right
        QLinearGradient g(0, 0, CB_PAGE_WIDTH * 0.4, CB_PAGE_HEIGHT);
        g.setColorAt(0, QColor(58, 112, 166));
        g.setColorAt(0.55, QColor(28, 62, 108));
        g.setColorAt(1, QColor(10, 26, 56));
        p.fillRect(image.rect(), g);
        Rays(p, QPointF(-40, -60), 8, 70, 11, 20);
        Bokeh(p, rng, QRectF(0, 380, 800, 220), 18, QColor(170, 210, 255), 22);
        Ribbon(p, 540, 14, 30, 0.8, QColor(160, 200, 240, 20), QColor(190, 220, 250, 70));
        // The panel wraps title and description, 14 pixels wider on each side and 18 pixels beyond
        // their top and bottom. On page 0 that is x 516 to 784 and y 102 to 498.
        const QRectF column(title.left() - 14, title.top() - 18, title.width() + 28,
                            desc.bottom() - title.top() + 36);
        Panel(p, column, QColor(6, 20, 48, 90), QColor(226, 234, 244, 110));
        // The ornament sits halfway between the title's bottom and the description's top: (250 +
        // 282) / 2 = 266 on page 0.
        Ornament(p, QPointF(column.center().x(), (title.bottom() + desc.top()) / 2.0), 100,
                 QColor(226, 234, 244, 190));
        Vignette(p, 110);
        break;
    }
    case 1: { // ivory paper with blue ribbons, text column on the left
        QLinearGradient g(0, 0, 0, CB_PAGE_HEIGHT);
        g.setColorAt(0, QColor(251, 249, 242));
        g.setColorAt(1, QColor(226, 235, 246));
        p.fillRect(image.rect(), g);
        Ribbon(p, 500, 22, 40, 0.2, QColor(51, 102, 153, 60), QColor(51, 102, 153, 170));
        Ribbon(p, 530, 18, 50, 2.2, QColor(120, 165, 210, 50), QColor(120, 165, 210, 140));
        Ribbon(p, 560, 12, 60, 4.0, QColor(30, 70, 120, 120), QColor(30, 70, 120, 200));
        // translate, then scale(-1, -1), then translate maps Ribbon's point (x, 0) to page (800 -
        // x, 100). The ribbon is mirrored and drawn upside down, growing upward from y 100.
        p.save();
        p.translate(CB_PAGE_WIDTH, 0);
        p.scale(-1, -1);
        p.translate(0, -100);
        Ribbon(p, 0, 14, 26, 1.3, QColor(51, 102, 153, 10), QColor(51, 102, 153, 110));
        p.restore();
        p.setPen(QPen(QColor(51, 102, 153, 150), 1.4));
        // A vertical rule 16 pixels right of the title column, from y 110 to 490.
        p.drawLine(QPointF(title.right() + 16, 110), QPointF(title.right() + 16, 490));
        Ornament(p, QPointF(title.center().x(), (title.bottom() + desc.top()) / 2.0), 100,
                 QColor(51, 102, 153, 200));
        break;
    }
    case 2: { // evening sky over a band that holds the texts
        QLinearGradient g(0, 0, 0, CB_PAGE_HEIGHT);
        g.setColorAt(0, QColor(8, 20, 48));
        g.setColorAt(0.55, QColor(36, 78, 130));
        g.setColorAt(0.72, QColor(78, 126, 178));
        g.setColorAt(1, QColor(20, 44, 84));
        p.fillRect(image.rect(), g);
        Stars(p, rng, QRectF(0, 0, CB_PAGE_WIDTH, 300), 170);
        Ribbon(p, 330, 18, 36, 0.5, QColor(160, 200, 240, 15), QColor(180, 215, 250, 60));
        // The band runs from 16 pixels above the title to the page bottom: y 404 to 600 on page 2.
        TextBand(p, QRectF(0, title.top() - 16, CB_PAGE_WIDTH, CB_PAGE_HEIGHT - title.top() + 16),
                 QColor(4, 16, 40), 150);
        FadingLine(p, QPointF(40, title.top() - 16), QPointF(CB_PAGE_WIDTH - 40, title.top() - 16),
                   QColor(226, 234, 244, 170), 1.2);
        // The divider lies one pixel below the midpoint of title and description, (466 + 476) / 2
        // + 1 = 472 on page 2, and spans 520 pixels from 60 left of the title.
        FadingLine(p, QPointF(title.left() - 60, (title.bottom() + desc.top()) / 2.0 + 1),
                   QPointF(title.left() + 460, (title.bottom() + desc.top()) / 2.0 + 1),
                   QColor(226, 234, 244, 150), 1);
        Vignette(p, 90);
        break;
    }
    default: { // pale sky with soft clouds, title across the top
        QLinearGradient g(0, 0, 0, CB_PAGE_HEIGHT);
        g.setColorAt(0, QColor(214, 230, 246));
        g.setColorAt(1, QColor(244, 248, 252));
        p.fillRect(image.rect(), g);
        // The clouds are painted on a separate transparent layer so they can be blurred on their
        // own before being laid over the sky.
        QImage clouds(image.size(), QImage::Format_ARGB32_Premultiplied);
        clouds.fill(Qt::transparent);
        {
            QPainter c(&clouds);
            c.setRenderHint(QPainter::Antialiasing);
            // Each of the 16 clouds is an ellipse with half-axes 2.2 and 0.8 times a radius of 30
            // to 80, so they come out flat and wide.
            std::uniform_real_distribution<double> x(0, CB_PAGE_WIDTH), y(90, 560), r(30, 80);
            c.setPen(Qt::NoPen);
            c.setBrush(QColor(255, 255, 255, 150));
            for (int i = 0; i < 16; ++i) {
                const QPointF at(x(rng), y(rng));
                const double rr = r(rng);
                c.drawEllipse(at, rr * 2.2, rr * 0.8);
            }
        }
        p.drawImage(0, 0, Blur(clouds, 18));
        // Title banner: a blue rule and a soft white strip.
        TextBand(p, QRectF(0, title.top() - 8, CB_PAGE_WIDTH, title.height() + 16), QColor(255, 255, 255),
                 140);
        FadingLine(p, QPointF(20, title.bottom() + 10), QPointF(CB_PAGE_WIDTH - 20, title.bottom() + 10),
                   QColor(51, 102, 153, 220), 1.6);
        // The description hangs from a blue rule on its left.
        QLinearGradient rule(0, desc.top(), 0, desc.bottom());
        rule.setColorAt(0, QColor(51, 102, 153, 220));
        rule.setColorAt(1, QColor(51, 102, 153, 0));
        // The rule is 3 pixels wide, 16 pixels left of the description, and fades from blue at the
        // top to clear at the bottom.
        p.fillRect(QRectF(desc.left() - 16, desc.top() - 4, 3, desc.height()), rule);
        Ribbon(p, 566, 10, 40, 1.1, QColor(51, 102, 153, 40), QColor(51, 102, 153, 160));
        break;
    }
    }
    // The painter must end before Grain writes pixels straight into the image.
    p.end();
    Grain(image, rng, 2);
    return image;
}

QImage FramePicture(int style, bool portrait) {
    const QSize area = PhotoArea(portrait);
    const int reach = CB_FRAME_REACH;
    // The picture is the photo area plus CB_FRAME_REACH on every side: (440 + 52) by (330 + 52) =
    // 492 by 382 for landscape.
    QImage image(area.width() + 2 * reach, area.height() + 2 * reach, QImage::Format_RGB32);
    image.fill(Qt::black); // the shadow's colour; the mask gives its strength
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF photo(reach, reach, area.width(), area.height());
    // The frame face reaches 14 pixels past the photo. The remaining 12 of the 26-pixel reach
    // stays black, and its mask sets how dark that black shows.
    const QRectF outer = photo.adjusted(-14, -14, 14, 14);
    // Any style other than CB_FRAME_WHITE_MAT gets the blue frame.
    if (style == CB_FRAME_WHITE_MAT) {
        QLinearGradient g(outer.topLeft(), outer.bottomRight());
        g.setColorAt(0, QColor(255, 255, 252));
        g.setColorAt(1, QColor(236, 238, 240));
        p.fillRect(outer, g);
        // A pressed-in bevel around the opening.
        p.setPen(QPen(QColor(190, 198, 210), 1));
        p.drawRect(photo.adjusted(-4.5, -4.5, 4.5, 4.5));
        p.setPen(QPen(QColor(255, 255, 255), 1));
        p.drawRect(photo.adjusted(-3.5, -3.5, 3.5, 3.5));
    } else {
        QLinearGradient g(outer.topLeft(), outer.bottomRight());
        g.setColorAt(0, QColor(70, 124, 178));
        g.setColorAt(0.5, QColor(34, 70, 118));
        g.setColorAt(1, QColor(18, 40, 76));
        p.fillRect(outer, g);
        p.setPen(QPen(QColor(226, 234, 244), 1.5));
        p.drawRect(photo.adjusted(-5.5, -5.5, 5.5, 5.5));
        p.setPen(QPen(QColor(150, 180, 215), 1));
        p.drawRect(outer.adjusted(1.5, 1.5, -1.5, -1.5));
    }
    // The opening is filled as well: white inside the mat, dark blue inside the blue frame.
    p.fillRect(photo, style == CB_FRAME_WHITE_MAT ? QColor(255, 255, 255) : QColor(10, 20, 40));
    return image;
}

QImage FrameMask(int style, bool portrait) {
    // The mask does not depend on style, so both styles of one orientation get the same mask.
    Q_UNUSED(style);
    const QSize area = PhotoArea(portrait);
    const int reach = CB_FRAME_REACH;
    QImage shadow(area.width() + 2 * reach, area.height() + 2 * reach, QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    const QRectF photo(reach, reach, area.width(), area.height());
    const QRectF outer = photo.adjusted(-14, -14, 14, 14);
    {
        QPainter p(&shadow);
        // The shadow is the frame face moved 4 right and 6 down at alpha 150, then blurred with
        // radius 3.
        p.fillRect(outer.translated(4, 6), QColor(255, 255, 255, 150));
    }
    shadow = Blur(shadow, 3);
    // Only the alpha of the blurred shadow is kept, as grey: 150 under its solid part, falling off
    // at its edges, 0 beyond.
    QImage mask(shadow.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < mask.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(shadow.constScanLine(y));
        uchar* out = mask.scanLine(y);
        for (int x = 0; x < mask.width(); ++x)
            out[x] = static_cast<uchar>(qAlpha(in[x]));
    }
    QPainter p(&mask);
    // The frame face and opening are then set to 255, so the shadow grey is left only where the
    // shadow extends past the frame, mostly to the right and below.
    p.fillRect(outer, Qt::white);
    return mask;
}

QImage Preview() {
    // The picture is squeezed to CB_PREVIEW_WIDTH by CB_PREVIEW_HEIGHT, ignoring its aspect ratio,
    // then converted to RGB32 so the preview has no alpha whatever format it came in.
    QImage cover = SampleCover();
    return cover.scaled(CB_PREVIEW_WIDTH, CB_PREVIEW_HEIGHT, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace artwork
