/*
 * Tests for TAlbum and TPhoto. Setters notify and set Modified only when a value really changes.
 * Missing files and bad photo indices are reported through the fatal-message path. Photo indices
 * are renumbered after moves and deletes. AlbumEvents turns every album callback into a text line,
 * so a whole run of notifications can be compared at once. AlbumTest writes throwaway picture
 * files into a per-test folder, because the model refuses files that do not exist.
 */
#include "fatal_recorder.h"
#include "model/album.h"
#include "picture_fixtures.h"
#include "temp_dir.h"
#include <gtest/gtest.h>

namespace {
// Expected report for each out-of-range photo index, whether it is given to DeletePhoto, MovePhoto
// or GetPhoto.
const QString kBadPhotoKey = "Use a inexistent key for photo array.(Album)";

// Records every album callback as one readable line.
struct AlbumEvents {
    QStringList lines;
    // The lambdas capture this, so the recorder must outlive every call the album makes through
    // them. Each line carries the album index the album passes. Photo lines also carry the photo's
    // own Index, so a relay with a stale index would show up.
    void Attach(TAlbum& album) {
        album.OnChange = [this](TAlbum*, int code, int a) {
            lines << QString("change %1 album %2").arg(code).arg(a);
        };
        album.OnPhotoChange = [this](TPhoto* p, int code, int a, int i) {
            lines << QString("photo change %1 album %2 photo %3 (%4)").arg(code).arg(a).arg(i).arg(p->Index);
        };
        album.OnPhotoAdded = [this](TPhoto* p, int a, int i) {
            lines << QString("added album %1 photo %2 (%3)").arg(a).arg(i).arg(p->Index);
        };
        album.OnPhotoDeleted = [this](TAlbum*, int a, int i) {
            lines << QString("deleted album %1 photo %2").arg(a).arg(i);
        };
        album.OnPhotoMoved = [this](TAlbum*, int a, int f, int t) {
            lines << QString("moved album %1 from %2 to %3").arg(a).arg(f).arg(t);
        };
        album.OnPhotosReordered = [this](TAlbum*, int a) { lines << QString("reordered album %1").arg(a); };
    }
};

class AlbumTest : public ::testing::Test {
protected:
    // A picture file; the model only needs it to exist.
    QString Picture(const QString& name) {
        const QString path = dir.File(name);
        fixtures::WriteFile(path, "x");
        return path;
    }
    // Each photo becomes its file name plus its Index, e.g. "C.jpg0", so one comparison checks
    // both the order and the renumbering of indices.
    QStringList FileNames(const TAlbum& album) {
        QStringList names;
        for (const auto& p : album.Photos)
            names << ExtractName(p->FileName) + QString::number(p->Index);
        return names;
    }
    static QString ExtractName(const QString& path) { return path.section('/', -1); }

    TestDir dir;
};

TEST_F(AlbumTest, PhotoSettersNotifyOnlyRealChanges) {
    TPhoto photo(Picture("a.jpg"), 4);
    // A new photo starts out modified, hence the ClearModified before checking that equal values
    // change nothing.
    EXPECT_TRUE(photo.Modified);
    QStringList seen;
    photo.OnChange = [&](TPhoto* p, int code, int index) {
        EXPECT_EQ(p, &photo);
        seen << QString("%1@%2").arg(code).arg(index);
    };
    photo.ClearModified();
    photo.SetName(QString()); // already empty: nothing
    photo.SetDate(photo.Date);
    EXPECT_FALSE(photo.Modified);
    EXPECT_TRUE(seen.isEmpty());

    photo.SetFileName(Picture("b.jpg"));
    photo.SetName("Beach");
    photo.SetDescription("Evening");
    photo.SetDate(45000.5);
    photo.SetName("Beach");
    // Codes 0 to 3 are file name, name, description and date, each with the photo's index 4. The
    // repeated SetName adds no fifth entry.
    EXPECT_EQ(seen, QStringList({"0@4", "1@4", "2@4", "3@4"}));
    EXPECT_TRUE(photo.Modified);
}

TEST_F(AlbumTest, MissingPictureFilesAreReportedAndChangeNothing) {
    FatalRecorder fatal;
    TPhoto photo(dir.File("missing.jpg"), 0); // still created, without a file name
    EXPECT_TRUE(photo.FileName.isEmpty());
    photo.SetFileName(dir.File("missing.jpg"));
    TAlbum album("A", "B", 0, 0);
    album.AddPhoto(dir.File("missing.jpg"));
    EXPECT_EQ(album.PhotoCount(), 0);
    // Three reports: the constructor, SetFileName, and AddPhoto, whose message differs in wording
    // and source.
    EXPECT_EQ(fatal.Messages(), QStringList({"Send a inexistent file to Photo.(Photo)",
                                             "Send a inexistent file to Photo.(Photo)",
                                             "Send a inexistent file to photo.(Album)"}));
}

TEST_F(AlbumTest, AlbumSettersHonourNotifyEnabled) {
    TAlbum album("Name", "Me", 1, 3);
    AlbumEvents events;
    events.Attach(album);
    album.ClearModified();
    album.SetName("Name");
    album.SetClass(1);
    EXPECT_FALSE(album.Modified);

    album.SetName("Trip");
    album.SetCreator("Ann");
    album.SetDate(40000.25);
    album.SetDescription("Long");
    album.SetClass(4);
    album.NotifyEnabled = false;
    album.SetName("Quiet");
    album.NotifyRefresh();
    album.NotifyEnabled = true;
    album.NotifyRefresh();
    // Codes 0 to 4 come from the five setters and 5 from the second NotifyRefresh.
    // SetName("Quiet") and the first NotifyRefresh leave no line, because NotifyEnabled is false
    // then.
    EXPECT_EQ(events.lines, QStringList({"change 0 album 3", "change 1 album 3", "change 2 album 3",
                                         "change 3 album 3", "change 4 album 3", "change 5 album 3"}));
    EXPECT_EQ(album.Name, "Quiet"); // stored although nobody was told
    EXPECT_TRUE(album.Modified);
}

TEST_F(AlbumTest, AddDeleteAndMoveKeepIndicesAndNotify) {
    FatalRecorder fatal;
    TAlbum album(QString(), QString(), 0, 2);
    AlbumEvents events;
    events.Attach(album);
    for (const char* name : {"A.jpg", "B.jpg", "C.jpg", "D.jpg"})
        album.AddPhoto(Picture(name));
    album.ClearModified();

    album.MovePhoto(2, 0);
    // Moving 2 to 0 shifts A and B up by one place, and every photo's Index follows its new
    // position.
    EXPECT_EQ(FileNames(album), QStringList({"C.jpg0", "A.jpg1", "B.jpg2", "D.jpg3"}));
    album.MovePhoto(0, 3);
    EXPECT_EQ(FileNames(album), QStringList({"A.jpg0", "B.jpg1", "D.jpg2", "C.jpg3"}));
    // Moving to the same place sends no "moved" line, as the event list at the end shows.
    album.MovePhoto(1, 1);
    EXPECT_FALSE(album.IsModified()); // moving is not a modification

    album.DeletePhoto(1);
    EXPECT_EQ(FileNames(album), QStringList({"A.jpg0", "D.jpg1", "C.jpg2"}));
    EXPECT_TRUE(album.Modified);

    // Out-of-range indices: one report each, nothing changes.
    album.DeletePhoto(3);
    album.DeletePhoto(-1);
    album.MovePhoto(0, 3);
    EXPECT_EQ(album.GetPhoto(3), nullptr);
    // Four reports: the two bad deletes, the move to 3 (only three photos remain) and GetPhoto(3).
    EXPECT_EQ(fatal.Messages(), QStringList(4, kBadPhotoKey));
    EXPECT_EQ(FileNames(album), QStringList({"A.jpg0", "D.jpg1", "C.jpg2"}));

    // A photo's change travels through the album's relay with the album's index.
    album.GetPhoto(2)->SetName("Sunset");
    EXPECT_EQ(events.lines, QStringList({"added album 2 photo 0 (0)", "added album 2 photo 1 (1)",
                                         "added album 2 photo 2 (2)", "added album 2 photo 3 (3)",
                                         "moved album 2 from 2 to 0", "moved album 2 from 0 to 3",
                                         "deleted album 2 photo 1", "photo change 1 album 2 photo 2 (2)"}));
}

TEST_F(AlbumTest, HasPhotoFileIgnoresOnlyAsciiCase) {
    FatalRecorder fatal;
    TAlbum album(QString(), QString(), 0, 0);
    QDir().mkpath(dir.File("pics"));
    album.AddPhoto(Picture("pics/a\u00e9.jpg"));
    const struct {
        QString name;
        bool found;
    } cases[] = {
        {dir.File("PICS/A\u00e9.JPG"), true},
        {dir.File("pics/a\u00e9.jpg"), true},
        {dir.File("pics/a\u00c9.jpg"), false}, // only a..z are folded
        {dir.File("pics/b.jpg"), false},
    };
    // The folder part is folded too, so upper-case PICS matches, but é against É is not folded.
    for (const auto& c : cases)
        EXPECT_EQ(album.HasPhotoFile(c.name), c.found) << c.name.toStdString();
}

TEST_F(AlbumTest, IsModifiedLooksAtEveryPhoto) {
    TAlbum album(QString(), QString(), 0, 0);
    album.AddPhoto(Picture("a.jpg"));
    album.ClearModified();
    EXPECT_FALSE(album.IsModified());
    album.GetPhoto(0)->SetDescription("changed");
    // A photo's change leaves the album's own flag alone. IsModified also asks each photo, and
    // ClearModified clears the photos as well as the album.
    EXPECT_FALSE(album.Modified);
    EXPECT_TRUE(album.IsModified());
    album.ClearModified();
    EXPECT_FALSE(album.IsModified());
}
} // namespace
