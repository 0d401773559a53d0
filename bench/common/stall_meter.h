#pragma once
// Watches the event loop: records the longest gap between two ticks of a fast timer, when
// it ended, and (if asked) what the window showed at that moment.
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class StallMeter : public QObject {
public:
    StallMeter() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(2);
        connect(&timer_, &QTimer::timeout, this, [this] {
            const qint64 now = clock_.nsecsElapsed();
            if (now - last_ > longest_) {
                longest_ = now - last_;
                longestEnd_ = now;
                if (Where)
                    where_ = Where();
            }
            last_ = now;
        });
    }
    void Start() {
        clock_.start();
        last_ = 0;
        longest_ = 0;
        timer_.start();
    }
    void Stop() { timer_.stop(); }
    // What the window showed when the longest stall ended.
    std::function<QString()> Where;
    QString WhereText() const { return where_; }
    double LongestMs() const { return longest_ / 1e6; }
    // When the longest stall ended, from the start.
    double LongestEndMs() const { return longestEnd_ / 1e6; }

private:
    qint64 longestEnd_ = 0;
    QString where_;
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};
