/*
 * A widget holding a picture, a display offset, a contrast and a selection rectangle; only
 * SetPicture asks for a repaint. Paint, mouse and resize events do nothing. DisplayedPicture
 * returns the stored picture, PictureArea is the whole widget, and ToPicture rounds the point to
 * whole pixels.
 */
#include "ui/picture_view.h"
#include <QPainter>

TPictureView::TPictureView(QWidget* parent) : QWidget(parent) {}
void TPictureView::SetPicture(const QImage& picture) {
    picture_ = picture;
    update();
}
void TPictureView::SetDisplayOffset(int offset) {
    offset_ = offset;
}
void TPictureView::SetDisplayContrast(int contrast) {
    contrast_ = contrast;
}
void TPictureView::SetSelection(const QRect& area) {
    selection_ = area;
}
void TPictureView::ClearSelection() {
    selection_ = QRect();
}
QImage TPictureView::DisplayedPicture() const {
    return picture_;
}
void TPictureView::paintEvent(QPaintEvent*) {}
void TPictureView::mousePressEvent(QMouseEvent*) {}
void TPictureView::mouseMoveEvent(QMouseEvent*) {}
void TPictureView::mouseReleaseEvent(QMouseEvent*) {}
void TPictureView::resizeEvent(QResizeEvent*) {}
QRectF TPictureView::PictureArea() const {
    return rect();
}
QPoint TPictureView::ToPicture(const QPointF& point) const {
    return point.toPoint();
}
void TPictureView::Remake() {}
