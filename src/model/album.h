#pragma once
// An album: a named, ordered collection of photos, stored as a small album file.
#include "model/date_time.h"
#include "model/photo.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// A missing picture file as the user reads it: a NUL shows as U+FFFD and a photo
// without a file name says so.
QString MissingFileText(const QString& file);

class ProfileFile;

class TAlbum {
public:
    // (album, change code, album index)
    using ChangeCallback = std::function<void(TAlbum*, int, int)>;
    // (photo, photo change code, album index, photo index)
    using PhotoChangeCallback = std::function<void(TPhoto*, int, int, int)>;
    // (photo, album index, photo index)
    using PhotoAddedCallback = std::function<void(TPhoto*, int, int)>;
    // (album, album index, photo index)
    using PhotoDeletedCallback = std::function<void(TAlbum*, int, int)>;
    // (album, album index, from index, to index)
    using PhotoMovedCallback = std::function<void(TAlbum*, int, int, int)>;
    // (album, album index)
    using PhotosReorderedCallback = std::function<void(TAlbum*, int)>;

    // Change codes passed to OnChange.
    enum : int {
        ChangeName = 0,
        ChangeCreator = 1,
        ChangeDate = 2,
        ChangeDescription = 3,
        ChangeClass = 4,
        ChangeRefresh = 5
    };

    TAlbum(const QString& name, const QString& creator, int albumClass, int index);
    TAlbum(const TAlbum&) = delete;
    TAlbum& operator=(const TAlbum&) = delete;

    int Index = 0;
    bool Modified = true;
    ChangeCallback OnChange;
    PhotoChangeCallback OnPhotoChange;
    PhotoAddedCallback OnPhotoAdded;
    PhotoDeletedCallback OnPhotoDeleted;
    PhotoMovedCallback OnPhotoMoved;
    PhotosReorderedCallback OnPhotosReordered;
    QString Name;
    QString Creator;
    TDateTime Date = 0;
    QString Description;
    std::vector<std::unique_ptr<TPhoto>> Photos;
    int Class = 0;
    QString FileName;
    bool NotifyEnabled = true;
    // The picture files named in the album file that LoadFromFile could not find, in
    // the file's order ("" for a photo without a file name). Those photos are not in
    // Photos, so saving the album leaves them out; the file itself is not touched.
    QStringList MissingFiles;
    // The album's own music, full paths in playing order; empty for the template's. Kept
    // in the album file's "Music" section, which is written only when there is music.
    QStringList MusicFiles;
    // The music files named in the album file that LoadFromFile could not find, in the
    // file's order; like MissingFiles, saving leaves them out.
    QStringList MissingMusic;

    int PhotoCount() const { return int(Photos.size()); }
    TPhoto* GetPhoto(int index) const;
    void AddPhoto(const QString& fileName);
    void DeletePhoto(int index);
    void MovePhoto(int from, int to);
    bool HasPhotoFile(const QString& fileName) const;
    bool IsModified() const;
    void ClearModified();

    void SetName(const QString& name);
    void SetCreator(const QString& creator);
    void SetDescription(const QString& description);
    void SetDate(TDateTime date);
    void SetClass(int albumClass);
    // Sets the music list; when it differs, the album counts as modified (no callback:
    // nothing the album list shows depends on it).
    void SetMusicFiles(const QStringList& files);
    void NotifyRefresh();

    // Reads an album file into this (fresh, empty) album. Never fails on content:
    // missing keys take their defaults and photos whose files are missing are skipped
    // and listed in MissingFiles.
    void LoadFromFile(const QString& fileName);
    // The same from the file's bytes already in memory; fileName becomes FileName.
    void LoadFromBytes(const QByteArray& bytes, const QString& fileName);
    // The same from a file already parsed, for callers that read more than the album from it.
    void LoadFromProfile(const ProfileFile& profile, const QString& fileName);
    // The album file's bytes as SaveToFile writes them; empty when the album holds
    // text the file cannot (SaveToFile would throw).
    QByteArray ToBytes() const;
    // Writes the album file. The previous file, if any, is kept as fileName + ".BAK",
    // and the new file replaces the old one only once it is completely written. Throws
    // AlbumWriteError ("Unable to write to <file>") when it cannot be written; the old
    // file is then still in place.
    void SaveToFile(const QString& fileName) const;
    // Whether the file can be opened and holds an "Album" section; the reason if not.
    static bool IsAlbumFile(const QString& fileName, QString* reason = nullptr);

    void SortPhotos(int mode);

private:
    bool FillProfile(ProfileFile& profile) const;
    bool ValidPhotoIndex(int index) const;
    void Changed(int code);
    void RelayPhotoChange(TPhoto* photo, int code, int photoIndex);
};
