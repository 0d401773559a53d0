#pragma once
// Draws one thumbnail of the photo browser in a cell of fixed size: the picture (or its
// placeholder while it loads) centred in a square, the file name on one line below it.
// Every cell, whatever its picture's shape and whether it has arrived, has the same
// size and its name at the same height.
#include <QStyledItemDelegate>

class TThumbnailDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // side: the square the pictures fit in (logical pixels).
    explicit TThumbnailDelegate(int side, QObject* parent = nullptr);

    QSize CellSize(const QFontMetrics& metrics) const;
    // The square of the picture and the line of the name within a cell.
    QRect PictureArea(const QRect& cell) const;
    QRect CaptionArea(const QRect& cell, const QFontMetrics& metrics) const;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    int side_;
};
