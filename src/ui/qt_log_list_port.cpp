/*
 * Adds log lines to a list widget scrolled to the newest and repaints at once when visible; with
 * no list every call does nothing.
 */
#include "ui/qt_log_list_port.h"
#include <QListWidget>

QtLogListPort::QtLogListPort(QListWidget* list) : list_(list) {}

void QtLogListPort::AddLine(const QString& line) {
    if (!list_)
        return;
    list_->addItem(line);
    list_->scrollToBottom();
    Repaint();
}

void QtLogListPort::Clear() {
    if (!list_)
        return;
    list_->clear();
    Repaint();
}

void QtLogListPort::Repaint() {
    if (list_ && list_->isVisible())
        list_->viewport()->repaint();
}
