// The toolbar symbols of the main window, drawn on a 32 x 32 face.
#include "ui/widgets/artwork.h"
#include "ui/widgets/artwork_style.h"
#include <QLinearGradient>
#include <QPainterPath>
#include <functional>

using namespace artwork;

namespace {
// Small shapes the toolbar symbols are built from, in a 32 x 32 frame.
void Album(QPainter& p, const QPointF& at, const QColor& cover) {
    // Draws a closed book with a spine line and a picture label: the 18 x 22 cover is shaded from
    // a lighter tint at its top-left corner to the given colour at its bottom-right, and at is its
    // top-left corner in the 32 x 32 frame.
    QLinearGradient fill(at, at + QPointF(18, 22));
    fill.setColorAt(0, cover.lighter(130));
    fill.setColorAt(1, cover);
    p.setPen(QPen(cover.darker(150), 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(at.x(), at.y(), 18, 22), 2, 2);
    // The near-opaque white rectangle is the label, 10 x 8 units starting 5 right and 4 down. The
    // green hill drawn next stays inside it, from x 5 to 15 and y 7 to 12.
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

// Draws a round badge of radius 6.5 at centre, then lets mark draw its sign with a white,
// round-capped pen 2 units wide, in coordinates where (0, 0) is the badge's centre.
void Badge(QPainter& p, const QPointF& centre, const QColor& colour,
           const std::function<void(QPainter&)>& mark) {
    p.setPen(QPen(colour.darker(140), 1));
    p.setBrush(colour);
    p.drawEllipse(centre, 6.5, 6.5);
    // save and restore keep the translation and the white pen from reaching the shapes drawn after
    // the badge.
    p.save();
    p.translate(centre);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    mark(p);
    p.restore();
}

// Draws a diskette filling r, with its top-right corner cut off by 4 units. For r = (5, 5, 22, 22)
// the upper shutter strip is 7.92 high, and the lower label starts 12.1 down and is 7.9 high.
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
    // The dark slot sits 9 units in from the right edge, on top of the light upper strip.
    p.drawRect(QRectF(r.right() - 9, r.top() + 2, 2.5, r.height() * 0.3));
    p.setBrush(QColor(250, 250, 250));
    p.drawRoundedRect(
        QRectF(r.left() + 3.5, r.top() + r.height() * 0.55, r.width() - 7, r.height() * 0.45 - 2), 1, 1);
}
} // namespace

// Paints an optional raised or pressed face behind the symbol, then the symbol itself on a 32 x 32
// frame centred in area.
void PaintToolButton(QPainter& painter, const QRect& area, ButtonLook look, ToolSymbol symbol) {
    // Insetting by half a unit puts the 1-unit outline on whole pixels, so it is drawn sharp
    // instead of blurred across two pixels.
    const QRectF face = QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5);
    // Normal and Disabled buttons get no face, only the symbol.
    if (look == ButtonLook::Hot || look == ButtonLook::Down) {
        QLinearGradient fill(face.topLeft(), face.bottomLeft());
        fill.setColorAt(0, look == ButtonLook::Down ? QColor(176, 204, 232) : QColor(248, 251, 255));
        fill.setColorAt(1, look == ButtonLook::Down ? QColor(204, 222, 242) : QColor(214, 230, 248));
        painter.setPen(QPen(QColor(102, 153, 204), 1));
        painter.setBrush(fill);
        painter.drawRoundedRect(face, 4, 4);
    }
    // Everything from here up to the restore at the end, including the translation, the opacity
    // and every pen and brush the symbols set, is undone afterwards.
    painter.save();
    // Centres the 32 x 32 frame in the button. A 40 x 36 area moves it by (4, 2), and a pressed
    // button shifts it a further half unit down and right, so the symbol seems to sink.
    painter.translate(area.topLeft() + QPointF((area.width() - 32) / 2.0, (area.height() - 32) / 2.0) +
                      (look == ButtonLook::Down ? QPointF(0.5, 0.5) : QPointF()));
    // A disabled symbol is drawn at 35 % opacity instead of in different colours.
    if (look == ButtonLook::Disabled)
        painter.setOpacity(0.35);
    const QColor blue = ProgramBlue();
    switch (symbol) {
    case ToolSymbol::NewAlbum:
        Album(painter, QPointF(5, 4), blue);
        Badge(painter, QPointF(23, 23), QColor(60, 160, 80), [](QPainter& p) {
            p.drawLine(QPointF(-3.5, 0), QPointF(3.5, 0));
            p.drawLine(QPointF(0, -3.5), QPointF(0, 3.5));
        });
        break;
    case ToolSymbol::OpenAlbum: {
        painter.setPen(QPen(QColor(170, 120, 30), 1));
        painter.setBrush(QColor(246, 196, 84));
        // The folder's back is drawn first and the album after it, then the flap over both, so the
        // album seems to stand inside the open folder.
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
        // The diskette is smaller and moved up and left here, which leaves the lower-right corner
        // free for the pencil.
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
        // Four sprocket holes along each edge at x 4, 8.5, 13 and 17.5; the frame drawn below sits
        // between the two rows.
        for (int hole = 0; hole < 4; ++hole) {
            painter.drawRect(QRectF(4 + hole * 4.5, 8.5, 2.4, 2));
            painter.drawRect(QRectF(4 + hole * 4.5, 21.5, 2.4, 2));
        }
        painter.setBrush(QColor(130, 190, 235));
        painter.drawRect(QRectF(4, 12, 16, 8));
        QPainterPath arrow;
        // The arrow starts at x 16, inside the picture frame, and its tip reaches x 31, just short
        // of the edge of the 32-unit frame.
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
        // The outline steps through 16 angles a = i · π / 8, which is 22.5 degrees apart. Even
        // steps sit at radius 13.5 (a tooth) and odd steps at 10.5 (a gap). Each step adds two
        // points 0.45 of a step (about 10 degrees) either side of its angle, so teeth and gaps are
        // flat instead of pointed.
        const int teeth = 8;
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
        // With the path's default odd-even fill rule, this inner circle is left unfilled and shows
        // as the hole of the gear.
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
        // The radial gradient is brightest above and left of the centre, which gives the ball its
        // highlight.
        QRadialGradient fill(QPointF(12, 10), 18);
        fill.setColorAt(0, QColor(120, 170, 220));
        fill.setColorAt(1, blue);
        painter.setPen(QPen(blue.darker(130), 1));
        painter.setBrush(fill);
        painter.drawEllipse(QPointF(16, 16), 12.5, 12.5);
        painter.setPen(Qt::white);
        painter.setFont(UiFont(19, true));
        painter.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    }
    painter.restore();
}
