/*
 * Paints the album class icons and the icon chooser's backgrounds with QPainter and turns them
 * into pixmaps. PaintAlbumIcon scales a 131 x 58 design space onto the target area and draws two
 * tilted cards through PaintCard. It fills the front card with PaintScene and adds PaintSymbol on
 * the right, and these helpers share Sky, Hills, Sun and Person. PaintIconBack draws one of three
 * rounded backgrounds. Make runs either painter once per index into transparent pixmaps at a given
 * screen scale, and AlbumIconImages and IconBackImages return those as lists.
 */
#include "ui/main_window/album_icons.h"
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {
// kBlue ends the symbol gradient and edges the selected background; kDeepBlue outlines the
// symbols.
const QColor kBlue(51, 102, 153);
const QColor kDeepBlue(28, 52, 82);

// A small framed photograph with a scene inside: the part every album icon shares.
void PaintCard(QPainter& p, const QRectF& card, qreal tilt,
               const std::function<void(QPainter&, const QRectF&)>& scene) {
    // save and restore keep this card's rotation and clip to itself, so the next card and the
    // symbol start from the caller's state.
    p.save();
    // Translating to the centre before rotating turns the card about its own centre. For the card
    // (10, 6, 68, 46) the centre is (44, 29), and the frame becomes (-34, -23, 68, 46) around it.
    p.translate(card.center());
    p.rotate(tilt);
    const QRectF frame(-card.width() / 2, -card.height() / 2, card.width(), card.height());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    // A translucent shadow 1.5 to the right and 2 down, drawn first so the white card covers all
    // of it but the edge.
    p.drawRoundedRect(frame.translated(1.5, 2), 2, 2);
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(160, 176, 196), 0.8));
    p.drawRoundedRect(frame, 2, 2);
    // Leaves a 3-pixel white border: a 68 x 46 card keeps a 62 x 40 scene.
    const QRectF inner = frame.adjusted(3, 3, -3, -3);
    // The clip lets a scene draw past its rectangle without covering the border, as the people
    // standing below the bottom edge do.
    p.setClipRect(inner);
    scene(p, inner);
    p.restore();
}

// Fills the whole rectangle with a vertical gradient. PaintScene also uses it for the sea.
void Sky(QPainter& p, const QRectF& r, QColor top, QColor bottom) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(r, g);
}

// Heights are fractions of the rectangle measured from its top, so the hills fit any scene size.
// The far ridge, starting at 62% of the height, is drawn first, and the near ridge, starting at
// 80%, is drawn over it.
void Hills(QPainter& p, const QRectF& r, QColor near, QColor far) {
    QPainterPath back;
    back.moveTo(r.left(), r.bottom());
    back.lineTo(r.left(), r.top() + r.height() * 0.62);
    back.quadTo(r.left() + r.width() * 0.3, r.top() + r.height() * 0.25, r.left() + r.width() * 0.6,
                r.top() + r.height() * 0.6);
    back.quadTo(r.left() + r.width() * 0.8, r.top() + r.height() * 0.4, r.right(),
                r.top() + r.height() * 0.55);
    back.lineTo(r.right(), r.bottom());
    p.setPen(Qt::NoPen);
    p.setBrush(far);
    p.drawPath(back);
    QPainterPath front;
    front.moveTo(r.left(), r.bottom());
    front.lineTo(r.left(), r.top() + r.height() * 0.8);
    front.quadTo(r.left() + r.width() * 0.5, r.top() + r.height() * 0.6, r.right(),
                 r.top() + r.height() * 0.82);
    front.lineTo(r.right(), r.bottom());
    p.setBrush(near);
    p.drawPath(front);
}

// A disc shading from pale yellow at the centre to orange at the radius.
void Sun(QPainter& p, QPointF at, qreal radius) {
    QRadialGradient g(at, radius);
    g.setColorAt(0, QColor(255, 244, 170));
    g.setColorAt(1, QColor(255, 196, 60));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(at, radius, radius);
}

// feet is the bottom centre of the figure. The head circle, of radius 0.2 x height, has its top at
// feet.y - height. The body is a bell 0.28 x height to either side at the feet, rising to 0.62 x
// height. A height of 34 gives a head radius of 6.8.
void Person(QPainter& p, QPointF feet, qreal height, QColor shirt) {
    const qreal head = height * 0.2;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(238, 196, 160));
    p.drawEllipse(QPointF(feet.x(), feet.y() - height + head), head, head);
    p.setBrush(shirt);
    QPainterPath body;
    body.moveTo(feet.x() - height * 0.28, feet.y());
    body.quadTo(feet.x() - height * 0.3, feet.y() - height * 0.62, feet.x(), feet.y() - height * 0.62);
    body.quadTo(feet.x() + height * 0.3, feet.y() - height * 0.62, feet.x() + height * 0.28, feet.y());
    body.closeSubpath();
    p.drawPath(body);
}

// The symbol on the right half of each icon, in the program's blue.
void PaintSymbol(QPainter& p, const QRectF& r, int index) {
    // The cases change the brush, the pen and, for the aeroplane, the transform; restore hands the
    // caller's state back.
    p.save();
    const QPointF c = r.center();
    // s is the shorter side, so each symbol keeps its shape in a rectangle that is not square. For
    // the 38 x 38 area, s is 38.
    const qreal s = std::min(r.width(), r.height());
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, QColor(102, 153, 204));
    fill.setColorAt(1, kBlue);
    p.setBrush(fill);
    p.setPen(QPen(kDeepBlue, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Indices 0 to 3 have a symbol of their own; every other index, 4 included, draws the leaf.
    switch (index) {
    case 0: { // camera
        // The body is 0.9s wide and 0.6s high around the centre. The raised top plate is drawn
        // first so the body covers its lower edge. Then come a lens of two circles, 0.05s below
        // the centre, and a yellow dot near the top right.
        const QRectF body(c.x() - s * 0.45, c.y() - s * 0.25, s * 0.9, s * 0.6);
        p.drawRoundedRect(QRectF(c.x() - s * 0.18, body.top() - s * 0.12, s * 0.36, s * 0.16), 2, 2);
        p.drawRoundedRect(body, 4, 4);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(c.x(), c.y() + s * 0.05), s * 0.2, s * 0.2);
        p.setBrush(kDeepBlue);
        p.drawEllipse(QPointF(c.x(), c.y() + s * 0.05), s * 0.11, s * 0.11);
        p.setBrush(QColor(255, 220, 120));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(body.right() - s * 0.12, body.top() + s * 0.1), s * 0.05, s * 0.05);
        break;
    }
    // Two mirrored cubic curves run from the bottom point at +0.38s up to the notch at -0.18s.
    case 1: { // heart: family and friends
        QPainterPath heart;
        heart.moveTo(c.x(), c.y() + s * 0.38);
        heart.cubicTo(c.x() - s * 0.55, c.y() + s * 0.0, c.x() - s * 0.4, c.y() - s * 0.45, c.x(),
                      c.y() - s * 0.18);
        heart.cubicTo(c.x() + s * 0.4, c.y() - s * 0.45, c.x() + s * 0.55, c.y() + s * 0.0, c.x(),
                      c.y() + s * 0.38);
        QLinearGradient red(r.topLeft(), r.bottomLeft());
        red.setColorAt(0, QColor(240, 110, 120));
        red.setColorAt(1, QColor(190, 40, 60));
        p.setBrush(red);
        p.setPen(QPen(QColor(120, 20, 40), 1.2));
        p.drawPath(heart);
        break;
    }
    // The plane is built around the origin with its nose on +x and is mirrored about the x axis.
    // It is then turned 30 degrees anticlockwise on screen, so it climbs to the right.
    case 2: { // aeroplane: travel
        p.translate(c);
        p.rotate(-30);
        QPainterPath plane;
        plane.moveTo(s * 0.46, 0);
        plane.quadTo(s * 0.46, s * 0.06, s * 0.3, s * 0.06);
        plane.lineTo(s * 0.05, s * 0.06);
        plane.lineTo(-s * 0.12, s * 0.42);
        plane.lineTo(-s * 0.2, s * 0.42);
        plane.lineTo(-s * 0.1, s * 0.06);
        plane.lineTo(-s * 0.32, s * 0.06);
        plane.lineTo(-s * 0.42, s * 0.2);
        plane.lineTo(-s * 0.48, s * 0.2);
        plane.lineTo(-s * 0.42, 0);
        plane.lineTo(-s * 0.48, -s * 0.2);
        plane.lineTo(-s * 0.42, -s * 0.2);
        plane.lineTo(-s * 0.32, -s * 0.06);
        plane.lineTo(-s * 0.1, -s * 0.06);
        plane.lineTo(-s * 0.2, -s * 0.42);
        plane.lineTo(-s * 0.12, -s * 0.42);
        plane.lineTo(s * 0.05, -s * 0.06);
        plane.lineTo(s * 0.3, -s * 0.06);
        plane.quadTo(s * 0.46, -s * 0.06, s * 0.46, 0);
        p.drawPath(plane);
        break;
    }
    // The lid is wider than the box and overlaps its top. The ribbon runs from the lid's top to
    // the box's bottom, and two loops above the lid make the bow.
    case 3: { // gift: celebrations
        const QRectF box(c.x() - s * 0.36, c.y() - s * 0.1, s * 0.72, s * 0.48);
        const QRectF lid(c.x() - s * 0.42, c.y() - s * 0.26, s * 0.84, s * 0.18);
        p.drawRect(box);
        p.drawRect(lid);
        p.setBrush(QColor(240, 190, 70));
        p.setPen(QPen(QColor(160, 110, 20), 1));
        p.drawRect(QRectF(c.x() - s * 0.07, lid.top(), s * 0.14, box.bottom() - lid.top()));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(200, 140, 30), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawEllipse(QRectF(c.x() - s * 0.26, lid.top() - s * 0.2, s * 0.24, s * 0.2));
        p.drawEllipse(QRectF(c.x() + s * 0.02, lid.top() - s * 0.2, s * 0.24, s * 0.2));
        break;
    }
    // Two cubic curves join the lower-left tip to the upper-right tip, and the vein runs from the
    // lower-left tip towards the middle.
    default: { // leaf: nature
        QPainterPath leaf;
        leaf.moveTo(c.x() - s * 0.38, c.y() + s * 0.38);
        leaf.cubicTo(c.x() - s * 0.4, c.y() - s * 0.2, c.x() + s * 0.1, c.y() - s * 0.45, c.x() + s * 0.42,
                     c.y() - s * 0.42);
        leaf.cubicTo(c.x() + s * 0.45, c.y() + s * 0.0, c.x() + s * 0.1, c.y() + s * 0.42, c.x() - s * 0.38,
                     c.y() + s * 0.38);
        QLinearGradient green(r.topLeft(), r.bottomRight());
        green.setColorAt(0, QColor(150, 210, 110));
        green.setColorAt(1, QColor(60, 140, 60));
        p.setBrush(green);
        p.setPen(QPen(QColor(40, 100, 40), 1.2));
        p.drawPath(leaf);
        p.setPen(QPen(QColor(40, 100, 40), 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(c.x() - s * 0.38, c.y() + s * 0.38), QPointF(c.x() + s * 0.25, c.y() - s * 0.25));
        break;
    }
    }
    p.restore();
}

// Uses the same index order as PaintSymbol: 0 hills with a sun, 1 three people, 2 sea with a palm,
// 3 balloons, and any other index a meadow with a tree. Everything is placed by fractions of r,
// and PaintCard's clip cuts whatever reaches past it.
void PaintScene(QPainter& p, const QRectF& r, int index) {
    switch (index) {
    case 0:
        Sky(p, r, QColor(120, 170, 225), QColor(200, 225, 245));
        // The sun sits in the upper right, sized by the scene height.
        Sun(p, QPointF(r.right() - r.width() * 0.25, r.top() + r.height() * 0.3), r.height() * 0.16);
        Hills(p, r, QColor(90, 160, 80), QColor(140, 190, 120));
        break;
    case 1:
        Sky(p, r, QColor(250, 220, 190), QColor(255, 240, 225));
        // The feet sit one pixel below the bottom edge, where the clip hides them, so no sky shows
        // under the figures. From left to right the heights are 0.85, 0.75 and 0.5 of the scene.
        Person(p, QPointF(r.left() + r.width() * 0.3, r.bottom() + 1), r.height() * 0.85,
               QColor(70, 120, 190));
        Person(p, QPointF(r.left() + r.width() * 0.55, r.bottom() + 1), r.height() * 0.75,
               QColor(210, 80, 100));
        Person(p, QPointF(r.left() + r.width() * 0.78, r.bottom() + 1), r.height() * 0.5,
               QColor(240, 180, 60));
        break;
    case 2: {
        Sky(p, r, QColor(70, 140, 210), QColor(170, 215, 240));
        Sun(p, QPointF(r.left() + r.width() * 0.22, r.top() + r.height() * 0.32), r.height() * 0.14);
        // The lower 32% becomes sea, using Sky for its gradient. The sand ellipse reaches to 1.15
        // of the width and is cut by the clip.
        QRectF sea(r.left(), r.top() + r.height() * 0.68, r.width(), r.height() * 0.32);
        Sky(p, sea, QColor(40, 110, 170), QColor(30, 80, 140));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(240, 220, 160));
        p.drawEllipse(QRectF(r.left() + r.width() * 0.45, r.top() + r.height() * 0.6, r.width() * 0.7,
                             r.height() * 0.3));
        p.setPen(QPen(QColor(110, 80, 40), 1.6));
        const QPointF base(r.left() + r.width() * 0.74, r.top() + r.height() * 0.7);
        p.drawLine(base, base + QPointF(-2, -r.height() * 0.45));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 150, 70));
        const QPointF top = base + QPointF(-2, -r.height() * 0.45);
        // Angles -60, 15, 90, 165 and 240 give five fronds, each an ellipse rotated about the top
        // of the trunk.
        for (int a = -60; a <= 240; a += 75) {
            p.save();
            p.translate(top);
            p.rotate(a);
            p.drawEllipse(QRectF(0, -1.6, r.width() * 0.2, 3.2));
            p.restore();
        }
        break;
    }
    case 3: {
        Sky(p, r, QColor(60, 50, 110), QColor(110, 80, 150));
        const QColor colours[] = {QColor(240, 90, 90), QColor(250, 200, 70), QColor(100, 200, 240),
                                  QColor(150, 230, 120)};
        for (int i = 0; i < 4; ++i) {
            // Balloons sit at 0.18, 0.40, 0.62 and 0.84 of the width, with every second one 12%
            // lower. Each string starts in the lower part of its balloon.
            const QPointF at(r.left() + r.width() * (0.18 + 0.22 * i),
                             r.top() + r.height() * (0.35 + 0.12 * (i % 2)));
            p.setPen(QPen(QColor(230, 230, 230), 0.7));
            p.drawLine(at + QPointF(0, r.height() * 0.16), at + QPointF(1, r.height() * 0.7));
            p.setPen(Qt::NoPen);
            p.setBrush(colours[i]);
            p.drawEllipse(at, r.width() * 0.09, r.height() * 0.17);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 200));
        // Seven small dots along the top, with i % 3 staggering them over three heights.
        for (int i = 0; i < 7; ++i)
            p.drawEllipse(QPointF(r.left() + r.width() * (0.1 + 0.13 * i),
                                  r.top() + r.height() * (0.1 + 0.05 * (i % 3))),
                          0.9, 0.9);
        break;
    }
    default: {
        Sky(p, r, QColor(150, 200, 235), QColor(215, 235, 220));
        Hills(p, r, QColor(70, 140, 60), QColor(120, 175, 100));
        p.setPen(Qt::NoPen);
        // A 3-pixel trunk rises half the scene height from the bottom, with a crown over its top
        // and two small flowers at the lower right.
        const QPointF stem(r.left() + r.width() * 0.32, r.bottom());
        p.setBrush(QColor(110, 80, 40));
        p.drawRect(QRectF(stem.x() - 1.5, stem.y() - r.height() * 0.5, 3, r.height() * 0.5));
        p.setBrush(QColor(50, 120, 50));
        p.drawEllipse(QPointF(stem.x(), stem.y() - r.height() * 0.6), r.width() * 0.15, r.height() * 0.25);
        p.setBrush(QColor(240, 230, 90));
        p.drawEllipse(QPointF(r.left() + r.width() * 0.7, r.bottom() - r.height() * 0.18), 2, 2);
        p.setBrush(QColor(240, 120, 160));
        p.drawEllipse(QPointF(r.left() + r.width() * 0.8, r.bottom() - r.height() * 0.12), 2, 2);
        break;
    }
    }
}
} // namespace

// Drawing happens in a 131 x 58 space scaled to the area. An area of 262 x 116 gives sx = sy = 2;
// an area of another shape stretches the icon unevenly.
void PaintAlbumIcon(QPainter& painter, const QRect& area, int index) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal sx = area.width() / qreal(AlbumIconWidth), sy = area.height() / qreal(AlbumIconHeight);
    painter.translate(area.topLeft());
    painter.scale(sx, sy);
    // Indices outside 0 to AlbumIconCount - 1 get a dashed frame. This path returns early, so it
    // restores the painter itself.
    if (index < 0 || index >= AlbumIconCount) {
        painter.setPen(QPen(QColor(160, 176, 196), 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(4.5, 4.5, 72, 48), 3, 3);
        painter.restore();
        return;
    }
    // Two photographs fanned out, the front one showing the class's scene, and the
    // class's symbol beside them.
    PaintCard(painter, QRectF(10, 6, 68, 46), -7,
              [](QPainter& p, const QRectF& r) { p.fillRect(r, QColor(225, 232, 240)); });
    // Drawn second, tilted 4 degrees, so it lies over the plain card tilted -7 degrees.
    PaintCard(painter, QRectF(6, 7, 70, 47), 4,
              [index](QPainter& p, const QRectF& r) { PaintScene(p, r, index); });
    // The symbol takes x 86 to 124 of the 131 design width, to the right of the cards.
    PaintSymbol(painter, QRectF(86, 10, 38, 38), index);
    painter.restore();
}

// Looks 1 and 2 have their own colours; any other value gets the normal look. The area is inset by
// 1 pixel, and the further 0.5 puts a 1-pixel edge on pixel centres so it stays sharp.
void PaintIconBack(QPainter& painter, const QRect& area, int look) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(area).adjusted(1, 1, -1, -1);
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    QColor border;
    switch (look) {
    case 1: // mouse over: lighter, with a brighter edge
        fill.setColorAt(0, QColor(255, 255, 255));
        fill.setColorAt(1, QColor(214, 232, 250));
        border = QColor(102, 153, 204);
        break;
    case 2: // selected
        fill.setColorAt(0, QColor(153, 204, 238));
        fill.setColorAt(1, QColor(90, 145, 200));
        border = kBlue;
        break;
    default:
        fill.setColorAt(0, QColor(250, 252, 255));
        fill.setColorAt(1, QColor(226, 235, 245));
        border = QColor(176, 196, 218);
        break;
    }
    // The selected look has a 2-pixel border and a second, half-transparent white outline 2 pixels
    // inside it.
    painter.setPen(QPen(border, look == 2 ? 2 : 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    if (look == 2) {
        painter.setPen(QPen(QColor(255, 255, 255, 150), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(2.5, 2.5, -2.5, -2.5), 4, 4);
    }
    painter.restore();
}

namespace {
// Each picture holds size x scale device pixels with a device pixel ratio of scale, so it still
// measures size in logical pixels. At scale 2 an icon is 262 x 116 device pixels and 131 x 58
// logical. paint gets the logical rectangle and the index, from 0 to count - 1.
QList<QPixmap> Make(int count, QSize size, qreal scale, void (*paint)(QPainter&, const QRect&, int)) {
    QList<QPixmap> out;
    for (int i = 0; i < count; ++i) {
        QPixmap pixmap(size * scale);
        pixmap.setDevicePixelRatio(scale);
        // The transparent fill keeps the corners outside the rounded and tilted shapes
        // see-through.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(painter, QRect(QPoint(0, 0), size), i);
        out.append(pixmap);
    }
    return out;
}
} // namespace

// One picture per class, in class order, so TAlbumBtn's IconImages[Class] finds the album's icon.
QList<QPixmap> AlbumIconImages(qreal scale) {
    return Make(AlbumIconCount, QSize(AlbumIconWidth, AlbumIconHeight), scale, &PaintAlbumIcon);
}

// Index 0 is normal, 1 mouse over and 2 selected, matching PaintIconBack's looks.
QList<QPixmap> IconBackImages(qreal scale) {
    return Make(3, QSize(IconBackWidth, IconBackHeight), scale, &PaintIconBack);
}
