#include "ui/main_window/photo_list_delegate.h"
#include "ui/widgets/artwork.h"
#include "ui/main_window/photo_list_model.h"
#include <QPainter>
#include <QPainterPath>

namespace {
const QColor kCard(153, 204, 238);
// The strip is 124 pixels high with its scroll bar, so the cards are tight above and
// below and keep their room at the sides.
constexpr int kMargin = 6;   // left and right of the card
constexpr int kMarginY = 1;  // above and below the card
constexpr int kPad = 4;      // inside the card, left and right of the picture
constexpr int kPadY = 1;     // inside the card, above the picture and below the caption
constexpr int kCaption = 12; // caption strip below the picture
constexpr int kFrame = 3;    // selection frame

void PaintPlaceholder(QPainter& p, const QRect& area, TPhotoListModel::State state) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(area).adjusted(8.5, 12.5, -8.5, -12.5);
    const bool loading = state == TPhotoListModel::State::Loading;
    p.setPen(QPen(QColor(51, 102, 153, loading ? 70 : 160), 1.5, loading ? Qt::DotLine : Qt::SolidLine));
    p.setBrush(QColor(255, 255, 255, loading ? 60 : 120));
    p.drawRoundedRect(r, 4, 4);
    if (!loading) {
        // A picture frame with a crack across it.
        QPainterPath crack;
        crack.moveTo(r.center().x() - 14, r.top() + 10);
        crack.lineTo(r.center().x() + 2, r.center().y() - 2);
        crack.lineTo(r.center().x() - 6, r.center().y() + 4);
        crack.lineTo(r.center().x() + 12, r.bottom() - 18);
        p.setPen(QPen(QColor(170, 40, 40), 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(crack);
        QFont font = p.font();
        font.setPixelSize(10);
        p.setFont(font);
        p.setPen(QColor(28, 52, 82));
        p.drawText(r.adjusted(2, 0, -2, -3), Qt::AlignHCenter | Qt::AlignBottom,
                   state == TPhotoListModel::State::Missing ? QStringLiteral("File missing")
                                                            : QStringLiteral("Cannot read"));
    }
    p.restore();
}
} // namespace

QSize TPhotoListDelegate::CellSize() {
    const int side = TPhotoListModel::ThumbSide;
    return QSize(side + 2 * (kPad + kMargin), side + kCaption + 2 * (kPadY + kMarginY));
}

QSize TPhotoListDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return CellSize();
}

void TPhotoListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QPainter& p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect card = option.rect.adjusted(kMargin, kMarginY, -kMargin, -kMarginY);

    // A soft shadow of radius 2, one pixel down and to the right.
    for (int r = 2; r >= 1; --r) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 28 / r));
        p.drawRoundedRect(QRectF(card).translated(1, 1).adjusted(-r + 1, -r + 1, r, r), 3, 3);
    }
    p.fillRect(card, kCard);

    const QRect pictureArea(card.left() + kPad, card.top() + kPadY, TPhotoListModel::ThumbSide,
                            TPhotoListModel::ThumbSide);
    const auto state = TPhotoListModel::State(index.data(TPhotoListModel::StateRole).toInt());
    const QImage thumb = index.data(TPhotoListModel::ThumbRole).value<QImage>();
    if (!thumb.isNull() && state != TPhotoListModel::State::Missing &&
        state != TPhotoListModel::State::Broken) {
        QSizeF shown = QSizeF(thumb.size()) / thumb.devicePixelRatio();
        const qreal scale =
            std::min({1.0 * pictureArea.width() * p.device()->devicePixelRatioF() / thumb.width(),
                      1.0 * pictureArea.height() * p.device()->devicePixelRatioF() / thumb.height(), 1.0});
        shown = QSizeF(thumb.size()) * scale / p.device()->devicePixelRatioF();
        QRectF target(QPointF(0, 0), shown);
        target.moveCenter(QRectF(pictureArea).center());
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 40));
        p.drawRect(target.translated(1, 1));
        p.drawImage(target, thumb);
    } else {
        PaintPlaceholder(p, pictureArea, state);
    }

    // The file name below the picture, in the program's blue on the card.
    QFont font = option.font;
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(ProgramBlue());
    const QRect captionArea(card.left() + 2, pictureArea.bottom() + 1, card.width() - 4, kCaption);
    p.drawText(captionArea, Qt::AlignCenter,
               p.fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideMiddle,
                                          captionArea.width()));

    if (option.state & QStyle::State_Selected) {
        p.setPen(QPen(ProgramBlue(), kFrame, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(card).adjusted(kFrame / 2.0, kFrame / 2.0, -kFrame / 2.0, -kFrame / 2.0));
    } else if (option.state & QStyle::State_MouseOver) {
        p.setPen(QPen(QColor(102, 153, 204), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    p.restore();
}
