#pragma once
// Helpers for driving modal windows from tests without ever blocking: work is queued to
// run once the window is on screen, and a watchdog closes it if a test forgets to.
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

// Runs work once the widget is visible (checked every 10 ms from inside its modal loop).
// A widget destroyed before it was ever shown ends the wait.
inline void WhenShown(QWidget* widget, std::function<void()> work) {
    auto* poll = new QTimer(qApp);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, widget = QPointer<QWidget>(widget), work] {
        if (!widget) {
            poll->stop();
            poll->deleteLater();
            return;
        }
        if (!widget->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        work();
    });
    poll->start();
}

// Runs work every 10 ms until it answers true.
inline void Until(std::function<bool()> work) {
    auto* poll = new QTimer(qApp);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, work] {
        if (!work())
            return;
        poll->stop();
        poll->deleteLater();
    });
    poll->start();
}

// Closes the widget after a while if it is still open, so a failing test ends.
inline void Watchdog(QWidget* widget, int ms = 10000) {
    QTimer::singleShot(ms, widget, [widget] {
        if (widget->isVisible()) {
            ADD_FAILURE() << "window left open: " << widget->objectName().toStdString();
            widget->hide();
        }
    });
}

// After a while, closes every modal window still open (one the test never expected to
// open, say), so a failing test ends instead of waiting for a click.
inline void CloseStrayModals(int ms = 12000) {
    QTimer::singleShot(ms, qApp, [] {
        auto* sweep = new QTimer(qApp);
        sweep->setInterval(50);
        QObject::connect(sweep, &QTimer::timeout, sweep, [sweep] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) {
                sweep->stop();
                sweep->deleteLater();
                return;
            }
            ADD_FAILURE() << "stray modal window closed: " << modal->objectName().toStdString();
            modal->hide();
        });
        sweep->start();
    });
}
