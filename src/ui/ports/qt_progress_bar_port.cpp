#include "ui/ports/qt_progress_bar_port.h"
#include <QCoreApplication>
#include <QProgressBar>
#include <algorithm>

QtProgressBarPort::QtProgressBarPort(QProgressBar* bar, bool keepLive) : bar_(bar), keepLive_(keepLive) {}

void QtProgressBarPort::SetMin(int value) {
    if (!bar_)
        return;
    bar_->setMinimum(value);
    Repaint();
}

void QtProgressBarPort::SetMax(int value) {
    if (!bar_)
        return;
    bar_->setMaximum(value);
    Repaint();
}

void QtProgressBarPort::SetPosition(int value) {
    if (!bar_)
        return;
    bar_->setValue(std::clamp(value, bar_->minimum(), std::max(bar_->minimum(), bar_->maximum())));
    Repaint();
    // The first report hands the window a turn at once (it shows the bar that was just
    // put up), later ones at most every 50 ms.
    if (keepLive_)
        pacer_.Pump();
}

int QtProgressBarPort::Min() const {
    return bar_ ? bar_->minimum() : 0;
}
int QtProgressBarPort::Max() const {
    return bar_ ? bar_->maximum() : 0;
}
int QtProgressBarPort::Position() const {
    return bar_ ? bar_->value() : 0;
}

void QtProgressBarPort::SetVisible(bool visible) {
    if (bar_)
        bar_->setVisible(visible);
}

void QtProgressBarPort::Repaint() {
    if (bar_ && bar_->isVisible())
        bar_->repaint();
}
