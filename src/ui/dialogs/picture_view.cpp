/*
 * Shows a picture fitted into the widget and lets the user drag a rectangle on it. The full
 * picture stays unchanged in picture_, and Remake builds shown_ from it: scaled to the on-screen
 * area at the screen's pixel ratio, then passed through AdjustBrightnessContrast with the display
 * offset and contrast. Remake runs again whenever the picture, an adjustment or the widget size
 * changes, so paintEvent only draws. The selection is held in picture pixels and mapped through
 * PictureArea and ToPicture, so it keeps its place across resizes.
 */
#include "ui/dialogs/picture_view.h"
#include "ui/dialogs/picture_adjust.h"
#include <QMouseEvent>
#include <QPainter>

TPictureView::TPictureView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("imgPreview"));
    setCursor(Qt::CrossCursor);
    setToolTip(QStringLiteral("Drag over the eyes to choose where red eyes are removed."));
}

void TPictureView::SetPicture(const QImage& picture) {
    picture_ = picture;
    // A rectangle from the previous picture would mark other pixels in this one.
    selection_ = QRect();
    Remake();
}

void TPictureView::SetDisplayOffset(int offset) {
    offset_ = offset;
    Remake();
}

void TPictureView::SetDisplayContrast(int contrast) {
    contrast_ = contrast;
    Remake();
}

void TPictureView::SetSelection(const QRect& area) {
    // Example on a 100x100 picture, dragging from (50,40) to (-10,200): normalized runs from left
    // -10 to right 50 and from top 40 to bottom 200, and clipping leaves left 0, top 40, 51 wide
    // and 60 high.
    selection_ = area.normalized().intersected(picture_.rect());
    update();
}

void TPictureView::ClearSelection() {
    selection_ = QRect();
    update();
}

// Full resolution, unlike shown_, so every call runs the adjustment over every pixel.
QImage TPictureView::DisplayedPicture() const {
    return AdjustBrightnessContrast(picture_, offset_, contrast_);
}

// Example: an 800x600 picture in a 402x302 widget gives a 398x298 frame and scales of 0.4975 and
// 0.4967, so 0.4967 and about 397x298, centred; a 200x100 picture stays 200x100.
QRectF TPictureView::PictureArea() const {
    if (picture_.isNull())
        return QRectF();
    // Zoomed to fit, never enlarged beyond its own size, centred.
    const QRectF frame = QRectF(rect()).adjusted(2, 2, -2, -2);
    const double scale =
        std::min({frame.width() / picture_.width(), frame.height() / picture_.height(), 1.0});
    const QSizeF size(picture_.width() * scale, picture_.height() * scale);
    return QRectF(frame.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

QPoint TPictureView::ToPicture(const QPointF& point) const {
    const QRectF area = PictureArea();
    if (area.isEmpty())
        return QPoint();
    // One scale serves both axes because the fit keeps the aspect ratio; points beyond the picture
    // give coordinates outside it, which SetSelection clips.
    const double scale = picture_.width() / area.width();
    return QPoint(int((point.x() - area.left()) * scale), int((point.y() - area.top()) * scale));
}

void TPictureView::Remake() {
    shown_ = QImage();
    if (!picture_.isNull()) {
        // Scaling first limits the brightness work to the displayed pixels; expandedTo keeps a
        // tiny widget from asking for an empty size.
        const QSize size = (PictureArea().size() * devicePixelRatioF()).toSize().expandedTo(QSize(1, 1));
        shown_ = AdjustBrightnessContrast(
            picture_.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation), offset_, contrast_);
        // Lets drawImage fit the device-pixel image to the logical area without blurring on
        // high-density screens.
        shown_.setDevicePixelRatio(devicePixelRatioF());
    }
    update();
}

void TPictureView::resizeEvent(QResizeEvent*) {
    Remake();
}

void TPictureView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x2b, 0x3a, 0x4a));
    painter.setPen(QColor(0x33, 0x66, 0x99));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (shown_.isNull())
        return;
    const QRectF area = PictureArea();
    painter.drawImage(area, shown_);
    if (!selection_.isEmpty()) {
        const double scale = area.width() / picture_.width();
        const QRectF box(area.left() + selection_.left() * scale, area.top() + selection_.top() * scale,
                         selection_.width() * scale, selection_.height() * scale);
        // Two tones, so the frame shows on light and dark pictures alike.
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(box);
        painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
        painter.drawRect(box);
    }
}

void TPictureView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || picture_.isNull())
        return;
    dragging_ = true;
    dragFrom_ = ToPicture(event->position());
    // A new press drops the old rectangle until the mouse moves.
    selection_ = QRect();
    update();
}

void TPictureView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_)
        return;
    SetSelection(QRect(dragFrom_, ToPicture(event->position())));
}

void TPictureView::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_)
        return;
    dragging_ = false;
    SetSelection(QRect(dragFrom_, ToPicture(event->position())));
    // A click without a drag clears the choice.
    if (selection_.width() < 3 || selection_.height() < 3)
        ClearSelection();
}
