// The recovery folder's housekeeping: lock files of program runs that ended.
#include "ended_lock.h"
#include "model/album.h"
#include "model/album_recovery.h"
#include "temp_dir.h"
#include <QDir>
#include <gtest/gtest.h>

namespace {

QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Of the lock files, only those of ended runs without copies go: a run's copies wait
// for the start-up offer, and a running program (another session of this very process
// here, and the session doing the cleaning) keeps its lock.
TEST(AlbumRecovery, RemovesTheLocksOfEndedRunsWithoutCopiesOnly) {
    TestDir dir;
    const QString folder = dir.File("Recovery/");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(WriteEndedLock(folder + "ended1.lock"));
    ASSERT_TRUE(WriteEndedLock(folder + "ended2.lock"));
    QFile copy(folder + "ended2-1.abm");
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write("[Album]\r\nName=Pond\r\n");
    copy.close();

    TAlbum album("Garden", "me", 0, 0);
    album.Description = "roses";
    TAlbumRecovery other(folder), own(folder);
    ASSERT_TRUE(other.Keep(album, 1));
    ASSERT_TRUE(own.Keep(album, 1));
    const QStringList before = FilesIn(folder);
    ASSERT_EQ(before.filter(".lock").size(), 4) << before.join(' ').toStdString();

    own.RemoveEndedLocks();
    QStringList expected = before;
    expected.removeAll("ended1.lock");
    EXPECT_EQ(FilesIn(folder), expected);

    // A running session whose copies are all gone (its albums saved) still holds its lock.
    other.DropAll();
    own.RemoveEndedLocks();
    EXPECT_EQ(FilesIn(folder).filter(".lock").size(), 3);
    EXPECT_TRUE(QFile::exists(folder + "ended2.lock"));
    EXPECT_TRUE(QFile::exists(folder + "ended2-1.abm"));
}

} // namespace
