/*
 * Draws a button from four cached pictures, one per ButtonLook, each painted by the artist
 * function given to the constructor. CurrentLook picks the look from the enabled, down, checked
 * and hover states. Picture returns the picture for a look and builds it the first time it is
 * needed. paintEvent draws that picture and adds a focus frame on top. The cache is dropped
 * whenever the size, caption or device pixel ratio differs from what the pictures were made for.
 */
#include "ui/widgets/image_button.h"
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

TImageButton::TImageButton(Artist artist, QWidget* parent)
    : QAbstractButton(parent), artist_(std::move(artist)) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

QSize TImageButton::sizeHint() const {
    return QSize(79, 29);
}

ButtonLook TImageButton::CurrentLook() const {
    // The checks run in order: disabled beats down, and down beats hot; a checked button shows the
    // Down look.
    if (!isEnabled())
        return ButtonLook::Disabled;
    if (isDown() || isChecked())
        return ButtonLook::Down;
    if (hot_)
        return ButtonLook::Hot;
    return ButtonLook::Normal;
}

QPixmap TImageButton::Picture(ButtonLook look) {
    const qreal scale = devicePixelRatioF();
    // Any change empties all four slots, not just the current one, so no look keeps an old caption
    // or scale.
    if (madeFor_ != size() || madeWith_ != text() || madeAt_ != scale) {
        for (QPixmap& picture : pictures_)
            picture = QPixmap();
        madeFor_ = size();
        madeWith_ = text();
        madeAt_ = scale;
    }
    // The enum values 0 to 3 index the four-slot array.
    QPixmap& picture = pictures_[static_cast<int>(look)];
    // An empty size leaves the picture null, and the next call tries again once the widget has a
    // size.
    if (picture.isNull() && !size().isEmpty()) {
        // The pixmap is sized in device pixels: a 79 by 29 button at scale 2 gets a 158 by 58
        // pixmap, which the ratio draws back at 79 by 29.
        picture = QPixmap(size() * scale);
        picture.setDevicePixelRatio(scale);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // Without an artist the picture stays transparent; the artist gets the area in logical
        // pixels.
        if (artist_)
            artist_(painter, QRect(QPoint(0, 0), size()), look, text());
    }
    return picture;
}

void TImageButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, Picture(CurrentLook()));
    if (hasFocus()) {
        // A thin dotted frame inside the edge shows where the keyboard is.
        QPen pen(QColor(25, 78, 170), 1, Qt::DotLine);
        painter.setPen(pen);
        // A stroked rectangle is one pen width larger than its QRect, so the right and bottom
        // edges shrink by one more to keep the frame 3 pixels in on every side.
        painter.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}

void TImageButton::enterEvent(QEnterEvent* event) {
    hot_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TImageButton::leaveEvent(QEvent* event) {
    hot_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void TImageButton::keyPressEvent(QKeyEvent* event) {
    // Enter presses the button that has the keyboard, as Space does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        // click() runs the same pressed, released and clicked path as a mouse click.
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}
