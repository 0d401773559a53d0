#pragma once
#include "ui/ports/event_pacer.h"
#include <QWidget>

class QGroupBox;
class QLabel;
class QProgressBar;

// A small progress window kept on top while the main window runs a long loop. It is
// shown without waiting; every change repaints at once. While a loop runs (Begin to
// Finish) the window blocks input to its parent, and the loop's steps let the window
// system's events through at a bounded rate, so the window maps, paints and stays
// current while the parent takes no clicks or keys.
class TfrmRate1 : public QWidget {
    Q_OBJECT
public:
    explicit TfrmRate1(QWidget* parent = nullptr);
    ~TfrmRate1() override;

    QGroupBox* grp = nullptr;
    QLabel* lab1 = nullptr;
    QLabel* lab2 = nullptr;
    QProgressBar* pgb = nullptr;

    void SetTitle(const QString& title);
    void SetGroupCaption(const QString& caption);
    void SetLine1(const QString& text);
    void SetLine2(const QString& text);
    void SetMinimum(int minimum);
    void SetMaximum(int maximum);
    void ResetPosition();
    // n clamped to the range. A range of one value (maximum = minimum, as for a loop of
    // one item) shows an empty bar until a position is set and a full bar after.
    void SetPosition(int n);

    // Shows the window for a loop and waits, briefly, until it is on the screen.
    void Begin();
    // Lets pending events through, at most every EventIntervalMs.
    void KeepCurrent();
    // Hides the window; the parent takes input again.
    void Finish();
    bool Running() const { return running_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ApplyRange();
    int minimum_ = 0;
    int maximum_ = 100;
    bool running_ = false;
    TEventPacer pacer_;
};
