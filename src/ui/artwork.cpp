/*
 * Paints the program's artwork with QPainter: caption, tool and bar buttons, enquiry badges, the
 * splash picture, album cards and the program icon. Each painter takes a target rectangle in
 * logical pixels and picks its colours from a ButtonLook, a kind or a look number. MakePicture and
 * AlbumBackImages turn a painter into transparent pixmaps at a device-pixel scale. Painters that
 * move, rotate or fade the drawing wrap it in save and restore, but PaintCaptionButton and
 * PaintEnquireIcon leave the pen, brush and font changed for the caller.
 */
#include "ui/artwork.h"
#include "app/constants.h"
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

// The shared accent colour: caption borders, question badges, toolbar symbols, the splash sky and
// the program icon all take it from here.
QColor ProgramBlue() {
    return QColor(51, 102, 153);
}

namespace {
const QColor kDeepBlue(25, 78, 170);
const QColor kInk(28, 52, 82);

// Pixel size, not point size, so text height matches the logical-pixel geometry the painters draw
// in. The SansSerif hint lets Qt fall back to another sans-serif family when the named one is
// missing.
QFont UiFont(int pixels, bool bold) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// QColor::lighter with a percent: 104 gives a colour 4% brighter, 100 leaves it as it is.
QColor Lighter(const QColor& c, int percent) {
    return c.lighter(percent);
}
} // namespace

QPixmap MakePicture(const QSize& size, qreal scale,
                    const std::function<void(QPainter&, const QRect&)>& paint) {
    // The pixmap is size times scale device pixels with that device pixel ratio, so paint draws in
    // logical coordinates. For example, 155 x 100 at scale 2 gives 310 x 200 pixels, and the
    // transparent fill keeps the corners outside rounded shapes see-through.
    QPixmap picture(size * scale);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paint(painter, QRect(QPoint(0, 0), size));
    return picture;
}

void PaintCaptionButton(QPainter& painter, const QRect& area, ButtonLook look, const QString& caption) {
    // Insetting by half a pixel puts a 1-pixel pen exactly on one row of pixels and keeps the
    // border inside area.
    const QRectF face = QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5);
    // These are the Normal look's colours. Each other case of the switch overrides all four.
    QColor top(250, 252, 255), bottom(206, 222, 240), border = ProgramBlue(), text = kInk;
    switch (look) {
    case ButtonLook::Normal:
        break;
    case ButtonLook::Hot:
        top = QColor(255, 255, 255);
        bottom = QColor(222, 236, 252);
        border = QColor(102, 153, 204);
        text = kDeepBlue;
        break;
    case ButtonLook::Down:
        top = QColor(72, 122, 172);
        bottom = ProgramBlue();
        border = QColor(31, 72, 114);
        text = Qt::white;
        break;
    case ButtonLook::Disabled:
        top = QColor(244, 245, 247);
        bottom = QColor(226, 229, 233);
        border = QColor(176, 184, 194);
        text = QColor(160, 166, 174);
        break;
    }
    QLinearGradient fill(face.topLeft(), face.bottomLeft());
    fill.setColorAt(0, top);
    // A midpoint slightly lighter than the bottom keeps the lower half paler before the gradient
    // reaches the full bottom colour.
    fill.setColorAt(0.5, Lighter(bottom, 104));
    fill.setColorAt(1, bottom);
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(face, 4, 4);
    if (look != ButtonLook::Down && look != ButtonLook::Disabled) {
        // A soft highlight along the upper half gives the face some depth.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 110));
        // The bottom edge moves up by half the face's height and the other edges by 2, so the
        // gloss covers only the upper half. For example, a face 24 high gives a highlight from
        // about y 2.5 to 12.5.
        painter.drawRoundedRect(face.adjusted(2, 2, -2, -face.height() / 2), 3, 3);
    }
    painter.setPen(text);
    painter.setFont(UiFont(13, true));
    // When Down, the text rectangle grows by one pixel at the bottom and then moves down by one
    // (the bool converts to 1), so the caption's centre drops one and a half pixels with the
    // pressed face.
    painter.drawText(
        area.adjusted(0, 0, 0, look == ButtonLook::Down ? 1 : 0).translated(0, look == ButtonLook::Down),
        Qt::AlignCenter, caption);
}

void PaintEnquireIcon(QPainter& painter, const QRect& area, int kind) {
    // A round badge with a symbol, on a faint shadow, centred in the panel.
    const int diameter = std::min(area.width(), area.height()) - 14;
    // The diameter leaves 7 pixels on each side of the shorter edge, and the centre is raised 2
    // pixels to make room for the shadow. For example, a 64 x 64 area gives diameter 50 and a
    // badge whose top-left is at (6, 4).
    const QRectF badge(area.center().x() - diameter / 2.0, area.center().y() - diameter / 2.0 - 2, diameter,
                       diameter);
    QColor light, dark;
    // Error is red and question is blue. Any other value takes the cyan-blue default and the
    // dot-over-stem mark drawn below.
    switch (kind) {
    case EnquireIconError:
        light = QColor(240, 96, 84);
        dark = QColor(176, 32, 30);
        break;
    case EnquireIconQuestion:
        light = QColor(110, 160, 214);
        dark = ProgramBlue();
        break;
    default:
        light = QColor(96, 186, 222);
        dark = QColor(24, 118, 170);
        break;
    }
    painter.setPen(Qt::NoPen);
    // The shadow fades from translucent black to nothing around a point half a diameter below the
    // centre. It is drawn first as a flat ellipse 16 high straddling the badge's bottom edge, so
    // the body covers its upper part.
    QRadialGradient shadow(badge.center() + QPointF(0, diameter * 0.52), diameter * 0.5);
    shadow.setColorAt(0, QColor(0, 0, 0, 70));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    painter.setBrush(shadow);
    painter.drawEllipse(QRectF(badge.left() + 6, badge.bottom() - 8, badge.width() - 12, 16));

    // The gradient's centre sits up and to the left of the badge's centre, so the lightest part
    // falls in the upper left and darkens to dark at the rim.
    QRadialGradient body(badge.center() - QPointF(diameter * 0.2, diameter * 0.25), diameter * 0.75);
    body.setColorAt(0, light.lighter(120));
    body.setColorAt(0.6, light);
    body.setColorAt(1, dark);
    painter.setPen(QPen(dark.darker(115), 1.5));
    painter.setBrush(body);
    painter.drawEllipse(badge);
    painter.setPen(Qt::NoPen);
    // A translucent white ellipse over the top 40% of the badge gives it a gloss.
    painter.setBrush(QColor(255, 255, 255, 70));
    painter.drawEllipse(QRectF(badge.left() + diameter * 0.18, badge.top() + diameter * 0.06, diameter * 0.64,
                               diameter * 0.4));

    const QPointF c = badge.center();
    // Every mark is measured in u, a tenth of the diameter, so it scales with the badge. For
    // example, diameter 50 gives u 5 and a pen 6.25 wide.
    const qreal u = diameter / 10.0;
    painter.setPen(QPen(Qt::white, u * 1.25, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    if (kind == EnquireIconError) {
        // Two diagonals spanning 2.2u either way from the centre form the cross.
        painter.drawLine(c + QPointF(-2.2 * u, -2.2 * u), c + QPointF(2.2 * u, 2.2 * u));
        painter.drawLine(c + QPointF(2.2 * u, -2.2 * u), c + QPointF(-2.2 * u, 2.2 * u));
    } else if (kind == EnquireIconQuestion) {
        QPainterPath hook;
        // Two cubic curves run from the upper left over the top and back down to the stem's end
        // 1.2u below the centre. The dot is then filled 3u below the centre.
        hook.moveTo(c + QPointF(-1.9 * u, -1.6 * u));
        hook.cubicTo(c + QPointF(-1.9 * u, -4.0 * u), c + QPointF(2.2 * u, -4.0 * u),
                     c + QPointF(2.0 * u, -1.5 * u));
        hook.cubicTo(c + QPointF(1.9 * u, -0.2 * u), c + QPointF(0, 0), c + QPointF(0, 1.2 * u));
        painter.drawPath(hook);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(c + QPointF(0, 3.0 * u), 0.85 * u, 0.85 * u);
    } else {
        // A stem from just above the centre to 3u below it, with a dot 2.9u above the centre.
        painter.drawLine(c + QPointF(0, -0.6 * u), c + QPointF(0, 3.0 * u));
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(c + QPointF(0, -2.9 * u), 0.9 * u, 0.9 * u);
    }
}

namespace {
// Small shapes the toolbar symbols are built from, in a 32 x 32 frame.
void Album(QPainter& p, const QPointF& at, const QColor& cover) {
    QLinearGradient fill(at, at + QPointF(18, 22));
    fill.setColorAt(0, cover.lighter(130));
    fill.setColorAt(1, cover);
    p.setPen(QPen(cover.darker(150), 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(at.x(), at.y(), 18, 22), 2, 2);
    p.setBrush(QColor(255, 255, 255, 230));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(at.x() + 5, at.y() + 4, 10, 8));
    p.setBrush(QColor(120, 180, 90));
    QPainterPath hill;
    hill.moveTo(at + QPointF(5, 12));
    hill.lineTo(at + QPointF(9, 7.5));
    hill.lineTo(at + QPointF(12, 10));
    hill.lineTo(at + QPointF(15, 7));
    hill.lineTo(at + QPointF(15, 12));
    hill.closeSubpath();
    p.drawPath(hill);
    p.setPen(QPen(cover.darker(170), 1.2));
    p.drawLine(at + QPointF(2.5, 1), at + QPointF(2.5, 21));
}

// Draws a 13-pixel circle and then calls mark with the origin moved to centre, so marks give
// coordinates relative to the badge's middle. Restore undoes both the translation and the white
// pen.
void Badge(QPainter& p, const QPointF& centre, const QColor& colour,
           const std::function<void(QPainter&)>& mark) {
    p.setPen(QPen(colour.darker(140), 1));
    p.setBrush(colour);
    p.drawEllipse(centre, 6.5, 6.5);
    p.save();
    p.translate(centre);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    mark(p);
    p.restore();
}

// Draws a disk shape in r: a body whose top-right corner is cut by 4 pixels, a light strip across
// the upper 36% with a dark slot near its right end, and a white panel over the lower 45%.
void Disk(QPainter& p, const QRectF& r) {
    p.setPen(QPen(QColor(30, 60, 100), 1));
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, QColor(86, 136, 190));
    fill.setColorAt(1, QColor(40, 84, 132));
    p.setBrush(fill);
    QPainterPath body;
    body.moveTo(r.topLeft());
    body.lineTo(r.topRight() - QPointF(4, 0));
    body.lineTo(r.topRight() + QPointF(0, 4));
    body.lineTo(r.bottomRight());
    body.lineTo(r.bottomLeft());
    body.closeSubpath();
    p.drawPath(body);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(236, 240, 246));
    p.drawRect(QRectF(r.left() + 4, r.top() + 1, r.width() - 10, r.height() * 0.36));
    p.setBrush(QColor(40, 84, 132));
    p.drawRect(QRectF(r.right() - 9, r.top() + 2, 2.5, r.height() * 0.3));
    p.setBrush(QColor(250, 250, 250));
    p.drawRoundedRect(
        QRectF(r.left() + 3.5, r.top() + r.height() * 0.55, r.width() - 7, r.height() * 0.45 - 2), 1, 1);
}
} // namespace

void PaintToolButton(QPainter& painter, const QRect& area, ButtonLook look, ToolSymbol symbol) {
    const QRectF face = QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5);
    // Only Hot and Down draw a face. Normal and Disabled draw the symbol straight onto whatever
    // lies behind.
    if (look == ButtonLook::Hot || look == ButtonLook::Down) {
        QLinearGradient fill(face.topLeft(), face.bottomLeft());
        fill.setColorAt(0, look == ButtonLook::Down ? QColor(176, 204, 232) : QColor(248, 251, 255));
        fill.setColorAt(1, look == ButtonLook::Down ? QColor(204, 222, 242) : QColor(214, 230, 248));
        painter.setPen(QPen(QColor(102, 153, 204), 1));
        painter.setBrush(fill);
        painter.drawRoundedRect(face, 4, 4);
    }
    painter.save();
    // Centres the symbols' 32 x 32 frame in area, with Down nudged half a pixel right and down.
    // For example, a 40 x 40 area at (0, 0) moves the origin to (4, 4).
    painter.translate(area.topLeft() + QPointF((area.width() - 32) / 2.0, (area.height() - 32) / 2.0) +
                      (look == ButtonLook::Down ? QPointF(0.5, 0.5) : QPointF()));
    if (look == ButtonLook::Disabled)
        painter.setOpacity(0.35);
    const QColor blue = ProgramBlue();
    switch (symbol) {
    case ToolSymbol::NewAlbum:
        Album(painter, QPointF(5, 4), blue);
        // A green plus badge overlaps the album's lower right corner.
        Badge(painter, QPointF(23, 23), QColor(60, 160, 80), [](QPainter& p) {
            p.drawLine(QPointF(-3.5, 0), QPointF(3.5, 0));
            p.drawLine(QPointF(0, -3.5), QPointF(0, 3.5));
        });
        break;
    case ToolSymbol::OpenAlbum: {
        painter.setPen(QPen(QColor(170, 120, 30), 1));
        painter.setBrush(QColor(246, 196, 84));
        // The folder's back is drawn first, then the album, then the front flap last so it covers
        // the album's lower part.
        painter.drawRoundedRect(QRectF(3, 8, 24, 18), 2, 2);
        Album(painter, QPointF(9, 3), blue);
        QPainterPath flap;
        flap.moveTo(3, 26);
        flap.lineTo(7, 14);
        flap.lineTo(30, 14);
        flap.lineTo(26.5, 26);
        flap.closeSubpath();
        QLinearGradient fill(QPointF(0, 14), QPointF(0, 26));
        fill.setColorAt(0, QColor(255, 222, 130));
        fill.setColorAt(1, QColor(240, 180, 60));
        painter.setBrush(fill);
        painter.drawPath(flap);
        break;
    }
    case ToolSymbol::SaveAlbum:
        Disk(painter, QRectF(5, 5, 22, 22));
        break;
    case ToolSymbol::SaveAlbumAs:
        // The disk is smaller and moved to the upper left so the pencil fits across the lower
        // right.
        Disk(painter, QRectF(3, 3, 20, 20));
        painter.setPen(QPen(QColor(120, 70, 20), 1));
        painter.setBrush(QColor(250, 200, 70));
        {
            QPainterPath pencil;
            pencil.moveTo(17, 27);
            pencil.lineTo(18.5, 22);
            pencil.lineTo(27, 13.5);
            pencil.lineTo(30.5, 17);
            pencil.lineTo(22, 25.5);
            pencil.closeSubpath();
            painter.drawPath(pencil);
        }
        break;
    case ToolSymbol::DeleteAlbum:
        Album(painter, QPointF(5, 4), blue);
        // Same layout as NewAlbum, but with a red cross badge.
        Badge(painter, QPointF(23, 23), QColor(208, 52, 44), [](QPainter& p) {
            p.drawLine(QPointF(-3, -3), QPointF(3, 3));
            p.drawLine(QPointF(3, -3), QPointF(-3, 3));
        });
        break;
    case ToolSymbol::Property: {
        painter.setPen(QPen(QColor(110, 120, 135), 1));
        painter.setBrush(QColor(252, 252, 250));
        painter.drawRoundedRect(QRectF(6, 3, 20, 26), 1.5, 1.5);
        painter.setPen(QPen(blue, 1.6));
        for (int row = 0; row < 5; ++row)
            painter.drawLine(QPointF(10, 9 + row * 4), QPointF(row % 2 ? 18 : 22, 9 + row * 4));
        Badge(painter, QPointF(24, 23), blue, [](QPainter& p) {
            // With the badge's origin at its centre, the stem runs below it and the point sits
            // above it.
            p.drawLine(QPointF(0, -0.5), QPointF(0, 3.5));
            p.drawPoint(QPointF(0, -3.5));
        });
        break;
    }
    case ToolSymbol::Export: {
        // A strip of film with an arrow leaving it: the album becomes a movie.
        painter.setPen(QPen(QColor(20, 24, 30), 1));
        painter.setBrush(QColor(44, 50, 60));
        painter.drawRoundedRect(QRectF(2, 7, 20, 18), 1.5, 1.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(235, 235, 235));
        // Four sprocket holes 4.5 apart run along both the top and the bottom edge of the strip.
        for (int hole = 0; hole < 4; ++hole) {
            painter.drawRect(QRectF(4 + hole * 4.5, 8.5, 2.4, 2));
            painter.drawRect(QRectF(4 + hole * 4.5, 21.5, 2.4, 2));
        }
        painter.setBrush(QColor(130, 190, 235));
        painter.drawRect(QRectF(4, 12, 16, 8));
        QPainterPath arrow;
        // The arrow starts inside the film's picture and reaches past the strip's right edge to x
        // 31.
        arrow.moveTo(16, 13);
        arrow.lineTo(24, 13);
        arrow.lineTo(24, 8.5);
        arrow.lineTo(31, 16);
        arrow.lineTo(24, 23.5);
        arrow.lineTo(24, 19);
        arrow.lineTo(16, 19);
        arrow.closeSubpath();
        painter.setPen(QPen(QColor(30, 110, 50), 1));
        painter.setBrush(QColor(70, 175, 90));
        painter.drawPath(arrow);
        break;
    }
    case ToolSymbol::Options: {
        painter.setPen(QPen(QColor(70, 80, 95), 1));
        QPainterPath gear;
        const QPointF c(16, 16);
        const int teeth = 8;
        // Walks 16 steps of π/8 around the centre. Even steps are tooth tips at radius 13.5 and
        // odd steps are gaps at 10.5, each drawn as a short chord ±0.45 of a half step wide. For
        // example, step 0 is a tip at angle 0 and step 1 a gap at π/8.
        for (int i = 0; i < teeth * 2; ++i) {
            const double a = i * M_PI / teeth;
            const double r = i % 2 ? 10.5 : 13.5;
            const double da = M_PI / teeth * 0.45;
            const QPointF p1 = c + QPointF(std::cos(a - da) * r, std::sin(a - da) * r);
            const QPointF p2 = c + QPointF(std::cos(a + da) * r, std::sin(a + da) * r);
            if (i == 0)
                gear.moveTo(p1);
            else
                gear.lineTo(p1);
            gear.lineTo(p2);
        }
        gear.closeSubpath();
        // The inner circle is a second subpath. Under QPainterPath's default odd-even fill it
        // becomes a hole in the gear.
        gear.addEllipse(c, 4.5, 4.5);
        QLinearGradient fill(QPointF(0, 3), QPointF(0, 29));
        fill.setColorAt(0, QColor(200, 208, 218));
        fill.setColorAt(1, QColor(120, 132, 148));
        painter.setBrush(fill);
        painter.drawPath(gear);
        break;
    }
    case ToolSymbol::Play: {
        // A round button with the play triangle.
        painter.setPen(QPen(QColor(30, 110, 50), 1));
        painter.setBrush(QColor(70, 170, 90));
        // A circle 25 across, with the triangle pointing right and spanning x 12.5 to 23.5.
        painter.drawEllipse(QPointF(16, 16), 12.5, 12.5);
        QPainterPath triangle;
        triangle.moveTo(12.5, 9.5);
        triangle.lineTo(23.5, 16);
        triangle.lineTo(12.5, 22.5);
        triangle.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawPath(triangle);
        break;
    }
    case ToolSymbol::Help: {
        // The gradient's centre is up and to the left of the circle's, so the light falls from the
        // upper left.
        QRadialGradient fill(QPointF(12, 10), 18);
        fill.setColorAt(0, QColor(120, 170, 220));
        fill.setColorAt(1, blue);
        painter.setPen(QPen(blue.darker(130), 1));
        painter.setBrush(fill);
        painter.drawEllipse(QPointF(16, 16), 12.5, 12.5);
        painter.setPen(Qt::white);
        painter.setFont(UiFont(19, true));
        // The mark is text, 19-pixel bold, centred in the 32 x 32 frame.
        painter.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    }
    painter.restore();
}

void PaintSplashPicture(QPainter& painter, const QRect& area) {
    const QRectF r(area);
    // Evening sky in the program's blue.
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, QColor(22, 52, 92));
    sky.setColorAt(0.65, ProgramBlue());
    sky.setColorAt(1, QColor(102, 153, 204));
    painter.fillRect(r, sky);
    painter.setPen(Qt::NoPen);
    // A soft white glow 0.9 of the height in radius, centred at 78% across and 35% down, laid over
    // the whole sky.
    QRadialGradient glow(r.left() + r.width() * 0.78, r.top() + r.height() * 0.35, r.height() * 0.9);
    glow.setColorAt(0, QColor(255, 255, 255, 70));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    painter.setBrush(glow);
    painter.drawRect(r);

    // A fan of three prints, the front one showing a small landscape.
    auto print = [&](const QPointF& centre, double angle, double w, double h, int scene) {
        // Each print draws in its own coordinates, moved to centre and turned angle degrees, with
        // the paper centred on the origin. Scene 1 takes dusk colours, 2 pale ones and any other
        // value daylight, and restore keeps the rotation from reaching the next print.
        painter.save();
        painter.translate(centre);
        painter.rotate(angle);
        const QRectF paper(-w / 2, -h / 2, w, h);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 60));
        // The shadow is the paper's shape moved 3 right and 4 down.
        painter.drawRoundedRect(paper.translated(3, 4), 2, 2);
        painter.setBrush(QColor(252, 252, 248));
        painter.drawRoundedRect(paper, 2, 2);
        // The photo is inset 6 on three sides and 16 at the bottom, leaving a wider lower margin.
        const QRectF photo = paper.adjusted(6, 6, -6, -16);
        QLinearGradient air(photo.topLeft(), photo.bottomLeft());
        air.setColorAt(0, scene == 0   ? QColor(120, 180, 235)
                          : scene == 1 ? QColor(250, 170, 110)
                                       : QColor(170, 210, 240));
        air.setColorAt(1, scene == 0   ? QColor(220, 238, 250)
                          : scene == 1 ? QColor(250, 220, 160)
                                       : QColor(235, 245, 250));
        painter.setBrush(air);
        painter.drawRect(photo);
        painter.setBrush(scene == 1 ? QColor(255, 240, 180) : QColor(255, 230, 120));
        // The sun sits three quarters of the way across and 30% down, with a radius of 11% of the
        // photo's height.
        painter.drawEllipse(QPointF(photo.right() - photo.width() * 0.25, photo.top() + photo.height() * 0.3),
                            photo.height() * 0.11, photo.height() * 0.11);
        QPainterPath land;
        // The land is closed along the photo's bottom edge, with peaks at 30% and 72% across.
        land.moveTo(photo.bottomLeft());
        land.lineTo(photo.left(), photo.top() + photo.height() * 0.7);
        land.lineTo(photo.left() + photo.width() * 0.3, photo.top() + photo.height() * 0.42);
        land.lineTo(photo.left() + photo.width() * 0.52, photo.top() + photo.height() * 0.66);
        land.lineTo(photo.left() + photo.width() * 0.72, photo.top() + photo.height() * 0.5);
        land.lineTo(photo.right(), photo.top() + photo.height() * 0.72);
        land.lineTo(photo.bottomRight());
        land.closeSubpath();
        painter.setBrush(scene == 1 ? QColor(120, 80, 90) : QColor(70, 140, 80));
        painter.drawPath(land);
        painter.restore();
    };
    // The positions are fixed offsets from area's top-left and do not follow its size. They are
    // drawn back to front, so the larger, nearly straight scene-0 print lies on top.
    print(QPointF(r.left() + 356, r.top() + 104), -14, 92, 104, 1);
    print(QPointF(r.left() + 420, r.top() + 98), 10, 92, 104, 2);
    print(QPointF(r.left() + 384, r.top() + 112), -1, 104, 118, 0);

    // A film strip running along the bottom: the albums become movies.
    const QRectF strip(r.left(), r.bottom() - 30, r.width(), 22);
    // The strip runs from 30 to 8 pixels above the bottom edge, since QRectF's bottom is top plus
    // height.
    painter.setBrush(QColor(10, 18, 30, 170));
    painter.drawRect(strip);
    painter.setBrush(QColor(255, 255, 255, 120));
    // Pairs of holes, top and bottom, every 14 pixels starting 4 in, while the hole's left edge is
    // still short of the right edge.
    for (double x = strip.left() + 4; x < strip.right(); x += 14) {
        painter.drawRoundedRect(QRectF(x, strip.top() + 3, 7, 4), 1, 1);
        painter.drawRoundedRect(QRectF(x, strip.bottom() - 7, 7, 4), 1, 1);
    }

    // The product name.
    QFont name = UiFont(40, true);
    name.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    painter.setFont(name);
    painter.setPen(QColor(0, 0, 0, 80));
    // Each line is drawn twice: first 2 pixels lower right in translucent black as a shadow, then
    // in its colour on top. The first line is the name's first space-separated word, and the
    // second is everything after it, which is empty for a one-word name.
    painter.drawText(QPointF(r.left() + 28 + 2, r.top() + 76 + 2), ProductName.section(' ', 0, 0));
    painter.setPen(Qt::white);
    painter.drawText(QPointF(r.left() + 28, r.top() + 76), ProductName.section(' ', 0, 0));
    QFont second = UiFont(46, true);
    painter.setFont(second);
    painter.setPen(QColor(0, 0, 0, 80));
    painter.drawText(QPointF(r.left() + 28 + 2, r.top() + 124 + 2), ProductName.section(' ', 1));
    painter.setPen(QColor(255, 222, 130));
    painter.drawText(QPointF(r.left() + 28, r.top() + 124), ProductName.section(' ', 1));
    // The version starts 6 pixels past the second line's measured width and sits on baseline 104,
    // between the two lines' baselines.
    const double versionLeft =
        r.left() + 34 + QFontMetricsF(second).horizontalAdvance(ProductName.section(' ', 1));
    painter.setFont(UiFont(20, true));
    painter.setPen(Qt::white);
    painter.drawText(QPointF(versionLeft, r.top() + 104), ProductVersion);
    painter.setFont(UiFont(13, false));
    painter.setPen(QColor(220, 232, 246));
    painter.drawText(QPointF(r.left() + 30, r.top() + 150),
                     QStringLiteral("Photo albums and slideshow movies"));
}

void PaintAlbumBack(QPainter& painter, const QRect& area, int look) {
    QPainter& p = painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Insets 3.5 at the top-left and 5.5 at the bottom-right, leaving room for the shadow down and
    // to the right.
    const QRectF card = QRectF(area).adjusted(3.5, 3.5, -5.5, -5.5);
    // A soft shadow below and to the right, as if the album lay on the shelf.
    for (int r = 3; r >= 1; --r) {
        // Three layers, grown by 3, 2 and 1 pixels, each at alpha 16. They overlap most near the
        // card, so the shadow darkens toward its edge and fades outward.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 45, 80, 16));
        p.drawRoundedRect(card.translated(1.5, 2).adjusted(-r, -r, r, r), 6 + r, 6 + r);
    }
    QLinearGradient fill(card.topLeft(), card.bottomLeft());
    QColor border;
    // Look 0 or any other value unknown to the switch takes the default pale card.
    switch (look) {
    case 1: // under the mouse
        fill.setColorAt(0, QColor(255, 255, 255));
        fill.setColorAt(1, QColor(224, 238, 252));
        border = QColor(102, 153, 204);
        break;
    case 2: // selected or pressed
        fill.setColorAt(0, QColor(214, 230, 248));
        fill.setColorAt(1, QColor(170, 200, 234));
        border = kDeepBlue;
        break;
    default:
        fill.setColorAt(0, QColor(250, 252, 255));
        fill.setColorAt(1, QColor(228, 236, 246));
        border = QColor(150, 178, 210);
        break;
    }
    p.setBrush(fill);
    // A selected card gets a 2-pixel border. The other looks get 1.
    p.setPen(QPen(border, look == 2 ? 2.0 : 1.0));
    p.drawRoundedRect(card, 6, 6);
    // A binding strip on the left edge.
    QRectF spine(card.left() + 2, card.top() + 6, 3, card.height() - 12);
    p.setPen(Qt::NoPen);
    p.setBrush(look == 2 ? QColor(25, 78, 170, 150) : QColor(51, 102, 153, 60));
    p.drawRoundedRect(spine, 1.5, 1.5);
    // Restore also undoes the antialiasing hint set above, along with the pen and brush.
    p.restore();
}

QList<QPixmap> AlbumBackImages(qreal scale) {
    QList<QPixmap> backs;
    // The list index equals the look, so index 0 is normal, 1 under the mouse and 2 selected. Each
    // is 155 x 100 logical pixels.
    for (int look = 0; look < 3; ++look)
        backs.append(MakePicture(QSize(155, 100), scale,
                                 [look](QPainter& p, const QRect& r) { PaintAlbumBack(p, r, look); }));
    return backs;
}

namespace {
void Arrow(QPainter& p, QPointF from, QPointF to, qreal head) {
    // The line is drawn first, then a filled triangle whose tip is 1 pixel beyond to and whose
    // base lies head back, 0.7 head to each side. A zero-length arrow draws only the line.
    p.drawLine(from, to);
    const QPointF d = to - from;
    const qreal len = std::hypot(d.x(), d.y());
    if (len <= 0)
        return;
    const QPointF u = d / len, n(-u.y(), u.x());
    QPolygonF tip;
    tip << to + u * 1.0 << to - u * head + n * head * 0.7 << to - u * head - n * head * 0.7;
    p.save();
    // The head is filled with the pen's colour. Restore gives back the caller's brush.
    p.setBrush(p.pen().color());
    p.drawPolygon(tip);
    p.restore();
}

void TurnArrow(QPainter& p, const QRectF& r, bool clockwise) {
    // The ring is inset 22% on each side of r.
    const QRectF ring =
        r.adjusted(r.width() * 0.22, r.height() * 0.22, -r.width() * 0.22, -r.height() * 0.22);
    // Qt measures arc angles in sixteenths of a degree, positive counter-clockwise. Clockwise
    // starts at 200 and sweeps −250 to end at −50, and the other starts at −20 and sweeps 250 to
    // end at 230. Both leave a 110-degree gap.
    p.drawArc(ring, clockwise ? 200 * 16 : -20 * 16, clockwise ? -250 * 16 : 250 * 16);
    const qreal a = (clockwise ? -50.0 : 230.0) * M_PI / 180.0;
    // The arc's end point. y is minus the sine because screen y grows downward.
    const QPointF end(ring.center().x() + ring.width() / 2 * std::cos(a),
                      ring.center().y() - ring.height() / 2 * std::sin(a));
    const QPointF dir = clockwise ? QPointF(-std::sin(a), -std::cos(a)) : QPointF(std::sin(a), std::cos(a));
    // A segment only 0.2 long, so little but the head shows, set along dir at the arc's end. The
    // head is 28% of the ring's width.
    Arrow(p, end - dir * 0.1, end + dir * 0.1, ring.width() * 0.28);
}

void Thumb(QPainter& p, const QRectF& r, const QColor& fill) {
    // Fills r with the given colour and outlines it with the caller's current pen. The caller's
    // brush is restored afterwards.
    p.save();
    p.setBrush(fill);
    p.drawRect(r);
    p.restore();
}
} // namespace

void PaintBarButton(QPainter& painter, const QRect& area, ButtonLook look, BarSymbol symbol) {
    QPainter& p = painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF face = QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5);
    // As on the tool buttons, only Hot and Down draw a face.
    if (look == ButtonLook::Hot || look == ButtonLook::Down) {
        QLinearGradient g(face.topLeft(), face.bottomLeft());
        g.setColorAt(0, look == ButtonLook::Down ? QColor(190, 212, 238) : QColor(255, 255, 255));
        g.setColorAt(1, look == ButtonLook::Down ? QColor(160, 192, 228) : QColor(218, 232, 248));
        p.setBrush(g);
        p.setPen(QPen(QColor(102, 153, 204), 1));
        p.drawRoundedRect(face, 3, 3);
    }
    // Disabled greys both the ink and the accent colour, so every symbol fades without its own
    // check.
    const QColor ink = look == ButtonLook::Disabled ? QColor(168, 180, 194) : kInk;
    const QColor blue = look == ButtonLook::Disabled ? QColor(190, 200, 212) : ProgramBlue();
    // The symbol square r is 72% of the shorter side, centred, and strokes are a thirteenth of it
    // but at least 1.5. For example, a 26 x 26 face gives r about 18.7 across and pens 2 wide. h
    // is half of r's width.
    const qreal s = std::min(face.width(), face.height());
    const QRectF r(face.center().x() - s * 0.36, face.center().y() - s * 0.36, s * 0.72, s * 0.72);
    const qreal w = std::max(1.5, s / 13.0);
    p.setPen(QPen(blue, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QPointF c = r.center();
    const qreal h = r.width() / 2;
    switch (symbol) {
    case BarSymbol::TurnLeft:
        TurnArrow(p, r, false);
        break;
    case BarSymbol::TurnRight:
        TurnArrow(p, r, true);
        break;
    case BarSymbol::Adjust: {
        // Two sliders.
        p.setPen(QPen(ink, w * 0.8, Qt::SolidLine, Qt::RoundCap));
        // Two tracks at ±0.45h from the centre, with white knobs at different places so they read
        // as sliders.
        p.drawLine(QPointF(r.left(), c.y() - h * 0.45), QPointF(r.right(), c.y() - h * 0.45));
        p.drawLine(QPointF(r.left(), c.y() + h * 0.45), QPointF(r.right(), c.y() + h * 0.45));
        p.setPen(QPen(blue, w * 0.8));
        p.setBrush(QColor(255, 255, 255));
        p.drawEllipse(QPointF(c.x() - h * 0.35, c.y() - h * 0.45), h * 0.24, h * 0.24);
        p.drawEllipse(QPointF(c.x() + h * 0.4, c.y() + h * 0.45), h * 0.24, h * 0.24);
        break;
    }
    case BarSymbol::PhotoProperty: {
        p.setPen(QPen(ink, w * 0.8));
        p.setBrush(QColor(255, 255, 255));
        p.drawRoundedRect(r.adjusted(h * 0.15, 0, -h * 0.15, 0), 2, 2);
        p.setPen(QPen(blue, w * 0.8, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 3; ++i) {
            // Three lines at 0.5h, 0.95h and 1.4h below r's top, inset 0.45h at each end.
            const qreal y = r.top() + h * (0.5 + 0.45 * i);
            p.drawLine(QPointF(r.left() + h * 0.45, y), QPointF(r.right() - h * 0.45, y));
        }
        break;
    }
    case BarSymbol::MoveBack:
    case BarSymbol::MoveNext: {
        const bool back = symbol == BarSymbol::MoveBack;
        p.setPen(QPen(ink, w * 0.7));
        // Back puts the thumbnail in the right half and the arrow pointing left beneath it. Next
        // mirrors both.
        Thumb(p, QRectF(back ? c.x() : r.left(), c.y() - h * 0.5, h, h), QColor(153, 204, 238));
        p.setPen(QPen(blue, w, Qt::SolidLine, Qt::RoundCap));
        Arrow(p, QPointF(back ? c.x() - h * 0.1 : c.x() + h * 0.1, c.y() + h * 0.75),
              QPointF(back ? r.left() + h * 0.1 : r.right() - h * 0.1, c.y() + h * 0.75), h * 0.35);
        break;
    }
    case BarSymbol::Sort: {
        p.setPen(QPen(ink, w * 0.8, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 3; ++i) {
            const qreal y = r.top() + h * (0.3 + 0.7 * i);
            p.drawLine(QPointF(r.left(), y), QPointF(r.left() + h * (0.5 + 0.35 * i), y));
        }
        p.setPen(QPen(blue, w, Qt::SolidLine, Qt::RoundCap));
        Arrow(p, QPointF(r.right() - h * 0.3, r.top()), QPointF(r.right() - h * 0.3, r.bottom()), h * 0.35);
        break;
    }
    case BarSymbol::AddPhoto:
    case BarSymbol::DeletePhoto: {
        p.setPen(QPen(ink, w * 0.7));
        Thumb(p, QRectF(r.left(), r.top() + h * 0.2, h * 1.35, h * 1.1), QColor(153, 204, 238));
        const QPointF b(r.right() - h * 0.35, r.bottom() - h * 0.35);
        const bool add = symbol == BarSymbol::AddPhoto;
        p.setPen(Qt::NoPen);
        // A green badge for add and red for delete, grey when disabled. Both get the horizontal
        // stroke, and only add gets the vertical one.
        p.setBrush(add ? QColor(46, 139, 87) : QColor(190, 45, 45));
        if (look == ButtonLook::Disabled)
            p.setBrush(QColor(190, 200, 212));
        p.drawEllipse(b, h * 0.42, h * 0.42);
        p.setPen(QPen(Qt::white, w * 0.9, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(b - QPointF(h * 0.22, 0), b + QPointF(h * 0.22, 0));
        if (add)
            p.drawLine(b - QPointF(0, h * 0.22), b + QPointF(0, h * 0.22));
        break;
    }
    case BarSymbol::SelectAll:
    case BarSymbol::DeselectAll: {
        const bool all = symbol == BarSymbol::SelectAll;
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j) {
                // A 2 x 2 grid of cells 0.9h wide, 1.05h apart. Select-all fills them with blue
                // outlines, and deselect-all leaves them white with thin ink lines.
                const QRectF cell(r.left() + i * h * 1.05, r.top() + j * h * 1.05, h * 0.9, h * 0.9);
                p.setPen(QPen(all ? blue : ink, all ? w : w * 0.6));
                p.setBrush(all ? QColor(153, 204, 238) : QColor(255, 255, 255));
                p.drawRect(cell);
            }
        break;
    }
    case BarSymbol::ShowSelected:
    case BarSymbol::ShowSelect: {
        p.setPen(QPen(ink, w * 0.8));
        // Both show symbols draw the same magnifier: a ring up and to the left of the centre with
        // a handle toward the lower right.
        p.drawEllipse(c - QPointF(h * 0.15, h * 0.15), h * 0.55, h * 0.55);
        p.setPen(QPen(blue, w * 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(h * 0.28, h * 0.28), c + QPointF(h * 0.85, h * 0.85));
        break;
    }
    case BarSymbol::ListTop:
    case BarSymbol::ListBottom: {
        const bool top = symbol == BarSymbol::ListTop;
        // The bar lies 0.2h inside the chosen edge, and the arrow runs from the opposite side to
        // stop 0.25h short of it.
        const qreal edge = top ? r.top() + h * 0.2 : r.bottom() - h * 0.2;
        p.setPen(QPen(ink, w, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(r.left() + h * 0.3, edge), QPointF(r.right() - h * 0.3, edge));
        p.setPen(QPen(blue, w, Qt::SolidLine, Qt::RoundCap));
        Arrow(p, QPointF(c.x(), top ? r.bottom() - h * 0.1 : r.top() + h * 0.1),
              QPointF(c.x(), top ? edge + h * 0.25 : edge - h * 0.25), h * 0.45);
        break;
    }
    case BarSymbol::ListBack:
    case BarSymbol::ListNext: {
        const bool back = symbol == BarSymbol::ListBack;
        QPolygonF tri;
        // dy −1 points the triangle up for back, and 1 points it down for next.
        const qreal dy = back ? -1 : 1;
        tri << QPointF(c.x(), c.y() + dy * h * 0.55) << QPointF(c.x() - h * 0.6, c.y() - dy * h * 0.35)
            << QPointF(c.x() + h * 0.6, c.y() - dy * h * 0.35);
        p.setPen(QPen(blue, w * 0.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(blue);
        p.drawPolygon(tri);
        break;
    }
    }
    p.restore();
}

QIcon ProgramIcon() {
    QIcon icon;
    // Six square sizes, each painted in a 64-unit design space scaled by side/64. For example, 16
    // scales by 0.25. The QIcon then picks among them by the size asked for.
    for (int side : {16, 24, 32, 48, 64, 128}) {
        QPixmap picture(side, side);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(side / 64.0, side / 64.0);
        QLinearGradient cover(0, 8, 0, 56);
        cover.setColorAt(0, QColor(74, 127, 179));
        cover.setColorAt(1, ProgramBlue());
        p.setPen(Qt::NoPen);
        p.setBrush(cover);
        p.drawRoundedRect(QRectF(6, 8, 50, 48), 5, 5);
        p.setBrush(QColor(36, 74, 112));
        p.drawRoundedRect(QRectF(9, 10, 3, 44), 1.5, 1.5);
        p.save();
        // Moving to (36, 32), rotating and moving back turns the print 6 degrees counter-clockwise
        // about that point rather than about the origin.
        p.translate(36, 32);
        p.rotate(-6);
        p.translate(-36, -32);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(17, 15, 36, 30), 1.5, 1.5);
        QLinearGradient sky(0, 18, 0, 39);
        sky.setColorAt(0, QColor(106, 168, 224));
        sky.setColorAt(1, QColor(207, 230, 248));
        p.setBrush(sky);
        p.drawRect(QRectF(20, 18, 30, 21));
        p.setBrush(QColor(255, 244, 200));
        p.drawEllipse(QPointF(43, 23), 3, 3);
        p.setBrush(QColor(79, 138, 79));
        p.drawPolygon(
            QPolygonF({QPointF(20, 39), QPointF(28, 29), QPointF(34, 35), QPointF(39, 30), QPointF(50, 39)}));
        p.restore();
        // A red triangle hangs below the cover's bottom edge and is drawn after restore, so it is
        // not rotated.
        p.setBrush(QColor(224, 72, 72));
        p.drawPolygon(QPolygonF({QPointF(40, 46), QPointF(52, 46), QPointF(46, 56)}));
        // Ends painting before the pixmap is handed to the icon.
        p.end();
        icon.addPixmap(picture);
    }
    return icon;
}
