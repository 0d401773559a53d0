#pragma once
// Ports for work done on another thread than the window's. The work's thread sets texts,
// bars and pictures here; the window's controls take them on the user-interface thread,
// where a timer collects what changed every 50 ms, so that a
// long export costs the window no more than a repaint now and then, and no widget is
// ever touched from two threads. What the work reads back (a bar's range and position,
// a label's text, the picture's size) is answered from what was set, never from a widget.
#include "platform/ui_ports.h"
#include <QObject>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QLabel;
class QTimer;
class QProgressBar;

class TQueuedPorts : public QObject {
public:
    static constexpr int IntervalMs = 50;

    explicit TQueuedPorts(QObject* parent = nullptr);
    ~TQueuedPorts() override;

    // The ports over these controls, made on the user-interface thread before the work
    // starts; they live as long as this object.
    ILabelPort* Label(QLabel* label);
    IProgressBarPort* Bar(QProgressBar* bar);
    IPictureSurfacePort* Picture(QLabel* label);

    // Everything set so far reaches the controls now; on the user-interface thread, once
    // the work has ended.
    void Flush();

    class Control;

private:
    friend class Control;
    // From the work's thread: something changed.
    void Changed();

    std::mutex mutex_;
    bool pending_ = false;
    // Ticks on the user-interface thread: nothing of Qt's crosses from the work's thread.
    QTimer* timer_ = nullptr;
    std::vector<std::unique_ptr<Control>> controls_;
};
