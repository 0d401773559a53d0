#pragma once
// Draws one thumbnail of the photo list: the picture on its light-blue card with a soft
// shadow, the file name below it, a frame in the program's blue when selected, and a
// clear placeholder while loading or when the picture is missing or unreadable.
#include <QStyledItemDelegate>

class TPhotoListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static QSize CellSize();
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
