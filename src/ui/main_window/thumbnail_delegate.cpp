/*
 * Paints each thumbnail cell from fixed measurements, so every cell has the same size whatever its
 * picture. sizeHint and paint both lay out through CellSize, PictureArea and CaptionArea, which
 * share the constants below; changing one moves the picture and name in step with the cell size.
 */
#include "ui/main_window/thumbnail_delegate.h"
#include <QPainter>
#include <algorithm>

namespace {
constexpr int kSideRoom = 13; // left and right of the picture square
constexpr int kTop = 6;       // above the square
constexpr int kGap = 4;       // between the square and the name
constexpr int kBottom = 6;    // below the name
const QColor kSelected(0x99, 0xcc, 0xee);
const QColor kSelectedText(0x1c, 0x34, 0x52);
} // namespace

TThumbnailDelegate::TThumbnailDelegate(int side, QObject* parent)
    : QStyledItemDelegate(parent), side_(side) {}

QSize TThumbnailDelegate::CellSize(const QFontMetrics& metrics) const {
    // With side 96 and a 15-pixel line: 96 + 26 = 122 wide and 6 + 96 + 4 + 15 + 6 = 127 high.
    return QSize(side_ + 2 * kSideRoom, kTop + side_ + kGap + metrics.height() + kBottom);
}

QRect TThumbnailDelegate::PictureArea(const QRect& cell) const {
    // The square is centred across the cell and starts kTop below its top.
    return QRect(cell.left() + (cell.width() - side_) / 2, cell.top() + kTop, side_, side_);
}

QRect TThumbnailDelegate::CaptionArea(const QRect& cell, const QFontMetrics& metrics) const {
    // The name line has 3 pixels of room at each side, so a 122-pixel cell gives it 116.
    return QRect(cell.left() + 3, cell.top() + kTop + side_ + kGap, cell.width() - 6, metrics.height());
}

QSize TThumbnailDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return CellSize(option.fontMetrics);
}

void TThumbnailDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QPainter& p = *painter;
    // The view's painter is shared between cells, so its state is restored at the end.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect cell = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    if (selected) {
        p.setPen(Qt::NoPen);
        p.setBrush(kSelected);
        // The 1.5 inset keeps the rounded highlight inside the cell with its edge on pixel
        // centres.
        p.drawRoundedRect(QRectF(cell).adjusted(1.5, 1.5, -1.5, -1.5), 3, 3);
    }

    const QRect square = PictureArea(cell);
    const QImage picture = index.data(Qt::DecorationRole).value<QImage>();
    if (!picture.isNull()) {
        const QSizeF own = QSizeF(picture.size()) / picture.devicePixelRatio();
        // Capped at 1 so a small picture is never enlarged; otherwise the smaller ratio fits it
        // into the square. A 300x200 picture at ratio 1 in a 96 square gets min(1, 0.32, 0.48) =
        // 0.32, drawn 96x64.
        const qreal scale = std::min({1.0, square.width() / own.width(), square.height() / own.height()});
        QRectF target(QPointF(0, 0), own * scale);
        target.moveCenter(QRectF(square).center());
        p.drawImage(target, picture);
    }

    const QRect caption = CaptionArea(cell, option.fontMetrics);
    p.setFont(option.font);
    p.setPen(selected ? kSelectedText : option.palette.color(QPalette::Text));
    // Middle elision keeps the start and the end of a long name, extension included.
    p.drawText(caption, Qt::AlignCenter,
               option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideMiddle,
                                             caption.width()));
    // The focus frame is drawn last, over the highlight and the picture.
    if (option.state & QStyle::State_HasFocus) {
        p.setPen(QPen(QColor(51, 102, 153), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(cell).adjusted(1.5, 1.5, -1.5, -1.5), 3, 3);
    }
    p.restore();
}
