#include "ui/main_window/frm_rate1.h"
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

namespace {
// How long Begin waits for the window system to put the window on the screen.
constexpr int kMapWaitMs = 300;
} // namespace

TfrmRate1::TfrmRate1(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmRate1"));
    setFixedSize(400, 150);
    // Shown, it takes the input of the window it belongs to (the main window).
    setWindowModality(Qt::WindowModal);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 10, 12, 12);
    grp = new QGroupBox(this);
    grp->setObjectName(QStringLiteral("grp"));
    outer->addWidget(grp);
    auto* inner = new QVBoxLayout(grp);
    inner->setSpacing(6);
    lab1 = new QLabel(grp);
    lab1->setObjectName(QStringLiteral("lab1"));
    lab2 = new QLabel(grp);
    lab2->setObjectName(QStringLiteral("lab2"));
    // A long file name must not widen the window.
    lab1->setMinimumWidth(1);
    lab2->setMinimumWidth(1);
    lab1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lab2->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    pgb = new QProgressBar(grp);
    pgb->setObjectName(QStringLiteral("pgb"));
    pgb->setTextVisible(false);
    pgb->setRange(0, 100);
    pgb->setValue(0);
    inner->addWidget(lab1);
    inner->addWidget(lab2);
    inner->addWidget(pgb);
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

TfrmRate1::~TfrmRate1() = default;

void TfrmRate1::SetTitle(const QString& title) {
    setWindowTitle(title);
}

void TfrmRate1::SetGroupCaption(const QString& caption) {
    grp->setTitle(caption);
    grp->repaint();
}

void TfrmRate1::SetLine1(const QString& text) {
    lab1->setText(text);
    lab1->repaint();
}

void TfrmRate1::SetLine2(const QString& text) {
    lab2->setText(text);
    lab2->repaint();
}

void TfrmRate1::SetMinimum(int minimum) {
    minimum_ = minimum;
    ApplyRange();
}

void TfrmRate1::SetMaximum(int maximum) {
    maximum_ = maximum;
    ApplyRange();
}

void TfrmRate1::ApplyRange() {
    // A bar whose minimum equals its maximum is drawn as "busy", not as progress; a
    // range of one value becomes one step, empty then full.
    if (maximum_ > minimum_)
        pgb->setRange(minimum_, maximum_);
    else
        pgb->setRange(0, 1);
}

void TfrmRate1::ResetPosition() {
    pgb->setValue(pgb->minimum());
    pgb->repaint();
}

void TfrmRate1::SetPosition(int n) {
    if (maximum_ > minimum_)
        pgb->setValue(std::clamp(n, minimum_, maximum_));
    else
        pgb->setValue(n >= minimum_ ? 1 : 0);
    pgb->repaint();
    KeepCurrent();
}

void TfrmRate1::Begin() {
    pacer_.Restart();
    show();
    raise();
    // The window system maps the window in its own time; let it, but never for long.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kMapWaitMs && !(windowHandle() && windowHandle()->isExposed())) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    repaint();
    running_ = true;
}

void TfrmRate1::KeepCurrent() {
    if (running_)
        pacer_.Pump();
}

void TfrmRate1::Finish() {
    running_ = false;
    hide();
}

void TfrmRate1::closeEvent(QCloseEvent* event) {
    // The loop cannot be stopped half-way; the window goes when the loop ends.
    if (running_)
        event->ignore();
    else
        QWidget::closeEvent(event);
}
