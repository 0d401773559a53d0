#pragma once
// Recovery copies of albums with unsaved changes, so that a crash or a power cut loses
// no album work. Each copy is an album file plus, in a [Recovery] section, the path of
// the album file it belongs to (none for a new album). Copies are written atomically
// into one folder and named after the running session, whose lock file tells a copy
// left by a program that ended without removing it from one still in use.
#include <QByteArray>
#include <QHash>
#include <QLockFile>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TAlbum;

class TAlbumRecovery {
public:
    // A copy left by an ended session.
    struct Orphan {
        QString copyFile;
        QString albumName;
        QString albumFile; // empty for an album that was never saved
    };

    // The folder copies are kept in: the user's data folder's pictavo/Recovery/, unless
    // SetFolder chose another (tests keep theirs apart).
    static QString Folder();
    static void SetFolder(const QString& folder);

    explicit TAlbumRecovery(const QString& folder = Folder());
    ~TAlbumRecovery();
    TAlbumRecovery(const TAlbumRecovery&) = delete;
    TAlbumRecovery& operator=(const TAlbumRecovery&) = delete;

    // Brings the copy of the album known by key up to date: written when its content
    // changed since the last write, removed when the album equals its saved file.
    // False with the reason when the copy could not be written.
    bool Keep(const TAlbum& album, quintptr key, QString* error = nullptr);
    void Drop(quintptr key);
    // Removes the copies of every key not listed.
    void DropAllBut(const std::vector<quintptr>& keys);
    void DropAll();
    // How many copies this session holds now.
    int CopyCount() const { return int(copies_.size()); }
    // Whether this session holds a copy of the album known by key.
    bool Holds(quintptr key) const { return copies_.contains(key); }

    // Copies of sessions that ended without removing them, oldest first.
    std::vector<Orphan> Orphans() const;
    // Reads a copy into a fresh album: its content, FileName set to the album file it
    // belongs to, and marked as modified. False when the copy cannot be read.
    static bool Restore(const QString& copyFile, TAlbum& album);
    // Removes copies and, once a session has none left, its lock file.
    void Delete(const std::vector<Orphan>& orphans) const;
    // Removes the lock files of ended sessions that left no copies (their copies were
    // saved or deleted); locks of running programs, this one's included, stay.
    void RemoveEndedLocks() const;

private:
    struct Copy {
        QString file;
        QByteArray written; // the album bytes last written
    };
    bool Lock(QString* error);
    QString CopyFileFor(quintptr key);

    QString folder_;
    QString session_;
    std::unique_ptr<QLockFile> lock_;
    int next_ = 0;
    QHash<quintptr, Copy> copies_;
};
