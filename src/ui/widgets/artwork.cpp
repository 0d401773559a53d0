/*
 * Paints the program's own artwork with QPainter: caption buttons, round dialog badges, the splash
 * picture, album card backgrounds and the window icon. MakePicture gives a transparent pixmap
 * sized in device pixels, with painting in logical coordinates, and hands the painter to a
 * callback; AlbumBackImages uses it for its three card looks. The functions keep no state, and
 * most colours are fixed values or derived from ProgramBlue.
 */
#include "ui/widgets/artwork.h"
#include "app/constants.h"
#include "ui/widgets/artwork_style.h"
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

using namespace artwork;

// The base blue, reused by the button face, the question badge, the splash sky and the icon cover.
QColor ProgramBlue() {
    return QColor(51, 102, 153);
}

// Example: size 155x100 at scale 2 gives a 310x200 pixmap whose painter still works in 155x100,
// because the device pixel ratio absorbs the scale. The transparent fill lets rounded corners show
// what lies behind.
QPixmap MakePicture(const QSize& size, qreal scale,
                    const std::function<void(QPainter&, const QRect&)>& paint) {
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
    // The half-pixel inset puts the one-pixel border on pixel centres, so antialiasing draws it as
    // a single sharp line.
    const QRectF face = QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor top(250, 252, 255), bottom(206, 222, 240), border = ProgramBlue(), text = kInk;
    // Each look sets the gradient ends, the border and the text colour; Normal keeps the defaults
    // above.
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
    // Vertical gradient: top colour at the top, a slightly lighter bottom colour at the middle,
    // the bottom colour at the foot.
    QLinearGradient fill(face.topLeft(), face.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(0.5, bottom.lighter(104));
    fill.setColorAt(1, bottom);
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(face, 4, 4);
    if (look != ButtonLook::Down && look != ButtonLook::Disabled) {
        // A soft highlight along the upper half gives the face some depth.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 110));
        // Inset 2 on three sides, with the bottom pulled up by half the height, so it covers only
        // the upper half.
        painter.drawRoundedRect(face.adjusted(2, 2, -2, -face.height() / 2), 3, 3);
    }
    painter.setPen(text);
    painter.setFont(UiFont(13, true));
    // When Down, the bool adds one pixel of downward shift and the rect grows by one, so the label
    // seems pressed in.
    painter.drawText(
        area.adjusted(0, 0, 0, look == ButtonLook::Down ? 1 : 0).translated(0, look == ButtonLook::Down),
        Qt::AlignCenter, caption);
}

int CaptionButtonWidth(const QString& caption) {
    // Measured with the same font the button paints with, plus 24 pixels of padding, 12 on each
    // side of centred text.
    return QFontMetrics(UiFont(13, true)).horizontalAdvance(caption) + 24;
}

// Any kind other than the error or question values gets blue-green colours and an upright stroke
// with a dot above it.
void PaintEnquireIcon(QPainter& painter, const QRect& area, int kind) {
    // A round badge with a symbol, on a faint shadow, centred in the panel.
    const int diameter = std::min(area.width(), area.height()) - 14;
    const QRectF badge(area.center().x() - diameter / 2.0, area.center().y() - diameter / 2.0 - 2, diameter,
                       diameter);
    QColor light, dark;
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
    // The shadow gradient is centred just below the badge and painted into a flat ellipse 16 high,
    // inset 6 on each side, along the badge's foot.
    QRadialGradient shadow(badge.center() + QPointF(0, diameter * 0.52), diameter * 0.5);
    shadow.setColorAt(0, QColor(0, 0, 0, 70));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    painter.setBrush(shadow);
    painter.drawEllipse(QRectF(badge.left() + 6, badge.bottom() - 8, badge.width() - 12, 16));

    // The gradient's centre sits up and left of the badge's centre, lighting it from there; the
    // translucent white ellipse drawn next is a gloss on its upper part.
    QRadialGradient body(badge.center() - QPointF(diameter * 0.2, diameter * 0.25), diameter * 0.75);
    body.setColorAt(0, light.lighter(120));
    body.setColorAt(0.6, light);
    body.setColorAt(1, dark);
    painter.setPen(QPen(dark.darker(115), 1.5));
    painter.setBrush(body);
    painter.drawEllipse(badge);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 70));
    painter.drawEllipse(QRectF(badge.left() + diameter * 0.18, badge.top() + diameter * 0.06, diameter * 0.64,
                               diameter * 0.4));

    const QPointF c = badge.center();
    // Symbol sizes follow the badge in tenths of its diameter: 46 pixels give u = 4.6 and a pen
    // 5.75 wide with round caps.
    const qreal u = diameter / 10.0;
    painter.setPen(QPen(Qt::white, u * 1.25, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    if (kind == EnquireIconError) {
        painter.drawLine(c + QPointF(-2.2 * u, -2.2 * u), c + QPointF(2.2 * u, 2.2 * u));
        painter.drawLine(c + QPointF(2.2 * u, -2.2 * u), c + QPointF(-2.2 * u, 2.2 * u));
    } else if (kind == EnquireIconQuestion) {
        // Two cubic curves run from the left, over the top to the right, then down into the stem
        // ending 1.2u below centre; a dot 3u below centre finishes the mark.
        QPainterPath hook;
        hook.moveTo(c + QPointF(-1.9 * u, -1.6 * u));
        hook.cubicTo(c + QPointF(-1.9 * u, -4.0 * u), c + QPointF(2.2 * u, -4.0 * u),
                     c + QPointF(2.0 * u, -1.5 * u));
        hook.cubicTo(c + QPointF(1.9 * u, -0.2 * u), c + QPointF(0, 0), c + QPointF(0, 1.2 * u));
        painter.drawPath(hook);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(c + QPointF(0, 3.0 * u), 0.85 * u, 0.85 * u);
    } else {
        painter.drawLine(c + QPointF(0, -0.6 * u), c + QPointF(0, 3.0 * u));
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(c + QPointF(0, -2.9 * u), 0.9 * u, 0.9 * u);
    }
}

void PaintSplashPicture(QPainter& painter, const QRect& area) {
    // Only the sky, the glow and the film strip follow the area's size; the prints and text sit at
    // fixed offsets from its top-left corner.
    const QRectF r(area);
    // Evening sky in the program's blue.
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, QColor(22, 52, 92));
    sky.setColorAt(0.65, ProgramBlue());
    sky.setColorAt(1, QColor(102, 153, 204));
    painter.fillRect(r, sky);
    painter.setPen(Qt::NoPen);
    // Centred 78% across and 35% down with a radius of 0.9 the height, fading to clear; the rect
    // drawn with it covers the whole area.
    QRadialGradient glow(r.left() + r.width() * 0.78, r.top() + r.height() * 0.35, r.height() * 0.9);
    glow.setColorAt(0, QColor(255, 255, 255, 70));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    painter.setBrush(glow);
    painter.drawRect(r);

    // A fan of three prints, the front one showing a small landscape.
    auto print = [&](const QPointF& centre, double angle, double w, double h, int scene) {
        // Saved, moved and rotated so the paper is drawn around the origin; restore undoes all of
        // it for the next print.
        painter.save();
        painter.translate(centre);
        painter.rotate(angle);
        const QRectF paper(-w / 2, -h / 2, w, h);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 60));
        painter.drawRoundedRect(paper.translated(3, 4), 2, 2);
        painter.setBrush(QColor(252, 252, 248));
        painter.drawRoundedRect(paper, 2, 2);
        // The photo is inset 6 on three sides and 16 at the bottom, leaving a wider white margin
        // below; scene 1 gets a warm sky and dark purple land, the others a blue sky and green
        // land.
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
        painter.drawEllipse(QPointF(photo.right() - photo.width() * 0.25, photo.top() + photo.height() * 0.3),
                            photo.height() * 0.11, photo.height() * 0.11);
        QPainterPath land;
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
    print(QPointF(r.left() + 356, r.top() + 104), -14, 92, 104, 1);
    print(QPointF(r.left() + 420, r.top() + 98), 10, 92, 104, 2);
    // Painted last, the front print, scene 0, overlaps the other two.
    print(QPointF(r.left() + 384, r.top() + 112), -1, 104, 118, 0);

    // A film strip running along the bottom: the albums become movies.
    const QRectF strip(r.left(), r.bottom() - 30, r.width(), 22);
    painter.setBrush(QColor(10, 18, 30, 170));
    painter.drawRect(strip);
    painter.setBrush(QColor(255, 255, 255, 120));
    // Holes 7x4 every 14 pixels, along both edges of the strip, until its right end.
    for (double x = strip.left() + 4; x < strip.right(); x += 14) {
        painter.drawRoundedRect(QRectF(x, strip.top() + 3, 7, 4), 1, 1);
        painter.drawRoundedRect(QRectF(x, strip.bottom() - 7, 7, 4), 1, 1);
    }

    // The product name.
    QFont name = UiFont(40, true);
    name.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    painter.setFont(name);
    painter.setPen(QColor(0, 0, 0, 80));
    // The name's first word goes on the first line and everything after the first space on the
    // second; each is drawn twice, a translucent dark copy 2 pixels down and right as a shadow,
    // then the colour.
    painter.drawText(QPointF(r.left() + 28 + 2, r.top() + 76 + 2), ProductName.section(' ', 0, 0));
    painter.setPen(Qt::white);
    painter.drawText(QPointF(r.left() + 28, r.top() + 76), ProductName.section(' ', 0, 0));
    QFont second = UiFont(46, true);
    painter.setFont(second);
    painter.setPen(QColor(0, 0, 0, 80));
    painter.drawText(QPointF(r.left() + 28 + 2, r.top() + 124 + 2), ProductName.section(' ', 1));
    painter.setPen(QColor(255, 222, 130));
    painter.drawText(QPointF(r.left() + 28, r.top() + 124), ProductName.section(' ', 1));
    // 34 instead of 28 leaves a 6-pixel gap after the second line's text; the version's baseline
    // at 104 sits above that line's 124.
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
    // The painter is the caller's, so its render hint, pen and brush are restored at the end.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The inset is larger on the right and bottom, leaving room for the shadow there.
    const QRectF card = QRectF(area).adjusted(3.5, 3.5, -5.5, -5.5);
    // A soft shadow below and to the right, as if the album lay on the shelf.
    for (int r = 3; r >= 1; --r) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 45, 80, 16));
        p.drawRoundedRect(card.translated(1.5, 2).adjusted(-r, -r, r, r), 6 + r, 6 + r);
    }
    QLinearGradient fill(card.topLeft(), card.bottomLeft());
    QColor border;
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
    p.setPen(QPen(border, look == 2 ? 2.0 : 1.0));
    p.drawRoundedRect(card, 6, 6);
    // A binding strip on the left edge.
    QRectF spine(card.left() + 2, card.top() + 6, 3, card.height() - 12);
    p.setPen(Qt::NoPen);
    p.setBrush(look == 2 ? QColor(25, 78, 170, 150) : QColor(51, 102, 153, 60));
    p.drawRoundedRect(spine, 1.5, 1.5);
    p.restore();
}

// The list index is the look: 0 plain, 1 under the mouse, 2 selected, each 155x100 logical pixels.
QList<QPixmap> AlbumBackImages(qreal scale) {
    QList<QPixmap> backs;
    for (int look = 0; look < 3; ++look)
        backs.append(MakePicture(QSize(155, 100), scale,
                                 [look](QPainter& p, const QRect& r) { PaintAlbumBack(p, r, look); }));
    return backs;
}

QIcon ProgramIcon() {
    QIcon icon;
    // One 64-unit design drawn at six sizes, scaled so 64 units fill each side.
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
        // The photo is tilted 6 degrees about the point (36, 32) and the transform is restored
        // before the red triangle over the cover's lower right.
        p.save();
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
        p.setBrush(QColor(224, 72, 72));
        p.drawPolygon(QPolygonF({QPointF(40, 46), QPointF(52, 46), QPointF(46, 56)}));
        // The painter is ended before the pixmap is added to the icon, so its painting is
        // complete.
        p.end();
        icon.addPixmap(picture);
    }
    return icon;
}
