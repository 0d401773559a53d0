/*
 * Wraps a QLabel that may be deleted; every call checks for that, and Text then answers an empty
 * string.
 */
#include "ui/ports/qt_label_port.h"
#include <QLabel>

QtLabelPort::QtLabelPort(QLabel* label) : label_(label) {}

void QtLabelPort::SetText(const QString& text) {
    if (!label_)
        return;
    label_->setText(text);
    Repaint();
}

QString QtLabelPort::Text() const {
    return label_ ? label_->text() : QString();
}

void QtLabelPort::Repaint() {
    if (label_ && label_->isVisible())
        label_->repaint();
}
