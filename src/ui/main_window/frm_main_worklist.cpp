/*
 * Connects the work list's change callbacks to the main window's views and holds the album-level
 * state helpers. Every callback but album deletion first reports a change to the recovery copies.
 * The callbacks then update the album buttons, thumbnails and status bar counts. They keep
 * PhotoList->ShownAlbum and ShownPhoto on the same album and photo as indices shift. Album
 * selection and thumbnail clicks feed the photo list. SetAlbumButtons and UpdatePhotoCounts both
 * end in UpdatePlayCommands, so the slideshow button follows the selection and the photo count.
 */
#include "model/album.h"
#include "model/work_list.h"
#include "ui/main_window/album_list.h"
#include "ui/main_window/frm_main.h"
#include "ui/widgets/image_button.h"
#include "ui/main_window/photo_list.h"
#include "ui/main_window/photo_list_view.h"
#include "ui/main_window/status_bar.h"
#include <QLineEdit>
#include <QSignalBlocker>

// ---------------------------------------------------------------------------------------
// Work list reactions

void TfrmMain::ConnectWorkList() {
    // WorkList is dereferenced without a check, so it must exist before this is called.
    TWorkList& w = *WorkList;
    // Every change of an album's content also tells the recovery copies; a deleted album
    // leaves nothing to keep.
    w.OnAlbumAdded = [this](TAlbum* album, int) {
        RecoveryChangeSeen();
        AlbumList->AddButton(album);
        StatusBar->ShowAlbumCounts();
    };
    w.OnAlbumDeleted = [this](TWorkList*, int index) {
        AlbumList->RemoveButton(index);
        SetAlbumButtons(AlbumList->SelectedCount() > 0);
        StatusBar->ShowAlbumCounts();
    };
    w.OnAlbumChange = [this](TAlbum*, int index, int code) {
        RecoveryChangeSeen();
        // Only codes 0 to 5 redraw the album's button; any other code changes nothing in the list.
        if (code >= 0 && code <= 5)
            AlbumList->RefreshAlbum(index);
    };
    w.OnSorted = [this](TWorkList* list) {
        RecoveryChangeSeen();
        // Indices are still the old ones here: find the shown album by its old index.
        TAlbum* shown = nullptr;
        // When no album has the old shown index, e.g. -1 when none is shown, shown stays null and
        // ShownAlbum becomes -1.
        for (const auto& album : list->Albums)
            if (album->Index == PhotoList->ShownAlbum)
                shown = album.get();
        AlbumList->Reorder(*list);
        PhotoList->ShownAlbum = shown ? shown->Index : -1;
    };
    w.OnPhotoAdded = [this](TPhoto*, int albumIndex, int photoIndex) {
        RecoveryChangeSeen();
        // A thumbnail is added only for the album on show. The hint of any album is refreshed,
        // since it counts the photos.
        if (albumIndex == PhotoList->ShownAlbum)
            PhotoList->AddThumbnail(albumIndex, photoIndex);
        AlbumList->RefreshHint(albumIndex); // the hint counts the photos
        UpdatePhotoCounts();
    };
    w.OnPhotoDeleted = [this](TAlbum*, int albumIndex, int photoIndex) {
        RecoveryChangeSeen();
        AlbumList->RefreshHint(albumIndex);
        if (albumIndex != PhotoList->ShownAlbum)
            return;
        PhotoList->RemoveThumbnail(photoIndex);
        // Deleting the shown photo hides the preview.
        if (photoIndex == PhotoList->ShownPhoto)
            PhotoList->HidePhoto();
        else if (photoIndex < PhotoList->ShownPhoto)
            PhotoList->ShownPhoto -= 1; // the same photo, one place earlier
        UpdatePhotoCounts();
    };
    w.OnPhotoMoved = [this](TAlbum*, int albumIndex, int from, int to) {
        RecoveryChangeSeen();
        if (albumIndex != PhotoList->ShownAlbum)
            return;
        PhotoList->MoveThumbnail(from, to);
        // The preview keeps showing the same photo, now at its new place, so the name
        // field and the photo commands still act on the photo the user sees.
        int& shown = PhotoList->ShownPhoto;
        // Follows the shown photo through the move. With shown 1 and a move 0→3, 0<1≤3 gives 0.
        // With shown 2 and a move 4→1, 1≤2<4 gives 3. A photo outside the moved span keeps its
        // index.
        if (shown == from)
            shown = to;
        else if (from < shown && shown <= to)
            shown -= 1;
        else if (to <= shown && shown < from)
            shown += 1;
        UpdatePhotoCounts();
    };
    w.OnPhotoChange = [this](TPhoto* photo, int albumIndex, int photoIndex, int code) {
        RecoveryChangeSeen();
        if (albumIndex != PhotoList->ShownAlbum)
            return;
        switch (code) {
        case TPhoto::ChangeFileName:
        case TPhoto::ChangeRotated:
            PhotoList->RefreshThumbnail(photoIndex);
            if (photoIndex == PhotoList->ShownPhoto)
                PhotoList->ReloadPreview();
            break;
        case TPhoto::ChangeName:
            // Skipped when the field already holds the name. QSignalBlocker stops the field's
            // signals during setText, so the update does not come back as a user edit.
            if (photoIndex == PhotoList->ShownPhoto && edtPhotoName->text() != photo->Name) {
                const QSignalBlocker quiet(edtPhotoName);
                edtPhotoName->setText(photo->Name);
            }
            break;
        default:
            break;
        }
    };
    w.OnPhotosReordered = [this](TAlbum*, int albumIndex) {
        RecoveryChangeSeen();
        // The thumbnails are cleared and the shown index reset, then the album is shown again from
        // scratch in its new order.
        PhotoList->Clear();
        PhotoList->ShownAlbum = -1;
        PhotoList->ShowAlbum(albumIndex);
        UpdatePhotoCounts();
    };
}

void TfrmMain::SetAlbumButtons(bool on) {
    // These album buttons go on or off together, and the slideshow state follows them.
    for (TImageButton* button : {btnSaveAlbum, btnSaveAlbumAs, btnDeleteAlbum, btnProperty, btnExprot})
        button->setEnabled(on);
    UpdatePlayCommands();
}

void TfrmMain::UpdatePlayCommands() {
    // Returns until both buttons exist. btnExprot stands for the album buttons, and the slideshow
    // also needs a selected album with at least one photo.
    if (!btnPlaySlideshow || !btnExprot)
        return;
    const TAlbum* album = SelectedAlbum();
    btnPlaySlideshow->setEnabled(btnExprot->isEnabled() && album && album->PhotoCount() > 0);
}

void TfrmMain::AlbumSelected(TAlbum*, int index) {
    PhotoList->ShowAlbum(index);
    SetAlbumButtons(true);
    StatusBar->ShowAlbumCounts();
    UpdatePhotoCounts();
}

void TfrmMain::AlbumDeselected(TAlbum*, int) {
    PhotoList->ShowAlbum(-1);
    SetAlbumButtons(false);
    StatusBar->ShowAlbumCounts();
    UpdatePhotoCounts();
}

void TfrmMain::ThumbnailClicked() {
    if (!PhotoList)
        return;
    const QList<int> selected = lstPhotos->SelectedRows();
    // With one selected row, or no current row, the first selected row is shown. With several
    // selected, the current row is shown, e.g. {2,5} with current 5 shows 5.
    if (!selected.isEmpty())
        // The one selected thumbnail is the one to show, wherever the focus frame is.
        PhotoList->ThumbnailSelected(
            selected.size() == 1 || lstPhotos->CurrentRow() < 0 ? selected.first() : lstPhotos->CurrentRow());
    else
        PhotoList->SelectionChanged();
    UpdatePhotoCounts();
}

void TfrmMain::UpdatePhotoCounts() {
    if (StatusBar)
        StatusBar->ShowPhotoCounts();
    UpdatePlayCommands();
}

TAlbum* TfrmMain::SelectedAlbum() const {
    return AlbumList ? AlbumList->SelectedAlbum() : nullptr;
}

TAlbum* TfrmMain::ShownAlbum() const {
    if (!PhotoList || !WorkList)
        return nullptr;
    const int index = PhotoList->ShownAlbum;
    // A stale or negative ShownAlbum gives null rather than an out-of-range access.
    return index >= 0 && index < WorkList->AlbumCount() ? WorkList->Albums[index].get() : nullptr;
}
