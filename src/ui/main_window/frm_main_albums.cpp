/*
 * Carries out the main window's album commands: creating, opening, saving, deleting, editing,
 * exporting and playing albums, plus help, options and sorting. Each command first checks that its
 * album or work list exists, asks the user through Dialogs or ShowEnquire, and then calls into
 * WorkList or the TAlbum. SaveAlbum falls back to SaveAlbumAs when the album has no file name yet.
 * Both clear the modified flag and call SettleRecoveryCopies only after a write that did not
 * throw. The Open button and OpenStartAlbumFiles both go through OpenAlbumFile, which reports
 * missing photo or music files with the text built by MissingPhotosMessage.
 */
#include "app/constants.h"
#include "app/options.h"
#include "app/paths.h"
#include "app/program_files.h"
#include "model/album.h"
#include "model/album_write_error.h"
#include "model/work_list.h"
#include "platform/profile/profile_file.h"
#include "templet/templet.h"
#include "templet/templets.h"
#include "ui/main_window/album_btn.h"
#include "ui/main_window/album_list.h"
#include "ui/widgets/artwork.h"
#include "ui/widgets/frm_enquire.h"
#include "ui/main_window/frm_main.h"
#include "ui/preview/frm_preview.h"
#include "ui/main_window/photo_list.h"
#include "ui/main_window/program_dialogs.h"
#include <QFileInfo>

// ---------------------------------------------------------------------------------------
// Album commands

void TfrmMain::btnNewAlbumClick() {
    if (!WorkList)
        return;
    // Passing nullptr asks for a blank album; an empty optional means the dialog was cancelled,
    // and nothing is added.
    const std::optional<TAlbumFields> fields = Dialogs->EditAlbum(nullptr);
    if (!fields)
        return;
    // AddAlbum takes no music list, so the music is set afterwards on the album found at the
    // returned index.
    const int index =
        WorkList->AddAlbum(fields->name, fields->creator, fields->iconIndex, fields->description);
    if (TAlbum* album = WorkList->GetAlbum(index))
        album->SetMusicFiles(fields->music);
    // The user goes on with the new album: it is the selected one either way.
    if (fields->addPhotoNow)
        AddPhotos(index);
    else
        AlbumList->SelectAlbum(index);
}

void TfrmMain::btnOpenAlbumClick() {
    if (!WorkList)
        return;
    const QString fileName = Dialogs->OpenAlbumFile(Options->AlbumPath);
    if (fileName.isEmpty())
        return;
    OpenAlbumFile(fileName);
}

void TfrmMain::OpenAlbumFile(const QString& fileName) {
    ProfileFile profile;
    // Both checks must pass: the profile must parse and the path must be a regular file, so a
    // folder name is refused even if Load succeeded.
    const bool read = profile.Load(fileName) && QFileInfo(fileName).isFile();
    const auto key = [&](const char* name) {
        return profile.ReadString(QStringLiteral("Album"), QLatin1String(name));
    };
    // A file counts as an album only if the Album section has a non-empty Name, Creator and
    // Description. Anything else is refused before an album is added to the work list.
    if (!read || key("Name").isEmpty() || key("Creator").isEmpty() || key("Description").isEmpty()) {
        ShowEnquire(QStringLiteral("Can not open the file or the file is not an album file."), 1,
                    EnquireIconError);
        return;
    }
    // The album is added blank and selected first, and LoadFromFile then fills in its fields and
    // photos from the file.
    const int index = WorkList->AddAlbum(QString(), QString(), 0, QString());
    AlbumList->SelectAlbum(index);
    TAlbum* album = WorkList->GetAlbum(index);
    if (!album)
        return;
    album->LoadFromFile(fileName);
    // Those photos are gone from the album now; the user must know before saving.
    if (!album->MissingFiles.isEmpty() || !album->MissingMusic.isEmpty())
        ShowEnquire(MissingPhotosMessage(album->Name, album->MissingFiles, album->MissingMusic), 1,
                    EnquireIconInformation);
}

QString TfrmMain::MissingPhotosMessage(const QString& albumName, const QStringList& files,
                                       const QStringList& music) {
    // Each list shows at most ten names. For example, 13 missing photos give ten lines followed by
    // "and 3 more."
    constexpr int kListed = 10;
    const auto list = [](const QStringList& names) {
        QString text;
        for (qsizetype i = 0; i < names.size() && i < kListed; ++i)
            text += MissingFileText(names[i]) + QStringLiteral("\r\n");
        if (names.size() > kListed)
            text += QStringLiteral("and %1 more.\r\n").arg(names.size() - kListed);
        return text;
    };
    QString text;
    // The photo paragraph appears only when count is above zero, and a count of 1 picks the
    // singular wording. The music paragraph follows the same rule.
    const qsizetype count = files.size();
    if (count > 0)
        text += (count == 1 ? QStringLiteral("1 photo of the album \"%1\" was left out").arg(albumName)
                            : QStringLiteral("%1 photos of the album \"%2\" were left out")
                                  .arg(QString::number(count), albumName)) +
                QStringLiteral(" because the picture files are missing:\r\n") + list(files);
    if (!music.isEmpty())
        text += (music.size() == 1
                     ? QStringLiteral("1 music file of the album \"%1\" was left out").arg(albumName)
                     : QStringLiteral("%1 music files of the album \"%2\" were left out")
                           .arg(QString::number(music.size()), albumName)) +
                QStringLiteral(" because the files are missing:\r\n") + list(music);
    // The closing note is added in every case; OpenAlbumFile calls this only when at least one of
    // the two lists is non-empty.
    text += QStringLiteral("Saving the album will leave them out for good. Until then the album file "
                           "keeps them.");
    return text;
}

void TfrmMain::OpenStartAlbumFiles() {
    // Taken from the folder the program was started in, so that a later save writes back
    // to the file that was opened.
    for (const QString& fileName : StartAlbumFiles) {
        // A file that was not restored from a recovery copy is opened normally, through its
        // absolute path.
        if (!RestoredFromCopy(fileName)) {
            OpenAlbumFile(QFileInfo(fileName).absoluteFilePath());
            continue;
        }
        // Restored just now with the work its file lacks: a second opening of the file
        // would put a stale album beside it, whose save could overwrite that work.
        for (const auto& album : WorkList->Albums)
            if (!album->FileName.isEmpty() && SameFileKey(album->FileName) == SameFileKey(fileName))
                AlbumList->SelectAlbum(album->Index);
    }
}

void TfrmMain::SaveAlbum(TAlbum* album) {
    if (!album)
        return;
    // An album that was never saved has no file name, so Save behaves like Save As.
    if (album->FileName.isEmpty()) {
        SaveAlbumAs(album);
        return;
    }
    // If SaveToFile throws AlbumWriteError, its message is shown and the method returns, so the
    // album stays modified and the recovery copies are left as they were.
    try {
        album->SaveToFile(album->FileName);
    } catch (const AlbumWriteError& error) {
        ShowEnquire(error.Message(), 1, EnquireIconError);
        return;
    }
    // What is saved cannot be lost by closing: the close query asks only about the rest.
    album->ClearModified();
    SettleRecoveryCopies();
}

void TfrmMain::SaveAlbumAs(TAlbum* album) {
    if (!album)
        return;
    QString name = Dialogs->SaveAlbumFile(Options->AlbumPath, ProposedFileName(album->Name));
    if (name.isEmpty())
        return;
    // The extension is forced before the existence check, so the overwrite question is about the
    // name that will actually be written.
    name = EnsureExtension(name, QStringLiteral("abm"));
    if (QFileInfo::exists(name) && ShowEnquire(QStringLiteral("The file: ") + name +
                                                   QStringLiteral(" has existed, do you want overcast it?"),
                                               2, EnquireIconQuestion) != AnswerYes)
        return;
    try {
        album->SaveToFile(name);
    } catch (const AlbumWriteError& error) {
        // Nothing was written; the album keeps its old file name.
        ShowEnquire(error.Message(), 1, EnquireIconError);
        return;
    }
    // The new name is taken only after the write succeeded, so later plain Saves go to this file.
    album->FileName = name;
    album->ClearModified();
    SettleRecoveryCopies();
}

void TfrmMain::DeleteAlbum(TAlbum* album) {
    if (!album)
        return;
    if (ShowEnquire(QStringLiteral("Do you want delete this album? (") + album->Name + QLatin1Char(')'), 2,
                    EnquireIconQuestion) != AnswerYes)
        return;
    // Both indices are read before DeleteAlbum because deleting shifts later albums down by one.
    // Example: with album 4 shown, deleting album 2 makes it album 3. Deleting the shown album
    // itself clears the photo list and marks nothing as shown.
    const int index = album->Index;
    const int shown = PhotoList->ShownAlbum;
    if (index == shown) {
        PhotoList->Clear();
        PhotoList->ShownAlbum = -1;
    }
    WorkList->DeleteAlbum(index);
    SettleRecoveryCopies();
    if (index < shown)
        PhotoList->ShownAlbum = shown - 1; // still the same album
    UpdatePhotoCounts();
}

void TfrmMain::AlbumProperties(TAlbum* album) {
    if (!album)
        return;
    const std::optional<TAlbumFields> fields = Dialogs->EditAlbum(album);
    if (!fields)
        return;
    // NotifyEnabled is off while the five setters run, and NotifyRefresh is then called once after
    // they have all been applied.
    album->NotifyEnabled = false;
    album->SetName(fields->name);
    album->SetCreator(fields->creator);
    album->SetDescription(fields->description);
    album->SetClass(fields->iconIndex);
    album->SetMusicFiles(fields->music);
    album->NotifyEnabled = true;
    album->NotifyRefresh();
}

void TfrmMain::btnExprotClick() {
    TAlbum* album = SelectedAlbum();
    if (!album)
        return;
    // An empty album is refused before the export dialog is opened.
    if (album->PhotoCount() == 0) {
        ShowEnquire(QStringLiteral("You can not export the selected album because the album is empty."), 1,
                    EnquireIconError);
        return;
    }
    Dialogs->ExportAlbum(*album, *Options, Options->OutputPath, Options->TempletPath, Options->TempPath);
}

void TfrmMain::PlaySlideshow(TAlbum* album) {
    if (!album || album->PhotoCount() == 0 || !Options)
        return;
    // The templates are searched on the first play only and kept in SlideshowTemplets for every
    // later play.
    if (!SlideshowTemplets) {
        SlideshowTemplets = std::make_unique<TTemplets>();
        SlideshowTemplets->Search(JoinPath(Options->TempletPath, QString()), Options->TempPath, nullptr);
    }
    // The first template is the default; the loop replaces it with the one whose LibraryPath
    // matches the library the preview used last. A null result means no usable template, which is
    // reported.
    TTemplet* templet = SlideshowTemplets->Items(0);
    const QString last = TfrmPreview::LastTempletLibrary();
    for (int i = 0; i < SlideshowTemplets->Count(); ++i) {
        if (SlideshowTemplets->Items(i)->LibraryPath == last)
            templet = SlideshowTemplets->Items(i);
    }
    if (!templet) {
        ShowEnquire(QStringLiteral("The slideshow cannot be played: no template was found in ") +
                        Options->TempletPath,
                    1, EnquireIconError);
        return;
    }
    TfrmPreview::Play(TfrmPreview::LastRequest(album, templet), this);
}

void TfrmMain::btnOptionsClick() {
    if (Options)
        Dialogs->EditOptions(*Options);
}

void TfrmMain::btnHelpClick() {
    const QString help = JoinPath(ProgramDataFolder(), HelpFileName);
    if (!QFileInfo(help).isFile()) {
        ShowEnquire(QStringLiteral("The user guide is missing: ") + help, 1, EnquireIconError);
        return;
    }
    // OpenDocument is a callable that may be unset. If it is unset or returns false, the file's
    // path is shown instead.
    if (OpenDocument && OpenDocument(help))
        return;
    GuideNotShown(help);
}

void TfrmMain::GuideNotShown(const QString& help) {
    ShowEnquire(QStringLiteral("No program was found to show the user guide. Open this file in a web "
                               "browser:\r\n") +
                    help,
                1, EnquireIconInformation);
}

void TfrmMain::mnuSelectedClick() {
    // The button the popup menu was opened on has its selection toggled: a selected one is
    // deselected, and any other is clicked.
    TAlbumBtn* button = AlbumList ? AlbumList->PopupButton() : nullptr;
    if (!button)
        return;
    if (button->Selected)
        button->Deselect();
    else
        button->click();
}

void TfrmMain::SortAlbums(int mode) {
    if (WorkList)
        WorkList->SortAlbums(mode);
}

void TfrmMain::SortPhotos(int mode) {
    // Focus returns to the list even when no album is shown.
    if (TAlbum* album = ShownAlbum())
        album->SortPhotos(mode);
    FocusList();
}
