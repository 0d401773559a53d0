#pragma once
// Lets the event loop run until `done` says so or `ms` milliseconds have passed, as a
// user's window would between two actions.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>

inline void Pump(int ms, const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms && !done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(500);
    }
}
