#pragma once
// What the main window asks of the program's modal windows. The program answers with
// its real dialogs; tests answer with scripted values, so every command can run where
// nobody is there to click.
#include <QString>
#include <QStringList>
#include <optional>

class TAlbum;
class TOptions;

struct TAlbumFields {
    QString name;
    QString creator;
    QString description;
    int iconIndex = 0;
    bool addPhotoNow = false;
    QStringList music; // the album's music files, in playing order
};

struct TPhotoFields {
    QString name;
    QString description;
    QString file;
};

class TMainDialogs {
public:
    virtual ~TMainDialogs() = default;
    // The album dialog: new mode with a null album, edit mode with the album.
    virtual std::optional<TAlbumFields> EditAlbum(TAlbum* album) = 0;
    // The add photo dialog for the named album; the chosen files in their order.
    virtual std::optional<QStringList> ChoosePhotos(const QString& albumName) = 0;
    virtual std::optional<TPhotoFields> EditPhoto(const TPhotoFields& fields) = 0;
    // The adjust dialog; true when it rewrote the file.
    virtual bool AdjustPicture(const QString& file) = 0;
    virtual void EditOptions(TOptions& options) = 0;
    // The album file to open, or empty when cancelled.
    virtual QString OpenAlbumFile(const QString& folder) = 0;
    // The file name to save as, or empty when cancelled.
    virtual QString SaveAlbumFile(const QString& folder, const QString& proposedName) = 0;
    // The export wizard for the album with the output, template and temp folders; the
    // options are those its "Chang temp directory" edits.
    virtual void ExportAlbum(TAlbum& album, TOptions& options, const QString& outputPath,
                             const QString& templetPath, const QString& tempPath) = 0;
};
