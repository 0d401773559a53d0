#include "ui/ports/qt_button_port.h"
#include <QAbstractButton>

QtButtonPort::QtButtonPort(QAbstractButton* button) : button_(button) {
    // A press reaches whatever handler the core gave the port (the export's Abort).
    if (button_)
        clicked_ = QObject::connect(button_, &QAbstractButton::clicked, button_, [this] { Click(); });
}

// The button may outlive its port: the connection must not call into a freed port.
QtButtonPort::~QtButtonPort() {
    QObject::disconnect(clicked_);
}

void QtButtonPort::SetEnabled(bool enabled) {
    if (!button_)
        return;
    button_->setEnabled(enabled);
    Repaint();
}

void QtButtonPort::SetVisible(bool visible) {
    if (button_)
        button_->setVisible(visible);
}

void QtButtonPort::SetCaption(const QString& caption) {
    if (!button_)
        return;
    button_->setText(caption);
    Repaint();
}

void QtButtonPort::Repaint() {
    if (button_ && button_->isVisible())
        button_->repaint();
}
