/*
 * Draws a fixed-size button from three cached pictures. Each picture is a background from backs_
 * with the chosen icon painted at (3, 1). DrawPressed builds the pressed picture, and Select or
 * Deselect rebuild the normal and hot ones. paintEvent picks a picture from the pressed state and
 * from the mouse-over flag that enterEvent and leaveEvent keep.
 */
#include "ui/widgets/icon_btn.h"
#include <QPainter>

TIconBtn::TIconBtn(const QList<QPixmap>& backs, const QList<QPixmap>& icons, int index, QWidget* parent)
    : QAbstractButton(parent), backs_(backs), icons_(icons), iconIndex_(index) {
    // Starts 137 by 62 and hidden, so the owner has to move and show it.
    setGeometry(0, 0, 137, 62);
    hide();
}

QPixmap TIconBtn::Compose(int back) const {
    // A background index out of range gives a null picture, so with fewer than three backgrounds
    // some looks draw nothing.
    if (back < 0 || back >= backs_.size())
        return QPixmap();
    // copy() lets the icon be painted on a picture of its own, leaving the background in backs_ as
    // it was.
    QPixmap picture = backs_[back].copy();
    if (iconIndex_ >= 0 && iconIndex_ < icons_.size()) {
        QPainter painter(&picture);
        painter.drawPixmap(QPoint(3, 1), icons_[iconIndex_]);
    }
    return picture;
}

void TIconBtn::DrawPressed() {
    pressed_ = Compose(2);
}

void TIconBtn::Select() {
    Selected = true;
    // A selected button looks the same whether or not the mouse is over it.
    normal_ = Compose(2);
    hot_ = normal_;
    update();
}

void TIconBtn::Deselect() {
    Selected = false;
    hot_ = Compose(1);
    normal_ = Compose(0);
    update();
}

void TIconBtn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Pressed wins over hot, and hot wins over normal.
    const QPixmap& picture = isDown() ? pressed_ : hotNow_ ? hot_ : normal_;
    painter.drawPixmap(rect(), picture);
}

void TIconBtn::enterEvent(QEnterEvent* event) {
    hotNow_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TIconBtn::leaveEvent(QEvent* event) {
    hotNow_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}
