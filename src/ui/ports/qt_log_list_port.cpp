/*
 * A log list over a QListWidget that may be deleted. Every call checks for that and does nothing,
 * and LineCount then answers 0. Only AddLine and Clear repaint at once.
 */
#include "ui/ports/qt_log_list_port.h"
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

int QtLogListPort::LineCount() const {
    return list_ ? list_->count() : 0;
}

void QtLogListPort::DeleteFirstLine() {
    // The taken item is no longer owned by the list, so it is deleted here.
    if (list_ && list_->count() > 0)
        delete list_->takeItem(0);
}

void QtLogListPort::SetTopLine(int index) {
    // An index outside the list, or a missing list, leaves the scroll position as it is.
    if (!list_ || index < 0 || index >= list_->count())
        return;
    list_->scrollToItem(list_->item(index), QAbstractItemView::PositionAtTop);
}

void QtLogListPort::Repaint() {
    if (list_ && list_->isVisible())
        list_->viewport()->repaint();
}
