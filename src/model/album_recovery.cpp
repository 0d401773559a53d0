/*
 * Keeps one recovery copy file per album key for the running session, and finds, restores and
 * clears the copies that ended sessions left behind. Keep turns an album into its file bytes and
 * skips the write when they match the last copy. It drops the copy when the bytes match the saved
 * album file; otherwise it takes the session lock on first need and writes the bytes plus the
 * album's path to the file CopyFileFor names. Copies are named "<session>-<n>.abm", and the
 * "<session>.lock" file beside them is what Orphans and RemoveEndedLocks probe to tell a running
 * session from an ended one.
 */
#include "model/album_recovery.h"
#include "model/album.h"
#include "platform/profile/profile_file.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QUuid>
#include <algorithm>

namespace {
// Section and key added to each copy to hold the album file's path; Restore reads them back as the
// restored album's FileName.
const QString kRecovery = QStringLiteral("Recovery");
const QString kAlbumFile = QStringLiteral("AlbumFile");
const QString kCopySuffix = QStringLiteral(".abm");
const QString kLockSuffix = QStringLiteral(".lock");

// A function-local static, so SetFolder can change the default before any recovery object is
// built; empty means the standard data location.
QString& FolderOverride() {
    static QString folder;
    return folder;
}

// "<session>-<n>.abm" -> "<session>"; empty for any other name.
QString SessionOf(const QString& copyName) {
    if (!copyName.endsWith(kCopySuffix))
        return QString();
    // For "a1b2c3d4-12.abm" the last dash is at 8, giving "a1b2c3d4"; a name starting with its
    // dash gives an empty session.
    const qsizetype dash = copyName.lastIndexOf(QLatin1Char('-'));
    return dash > 0 ? copyName.left(dash) : QString();
}

// An album never saved, or whose file cannot be read, counts as different; the size test avoids
// reading a file that cannot match.
bool SameAsSaved(const TAlbum& album, const QByteArray& bytes) {
    if (album.FileName.isEmpty())
        return false;
    QFile file(album.FileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() != bytes.size())
        return false;
    return file.readAll() == bytes;
}
} // namespace

QString TAlbumRecovery::Folder() {
    if (!FolderOverride().isEmpty())
        return FolderOverride();
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/pictavo/Recovery/");
}

void TAlbumRecovery::SetFolder(const QString& folder) {
    FolderOverride() = folder;
}

// The folder is made absolute and given a trailing slash so names can be appended to it; the
// session id is the first 8 characters of a random UUID, which keeps the names of concurrent runs
// apart.
TAlbumRecovery::TAlbumRecovery(const QString& folder)
    : folder_(QDir(folder).absolutePath() + QLatin1Char('/')),
      session_(QUuid::createUuid().toString(QUuid::WithoutBraces).left(8)) {}

// Copies still held stay for the next start; the lock goes with the session (its file
// is removed as it is released), so that start sees the session ended.
TAlbumRecovery::~TAlbumRecovery() = default;

// The lock is taken lazily, on the first copy written, so a session that never writes a copy
// leaves no lock file behind.
bool TAlbumRecovery::Lock(QString* error) {
    if (lock_)
        return true;
    if (!QDir().mkpath(folder_)) {
        if (error)
            *error = QStringLiteral("The folder %1 cannot be made.").arg(folder_);
        return false;
    }
    // Built in a local and moved in only on success, so lock_ stays empty after a failure and a
    // later call tries again.
    auto lock = std::make_unique<QLockFile>(folder_ + session_ + kLockSuffix);
    // With no age limit, a long-running session's lock is not given up for its age alone.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        if (error)
            *error = QStringLiteral("The recovery lock in %1 cannot be taken.").arg(folder_);
        return false;
    }
    lock_ = std::move(lock);
    return true;
}

// A key keeps its name while it has a copy; ++next_ numbers them 1, 2, ..., so the first album
// kept becomes "<session>-1.abm". A key that is dropped and comes back gets a new number.
QString TAlbumRecovery::CopyFileFor(quintptr key) {
    auto it = copies_.find(key);
    if (it == copies_.end())
        it = copies_.insert(key, Copy{folder_ + session_ + QLatin1Char('-') + QString::number(++next_) +
                                          kCopySuffix,
                                      QByteArray()});
    return it->file;
}

bool TAlbumRecovery::Keep(const TAlbum& album, quintptr key, QString* error) {
    // Empty bytes mean the album holds text the file format cannot carry.
    const QByteArray bytes = album.ToBytes();
    if (bytes.isEmpty()) {
        if (error)
            *error = QStringLiteral("The album %1 holds text an album file cannot keep.").arg(album.Name);
        return false;
    }
    const auto known = copies_.constFind(key);
    if (known != copies_.constEnd() && known->written == bytes)
        return true; // nothing changed since the last copy
    // Tested after the unchanged check and before Lock, so an album saved since its last copy
    // loses the copy, and albums equal to their files never create the lock.
    if (SameAsSaved(album, bytes)) {
        Drop(key);
        return true;
    }
    if (!Lock(error))
        return false;
    ProfileFile profile;
    // Parsing the album bytes lets the Recovery section be added to the same profile and saved as
    // one file.
    profile.Parse(bytes);
    // A path with a line break cannot be kept; the copy then restores as a new album.
    profile.WriteString(kRecovery, kAlbumFile, album.FileName);
    // The key is registered before the write; if Save fails its written bytes stay empty and never
    // match, so the next Keep tries again.
    const QString file = CopyFileFor(key);
    QString why;
    if (!profile.Save(file, &why)) {
        if (error)
            *error = QStringLiteral("The recovery copy %1 cannot be written: %2").arg(file, why);
        return false;
    }
    // Recorded only after a successful save.
    copies_[key].written = bytes;
    return true;
}

void TAlbumRecovery::Drop(quintptr key) {
    const auto it = copies_.find(key);
    if (it == copies_.end())
        return;
    QFile::remove(it->file);
    copies_.erase(it);
}

void TAlbumRecovery::DropAllBut(const std::vector<quintptr>& keys) {
    // The keys are copied first because Drop erases entries from copies_ inside the loop.
    const QList<quintptr> held = copies_.keys();
    for (const quintptr key : held)
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            Drop(key);
}

void TAlbumRecovery::DropAll() {
    DropAllBut({});
}

std::vector<TAlbumRecovery::Orphan> TAlbumRecovery::Orphans() const {
    std::vector<Orphan> found;
    const QDir dir(folder_);
    if (!dir.exists())
        return found;
    QHash<QString, bool> ended; // session -> its program is gone
    // QDir::Time sorts newest first; Reversed makes the list oldest first.
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*") + kCopySuffix}, QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo& info : files) {
        const QString session = SessionOf(info.fileName());
        if (session.isEmpty() || session == session_)
            continue;
        // Results are cached per session, so each session's lock is probed once however many
        // copies it left.
        auto it = ended.find(session);
        if (it == ended.end()) {
            // A session whose lock can be taken has ended (its program is no longer
            // running); one still locked belongs to a program in use.
            QLockFile lock(folder_ + session + kLockSuffix);
            lock.setStaleLockTime(0);
            const bool free = lock.tryLock(0);
            // Releasing a QLockFile deletes its file, so probing an ended session also removes its
            // lock.
            if (free)
                lock.unlock();
            it = ended.insert(session, free);
        }
        if (!*it)
            continue;
        // A throwaway album, used only to read the name and path; copies that cannot be read are
        // left out of the list.
        TAlbum album(QString(), QString(), 0, 0);
        if (!Restore(info.absoluteFilePath(), album))
            continue;
        found.push_back({info.absoluteFilePath(), album.Name, album.FileName});
    }
    return found;
}

bool TAlbumRecovery::Restore(const QString& copyFile, TAlbum& album) {
    QFile file(copyFile);
    // Copies larger than ProfileFile::kMaxFileSize are refused before anything is read.
    if (!file.open(QIODevice::ReadOnly) || file.size() > ProfileFile::kMaxFileSize)
        return false;
    const QByteArray bytes = file.readAll();
    ProfileFile profile;
    profile.Parse(bytes);
    album.LoadFromProfile(profile, profile.ReadString(kRecovery, kAlbumFile));
    // Set after loading so that it wins over whatever LoadFromProfile leaves, and the restored
    // work asks to be saved.
    album.Modified = true;
    return true;
}

void TAlbumRecovery::Delete(const std::vector<Orphan>& orphans) const {
    QSet<QString> sessions;
    for (const Orphan& orphan : orphans) {
        QFile::remove(orphan.copyFile);
        sessions.insert(SessionOf(QFileInfo(orphan.copyFile).fileName()));
    }
    const QDir dir(folder_);
    // A session's lock goes only once none of its copies remain, so copies not passed in still
    // keep their session's lock file.
    for (const QString& session : sessions) {
        if (dir.entryList({session + QStringLiteral("-*") + kCopySuffix}, QDir::Files).isEmpty())
            QFile::remove(folder_ + session + kLockSuffix);
    }
}

void TAlbumRecovery::RemoveEndedLocks() const {
    const QDir dir(folder_);
    if (!dir.exists())
        return;
    const QStringList locks = dir.entryList({QStringLiteral("*") + kLockSuffix}, QDir::Files | QDir::Hidden);
    for (const QString& name : locks) {
        // "a1b2c3d4.lock" gives "a1b2c3d4".
        const QString session = name.left(name.size() - kLockSuffix.size());
        if (session.isEmpty() || session == session_)
            continue;
        // Copies of an ended session are the start-up offer's to deal with.
        if (!dir.entryList({session + QStringLiteral("-*") + kCopySuffix}, QDir::Files).isEmpty())
            continue;
        // The lock can be taken only when its program is gone; a running program, this
        // one among them, still holds it. Released, it is removed.
        QLockFile lock(folder_ + name);
        lock.setStaleLockTime(0);
        if (lock.tryLock(0))
            lock.unlock();
    }
}
