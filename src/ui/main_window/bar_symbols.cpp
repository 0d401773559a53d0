// The symbols of the small flat buttons around the album column and the photo area.
#include "ui/widgets/artwork.h"
#include "ui/widgets/artwork_style.h"
#include <QLinearGradient>
#include <QPainterPath>
#include <cmath>

using namespace artwork;

namespace {
// Draws the shaft, then a filled triangular head at to: its tip lies one unit past to along the
// unit direction u, and its base corners lie head back along u and 0.7 * head to either side along
// the normal n. Example: from (0,0) to (10,0) with head 4 gives u = (1,0), n = (0,1) and corners
// (11,0), (6,2.8), (6,-2.8).
void Arrow(QPainter& p, QPointF from, QPointF to, qreal head) {
    p.drawLine(from, to);
    const QPointF d = to - from;
    const qreal len = std::hypot(d.x(), d.y());
    // A zero-length arrow draws only its point: returning here avoids dividing by zero.
    if (len <= 0)
        return;
    const QPointF u = d / len, n(-u.y(), u.x());
    QPolygonF tip;
    tip << to + u * 1.0 << to - u * head + n * head * 0.7 << to - u * head - n * head * 0.7;
    // The brush takes the pen colour only for the head; save and restore hand the caller back its
    // own brush.
    p.save();
    p.setBrush(p.pen().color());
    p.drawPolygon(tip);
    p.restore();
}

// The ring is r inset by 22% on each side. Qt arc angles are in sixteenths of a degree,
// counter-clockwise from three o'clock: one case runs from 200 degrees through -250 to -50, the
// other from -20 through 250 to 230, and a is that end angle. The end point subtracts the sine
// because screen y grows downward. dir is tangent to the ring there, and the 0.2-long shaft around
// the end leaves only the head (0.28 of the ring width) visible.
void TurnArrow(QPainter& p, const QRectF& r, bool clockwise) {
    const QRectF ring =
        r.adjusted(r.width() * 0.22, r.height() * 0.22, -r.width() * 0.22, -r.height() * 0.22);
    p.drawArc(ring, clockwise ? 200 * 16 : -20 * 16, clockwise ? -250 * 16 : 250 * 16);
    const qreal a = (clockwise ? -50.0 : 230.0) * M_PI / 180.0;
    const QPointF end(ring.center().x() + ring.width() / 2 * std::cos(a),
                      ring.center().y() - ring.height() / 2 * std::sin(a));
    const QPointF dir = clockwise ? QPointF(-std::sin(a), -std::cos(a)) : QPointF(std::sin(a), std::cos(a));
    Arrow(p, end - dir * 0.1, end + dir * 0.1, ring.width() * 0.28);
}

// A filled rectangle outlined with the caller's current pen; the caller's brush is restored
// afterwards.
void Thumb(QPainter& p, const QRectF& r, const QColor& fill) {
    p.save();
    p.setBrush(fill);
    p.drawRect(r);
    p.restore();
}
} // namespace

// The painter state is saved here and restored at the end, so the caller's pen, brush and hints
// are unchanged. The face is inset by half a pixel so its one-pixel outline falls on pixel centres
// with antialiasing.
void PaintBarButton(QPainter& painter, const QRect& area, ButtonLook look, BarSymbol symbol) {
    QPainter& p = painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF face = QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5);
    // Only Hot and Down get a rounded gradient face; other looks draw the symbol alone over
    // whatever lies behind.
    if (look == ButtonLook::Hot || look == ButtonLook::Down) {
        QLinearGradient g(face.topLeft(), face.bottomLeft());
        g.setColorAt(0, look == ButtonLook::Down ? QColor(190, 212, 238) : QColor(255, 255, 255));
        g.setColorAt(1, look == ButtonLook::Down ? QColor(160, 192, 228) : QColor(218, 232, 248));
        p.setBrush(g);
        p.setPen(QPen(QColor(102, 153, 204), 1));
        p.drawRoundedRect(face, 3, 3);
    }
    const QColor ink = look == ButtonLook::Disabled ? QColor(168, 180, 194) : kInk;
    const QColor blue = look == ButtonLook::Disabled ? QColor(190, 200, 212) : ProgramBlue();
    // The symbol sits in a centred square of 72% of the shorter side. Example: a 26 x 26 area
    // gives a 25-wide face, an 18 x 18 r, h = 9 and a pen width of 25 / 13 = 1.92; below s = 19.5
    // the width stays at 1.5.
    const qreal s = std::min(face.width(), face.height());
    const QRectF r(face.center().x() - s * 0.36, face.center().y() - s * 0.36, s * 0.72, s * 0.72);
    const qreal w = std::max(1.5, s / 13.0);
    p.setPen(QPen(blue, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QPointF c = r.center();
    const qreal h = r.width() / 2;
    // A symbol without a case gets only the face.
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
        p.drawLine(QPointF(r.left(), c.y() - h * 0.45), QPointF(r.right(), c.y() - h * 0.45));
        p.drawLine(QPointF(r.left(), c.y() + h * 0.45), QPointF(r.right(), c.y() + h * 0.45));
        p.setPen(QPen(blue, w * 0.8));
        p.setBrush(QColor(255, 255, 255));
        // The knobs are filled white so they cover the track; the upper one sits left of centre,
        // the lower one right.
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
            // The lines lie 0.5h, 0.95h and 1.4h below the top, that is at 25%, 47.5% and 70% of
            // the 2h-high square.
            const qreal y = r.top() + h * (0.5 + 0.45 * i);
            p.drawLine(QPointF(r.left() + h * 0.45, y), QPointF(r.right() - h * 0.45, y));
        }
        break;
    }
    case BarSymbol::MoveBack:
    case BarSymbol::MoveNext: {
        const bool back = symbol == BarSymbol::MoveBack;
        p.setPen(QPen(ink, w * 0.7));
        // The MoveBack thumbnail takes the right half and its arrow runs leftward just beneath it
        // (0.75h below centre); MoveNext mirrors both.
        Thumb(p, QRectF(back ? c.x() : r.left(), c.y() - h * 0.5, h, h), QColor(153, 204, 238));
        p.setPen(QPen(blue, w, Qt::SolidLine, Qt::RoundCap));
        Arrow(p, QPointF(back ? c.x() - h * 0.1 : c.x() + h * 0.1, c.y() + h * 0.75),
              QPointF(back ? r.left() + h * 0.1 : r.right() - h * 0.1, c.y() + h * 0.75), h * 0.35);
        break;
    }
    case BarSymbol::Sort: {
        p.setPen(QPen(ink, w * 0.8, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 3; ++i) {
            // The bars lie 0.3h, 1.0h and 1.7h below the top and grow 0.5h, 0.85h and 1.2h long.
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
        p.setBrush(add ? QColor(46, 139, 87) : QColor(190, 45, 45));
        // The disabled grey overrides the green or red of the badge.
        if (look == ButtonLook::Disabled)
            p.setBrush(QColor(190, 200, 212));
        p.drawEllipse(b, h * 0.42, h * 0.42);
        p.setPen(QPen(Qt::white, w * 0.9, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(b - QPointF(h * 0.22, 0), b + QPointF(h * 0.22, 0));
        // Both badges get the horizontal stroke; only Add gets the vertical one, making a plus.
        if (add)
            p.drawLine(b - QPointF(0, h * 0.22), b + QPointF(0, h * 0.22));
        break;
    }
    case BarSymbol::SelectAll:
    case BarSymbol::DeselectAll: {
        const bool all = symbol == BarSymbol::SelectAll;
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j) {
                // Cells of 0.9h on a 1.05h step span 1.95h of the 2h square.
                const QRectF cell(r.left() + i * h * 1.05, r.top() + j * h * 1.05, h * 0.9, h * 0.9);
                p.setPen(QPen(all ? blue : ink, all ? w : w * 0.6));
                p.setBrush(all ? QColor(153, 204, 238) : QColor(255, 255, 255));
                p.drawRect(cell);
            }
        break;
    }
    case BarSymbol::ShowSelected:
    // Both symbols draw the same magnifier: a lens shifted up-left and a handle running diagonally
    // out from 0.28h to 0.85h.
    case BarSymbol::ShowSelect: {
        p.setPen(QPen(ink, w * 0.8));
        p.drawEllipse(c - QPointF(h * 0.15, h * 0.15), h * 0.55, h * 0.55);
        p.setPen(QPen(blue, w * 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(h * 0.28, h * 0.28), c + QPointF(h * 0.85, h * 0.85));
        break;
    }
    case BarSymbol::ListTop:
    case BarSymbol::ListBottom: {
        const bool top = symbol == BarSymbol::ListTop;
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
        // dy = -1 puts the apex 0.55h above the centre and the base 0.35h below it, so ListBack
        // points up and ListNext down; the base is 1.2h wide.
        const qreal dy = back ? -1 : 1;
        tri << QPointF(c.x(), c.y() + dy * h * 0.55) << QPointF(c.x() - h * 0.6, c.y() - dy * h * 0.35)
            << QPointF(c.x() + h * 0.6, c.y() - dy * h * 0.35);
        p.setPen(QPen(blue, w * 0.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(blue);
        p.drawPolygon(tri);
        break;
    }
    }
    // Matches the save at the start.
    p.restore();
}
