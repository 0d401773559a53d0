/*
 * Checks that CompareNames folds only ASCII letters and returns the reversed sign. It then checks
 * how an album's SortPhotos orders photos by mode, renumbers each Index and reports through
 * OnPhotosReordered. Last, it checks how a TWorkList forwards album and photo events with album
 * indices, renumbers on deletion, sorts albums and follows the modified state. PhotoSortTest
 * builds an album of real files in a temporary folder, and Names reads the order back while
 * checking every Index. WorkListTest turns each callback into one text line, so a test compares
 * the whole event sequence at once.
 */
#include "app/random.h"
#include "fatal_recorder.h"
#include "model/sorting.h"
#include "model/work_list.h"
#include "picture_fixtures.h"
#include "temp_dir.h"
#include <QDir>
#include <gtest/gtest.h>

namespace {
// A positive result means the first text is the smaller one. Each row is checked in both
// directions, so every pair is listed only once.
TEST(Sorting, CompareNamesFoldsOnlyAsciiAndHasTheReversedSign) {
    const struct {
        QString a, b;
        int expected;
    } cases[] = {
        {"A", "B", 1},
        {"b", "A", -1},
        {"abc", "ABC", 0},
        {"Anne", "Annette", 1}, // a prefix is the smaller text
        {"", "", 0},
        {"", "a", 1},
        {"_", "a", -1},                         // '_' (0x5F) is above 'A' (0x41) after folding
        {QString::fromUtf8("\u00e9"), "z", -1}, // bytes above 127 are larger than ASCII
        {QString::fromUtf8("\u00e9"), QString::fromUtf8("\u00c9"), -1}, // and are not folded
    };
    for (const auto& c : cases) {
        // Streaming both names shows which row failed. The second check requires antisymmetry: "A"
        // vs "B" gives 1, so "B" vs "A" must give -1.
        EXPECT_EQ(CompareNames(c.a, c.b), c.expected) << c.a.toStdString() << " vs " << c.b.toStdString();
        EXPECT_EQ(CompareNames(c.b, c.a), -c.expected);
    }
}

// Fill must run before the sort calls, because it installs the reorder listener and leaves the
// album unmodified.
class PhotoSortTest : public ::testing::Test {
protected:
    // An album whose photos carry the given names, files (relative to the test folder)
    // and dates.
    void Fill(const std::vector<std::tuple<QString, QString, double>>& photos) {
        for (const auto& [name, file, date] : photos) {
            const QString path = dir.File(file);
            // section('/', 0, -2) drops the last path part, so "…/A/9.jpg" creates the folder
            // "…/A" before the file is written.
            QDir().mkpath(path.section('/', 0, -2));
            fixtures::WriteFile(path, "x");
            album.AddPhoto(path);
            // back() is the photo AddPhoto just appended, so the name and date go to the right
            // photo.
            album.Photos.back()->SetName(name);
            album.Photos.back()->SetDate(date);
        }
        // Clearing here lets a test see whether sorting alone marks the album modified.
        album.ClearModified();
        // The listener is installed after filling, so nothing done while filling is recorded. It
        // also requires that the album passed is this fixture's album.
        album.OnPhotosReordered = [this](TAlbum* a, int index) {
            EXPECT_EQ(a, &album);
            reordered.push_back(index);
        };
    }
    QStringList Names() const {
        QStringList names;
        for (int i = 0; i < album.PhotoCount(); ++i) {
            // Every sort must leave each photo's Index equal to its position.
            EXPECT_EQ(album.Photos[i]->Index, i);
            names << album.Photos[i]->Name;
        }
        return names;
    }
    TestDir dir;
    // The 5 is the index the reorder listener receives: ModesOrderByTheirKeys expects six entries
    // of 5.
    TAlbum album{QString(), QString(), 0, 5};
    std::vector<int> reordered;
};

// Keys: b has B/2.jpg and date 3, A has A/9.jpg and date 1, c has A/10.jpg and date 2. The rows
// fit names with case folded (1 ascending, 0 descending), whole paths (3, 2) and dates (5 gives 1,
// 2, 3 as A, c, b; 4 is the reverse).
TEST_F(PhotoSortTest, ModesOrderByTheirKeys) {
    Fill({{"b", "B/2.jpg", 3.0}, {"A", "A/9.jpg", 1.0}, {"c", "A/10.jpg", 2.0}});
    const struct {
        int mode;
        QStringList expected;
    } cases[] = {
        {1, {"A", "b", "c"}}, {0, {"c", "b", "A"}},
        {3, {"c", "A", "b"}}, // whole paths: everything in A/ first, and "10" before "9"
        {2, {"b", "A", "c"}}, {5, {"A", "c", "b"}},
        {4, {"b", "c", "A"}},
    };
    for (const auto& c : cases) {
        album.SortPhotos(c.mode);
        EXPECT_EQ(Names(), c.expected) << "mode " << c.mode;
    }
    // Six sorts give six notifications, all with the album index 5, and none of them sets the
    // modified flag.
    EXPECT_EQ(reordered, std::vector<int>(6, 5));
    EXPECT_FALSE(album.IsModified());

    album.SortPhotos(7); // no such mode: nothing happens
    album.SortPhotos(-1);
    // Only the six valid sorts were counted; modes 7 and -1 added nothing.
    EXPECT_EQ(reordered.size(), 6u);
}

TEST_F(PhotoSortTest, EqualKeysEndWhereTheQuicksortLeavesThem) {
    // A stable sort would keep x1, X2, x3; this quicksort swaps the outer two.
    Fill({{"x1", "1.jpg", 0}, {"X2", "2.jpg", 0}, {"x3", "3.jpg", 0}});
    for (auto& p : album.Photos)
        p->FileName = p->Name; // keep the real name in FileName...
    for (auto& p : album.Photos)
        p->Name = p->Name.left(1); // ...and make the names equal but for case
    // Every name now folds to "x", so CompareNames returns 0 for each pair and the final order
    // depends only on the sort's own swaps.
    album.SortPhotos(1);
    QStringList order;
    for (const auto& p : album.Photos)
        order << p->FileName;
    EXPECT_EQ(order, QStringList({"x3", "X2", "x1"}));
}

// Three sorts give three notifications even with zero or one photo.
TEST_F(PhotoSortTest, EmptyAndSinglePhotoAlbumsSortAndNotify) {
    // A listener is needed before Fill because the first two sorts run on the empty album. Fill
    // later replaces it with its own listener, which pushes into the same vector.
    album.OnPhotosReordered = [this](TAlbum*, int index) { reordered.push_back(index); };
    album.SortPhotos(1);
    album.SortPhotos(6);
    Fill({{"only", "o.jpg", 0}});
    album.SortPhotos(0);
    EXPECT_EQ(Names(), QStringList({"only"}));
    EXPECT_EQ(reordered.size(), 3u);
}

// Each position takes the entry at index ProgramRandom(remaining pool size) and removes it from
// the pool. Reseeding before SortPhotos makes mode 6 see the same draws the expected list used.
TEST_F(PhotoSortTest, RandomOrderDrawsEachPositionFromThePool) {
    std::vector<std::tuple<QString, QString, double>> photos;
    for (int i = 0; i < 8; ++i)
        photos.emplace_back(QString::number(i), QString("%1.jpg").arg(i), 0.0);
    Fill(photos);
    const QStringList before = Names();
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        // Each seed shuffles the previous seed's result, so the expected list starts from the
        // current order.
        const QStringList start = Names();
        // What the generator draws for this seed: position i takes pool entry j.
        SeedProgramRandom(seed);
        QStringList pool = start, expected;
        while (!pool.isEmpty())
            expected << pool.takeAt(ProgramRandom(int(pool.size())));
        SeedProgramRandom(seed);
        album.SortPhotos(6);
        EXPECT_EQ(Names(), expected) << "seed " << seed; // Names() also checks every Index
    }
    QStringList sorted = Names();
    sorted.sort();
    // Sorting both lists proves mode 6 only permutes the eight names.
    EXPECT_EQ(sorted, before); // a permutation: nothing lost or doubled
    EXPECT_EQ(reordered.size(), 3u);
}

class WorkListTest : public ::testing::Test {
protected:
    void SetUp() override {
        list.OnAlbumAdded = [this](TAlbum*, int a) { events << QString("album added %1").arg(a); };
        list.OnAlbumChange = [this](TAlbum*, int a, int code) {
            events << QString("album change %1 code %2").arg(a).arg(code);
        };
        list.OnAlbumDeleted = [this](TWorkList* w, int a) {
            EXPECT_EQ(w, &list);
            events << QString("album deleted %1").arg(a);
        };
        list.OnPhotoChange = [this](TPhoto*, int a, int p, int code) {
            events << QString("photo change %1/%2 code %3").arg(a).arg(p).arg(code);
        };
        list.OnPhotoAdded = [this](TPhoto*, int a, int p) {
            events << QString("photo added %1/%2").arg(a).arg(p);
        };
        list.OnPhotoDeleted = [this](TAlbum*, int a, int p) {
            events << QString("photo deleted %1/%2").arg(a).arg(p);
        };
        list.OnPhotoMoved = [this](TAlbum*, int a, int f, int t) {
            events << QString("photo moved %1 %2->%3").arg(a).arg(f).arg(t);
        };
        list.OnPhotosReordered = [this](TAlbum*, int a) { events << QString("photos reordered %1").arg(a); };
        // The albums are read while the callback runs, so the line shows each album's Index at
        // that moment, not after any later renumbering.
        list.OnSorted = [this](TWorkList*) {
            QStringList seen;
            for (const auto& a : list.Albums)
                seen << QString("%1@%2").arg(a->Name).arg(a->Index);
            events << "sorted " + seen.join(' ');
        };
    }
    QString Picture(const QString& name) {
        fixtures::WriteFile(dir.File(name), "x");
        return dir.File(name);
    }
    TestDir dir;
    TWorkList list;
    QStringList events;
};

// Photo events carry album and photo index; SetName on a photo reports code 1, as SetCreator on an
// album does.
TEST_F(WorkListTest, ForwardsEveryAlbumEventWithTheAlbumsIndex) {
    for (const char* name : {"a", "b", "c"}) {
        // AddAlbum returns the new album's index, which is always the last one.
        const int index = list.AddAlbum(name, "me", 0, QString("about ") + name);
        EXPECT_EQ(index, list.AlbumCount() - 1);
    }
    EXPECT_EQ(list.GetAlbum(1)->Description, "about b");
    TAlbum* album = list.GetAlbum(2);
    album->AddPhoto(Picture("1.jpg"));
    album->AddPhoto(Picture("2.jpg"));
    album->GetPhoto(1)->SetName("Sunset");
    album->MovePhoto(1, 0);
    album->SortPhotos(1);
    album->DeletePhoto(0);
    album->SetCreator("you");
    EXPECT_EQ(events, QStringList({"album added 0", "album added 1", "album added 2", "photo added 2/0",
                                   "photo added 2/1", "photo change 2/1 code 1", "photo moved 2 1->0",
                                   "photos reordered 2", "photo deleted 2/0", "album change 2 code 1"}));
}

// FatalRecorder collects the fatal messages, so bad indices show up as messages instead of
// stopping the test.
TEST_F(WorkListTest, DeletingRenumbersAndBadIndicesAreReported) {
    FatalRecorder fatal;
    for (const char* name : {"a", "b", "c"})
        list.AddAlbum(name, QString(), 0, QString());
    events.clear();
    list.DeleteAlbum(0);
    list.DeleteAlbum(2);
    list.DeleteAlbum(-1);
    EXPECT_EQ(list.GetAlbum(2), nullptr);
    EXPECT_EQ(events, QStringList({"album deleted 0"}));
    // Three messages: DeleteAlbum(2) once only two albums remain, DeleteAlbum(-1), and
    // GetAlbum(2), which also returns nullptr.
    EXPECT_EQ(fatal.Messages(), QStringList(3, "Use a inexistent key for album array.(Work)"));
    ASSERT_EQ(list.AlbumCount(), 2);
    EXPECT_EQ(list.GetAlbum(0)->Name, "b");
    EXPECT_EQ(list.GetAlbum(0)->Index, 0);
    EXPECT_EQ(list.GetAlbum(1)->Index, 1);
    // The renumbered album reports its new index.
    list.GetAlbum(1)->SetName("c2");
    // Album c moved from index 2 to 1; its SetName reports the new index with code 0.
    EXPECT_EQ(events.last(), "album change 1 code 0");
}

// The rows fit: modes 1/0 order by name, 3/2 by creator with case folded (amy, Bob, Zed), 5/4 by
// date, and 7/6 by the class number 0, 2, 4.
TEST_F(WorkListTest, SortingAlbumsLeavesIndexForTheListener) {
    const struct {
        const char* name;
        const char* creator;
        double date;
        int albumClass;
    } albums[] = {{"b", "Zed", 2.0, 4}, {"A", "amy", 3.0, 0}, {"c", "Bob", 1.0, 2}};
    // Every mode starts from the same order b, A, c with Index 0, 1, 2, and only the sort's own
    // event is kept.
    const auto reset = [&] {
        list.Albums.clear();
        for (const auto& a : albums) {
            list.AddAlbum(a.name, a.creator, a.albumClass, QString());
            list.Albums.back()->SetDate(a.date);
        }
        events.clear();
    };
    const struct {
        int mode;
        const char* expected;
    } cases[] = {
        {1, "sorted A@1 b@0 c@2"}, {0, "sorted c@2 b@0 A@1"}, {3, "sorted A@1 c@2 b@0"},
        {2, "sorted b@0 c@2 A@1"}, {5, "sorted c@2 b@0 A@1"}, {4, "sorted A@1 b@0 c@2"},
        {7, "sorted A@1 c@2 b@0"}, {6, "sorted b@0 c@2 A@1"},
    };
    for (const auto& c : cases) {
        reset();
        list.SortAlbums(c.mode);
        // The listener saw the new order with the old Index values.
        EXPECT_EQ(events, QStringList({c.expected})) << "mode " << c.mode;
        // The first album's name is cut from the expected line, for example "A" from "sorted A@1
        // b@0 c@2".
        EXPECT_EQ(list.GetAlbum(0)->Name, QString(c.expected).section(' ', 1, 1).section('@', 0, 0));
    }
    events.clear();
    list.SortAlbums(8);
    // Mode 8 sorts nothing and calls no listener.
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(WorkListTest, ModifiedFollowsTheAlbums) {
    // A new list starts modified.
    EXPECT_TRUE(list.IsModified());
    list.ClearModified();
    EXPECT_FALSE(list.IsModified());
    list.AddAlbum("a", QString(), 0, QString());
    EXPECT_TRUE(list.IsModified()); // a new album is modified
    list.ClearModified();
    EXPECT_FALSE(list.IsModified());
    list.GetAlbum(0)->AddPhoto(Picture("p.jpg"));
    EXPECT_TRUE(list.IsModified());
    list.DeleteAlbum(0);
    // Once its only modified album is gone, the list reports unmodified, since its state follows
    // the albums it holds.
    EXPECT_FALSE(list.IsModified()); // deleting is not a modification of the list
}
} // namespace
