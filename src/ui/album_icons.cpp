/*
 * Builds lists of pixmaps for album icons and icon backs by painting each entry into a
 * transparent, antialiased pixmap at a device-pixel scale. Both painters ignore their index or
 * look, so every entry in a list looks the same.
 */
#include "ui/album_icons.h"
#include <QPainter>

void PaintAlbumIcon(QPainter& painter, const QRect& area, int index) {
    Q_UNUSED(index);
    painter.drawRect(area.adjusted(0, 0, -1, -1));
}

void PaintIconBack(QPainter& painter, const QRect& area, int look) {
    Q_UNUSED(look);
    painter.fillRect(area, Qt::white);
}

namespace {
QList<QPixmap> Make(int count, QSize size, qreal scale, void (*paint)(QPainter&, const QRect&, int)) {
    QList<QPixmap> out;
    for (int i = 0; i < count; ++i) {
        // The pixmap holds size times scale device pixels while the painter works in logical units
        // of size, so the result stays sharp on dense screens.
        QPixmap pixmap(size * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(painter, QRect(QPoint(0, 0), size), i);
        out.append(pixmap);
    }
    return out;
}
} // namespace

QList<QPixmap> AlbumIconImages(qreal scale) {
    return Make(AlbumIconCount, QSize(AlbumIconWidth, AlbumIconHeight), scale, &PaintAlbumIcon);
}

QList<QPixmap> IconBackImages(qreal scale) {
    return Make(3, QSize(IconBackWidth, IconBackHeight), scale, &PaintIconBack);
}
