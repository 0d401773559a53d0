/*
 * Implements the main window's dialog interface with Qt windows and file dialogs. Each window is
 * made with the owner as parent on the first call that needs it and reused afterwards, so it keeps
 * what it held from its last showing. Each method fills in the window's inputs, runs Execute, and
 * turns a cancel into an empty optional or false. The property dialog reaches the photo browser
 * through a callback, so it and ChoosePhotos share one browser.
 */
#include "ui/main_window/program_dialogs.h"
#include "app/options.h"
#include "model/album.h"
#include "ui/widgets/artwork.h"
#include "ui/dialogs/frm_album.h"
#include "ui/widgets/frm_enquire.h"
#include "ui/export_wizard/frm_export.h"
#include "ui/dialogs/frm_options.h"
#include "ui/dialogs/frm_photo.h"
#include "ui/dialogs/frm_photo_adjust.h"
#include "ui/dialogs/frm_photo_property.h"
#include <QFileDialog>

TProgramDialogs::TProgramDialogs(QWidget* owner) : owner_(owner) {}

TProgramDialogs::~TProgramDialogs() = default;

QString TProgramDialogs::AlbumFilter() {
    // Both cases of the extension are listed so that case-sensitive matching finds either.
    return QStringLiteral("Pictavo Files (*.abm *.ABM);;All Files (*)");
}

std::optional<TAlbumFields> TProgramDialogs::EditAlbum(TAlbum* album) {
    if (!album_)
        album_ = std::make_unique<TfrmAlbum>(owner_);
    // A null album leaves property mode off.
    album_->PropertyMode = album != nullptr;
    album_->Album = album;
    if (!album_->Execute())
        return std::nullopt;
    // The results are read only after Execute returned true.
    return TAlbumFields{album_->GetAlbumName(), album_->GetCreator(), album_->GetDescription(),
                        album_->GetIconIndex(), album_->GetAddPhotoNow(), album_->GetMusicFiles()};
}

TfrmPhoto* TProgramDialogs::PhotoBrowser() {
    if (!photo_)
        photo_ = std::make_unique<TfrmPhoto>(owner_);
    return photo_.get();
}

TfrmPhotoProperty* TProgramDialogs::PropertyDialog() {
    if (!property_) {
        property_ = std::make_unique<TfrmPhotoProperty>(owner_);
        // The callback goes through PhotoBrowser, so the browser is made only once either user
        // needs it, and it is the same one ChoosePhotos fills.
        property_->PhotoBrowser = [this] { return PhotoBrowser(); };
    }
    return property_.get();
}

std::optional<QStringList> TProgramDialogs::ChoosePhotos(const QString& albumName) {
    // Called for its side effect: it makes photo_ if it does not exist yet.
    PhotoBrowser();
    photo_->AlbumName = albumName;
    // Set on every call, since the shared browser keeps whatever mode it was last given.
    photo_->SetMultiSelect(true);
    if (!photo_->Execute())
        return std::nullopt;
    QStringList files;
    for (int i = 0; i < photo_->FileCount(); ++i)
        files.append(photo_->FileAt(i));
    return files;
}

std::optional<TPhotoFields> TProgramDialogs::EditPhoto(const TPhotoFields& fields) {
    // Called for its side effect: it makes property_ if it does not exist yet.
    PropertyDialog();
    property_->SetPhotoName(fields.name);
    property_->SetPhotoDescription(fields.description);
    property_->SetPhotoFile(fields.file);
    if (!property_->Execute())
        return std::nullopt;
    return TPhotoFields{property_->GetPhotoName(), property_->GetPhotoDescription(),
                        property_->GetPhotoFile()};
}

bool TProgramDialogs::AdjustPicture(const QString& file) {
    if (!adjust_)
        adjust_ = std::make_unique<TfrmPhotoAdjust>(owner_);
    // A picture that cannot be loaded ends the call with false before the window opens.
    if (!adjust_->LoadPicture(file))
        return false;
    return adjust_->Execute();
}

void TProgramDialogs::EditOptions(TOptions& options) {
    if (!options_)
        options_ = std::make_unique<TfrmOptions>(owner_);
    // The window works on the caller's options through this pointer, so they must outlive Execute.
    options_->Options = &options;
    options_->Execute();
}

QString TProgramDialogs::OpenAlbumFile(const QString& folder) {
    return QFileDialog::getOpenFileName(owner_, QStringLiteral("Open"), folder, AlbumFilter());
}

// folder and proposedName are joined without a separator, so folder is expected to end with one.
QString TProgramDialogs::SaveAlbumFile(const QString& folder, const QString& proposedName) {
    // The program asks about overwriting itself, in its own words.
    return QFileDialog::getSaveFileName(owner_, QStringLiteral("Save As"), folder + proposedName,
                                        AlbumFilter(), nullptr, QFileDialog::DontConfirmOverwrite);
}

void TProgramDialogs::ExportAlbum(TAlbum& album, TOptions& options, const QString& outputPath,
                                  const QString& templetPath, const QString& tempPath) {
    // One wizard for the whole run: its template catalogue is built once.
    if (!export_)
        export_ = std::make_unique<TfrmExport>(this, &options, owner_);
    export_->Album = &album;
    export_->OutputFolder = outputPath;
    export_->TempletFolder = templetPath;
    export_->TempFolder = tempPath;
    export_->Execute();
    // Cleared after the run so the kept wizard holds no pointer to an album that may be freed
    // later.
    export_->Album = nullptr;
}
