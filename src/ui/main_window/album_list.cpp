/*
 * Keeps the album column: one TAlbumBtn per album on the panel, stacked Pitch pixels apart and
 * kept in step with a combo box of album names and a shared pop-up menu. Buttons holds them in
 * album order, and a button's position in it must equal its album's Index; SelectAlbum,
 * ComboChosen and Reorder rely on this. Selection runs through ButtonClick, which keeps at most
 * one button selected and mirrors it in the combo box. The Scroll methods move buttons only in
 * ways that keep each one Pitch below the one before.
 */
#include "ui/main_window/album_list.h"
#include "app/constants.h"
#include "app/fatal_error.h"
#include "model/album.h"
#include "model/work_list.h"
#include "ui/main_window/album_btn.h"
#include <QComboBox>
#include <QMenu>
#include <QSignalBlocker>
#include <QWidget>
#include <cstdlib>

namespace {
const QString kNilReport = QStringLiteral("Send an nil to object.(AlbumList)");

// The distance between button tops; a button height of zero or less falls back to 100.
int Pitch() {
    return AlbumBtnHeight > 0 ? AlbumBtnHeight : 100;
}

// The combo box keeps the album as an address only: a deleted album's entry is found by
// its address without the album being touched.
QVariant Tag(const TAlbum* album) {
    return QVariant::fromValue(quintptr(album));
}
} // namespace

TAlbumList::TAlbumList(QWidget* panel, const QList<QPixmap>& backImages, const QList<QPixmap>& iconImages,
                       QComboBox* comboBox, QMenu* popupMenu)
    : panel_(panel), backImages_(backImages), iconImages_(iconImages), comboBox_(comboBox),
      popupMenu_(popupMenu) {
    // activated fires only on the user's choice, not on setCurrentIndex, so ButtonClick setting
    // the combo box does not come back here.
    if (comboBox_)
        QObject::connect(comboBox_, QOverload<int>::of(&QComboBox::activated), comboBox_,
                         [this](int entry) { ComboChosen(entry); });
}

// The list deletes its buttons itself.
TAlbumList::~TAlbumList() {
    for (TAlbumBtn* button : Buttons)
        delete button;
}

int TAlbumList::PanelHeight() const {
    return panel_ ? panel_->height() : 0;
}

void TAlbumList::AddButton(TAlbum* album) {
    // Without the panel, the combo box and the menu a button could not be placed, listed or given
    // its menu, so this reports a fatal error and adds nothing.
    if (!panel_ || !comboBox_ || !popupMenu_) {
        ReportFatalError(kNilReport);
        return;
    }
    auto* button = new TAlbumBtn(panel_);
    button->Album = album;
    button->BackImages = backImages_;
    button->IconImages = iconImages_;
    QObject::connect(button, &QAbstractButton::clicked, button, [this, button] { ButtonClick(button); });
    // The album and its Index go to the list's callbacks; a null album makes no call.
    button->OnSelect = [this](TAlbum* a) {
        if (OnAlbumSelected && a)
            OnAlbumSelected(a, a->Index);
    };
    button->OnDeselect = [this](TAlbum* a) {
        if (OnAlbumDeselected && a)
            OnAlbumDeselected(a, a->Index);
    };
    Buttons.append(button);
    // Placed in line with the column as it is scrolled now, so a new album never
    // overlaps the others or leaves a gap.
    button->move(0, Buttons.first()->y() + int(Buttons.size() - 1) * Pitch());
    button->DrawNew();
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(button, &QWidget::customContextMenuRequested, button, [this, button](const QPoint& at) {
        // popupButton_ keeps the button the menu was opened on until another menu opens or that
        // button is removed.
        popupButton_ = button;
        popupMenu_->exec(button->mapToGlobal(at));
    });
    button->show();
    // The entry shows the name and carries the album's address; a null album gives an empty entry.
    comboBox_->addItem(album ? album->Name : QString(), Tag(album));
}

void TAlbumList::RemoveButton(int index) {
    if (index < 0 || index >= Buttons.size())
        return;
    // Later buttons move up one pitch to close the gap: removing index 1 of four moves the old 2
    // and 3 up by Pitch.
    TAlbumBtn* button = Buttons.takeAt(index);
    for (int i = index; i < Buttons.size(); ++i)
        Buttons[i]->move(Buttons[i]->x(), Buttons[i]->y() - Pitch());
    if (comboBox_) {
        const int entry = comboBox_->findData(Tag(button->Album));
        if (entry >= 0)
            comboBox_->removeItem(entry);
    }
    if (popupButton_ == button)
        popupButton_ = nullptr;
    // Cleared so the button, while it waits for deletion, no longer points at the album.
    button->Album = nullptr;
    // The button may be the one whose click or menu led here: it goes once that is over.
    button->hide();
    button->deleteLater();
}

int TAlbumList::ComboIndexOf(const TAlbum* album) const {
    return comboBox_ ? comboBox_->findData(Tag(album)) : -1;
}

void TAlbumList::RefreshAlbum(int index) {
    if (index < 0 || index >= Buttons.size())
        return;
    TAlbumBtn* button = Buttons[index];
    button->Refresh();
    // The combo entry is renamed as well, so the column and the combo box show the same name.
    const int entry = ComboIndexOf(button->Album);
    if (entry >= 0 && button->Album)
        comboBox_->setItemText(entry, button->Album->Name);
}

void TAlbumList::RefreshHint(int index) {
    if (index >= 0 && index < Buttons.size() && Buttons[index]->Album)
        Buttons[index]->setToolTip(TAlbumBtn::HintFor(*Buttons[index]->Album));
}

void TAlbumList::SetImages(const QList<QPixmap>& backImages, const QList<QPixmap>& iconImages) {
    backImages_ = backImages;
    iconImages_ = iconImages;
    // Existing buttons get the new images at once. Buttons without an album are not refreshed,
    // since CanDraw would report them.
    for (TAlbumBtn* button : Buttons) {
        button->BackImages = backImages;
        button->IconImages = iconImages;
        if (button->Album)
            button->Refresh();
    }
}

void TAlbumList::SelectAlbum(int index) {
    if (index < 0 || index >= Buttons.size())
        return;
    // click() emits clicked, which runs ButtonClick just as a user click would. An album that is
    // already selected stays as it is.
    Buttons[index]->click();
    // Chosen by the program (a new or an opened album), not by a click the user could
    // see: bring it where the user sees it.
    ScrollToSelected();
}

// The first selected button wins; ButtonClick keeps at most one selected.
TAlbum* TAlbumList::SelectedAlbum() const {
    for (TAlbumBtn* button : Buttons)
        if (button->Selected)
            return button->Album;
    return nullptr;
}

int TAlbumList::SelectedCount() const {
    int count = 0;
    for (TAlbumBtn* button : Buttons)
        count += button->Selected ? 1 : 0;
    return count;
}

// Every other selected button is deselected before this one is selected, so OnAlbumDeselected runs
// before OnAlbumSelected.
void TAlbumList::ButtonClick(TAlbumBtn* button) {
    if (button->Selected)
        return;
    for (TAlbumBtn* other : Buttons)
        if (other->Selected)
            other->Deselect();
    button->Select();
    if (comboBox_) {
        // Signals stay blocked while the combo box follows the selection, so nothing connected to
        // its change signals reacts.
        const QSignalBlocker quiet(comboBox_);
        comboBox_->setCurrentIndex(ComboIndexOf(button->Album));
    }
}

void TAlbumList::ComboChosen(int entry) {
    if (entry < 0)
        return;
    // The stored address is matched against each button's album. Selection then goes by the
    // album's Index, which must equal the button's place in Buttons.
    const quintptr tag = comboBox_->itemData(entry).value<quintptr>();
    for (TAlbumBtn* button : Buttons)
        if (quintptr(button->Album) == tag && button->Album) {
            SelectAlbum(button->Album->Index);
            break;
        }
    ScrollToSelected();
}

// The work list's order becomes the column's order: picked[i] is the button at the old Index of
// work list album i. For example, Albums [C, A, B] with Indexes 2, 0 and 1 give Buttons [old 2,
// old 0, old 1], and the Indexes become 0, 1 and 2. The column is then laid out from the top and
// scrolled to the selected button.
void TAlbumList::Reorder(TWorkList& workList) {
    const int count = int(Buttons.size());
    QList<TAlbumBtn*> picked;
    for (int i = 0; i < count && i < workList.AlbumCount(); ++i) {
        const int old = workList.Albums[i]->Index;
        picked.append(old >= 0 && old < count ? Buttons[old] : nullptr);
    }
    if (picked.size() != count || picked.contains(nullptr))
        return; // the column and the work list disagree: leave the column as it is
    for (int i = 0; i < count; ++i) {
        workList.Albums[i]->Index = i;
        Buttons[i] = picked[i];
        Buttons[i]->move(Buttons[i]->x(), i * Pitch());
    }
    ScrollToSelected();
}

// The first button goes to 0 and each next one Pitch lower.
void TAlbumList::ScrollTop() {
    for (int i = 0; i < Buttons.size(); ++i)
        Buttons[i]->move(Buttons[i]->x(), i * Pitch());
}

// If the whole column fits, nothing moves; otherwise the last button's bottom meets the panel's
// bottom. With a height of 350, five buttons and a pitch of 100, the tops become -150, -50, 50,
// 150 and 250.
void TAlbumList::ScrollBottom() {
    const int count = int(Buttons.size());
    const int h = PanelHeight();
    if (h >= count * Pitch())
        return;
    for (int i = 0; i < count; ++i)
        Buttons[i]->move(Buttons[i]->x(), h - Pitch() * (count - i));
}

// Moves the column up by the part that brings it onto a pitch step, or by a full pitch, and stops
// once the last button's bottom is inside the panel. With a height of 350 and the last top at 400,
// the first step is 150 % 100 = 50 and the next is 100, leaving the last bottom at 350.
void TAlbumList::ScrollNext() {
    if (Buttons.isEmpty())
        return;
    const int h = PanelHeight();
    const int lastTop = Buttons.last()->y();
    if (h >= lastTop + Pitch())
        return;
    int step = (lastTop + Pitch() - h) % Pitch();
    if (step == 0)
        step = Pitch();
    for (TAlbumBtn* button : Buttons)
        button->move(button->x(), button->y() - step);
}

// Moves the column down until the first button's top reaches 0. A first top of -150 gives a step
// of 50 and then one of 100.
void TAlbumList::ScrollBack() {
    if (Buttons.isEmpty())
        return;
    const int firstTop = Buttons.first()->y();
    if (firstTop >= 0)
        return;
    // C-style remainder: it takes the sign of the first top.
    int step = std::abs(firstTop % Pitch());
    if (step == 0)
        step = Pitch();
    for (TAlbumBtn* button : Buttons)
        button->move(button->x(), button->y() + step);
}

// For the selected button, steps forward while its bottom is below the panel and back while its
// top is above it. Each loop stops when a step leaves the button where it was, and runs at most
// the button count plus one times.
void TAlbumList::ScrollToSelected() {
    const int h = PanelHeight();
    for (TAlbumBtn* button : Buttons) {
        if (!button->Selected)
            continue;
        // Each step moves the column; the guards stop a column that cannot move.
        for (int guard = 0; button->y() > h - Pitch() && guard <= Buttons.size(); ++guard) {
            const int before = button->y();
            ScrollNext();
            if (button->y() == before)
                break;
        }
        for (int guard = 0; button->y() < 0 && guard <= Buttons.size(); ++guard) {
            const int before = button->y();
            ScrollBack();
            if (button->y() == before)
                break;
        }
    }
}
