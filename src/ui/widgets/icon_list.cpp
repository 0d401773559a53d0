/*
 * Builds and drives a column of icon buttons on a panel. Build must run once after construction:
 * it makes one button per icon, stacks them one button height apart, and connects each click to
 * ButtonClicked and the scroll bar to ScrollChanged. ButtonClicked keeps a single button selected,
 * and SelectIcon scrolls to a button and then goes through that same click path.
 */
#include "ui/widgets/icon_list.h"
#include "ui/widgets/icon_btn.h"
#include <QScrollBar>
#include <QWidget>

TIconList::TIconList(const QList<QPixmap>& backs, const QList<QPixmap>& icons, QWidget* panel,
                     QScrollBar* scrollBar)
    : backs_(backs), icons_(icons), panel_(panel), scrollBar_(scrollBar) {}

TIconList::~TIconList() {
    // Deletes every button Build made; a deleted QObject also leaves its parent's child list.
    qDeleteAll(Buttons);
}

void TIconList::Build() {
    // A second call returns here because Buttons is no longer empty, so buttons are never doubled.
    if (!panel_ || !scrollBar_ || !Buttons.isEmpty())
        return;
    for (int i = 0; i < icons_.size(); ++i) {
        auto* button = new TIconBtn(backs_, icons_, i, panel_);
        // Button i sits i heights down; with the 62-pixel height its constructor sets, the third
        // button is at y = 124.
        button->move(0, i * button->height());
        button->setCursor(Qt::PointingHandCursor);
        QObject::connect(button, &QAbstractButton::clicked, button,
                         [this, button] { ButtonClicked(button); });
        // The pressed picture does not depend on selection, so it is drawn once here; Deselect
        // then builds the normal and hot pictures.
        button->DrawPressed();
        button->Deselect();
        button->show();
        Buttons.append(button);
    }
    scrollBar_->setMinimum(0);
    // One step per icon: 5 icons give a range of 0 to 4, and no icons give 0 to 0.
    scrollBar_->setMaximum(std::max(0, int(icons_.size()) - 1));
    scrollBar_->setPageStep(1);
    QObject::connect(scrollBar_, &QScrollBar::valueChanged, panel_,
                     [this](int value) { ScrollChanged(value); });
}

void TIconList::ScrollChanged(int position) {
    for (int i = 0; i < Buttons.size(); ++i)
        Buttons[i]->move(0, (i - position) * Buttons[i]->height());
}

int TIconList::SelectedIcon() const {
    for (int i = 0; i < Buttons.size(); ++i)
        if (Buttons[i]->Selected)
            return i;
    // The result is also 0 when nothing is selected, so it cannot be told apart from button 0
    // being selected.
    return 0;
}

void TIconList::SelectIcon(int i) {
    if (i < 0 || i >= Buttons.size())
        return;
    scrollBar_->setValue(i);
    // click() emits clicked, which reaches ButtonClicked through the connection made in Build.
    Buttons[i]->click();
}

void TIconList::ButtonClicked(TIconBtn* button) {
    // Clicking the button that is already selected changes nothing.
    if (button->Selected)
        return;
    for (TIconBtn* other : Buttons)
        if (other->Selected)
            other->Deselect();
    button->Select();
}
