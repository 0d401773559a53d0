#pragma once
#include "platform/ui_ports.h"
#include "ui/ports/event_pacer.h"
#include <QPointer>

class QProgressBar;

// A progress bar port over a QProgressBar. A position outside the range shows as the
// nearest end (a QProgressBar would silently keep its old value). Every change repaints
// at once. With KeepLive on, a position change also lets Qt handle pending events, at
// most every 50 ms, so a window stays responsive (and its Abort button usable) while a
// long procedure runs on the user-interface thread.
class QtProgressBarPort : public IProgressBarPort {
public:
    explicit QtProgressBarPort(QProgressBar* bar, bool keepLive = false);
    void SetMin(int value) override;
    void SetMax(int value) override;
    void SetPosition(int value) override;
    int Min() const override;
    int Max() const override;
    int Position() const override;
    void SetVisible(bool visible) override;
    void Repaint() override;

private:
    QPointer<QProgressBar> bar_;
    bool keepLive_;
    TEventPacer pacer_;
};
