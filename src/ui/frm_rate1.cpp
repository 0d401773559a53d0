/*
 * Builds and updates a fixed 400 x 150 progress window: a group box holding two text lines above a
 * progress bar with a range of 0 to 100. The caller sets the title, caption, lines and range, then
 * advances the bar with SetPosition. The caption, line and bar setters call repaint rather than
 * update, so the window changes on the spot even while the caller's loop keeps the event loop from
 * running.
 */
#include "ui/frm_rate1.h"
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

// Qt::Dialog makes this a window of its own even when it has a parent, and
// Qt::WindowStaysOnTopHint keeps it above the main window.
TfrmRate1::TfrmRate1(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmRate1"));
    setFixedSize(400, 150);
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
    // screen() can be null, hence the check. Subtracting the rect's centre puts the window's
    // centre on the centre of the screen's available area.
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
    pgb->setMinimum(minimum);
}

void TfrmRate1::SetMaximum(int maximum) {
    pgb->setMaximum(maximum);
}

void TfrmRate1::ResetPosition() {
    // Goes back to whatever minimum SetMinimum last set, not to 0.
    pgb->setValue(pgb->minimum());
    pgb->repaint();
}

void TfrmRate1::SetPosition(int n) {
    // With a range of 0 to 100, an n of 150 shows 100 and an n of -5 shows 0.
    pgb->setValue(std::clamp(n, pgb->minimum(), pgb->maximum()));
    pgb->repaint();
}
