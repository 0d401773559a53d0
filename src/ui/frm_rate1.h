#pragma once
#include <QWidget>

class QGroupBox;
class QLabel;
class QProgressBar;

// A small progress window kept on top while the main window runs a long loop. It is
// shown without waiting; every change repaints at once.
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
    // n clamped to the range.
    void SetPosition(int n);
};
