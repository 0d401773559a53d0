/*
 * Builds the main window's context menus and keyboard shortcuts and connects each entry to the
 * window's album and photo commands. The album menu works on the album button that the album list
 * reports as its popup button. Two aboutToShow handlers refresh the Selected check mark and the
 * Play Slideshow state each time the menu opens. The command lambdas look the album up again when
 * they fire. Each sort menu gets one action per name-table entry, and the entry's position is the
 * sort mode. Most photo menu entries and shortcuts run only while the matching toolbar button is
 * enabled.
 */
#include "model/album.h"
#include "ui/main_window/album_btn.h"
#include "ui/main_window/album_list.h"
#include "ui/main_window/frm_main.h"
#include "ui/widgets/image_button.h"
#include "ui/main_window/photo_list_view.h"
#include "ui/main_window/picture_preview.h"
#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QShortcut>

namespace {
// The entry's position is the mode passed to SortAlbums. The loop below reads exactly 8 entries,
// so the table and that bound must change together.
const char* const kAlbumSortEntries[] = {"Name Descent",   "Name Ascend",         "Creator Descent",
                                         "Creator Ascend", "Create Date Descent", "Create Date Ascend",
                                         "Class Descent",  "Class Ascend"};
// The entry's position is the mode passed to SortPhotos. The loop below reads exactly 7 entries.
const char* const kPhotoSortEntries[] = {
    "Name Descent",       "Name Ascend", "File Name Descent", "File Name Ascend", "Create Date Descent",
    "Create Date Ascend", "Random"};

} // namespace

void TfrmMain::BuildMenus() {
    ppmAlbum = new QMenu(this);
    ppmAlbum->setObjectName(QStringLiteral("ppmAlbum"));
    mnuSelected = ppmAlbum->addAction(QStringLiteral("Selected"));
    mnuSelected->setCheckable(true);
    ppmAlbum->addSeparator();
    mnuAddAlbum = ppmAlbum->addAction(QStringLiteral("Add Album..."));
    mnuSave = ppmAlbum->addAction(QStringLiteral("Save"));
    mnuSaveAll = ppmAlbum->addAction(QStringLiteral("Save All"));
    mnuDelete = ppmAlbum->addAction(QStringLiteral("Delete..."));
    ppmAlbum->addSeparator();
    mnuAddPhotos = ppmAlbum->addAction(QStringLiteral("Add Photos..."));
    mnuProperty = ppmAlbum->addAction(QStringLiteral("Property..."));
    mnuPlaySlideshow = ppmAlbum->addAction(QStringLiteral("Play Slideshow"));
    mnuPlaySlideshow->setShortcut(Qt::Key_F5);
    // The window's own F5 plays the selected album (see BuildShortcuts).
    mnuPlaySlideshow->setShortcutContext(Qt::WidgetShortcut);
    // Runs on every opening, so the check mark follows whichever album button the menu was opened
    // for. With no album list or no popup button, the item shows unchecked.
    connect(ppmAlbum, &QMenu::aboutToShow, this, [this] {
        TAlbumBtn* button = AlbumList ? AlbumList->PopupButton() : nullptr;
        mnuSelected->setChecked(button && button->Selected);
    });
    // Looked up when a command fires, not captured once, so each command acts on the button the
    // menu was last opened for. The result is null when there is no list, no popup button or no
    // album behind it. Among these commands, only Add Photos checks for null itself.
    const auto popupAlbum = [this]() -> TAlbum* {
        TAlbumBtn* button = AlbumList ? AlbumList->PopupButton() : nullptr;
        return button ? button->Album : nullptr;
    };
    // The slideshow is offered only for an album with at least one photo, e.g. disabled for an
    // empty album.
    connect(ppmAlbum, &QMenu::aboutToShow, this, [this, popupAlbum] {
        TAlbum* album = popupAlbum();
        mnuPlaySlideshow->setEnabled(album && album->PhotoCount() > 0);
    });
    connect(mnuPlaySlideshow, &QAction::triggered, this, [this, popupAlbum] { PlaySlideshow(popupAlbum()); });
    connect(mnuSelected, &QAction::triggered, this, &TfrmMain::mnuSelectedClick);
    connect(mnuAddAlbum, &QAction::triggered, this, &TfrmMain::btnNewAlbumClick);
    connect(mnuSave, &QAction::triggered, this, [this, popupAlbum] { SaveAlbum(popupAlbum()); });
    connect(mnuDelete, &QAction::triggered, this, [this, popupAlbum] { DeleteAlbum(popupAlbum()); });
    connect(mnuAddPhotos, &QAction::triggered, this, [this, popupAlbum] {
        // AddPhotos takes a position in the work list, so the album's Index is passed rather than
        // the pointer.
        if (TAlbum* album = popupAlbum())
            AddPhotos(album->Index);
    });
    connect(mnuProperty, &QAction::triggered, this, [this, popupAlbum] { AlbumProperties(popupAlbum()); });

    ppmSort = new QMenu(this);
    ppmSort->setObjectName(QStringLiteral("ppmSort"));
    // Each lambda captures its own mode by value. The third action, "Creator Descent", calls
    // SortAlbums(2).
    for (int mode = 0; mode < 8; ++mode)
        connect(ppmSort->addAction(QString::fromLatin1(kAlbumSortEntries[mode])), &QAction::triggered, this,
                [this, mode] { SortAlbums(mode); });
    ppmSortP = new QMenu(this);
    ppmSortP->setObjectName(QStringLiteral("ppmSortP"));
    for (int mode = 0; mode < 7; ++mode)
        connect(ppmSortP->addAction(QString::fromLatin1(kPhotoSortEntries[mode])), &QAction::triggered, this,
                [this, mode] { SortPhotos(mode); });
    // Both sort menus pop up at the mouse position, not under their button.
    connect(btnSortAlbum, &QAbstractButton::clicked, this, [this] { ppmSort->popup(QCursor::pos()); });
    connect(btnSort, &QAbstractButton::clicked, this, [this] { ppmSortP->popup(QCursor::pos()); });

    popP = new QMenu(this);
    popP->setObjectName(QStringLiteral("popP"));
    mnuPhotoProperty = popP->addAction(QStringLiteral("Photo preperty..."));
    mnuPhotoAdjust = popP->addAction(QStringLiteral("Photo adjust.."));
    // The menu never reaches a photo command that the toolbar currently has disabled.
    connect(mnuPhotoProperty, &QAction::triggered, this, [this] {
        if (btnPhotoProperty->isEnabled())
            PhotoProperties();
    });
    connect(mnuPhotoAdjust, &QAction::triggered, this, [this] {
        if (btnAdjust->isEnabled())
            AdjustPhoto();
    });
    // With CustomContextMenu, a right-click emits customContextMenuRequested with a position local
    // to imgPhoto. mapToGlobal turns it into screen coordinates for popup.
    imgPhoto->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(imgPhoto, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popP->popup(imgPhoto->mapToGlobal(at)); });
}

void TfrmMain::BuildShortcuts() {
    // Creates a QShortcut owned by scope. With the window as scope, the key works anywhere in the
    // active window. With any other widget, it works only while the focus is in that widget or its
    // children. The auto parameter lets each lambda be passed as it is.
    const auto bind = [this](const QKeySequence& keys, QWidget* scope, auto action) {
        auto* shortcut = new QShortcut(keys, scope);
        shortcut->setContext(scope == this ? Qt::WindowShortcut : Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    bind(QKeySequence::New, this, [this] {
        if (btnNewAlbum->isEnabled())
            btnNewAlbumClick();
    });
    bind(QKeySequence::Open, this, [this] {
        if (btnOpenAlbum->isEnabled())
            btnOpenAlbumClick();
    });
    bind(QKeySequence::Save, this, [this] {
        if (btnSaveAlbum->isEnabled())
            SaveAlbum(SelectedAlbum());
    });
    // F1 on Linux desktops: the same user guide as the toolbar's Help button.
    bind(QKeySequence::HelpContents, this, [this] {
        if (btnHelp->isEnabled())
            btnHelpClick();
    });
    // Plays the album selected in the list, unlike the album menu's entry, which plays the album
    // the menu was opened for.
    bind(QKeySequence(Qt::Key_F5), this, [this] {
        if (btnPlaySlideshow->isEnabled())
            PlaySlideshow(SelectedAlbum());
    });
    // Scoped to the photo list, so Delete removes photos only while that list or one of its
    // children has the focus.
    bind(QKeySequence::Delete, lstPhotos, [this] {
        if (btnDeletePhoto->isEnabled())
            btnDeletePhotoClick();
    });
}
