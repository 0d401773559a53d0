/*
 * Paints into a pixmap the size of the label and then shows it. The old canvas persists between
 * calls, so earlier drawings stay unless painted over.
 */
#include "ui/ports/qt_picture_surface_port.h"
#include <QLabel>
#include <QPainter>

QtPictureSurfacePort::QtPictureSurfacePort(QLabel* label) : label_(label) {}

QSize QtPictureSurfacePort::Size() const {
    return label_ ? label_->size() : QSize();
}

void QtPictureSurfacePort::Paint(const QImage& image, const QRect& target) {
    if (!label_ || label_->size().isEmpty())
        return;
    // A size change replaces the canvas with black. A null image or an invalid target still shows
    // the canvas.
    if (canvas_.size() != label_->size()) {
        canvas_ = QPixmap(label_->size());
        canvas_.fill(Qt::black);
    }
    if (!image.isNull() && target.isValid()) {
        QPainter painter(&canvas_);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, image);
    }
    label_->setPixmap(canvas_);
    Repaint();
}

void QtPictureSurfacePort::Repaint() {
    if (label_ && label_->isVisible())
        label_->repaint();
}
