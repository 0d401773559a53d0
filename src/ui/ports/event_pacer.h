#pragma once
// Lets the window system's events through during long work on the user-interface
// thread, at a bounded rate: often enough for windows to map, paint and stay current,
// seldom enough to cost the work next to nothing.
#include <QElapsedTimer>

class TEventPacer {
public:
    static constexpr qint64 DefaultIntervalMs = 50;

    explicit TEventPacer(qint64 intervalMs = DefaultIntervalMs) : interval_(intervalMs) {}

    // True when the interval has passed since the last time it answered true; the first
    // call after Restart answers true.
    bool Due(qint64 nowMs);
    void Restart() { started_ = false; }

    // Processes pending events when Due on the elapsed time; answers whether it did.
    bool Pump();

private:
    qint64 interval_;
    qint64 last_ = 0;
    bool started_ = false;
    QElapsedTimer clock_;
};
