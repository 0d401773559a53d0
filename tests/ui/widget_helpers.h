#pragma once
// Helpers for driving modal windows from tests without ever blocking: work is queued to
// run once the window is on screen, and a watchdog closes it if a test forgets to.
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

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

// Runs work on the next modal window once it is on screen (checked every 10 ms), for
// windows a command opens on its own. The check belongs to owner: a test that ends
// before the window shows leaves nothing behind to act on a later test's windows.
inline void WhenModalShown(QObject* owner, std::function<void(QWidget*)> work) {
    auto* poll = new QTimer(owner);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, work] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        work(modal);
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
// open, say), so a failing test ends instead of waiting for a click. The sweep belongs to
// the returned guard: it ends with the test's scope and never closes a later test's window.
[[nodiscard]] inline std::unique_ptr<QObject> CloseStrayModals(int ms = 12000) {
    auto guard = std::make_unique<QObject>();
    QObject* owner = guard.get();
    QTimer::singleShot(ms, owner, [owner] {
        auto* sweep = new QTimer(owner);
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
    return guard;
}

// ---- Keys and clicks as the user gives them ----------------------------------------------
// A keyboard talks to the widget that has the focus, and a mouse click lands on whatever
// lies under the pointer; tests do the same, so a key an outer widget takes first, or a
// child covering a control, is met as the user meets it.

// The widget a key goes to now: the focused widget of the active window, or the active
// window itself when nothing in it has the focus (as the window system delivers keys).
// A window just shown may not be active yet: it is waited for a while.
inline QWidget* KeyTarget() {
    if (!QTest::qWaitFor([] { return QApplication::activeWindow() != nullptr; }, 2000))
        return QApplication::focusWidget();
    if (QWidget* focus = QApplication::focusWidget())
        return focus;
    return QApplication::activeWindow();
}

// Presses a key where the keyboard's keys go; a failure when no window is active.
inline void PressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = KeyTarget();
    if (!target) {
        ADD_FAILURE() << "no active window for key " << key;
        return;
    }
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

// Types the text where the keyboard's keys go; a line break is the Return key.
inline void TypeText(const QString& text) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            PressKey(Qt::Key_Return);
        QWidget* target = KeyTarget();
        if (!target) {
            ADD_FAILURE() << "no active window to type " << text.toStdString();
            return;
        }
        QTest::keyClicks(target, lines[i]);
    }
}

// Makes the widget's window the active one, as the window system does when it is clicked.
inline void ActivateWindowOf(QWidget* widget) {
    QWidget* window = widget->window();
    if (QApplication::activeWindow() == window)
        return;
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        ADD_FAILURE() << "the window of " << widget->objectName().toStdString() << " did not become active";
}

// Clicks at a point of a widget (its centre by default): the press goes to the widget
// that lies under that point on the screen, as a real click's would.
inline void ClickAt(QWidget* widget, QPoint at = QPoint(-1, -1), Qt::MouseButton button = Qt::LeftButton) {
    if (at == QPoint(-1, -1))
        at = widget->rect().center();
    ActivateWindowOf(widget);
    QWidget* window = widget->window();
    const QPoint inWindow = widget->mapTo(window, at);
    QWidget* hit = window->childAt(inWindow);
    if (!hit)
        hit = window;
    QTest::mouseClick(hit, button, Qt::NoModifier, hit->mapFrom(window, inWindow));
}

// Clicks into a text field and replaces its text by typing, as a user selects all and types.
inline void TypeInto(QWidget* field, const QString& text) {
    ClickAt(field);
    PressKey(Qt::Key_A, Qt::ControlModifier);
    PressKey(Qt::Key_Delete);
    TypeText(text);
}
