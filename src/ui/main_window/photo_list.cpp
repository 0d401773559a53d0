/*
 * Keeps the thumbnail strip, the preview and the photo controls in step with the work list's shown
 * album. ShowAlbum rebuilds the TPhotoListModel with one row per photo through AddThumbnail.
 * ShowPhoto and HidePhoto drive the preview and the single-photo controls, and the selection
 * handlers switch the selection controls. ShownAlbum and ShownPhoto are the shared state: most
 * methods look the album up again from ShownAlbum on each call and do nothing when it is out of
 * range. Model reports of a changed file reload the preview, and activation of the window makes
 * the model check its files again.
 */
#include "ui/main_window/photo_list.h"
#include "app/paths.h"
#include "model/work_list.h"
#include "platform/picture/picture_reader.h"
#include "ui/main_window/photo_list_model.h"
#include "ui/main_window/photo_list_view.h"
#include "ui/main_window/picture_preview.h"
#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QWidget>

namespace {
// Null entries are skipped, so a TPhotoControls with some members left null just switches fewer
// controls.
void Enable(std::initializer_list<QWidget*> controls, bool on) {
    for (QWidget* control : controls)
        if (control)
            control->setEnabled(on);
}
} // namespace

TPhotoList::TPhotoList(TWorkList* workList, TPhotoListView* lstPhotos, TPicturePreview* imgPhoto,
                       ThumbPool* pool, const TPhotoControls& controls, QObject* parent)
    : QObject(parent), workList_(workList), list_(lstPhotos), preview_(imgPhoto),
      model_(new TPhotoListModel(pool, this)), c_(controls) {
    // Set before any rows exist, so the first decode requests already use the view's ratio; for
    // example, 2.0 gives 200-pixel thumbnails for a ThumbSide of 100.
    model_->SetScale(list_->devicePixelRatioF());
    list_->setModel(model_);
    connect(model_, &TPhotoListModel::RowLoaded, this, &TPhotoList::ThumbnailLoaded);
    // Showing the preview again drops a picture that went stale when its file vanished or came
    // back.
    connect(model_, &TPhotoListModel::RowFileChanged, this, [this](int row) {
        if (row == ShownPhoto)
            ReloadPreview();
        emit ThumbnailLoaded(row); // what is known of its picture changed
    });
    // Files deleted while no report came (a folder that could not be watched, a network
    // share) are found when the user comes back to the window.
    if (QWidget* window = list_->window())
        window->installEventFilter(this);
}

// Only the activation of the view's own top-level window triggers a check, and it covers every row
// because no folder is named; the event still passes on unchanged.
bool TPhotoList::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowActivate && list_ && watched == list_->window())
        model_->CheckFiles();
    return QObject::eventFilter(watched, event);
}

// model_ has this object as its parent, so Qt deletes it with this object; detaching it first
// keeps the view from holding a pointer to a deleted model.
TPhotoList::~TPhotoList() {
    // The view outlives this controller only while the window is being taken down.
    if (list_ && list_->model() == model_)
        list_->setModel(nullptr);
}

// Asking for the same album does not rebuild the strip. An index of -1 leaves the strip empty with
// every control off.
void TPhotoList::ShowAlbum(int index) {
    if (index == ShownAlbum) {
        model_->CheckFiles(); // shown again: what was deleted meanwhile shows as missing
        return;
    }
    // Set before the lookup, so an index with no album still counts as shown and leaves an empty,
    // disabled strip.
    ShownAlbum = index;
    Clear();
    if (index == -1)
        return;
    TAlbum* album = workList_->GetAlbum(index);
    if (!album)
        return;
    for (int i = 0; i < album->PhotoCount(); ++i)
        AddThumbnail(index, i);
    // Only the album-level buttons come on here; the selection and single-photo buttons wait for a
    // thumbnail to be selected.
    Enable({c_.btnAddPhoto, c_.btnSelectAll, c_.btnDeselectAll, c_.btnSort, c_.btnShowSelected}, true);
}

// Switches off all sixteen controls but leaves ShownAlbum as it is; ShowAlbum sets ShownAlbum
// before it calls here.
void TPhotoList::Clear() {
    Enable({c_.btnLeftTurn, c_.btnRightTurn, c_.btnAdjust, c_.edtPhotoName, c_.btnPhotoProperty,
            c_.chkStretch, c_.btnLeftTurnL, c_.btnRightTurnL, c_.btnMoveLeft, c_.btnMoveRight, c_.btnSort,
            c_.btnAddPhoto, c_.btnDeletePhoto, c_.btnShowSelected, c_.btnSelectAll, c_.btnDeselectAll},
           false);
    if (c_.edtPhotoName)
        c_.edtPhotoName->clear();
    HidePhoto();
    model_->Clear();
}

// Answers -1 for a bad album or photo index, otherwise the new row. The row equals the photo index
// only when photos are appended in album order, as ShowAlbum does.
int TPhotoList::AddThumbnail(int albumIndex, int photoIndex) {
    TAlbum* album = workList_->GetAlbum(albumIndex);
    if (!album)
        return -1;
    TPhoto* photo = album->GetPhoto(photoIndex);
    if (!photo)
        return -1;
    // A photo whose file has vanished keeps its place with a placeholder, so every
    // thumbnail position still names the same photo.
    return model_->Append(photo->FileName, ExtractNamePart(photo->FileName));
}

// The index is checked against ShownAlbum's photos, so -1 or any index out of range hides the
// preview; ReloadPreview with ShownPhoto at -1 therefore hides it.
void TPhotoList::ShowPhoto(int index) {
    TAlbum* album = ShownAlbum >= 0 && ShownAlbum < workList_->AlbumCount()
                        ? workList_->Albums[ShownAlbum].get()
                        : nullptr;
    TPhoto* photo = album && index >= 0 && index < album->PhotoCount() ? album->Photos[index].get() : nullptr;
    if (!photo) {
        HidePhoto();
        return;
    }
    ShownPhoto = index;
    const QImage standIn = model_->data(model_->index(index), TPhotoListModel::ThumbRole).value<QImage>();
    // A missing stretch checkbox counts as fit.
    preview_->SetFit(!c_.chkStretch || c_.chkStretch->isChecked());
    preview_->ShowFile(photo->FileName, standIn);
    Enable(
        {c_.btnLeftTurn, c_.btnRightTurn, c_.btnAdjust, c_.edtPhotoName, c_.btnPhotoProperty, c_.chkStretch},
        true);
    if (c_.edtPhotoName) {
        // Keeps the edit's change signals quiet, so setting the text here does not run the
        // handlers that react to typing a new name.
        const QSignalBlocker quiet(c_.edtPhotoName);
        c_.edtPhotoName->setText(photo->Name);
    }
}

void TPhotoList::HidePhoto() {
    ShownPhoto = -1;
    preview_->Clear();
    if (c_.edtPhotoName) {
        const QSignalBlocker quiet(c_.edtPhotoName);
        c_.edtPhotoName->clear();
    }
    Enable(
        {c_.btnLeftTurn, c_.btnRightTurn, c_.btnAdjust, c_.edtPhotoName, c_.btnPhotoProperty, c_.chkStretch},
        false);
}

void TPhotoList::SetSelectionControls(bool on) {
    Enable({c_.btnLeftTurnL, c_.btnRightTurnL, c_.btnMoveLeft, c_.btnMoveRight, c_.btnDeletePhoto}, on);
}

void TPhotoList::ThumbnailSelected(int position) {
    // With several thumbnails selected, the preview keeps whatever it showed before.
    if (SelectedCount() == 1)
        ShowPhoto(position);
    SetSelectionControls(true);
}

void TPhotoList::SelectionChanged() {
    if (SelectedCount() > 0) {
        SetSelectionControls(true);
        const int current = list_->CurrentRow();
        // Prefers the current row; without one, it takes the lowest selected row, because
        // SelectedRows is sorted.
        ShowPhoto(current >= 0 ? current : list_->SelectedRows().first());
    } else {
        SetSelectionControls(false);
    }
}

int TPhotoList::SelectedCount() const {
    return int(list_->SelectedRows().size());
}

int TPhotoList::ThumbnailCount() const {
    return model_->rowCount();
}

void TPhotoList::RefreshThumbnail(int position) {
    TAlbum* album = ShownAlbum >= 0 && ShownAlbum < workList_->AlbumCount()
                        ? workList_->Albums[ShownAlbum].get()
                        : nullptr;
    if (!album || position < 0 || position >= album->PhotoCount())
        return;
    // The file is read from the album, so a photo that now names another file has its row reloaded
    // with the new file and caption.
    const QString file = album->Photos[position]->FileName;
    model_->Reload(position, file, ExtractNamePart(file));
}

void TPhotoList::ReloadPreview() {
    ShowPhoto(ShownPhoto);
}

void TPhotoList::SetScale(qreal scale) {
    model_->SetScale(scale);
}

void TPhotoList::RemoveThumbnail(int position) {
    model_->Remove(position);
}

void TPhotoList::MoveThumbnail(int from, int to) {
    model_->Move(from, to);
}

// Answers "file, WxHxdepth" for a single selection and an empty string otherwise; for example, an
// undecoded 640x480 picture gives "file, 640x480x24".
QString TPhotoList::SelectionText() const {
    const QList<int> rows = list_->SelectedRows();
    if (rows.size() != 1)
        return QString();
    const int row = rows.first();
    TAlbum* album = ShownAlbum >= 0 && ShownAlbum < workList_->AlbumCount()
                        ? workList_->Albums[ShownAlbum].get()
                        : nullptr;
    // Falls back to the model's own file when the album has fewer photos than the row number.
    const QString file =
        album && row < album->PhotoCount() ? album->Photos[row]->FileName : model_->File(row);
    PictureFacts facts = model_->Facts(row);
    if (!facts.ok) {
        // Not decoded yet: the header tells the size without touching the pixels.
        const PictureInfo info = ReadPictureInfo(file);
        if (!info.ok)
            return file + QStringLiteral(", 0x0x0");
        facts.size = info.size;
        facts.depth = 24;
    }
    return file + QStringLiteral(", ") + QString::number(facts.size.width()) + QLatin1Char('x') +
           QString::number(facts.size.height()) + QLatin1Char('x') + QString::number(facts.depth);
}
