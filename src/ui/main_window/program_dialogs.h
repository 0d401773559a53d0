#pragma once
// The main window's dialogs as the user sees them: the album, photo, property, adjust
// and options windows, and the desktop's file dialogs. Each window is made on first use
// and kept for the rest of the run.
#include "ui/main_window/main_dialogs.h"
#include <memory>

class QWidget;
class TfrmAlbum;
class TfrmExport;
class TfrmOptions;
class TfrmPhoto;
class TfrmPhotoAdjust;
class TfrmPhotoProperty;

class TProgramDialogs : public TMainDialogs {
public:
    explicit TProgramDialogs(QWidget* owner);
    ~TProgramDialogs() override;

    std::optional<TAlbumFields> EditAlbum(TAlbum* album) override;
    std::optional<QStringList> ChoosePhotos(const QString& albumName) override;
    std::optional<TPhotoFields> EditPhoto(const TPhotoFields& fields) override;
    bool AdjustPicture(const QString& file) override;
    void EditOptions(TOptions& options) override;
    QString OpenAlbumFile(const QString& folder) override;
    QString SaveAlbumFile(const QString& folder, const QString& proposedName) override;
    void ExportAlbum(TAlbum& album, TOptions& options, const QString& outputPath, const QString& templetPath,
                     const QString& tempPath) override;

    // File dialog filter of album files.
    static QString AlbumFilter();

    // The one photo browser of the run: adding photos and picking a photo's file in the
    // photo property dialog share it, with its folder and history.
    TfrmPhoto* PhotoBrowser();
    TfrmPhotoProperty* PropertyDialog();

private:
    QWidget* owner_;
    std::unique_ptr<TfrmAlbum> album_;
    std::unique_ptr<TfrmPhoto> photo_;
    std::unique_ptr<TfrmPhotoProperty> property_;
    std::unique_ptr<TfrmPhotoAdjust> adjust_;
    std::unique_ptr<TfrmOptions> options_;
    std::unique_ptr<TfrmExport> export_;
};
