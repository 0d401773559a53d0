/*
 * Holds the photo commands of the main window: adding files to an album, rotating, adjusting,
 * editing properties, deleting, moving and selecting photos. Long loops report through the
 * frmRate1 progress window: ShowProgress before the loop, SetPosition at each step, CloseProgress
 * after it. The commands find their album through ShownAlbum and their photos through
 * PhotoList->ShownPhoto or the selected rows of lstPhotos. They check indices against PhotoCount
 * before touching album->Photos. Most commands finish by giving the focus back to the photo list.
 */
#include "app/options.h"
#include "model/album.h"
#include "model/pic_file_proc.h"
#include "model/work_list.h"
#include "ui/main_window/album_list.h"
#include "ui/widgets/artwork.h"
#include "ui/widgets/frm_enquire.h"
#include "ui/main_window/frm_main.h"
#include "ui/main_window/frm_rate1.h"
#include "ui/main_window/photo_list.h"
#include "ui/main_window/photo_list_view.h"
#include "ui/main_window/program_dialogs.h"

// ---------------------------------------------------------------------------------------
// Photo commands

void TfrmMain::ShowProgress(const QString& caption, const QString& group, int maximum) {
    // Every field of the progress window is reset, so nothing from the previous run stays visible.
    frmRate1->SetTitle(caption);
    frmRate1->SetGroupCaption(group);
    frmRate1->SetLine1(QString());
    frmRate1->SetLine2(QString());
    frmRate1->SetMinimum(0);
    // The maximum is the last position the caller will pass. AddPhotos, for example, passes 2 for
    // three files and then steps through positions 0, 1 and 2.
    frmRate1->SetMaximum(maximum);
    frmRate1->ResetPosition();
    // On the screen and painted before the loop starts; the loop's steps keep it current
    // while the main window takes no input.
    frmRate1->Begin();
}

void TfrmMain::CloseProgress() {
    frmRate1->Finish();
}

void TfrmMain::FocusList() {
    lstPhotos->setFocus();
}

void TfrmMain::AddPhotos(int albumIndex, const std::optional<QStringList>& given) {
    // With no work list or an index outside the list, the method returns before any progress
    // window is shown.
    if (!WorkList || albumIndex < 0 || albumIndex >= WorkList->AlbumCount())
        return;
    TAlbum* album = WorkList->Albums[albumIndex].get();
    // Selects the target album so the new photos appear in the list as they are added. The call is
    // skipped when that album is already the selected one.
    if (AlbumList->SelectedCount() == 0 || AlbumList->SelectedAlbum() != album)
        AlbumList->SelectAlbum(albumIndex);

    // A given list is used even when empty; then no dialog opens and nothing is added. Without a
    // given list, a cancelled dialog yields nullopt and also adds nothing.
    const std::optional<QStringList> files = given ? given : Dialogs->ChoosePhotos(album->Name);
    if (files && !files->isEmpty()) {
        // These remember a "to all" answer so that later duplicates in the same batch are decided
        // without asking again.
        bool yesToAll = false, noToAll = false;
        // Paints the window at once, before the progress window and the loop take over.
        repaint();
        const int count = int(files->size());
        ShowProgress(QStringLiteral("Adding Photos to Album"), QStringLiteral("Adding Photos to Album"),
                     count - 1);
        for (int k = 0; k < count; ++k) {
            const QString& path = files->at(k);
            const QString number = QString::number(k + 1);
            // Shared by the branch for new files and the branch for a Yes answer, so both report
            // and add the file the same way.
            const auto adding = [&] {
                frmRate1->SetLine1(QStringLiteral("Adding ") + number + QStringLiteral(" of ") +
                                   QString::number(count) + QStringLiteral(" photo(s)."));
                frmRate1->SetLine2(QStringLiteral("File: ") + path);
                album->AddPhoto(path);
            };
            // A file not yet in the album is added without a question, and so is any duplicate
            // after a Yes to all.
            if (!album->HasPhotoFile(path) || yesToAll) {
                adding();
            } else if (noToAll) {
                frmRate1->SetLine1(QStringLiteral("Abandon an existent photo."));
                frmRate1->SetLine2(QStringLiteral("File: ") + path);
            } else {
                const int answer =
                    ShowEnquire(QStringLiteral("The file ") + path +
                                    QStringLiteral(" existed in the album, do you want add it again?"),
                                4, EnquireIconQuestion);
                // Yes to all adds this file and sets yesToAll; a plain No skips only this file. No
                // to all skips this file and, through noToAll, every later duplicate.
                if (answer == AnswerYes || answer == AnswerYesAll) {
                    adding();
                    yesToAll = yesToAll || answer == AnswerYesAll;
                } else if (answer == AnswerNoAll) {
                    noToAll = true;
                }
            }
            // Advances for skipped files too, so the bar reaches its end.
            frmRate1->SetPosition(k);
        }
        PhotoList->SelectionChanged();
    }
    // Also runs when no files were chosen; the window is then only hidden.
    CloseProgress();
    btnShowSelectedClick();
}

void TfrmMain::RotateShownPhoto(int direction) {
    TAlbum* album = ShownAlbum();
    // Does nothing when no photo is shown or the shown index is past the album's end.
    if (!album || PhotoList->ShownPhoto < 0 || PhotoList->ShownPhoto >= album->PhotoCount())
        return;
    album->Photos[PhotoList->ShownPhoto]->Rotate(direction, Options->RotateMode, *PicFileProc);
}

void TfrmMain::RotateSelectedPhotos(int direction) {
    TAlbum* album = ShownAlbum();
    if (!album)
        return;
    // Rows past the album's end are skipped and not counted. The "n of m" line therefore counts
    // only photos in range, while m is the size of the whole selection.
    const QList<int> selected = lstPhotos->SelectedRows();
    ShowProgress(QStringLiteral("Rotating Photo(s)"), QStringLiteral("Rotating..."),
                 int(selected.size()) - 1);
    int counted = 0;
    for (int i : selected) {
        if (i >= album->PhotoCount())
            continue;
        ++counted;
        frmRate1->SetLine1(QStringLiteral("Rotating ") + QString::number(counted) + QStringLiteral(" of ") +
                           QString::number(selected.size()) + QStringLiteral(" file(s)."));
        frmRate1->SetLine2(QStringLiteral("File: ") + album->Photos[i]->FileName);
        album->Photos[i]->Rotate(direction, Options->RotateMode, *PicFileProc);
        frmRate1->SetPosition(counted);
    }
    CloseProgress();
    FocusList();
}

void TfrmMain::AdjustPhoto() {
    TAlbum* album = ShownAlbum();
    const int shown = PhotoList ? PhotoList->ShownPhoto : -1;
    if (!album || shown < 0 || shown >= album->PhotoCount())
        return;
    // The thumbnail and preview are reloaded only when the adjust dialog returns true.
    if (Dialogs->AdjustPicture(album->Photos[shown]->FileName)) {
        PhotoList->RefreshThumbnail(shown);
        PhotoList->ReloadPreview();
    }
}

void TfrmMain::PhotoProperties() {
    TAlbum* album = ShownAlbum();
    const int shown = PhotoList ? PhotoList->ShownPhoto : -1;
    if (!album || shown < 0 || shown >= album->PhotoCount())
        return;
    TPhoto* photo = album->Photos[shown].get();
    // The dialog starts from the photo's current name, description and file. An empty result means
    // the dialog was cancelled and nothing changes.
    const std::optional<TPhotoFields> fields =
        Dialogs->EditPhoto({photo->Name, photo->Description, photo->FileName});
    if (!fields)
        return;
    // The photo's setters are used rather than its fields.
    photo->SetName(fields->name);
    photo->SetDescription(fields->description);
    photo->SetFileName(fields->file);
}

void TfrmMain::btnDeletePhotoClick() {
    TAlbum* album = ShownAlbum();
    if (!album)
        return;
    const QList<int> selected = lstPhotos->SelectedRows();
    // Only a Yes deletes. The number in the question is the number of selected rows.
    if (ShowEnquire(QStringLiteral("Do you want delete the ") + QString::number(selected.size()) +
                        QStringLiteral(" selected photo?"),
                    2, EnquireIconQuestion) == AnswerYes) {
        // From the last to the first, so no deletion shifts one still to come.
        for (auto it = selected.rbegin(); it != selected.rend(); ++it)
            album->DeletePhoto(*it);
    }
    FocusList();
}

void TfrmMain::btnMoveLeftClick() {
    TAlbum* album = ShownAlbum();
    const QList<int> selected = lstPhotos->SelectedRows();
    if (album && !selected.isEmpty()) {
        // Moves the selection as a block one place left, closing any gaps. Selected {2,3,5} gives
        // a start target of 1: 2→1, 3→2, 5→3. A block already at 0 stays there: {0,1,4} becomes
        // 0→0, 1→1, 4→2.
        int target = selected.first() == 0 ? 0 : selected.first() - 1;
        for (int from : selected) {
            album->MovePhoto(from, target);
            ++target;
        }
    }
    FocusList();
}

void TfrmMain::btnMoveRightClick() {
    TAlbum* album = ShownAlbum();
    const QList<int> selected = lstPhotos->SelectedRows();
    if (album && !selected.isEmpty()) {
        const int last = selected.last();
        // This is the mirror case, worked from the last selected row back. With 6 photos and
        // {1,2,4} selected, the start target is 5: 4→5, 2→4, 1→3. A selection that already ends at
        // the last photo keeps that end.
        int target = last == album->PhotoCount() - 1 ? last : last + 1;
        for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
            album->MovePhoto(*it, target);
            --target;
        }
    }
    FocusList();
}

void TfrmMain::btnSelectAllClick() {
    // selectAll does not go through ThumbnailClicked, so the photo list and the counts are told
    // about the selection here.
    lstPhotos->selectAll();
    FocusList();
    PhotoList->SelectionChanged();
    UpdatePhotoCounts();
}

void TfrmMain::btnDeselectAllClick() {
    lstPhotos->clearSelection();
    FocusList();
    PhotoList->SelectionChanged();
    UpdatePhotoCounts();
}

void TfrmMain::btnShowSelectedClick() {
    const QModelIndex current = lstPhotos->currentIndex();
    // With no current item, the scroll position stays as it is.
    if (current.isValid())
        lstPhotos->scrollTo(current, QAbstractItemView::PositionAtCenter);
    FocusList();
}
