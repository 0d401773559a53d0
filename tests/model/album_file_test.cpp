/*
 * Exercises how TAlbum reads and writes album files: sectioned text with an [Album] section,
 * numbered [PhotoN] sections and an optional [Music] section, written with CRLF line ends. Each
 * test works in its own TestDir. Picture creates a one-byte file so that a photo path exists, and
 * Write lays down a hand-made album file. The checks cover the callbacks fired while loading, the
 * photos and music left out and listed, the rules for section numbers, the backup kept on save,
 * round trips of every field, lenient reading of dates and foreign files, and saves that fail part
 * way under a file size limit.
 */
#include "fatal_recorder.h"
#include "model/album.h"
#include "model/album_write_error.h"
#include "picture_fixtures.h"
#include "temp_dir.h"
#include <QDir>
#include <QRandomGenerator>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {
using fixtures::ReadFile;
using fixtures::WriteFile;

// Builds a TDateTime through ToDateTimeValue; the time defaults to midnight.
TDateTime At(int y, int m, int d, int h = 0, int min = 0, int s = 0) {
    return ToDateTimeValue(QDate(y, m, d), QTime(h, min, s));
}

class AlbumFileTest : public ::testing::Test {
protected:
    // Creates the file with one byte so loading finds it present, and returns its full path.
    QString Picture(const QString& name) {
        const QString path = dir.File(name);
        WriteFile(path, "x");
        return path;
    }
    QString Write(const QString& name, const QByteArray& text) {
        const QString path = dir.File(name);
        WriteFile(path, text);
        return path;
    }
    // One folder per test object; every path here is built by dir.File.
    TestDir dir;
};

TEST_F(AlbumFileTest, LoadingSkipsMissingPicturesAndNotifiesOncePerValue) {
    const QByteArray a = Picture("a.jpg").toUtf8(), c = Picture("c.jpg").toUtf8();
    const QString file =
        Write("trip.abm", "[Album]\r\nName=Trip\r\nCreator=Ann\r\nDate=2024-07-01 10:20:30\r\n"
                          "Description=Sea\r\nClass=3\r\nCount=3\r\n"
                          "[Photo0]\r\nFile=" +
                              a +
                              "\r\nName=One\r\nDescription=First\r\n"
                              "Date=2024-07-02 08:00:00\r\n"
                              "[Photo1]\r\nFile=" +
                              dir.File("gone.jpg").toUtf8() +
                              "\r\nName=Lost\r\n"
                              "[Photo2]\r\nFile=" +
                              c + "\r\nDescription=Third\r\nDate=2024-07-03\r\n");
    FatalRecorder fatal;
    // The last constructor argument, 7, is the album number every callback below reports.
    TAlbum album(QString(), QString(), 0, 7);
    QStringList events;
    album.OnChange = [&](TAlbum*, int code, int index) {
        events << QString("album %1 @%2").arg(code).arg(index);
    };
    album.OnPhotoAdded = [&](TPhoto*, int a, int i) { events << QString("added %1/%2").arg(a).arg(i); };
    album.OnPhotoChange = [&](TPhoto*, int code, int a, int i) {
        events << QString("photo %1 %2/%3").arg(code).arg(a).arg(i);
    };
    album.LoadFromFile(file);

    // One album event with code 5, then for each kept photo an added event with its new index and
    // one change per field present. Photo0 has Name, Description and Date and gets codes 1, 2 and
    // 3; Photo2 lacks Name and gets 2 and 3; the missing Photo1 gets none.
    EXPECT_EQ(events, QStringList({"album 5 @7", "added 7/0", "photo 1 7/0", "photo 2 7/0", "photo 3 7/0",
                                   "added 7/1", "photo 2 7/1", "photo 3 7/1"}));
    // A missing picture raises no fatal report.
    EXPECT_TRUE(fatal.reports.isEmpty());
    EXPECT_EQ(album.FileName, file);
    EXPECT_EQ(album.Name, "Trip");
    EXPECT_EQ(album.Creator, "Ann");
    EXPECT_EQ(album.Date, At(2024, 7, 1, 10, 20, 30));
    EXPECT_EQ(album.Class, 3);
    ASSERT_EQ(album.PhotoCount(), 2);
    // Dropping the missing photo shifts the third section down to index 1, so indexes stay
    // contiguous.
    EXPECT_EQ(album.Photos[1]->Index, 1);
    EXPECT_EQ(album.Photos[1]->FileName, QString(c));
    EXPECT_EQ(album.Photos[1]->Description, "Third");
    EXPECT_EQ(album.Photos[1]->Date, At(2024, 7, 3));
    EXPECT_TRUE(album.IsModified()); // loading does not clear it
    // The missing path is recorded as the file wrote it.
    EXPECT_EQ(album.MissingFiles, QStringList({dir.File("gone.jpg")}));
}

// Every photo left out on loading is listed, in the file's order, whatever its file name
// looks like; the album file is not touched, and a second load starts a fresh list.
TEST_F(AlbumFileTest, LoadingListsEveryPhotoLeftOut) {
    const QByteArray here = Picture("here.jpg").toUtf8();
    QByteArray text = "[Album]\r\nName=T\r\nCreator=C\r\nDescription=D\r\nCount=6\r\n";
    // Only the second entry exists. The others are missing, empty, contain a NUL byte, name a
    // folder or are relative.
    const QList<QByteArray> files = {dir.File("one gone.jpg").toUtf8(),
                                     here,
                                     "",
                                     dir.File("with").toUtf8() + QByteArray(1, '\0') + "nul.jpg",
                                     dir.Path().toUtf8(), // a folder is no picture file
                                     "relative/missing.png"};
    for (int n = 0; n < files.size(); ++n)
        text += "[Photo" + QByteArray::number(n) + "]\r\nFile=" + files[n] + "\r\nName=P" +
                QByteArray::number(n) + "\r\n";
    const QString file = Write("mixed.abm", text);
    const QByteArray before = ReadFile(file);

    TAlbum album(QString(), QString(), 0, 0);
    album.LoadFromFile(file);
    ASSERT_EQ(album.PhotoCount(), 1);
    EXPECT_EQ(album.Photos[0]->Name, "P1");
    QStringList expected;
    // Every entry except the existing one, in file order.
    for (int n : {0, 2, 3, 4, 5})
        expected << QString::fromUtf8(files[n]);
    EXPECT_EQ(album.MissingFiles, expected);
    // An empty file name is shown as a phrase rather than as nothing.
    EXPECT_EQ(MissingFileText(album.MissingFiles[1]), "(a photo without a file name)");
    // The NUL byte is shown as the replacement character U+FFFD.
    EXPECT_EQ(MissingFileText(album.MissingFiles[2]), dir.File("with") + QChar(0xFFFD) + "nul.jpg");
    EXPECT_EQ(MissingFileText(album.MissingFiles[0]), dir.File("one gone.jpg"));
    // Loading leaves the album file's bytes unchanged.
    EXPECT_EQ(ReadFile(file), before);

    TAlbum complete(QString(), QString(), 0, 0);
    // Filled in beforehand, to show that loading replaces the list.
    complete.MissingFiles = {"left over"};
    complete.LoadFromFile(Write("whole.abm", "[Album]\r\nName=T\r\nCreator=C\r\nDescription=D\r\n"
                                             "Count=1\r\n[Photo0]\r\nFile=" +
                                                 here + "\r\n"));
    EXPECT_TRUE(complete.MissingFiles.isEmpty());
}

TEST_F(AlbumFileTest, PhotoSectionsAreKnownByTheirNumberAlone) {
    // "Photo" in any case and a plain number below Count, read in number order; any
    // other section is not a photo, even where its number would name one that is absent.
    const QByteArray here = Picture("here.jpg").toUtf8();
    // Count is the largest int, so every accepted section number lies below it.
    QByteArray text = "[Album]\nCount=2147483647\n";
    // Only PHOTO0, Photo1 and photo2 qualify; they appear out of order in the file but load as A,
    // B, C. The others fail for a leading zero, a sign, a blank, a trailing letter, no number, a
    // non-ASCII digit, too many digits, a value past the int range, or a shortened prefix.
    const struct {
        const char* section;
        const char* name;
    } sections[] = {{"photo2", "C"},          {"PHOTO0", "A"},          {"Photo1", "B"},
                    {"Photo03", "zero"},      {"Photo+4", "sign"},      {"Photo 5", "blank"},
                    {"Photo6x", "letter"},    {"Photo", "no number"},   {"Photo\xD9\xA3", "Arabic 3"},
                    {"Photo12345678901", "11"}, {"Photo2147483648", "int"}, {"Pho7", "short"}};
    for (const auto& s : sections)
        text += QByteArray("[") + s.section + "]\nFile=" + here + "\nName=" + s.name + "\n";
    TAlbum album(QString(), QString(), 0, 0);
    album.LoadFromFile(Write("numbers.abm", text));
    QStringList names;
    for (const auto& photo : album.Photos)
        names << photo->Name;
    EXPECT_EQ(names, QStringList({"A", "B", "C"}));
    // Rejected sections are not photos at all, so none of them counts as missing.
    EXPECT_TRUE(album.MissingFiles.isEmpty()) << album.MissingFiles.join(", ").toStdString();
}

TEST_F(AlbumFileTest, SavesTheClassicLayoutAndKeepsOneBackup) {
    TAlbum album("Trip", "Ann", 2, 0);
    album.SetDate(At(2024, 7, 1, 10, 20, 30));
    album.SetDescription("Sea");
    album.AddPhoto(Picture("a.jpg"));
    album.GetPhoto(0)->SetName("One");
    album.GetPhoto(0)->SetDate(At(2024, 7, 2)); // midnight: written without a time
    const QString file = dir.File("trip.abm");

    album.SaveToFile(file);
    const QByteArray first = ReadFile(file);
    // Exact bytes: the field order is Name, Creator, Date, Description, Class, Count; an empty
    // photo description is still written, and the midnight date has no time part.
    EXPECT_EQ(first, "[Album]\r\nName=Trip\r\nCreator=Ann\r\nDate=2024-07-01 10:20:30\r\nDescription=Sea\r\n"
                     "Class=2\r\nCount=1\r\n[Photo0]\r\nFile=" +
                         dir.File("a.jpg").toUtf8() + "\r\nName=One\r\nDescription=\r\nDate=2024-07-02\r\n");
    // A first save, with no file there yet, makes no backup.
    EXPECT_FALSE(QFile::exists(file + ".BAK"));
    EXPECT_TRUE(album.Modified); // saving leaves the flags alone
    // Saving under a name does not set FileName.
    EXPECT_TRUE(album.FileName.isEmpty());

    album.SetName("Second");
    album.SaveToFile(file);
    const QByteArray second = ReadFile(file);
    // The second save keeps the first file's bytes as trip.abm.BAK.
    EXPECT_EQ(ReadFile(file + ".BAK"), first);
    album.SetName("Third");
    album.SaveToFile(file);
    EXPECT_EQ(ReadFile(file + ".BAK"), second); // only the last previous version
    // No other trip files, such as numbered backups, are left in the folder.
    EXPECT_EQ(QDir(dir.Path()).entryList({"trip*"}, QDir::Files), QStringList({"trip.abm", "trip.abm.BAK"}));
}

TEST_F(AlbumFileTest, EveryFieldRoundTrips) {
    // 6000 characters.
    const QString longText = QString("0123456789").repeated(600);
    const struct {
        const char* what;
        QString text;
    } cases[] = {
        {"plain", "Summer"},
        {"non-ASCII", QString::fromUtf8("Zürich – 日本 ☀")},
        {"line breaks", "first line\r\nsecond\nthird\rfourth\n"},
        {"backslashes with breaks", "C:\\new\\table\nnext \\n is literal"},
        {"backslashes alone", "C:\\new\\table"},
        {"long", longText},
        {"outer spaces and =", "  a = b  "},
    };
    // A folder with a non-ASCII name, so the photo paths are non-ASCII too.
    QDir().mkpath(dir.File("f\u00f6lder"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A negative class, -12, must survive the round trip.
        TAlbum album(c.text, c.text + "!", -12, 0);
        album.SetDescription(c.text);
        album.SetDate(At(1999, 12, 31, 23, 59, 59));
        for (int i = 0; i < 2; ++i) {
            album.AddPhoto(Picture(QString("f\u00f6lder/p%1.jpg").arg(i)));
            album.GetPhoto(i)->SetName(c.text + QString::number(i));
            album.GetPhoto(i)->SetDescription(c.text);
            album.GetPhoto(i)->SetDate(At(1890 + i, 1, 2, 3, 4, 5)); // before the epoch too
        }
        const QString file = dir.File("round.abm");
        album.SaveToFile(file);
        TAlbum loaded(QString(), QString(), 0, 0);
        loaded.LoadFromFile(file);
        EXPECT_EQ(loaded.Name, album.Name);
        EXPECT_EQ(loaded.Creator, album.Creator);
        EXPECT_EQ(loaded.Description, album.Description);
        EXPECT_EQ(loaded.Date, album.Date);
        EXPECT_EQ(loaded.Class, -12);
        ASSERT_EQ(loaded.PhotoCount(), 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(loaded.Photos[i]->FileName, album.Photos[i]->FileName);
            EXPECT_EQ(loaded.Photos[i]->Name, album.Photos[i]->Name);
            EXPECT_EQ(loaded.Photos[i]->Description, album.Photos[i]->Description);
            // Photo dates are compared within a few units in the last place rather than exactly.
            EXPECT_DOUBLE_EQ(loaded.Photos[i]->Date, album.Photos[i]->Date);
        }
    }
}

// The album's music: a "Music" section after the photos, only when there is music, so an
// album without music saves byte for byte as before; odd file names come back as they
// were; a file missing at load is listed apart and left out.
TEST_F(AlbumFileTest, MusicIsStoredAfterThePhotosOnlyWhenThereIsSome) {
    TAlbum album("Trip", "Ann", 2, 0);
    album.SetDate(At(2024, 7, 1, 10, 20, 30));
    album.AddPhoto(Picture("a.jpg"));
    const QString file = dir.File("music.abm");
    album.SaveToFile(file);
    const QByteArray without = ReadFile(file);
    // An album without music writes no Music section.
    EXPECT_FALSE(without.contains("[Music]"));

    const QString song = Picture("song one.mp3");
    const QString other = Picture(QString::fromUtf8("Lieder – ü ♪.ogg"));
    // Clearing the flag first shows that SetMusicFiles alone marks the album modified.
    album.ClearModified();
    album.SetMusicFiles({song, other});
    EXPECT_TRUE(album.IsModified());
    album.SaveToFile(file);
    // The Music section comes after the photos: a Count line, then File0, File1 in list order.
    EXPECT_EQ(ReadFile(file), without + "[Music]\r\nCount=2\r\nFile0=" + song.toUtf8() + "\r\nFile1=" +
                                  other.toUtf8() + "\r\n");
    album.SetMusicFiles({});
    album.SaveToFile(file);
    // Emptying the list drops the section, and the bytes match the first save again.
    EXPECT_EQ(ReadFile(file), without);

    // A line break in a name is stored escaped, like any text's, and read back.
    const QString broken = Picture("first\nsecond.flac");
    // Never created, so it is missing at load.
    const QString gone = dir.File("gone.wav");
    album.SetMusicFiles({other, broken, gone, song});
    album.SaveToFile(file);
    TAlbum loaded(QString(), QString(), 0, 0);
    loaded.LoadFromFile(file);
    // The missing song is left out, and the others keep their order.
    EXPECT_EQ(loaded.MusicFiles, QStringList({other, broken, song}));
    EXPECT_EQ(loaded.MissingMusic, QStringList({gone}));
    // Missing music is listed apart from missing photos.
    EXPECT_TRUE(loaded.MissingFiles.isEmpty());
    // Saving the loaded album leaves the missing song out of the file, so the next load finds
    // nothing missing.
    loaded.SaveToFile(file);
    TAlbum again(QString(), QString(), 0, 0);
    again.LoadFromFile(file);
    EXPECT_EQ(again.MusicFiles, QStringList({other, broken, song}));
    EXPECT_TRUE(again.MissingMusic.isEmpty());

    // A count far beyond the listed files costs nothing.
    TAlbum huge(QString(), QString(), 0, 0);
    // Section and key names in lower case are read too; only file0 is present under the huge
    // count.
    huge.LoadFromFile(Write("huge.abm", "[Album]\r\nName=x\r\n[music]\r\ncount=2000000000\r\nfile0=" +
                                            song.toUtf8() + "\r\n"));
    EXPECT_EQ(huge.MusicFiles, QStringList({song}));
}

TEST_F(AlbumFileTest, FilesOfOtherProgramsReadAsTheyStand) {
    // No escape marker: backslash sequences are text. Western code page bytes,
    // lower-case names and a regional date form are all accepted.
    const QString file = Write("old.abm", "[album]\nname=Caf\xe9 \x80\ndescription=C:\\new\\table \\n stays\n"
                                          "date=31/12/2019 11:30:00 PM\nclass=x\n");
    TAlbum album(QString(), QString(), 0, 0);
    album.LoadFromFile(file);
    // Bytes that aren't UTF-8 are read through a Western code page, giving "Café €".
    EXPECT_EQ(album.Name, QString::fromUtf8("Café €"));
    EXPECT_EQ(album.Description, "C:\\new\\table \\n stays");
    // A day-first date with a 12-hour clock, where 11:30:00 PM reads as 23:30.
    EXPECT_EQ(album.Date, At(2019, 12, 31, 23, 30, 0));
    // An unreadable class becomes 0.
    EXPECT_EQ(album.Class, 0);
}

TEST_F(AlbumFileTest, BrokenFilesGiveDefaultsWithoutComplaint) {
    // 4096 bytes from a fixed seed, so every run gets the same garbage.
    QByteArray garbage(4096, '\0');
    QRandomGenerator random(7);
    for (char& b : garbage)
        b = char(random.bounded(256));
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"binary garbage", garbage},
        {"empty", ""},
        {"huge count, bad date",
         "[Album]\nName=N\nCount=2147483647\nDate=32/13/2020\n[Photo5]\nFile=/nonexistent\n"},
        {"negative count", "[Album]\nCount=-3\n[Photo0]\nFile=/nonexistent\n"},
    };
    FatalRecorder fatal;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken before loading, so it bounds the fallback date from below.
        const TDateTime before = NowDateTime();
        TAlbum album(QString(), QString(), 0, 0);
        album.LoadFromFile(Write("broken.abm", c.bytes));
        // Neither a huge count nor a negative one yields a photo, since the listed files don't
        // exist.
        EXPECT_EQ(album.PhotoCount(), 0);
        EXPECT_EQ(album.Class, 0);
        EXPECT_GE(album.Date, before); // unreadable dates become the time of loading
        EXPECT_LE(album.Date, NowDateTime());
    }
    TAlbum missing(QString(), QString(), 0, 0);
    // A file that does not exist loads as an empty album.
    missing.LoadFromFile(dir.File("no-such.abm"));
    EXPECT_EQ(missing.PhotoCount(), 0);
    // None of the broken inputs produced a fatal report.
    EXPECT_TRUE(fatal.reports.isEmpty());
}

TEST(AlbumDates, ReadLenientlyAndWrittenOneWay) {
    const struct {
        const char* text;
        std::optional<TDateTime> value;
    } cases[] = {
        {"2024-12-31 17:04:03", At(2024, 12, 31, 17, 4, 3)},
        {"2024-12-31T17:04:03", At(2024, 12, 31, 17, 4, 3)},
        {"2024-12-31", At(2024, 12, 31)},
        {" 2024/12/31  17:04 ", At(2024, 12, 31, 17, 4)},
        {"31/12/2024", At(2024, 12, 31)},
        {"12/31/2024 5:04:03 PM", At(2024, 12, 31, 17, 4, 3)},
        {"12/31/2024 12:00:00 AM", At(2024, 12, 31)},
        {"31.12.99 23:59:59", At(1999, 12, 31, 23, 59, 59)},
        {"24.12.29", At(2029, 12, 24)},
        {"1-2-1850", std::nullopt}, // ambiguous day and month: checked below
        {"", std::nullopt},
        {"yesterday", std::nullopt},
        {"31/31/2024", std::nullopt},
        {"2024-02-30", std::nullopt},
        {"2024-01-01 25:00", std::nullopt},
        {"2024-01-01 13:00 PM", std::nullopt},
        {"17:04:03", std::nullopt},
    };
    for (const auto& c : cases) {
        if (QByteArray(c.text) == "1-2-1850") {
            // Either order gives a date; which one follows the machine's regional order.
            const auto v = DateTimeFromText(c.text);
            ASSERT_TRUE(v.has_value());
            EXPECT_TRUE(*v == At(1850, 2, 1) || *v == At(1850, 1, 2));
            continue;
        }
        // nullopt means the text is rejected. Two-digit years give 1999 and 2029 above, while a
        // bare time, an hour of 25, 13 PM and an impossible day or month all fail.
        EXPECT_EQ(DateTimeFromText(c.text), c.value) << c.text;
    }
    // 23:59:59 plus 0.6 s rounds up to midnight, so it is written as the next day with no time
    // part; NaN is written as an empty string.
    const struct {
        TDateTime value;
        const char* text;
    } written[] = {
        {At(2024, 12, 31, 17, 4, 3), "2024-12-31 17:04:03"},        {At(2024, 12, 31), "2024-12-31"},
        {At(2024, 12, 31, 23, 59, 59) + 0.6 / 86400, "2025-01-01"}, // to the nearest second
        {At(1850, 6, 1, 12, 0, 0), "1850-06-01 12:00:00"},          {std::nan(""), ""},
    };
    for (const auto& w : written)
        EXPECT_EQ(DateTimeToText(w.value), QString(w.text)) << w.text;
}

// Limits the size of files this process may write, so that a save runs into a full
// disk (or, with the default signal action, dies in the middle of writing).
class FileSizeLimit {
public:
    // Lowers only the soft limit and keeps the hard one, so the destructor can raise it back.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit{bytes, old_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit read at construction.
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

private:
    rlimit old_{};
};

class AlbumSaveFailureTest : public AlbumFileTest {
protected:
    // Saves a small album first, so the failing save has an old version to protect. big gets a
    // 200000-character description, far past the 16384-byte limit used below.
    void SetUp() override {
        TAlbum old("Old", "Ann", 0, 0);
        old.SaveToFile(file);
        oldBytes = ReadFile(file);
        big = std::make_unique<TAlbum>("New", "Ann", 0, 0);
        big->SetDescription(QString(200000, QLatin1Char('d')));
    }
    // Both the album and its backup must hold the old bytes, and the album must still load.
    void ExpectOldVersionIntact() {
        EXPECT_EQ(ReadFile(file), oldBytes);
        EXPECT_EQ(ReadFile(file + ".BAK"), oldBytes);
        TAlbum reloaded(QString(), QString(), 0, 0);
        reloaded.LoadFromFile(file);
        EXPECT_EQ(reloaded.Name, "Old");
    }
    QString file = dir.File("album.abm");
    QByteArray oldBytes;
    std::unique_ptr<TAlbum> big;
};

TEST_F(AlbumSaveFailureTest, AFullDiskReportsTheFileAndKeepsTheOldAlbum) {
    // While SIGXFSZ is ignored it no longer kills the process: the write that crosses the limit
    // fails instead, and the test expects an AlbumWriteError.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    QString message;
    {
        // Scoped, so the limit is lifted before the checks below read or write anything.
        FileSizeLimit limit(16384);
        try {
            big->SaveToFile(file);
        } catch (const AlbumWriteError& e) {
            message = e.Message();
        }
    }
    std::signal(SIGXFSZ, previous);
    // The message names the file being written.
    EXPECT_EQ(message, "Unable to write to " + file);
    ExpectOldVersionIntact();
    // No temporary or partial file is left beside the two.
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files), QStringList({"album.abm", "album.abm.BAK"}));
}

TEST_F(AlbumSaveFailureTest, ACrashAfterTheBackupNeverLeavesAHalfAlbum) {
    // A forked child (it shares this test's folder) is killed by the kernel part-way
    // through writing the new file.
    GTEST_FLAG_SET(death_test_style, "fast");
    // The fast style forks the child without re-running the test binary. With the default action,
    // crossing the limit kills the child with SIGXFSZ; reaching _Exit(0) would mean the save
    // finished, and the expectation would fail.
    EXPECT_EXIT(
        {
            FileSizeLimit limit(16384);
            big->SaveToFile(file);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGXFSZ), "");
    // The parent then checks the file the killed child was writing.
    ExpectOldVersionIntact();
}

TEST_F(AlbumFileTest, RecognisesAlbumFiles) {
    // The header is matched whatever its case, as "[ALBUM]" shows.
    const struct {
        const char* what;
        QString path;
        bool album;
    } cases[] = {
        {"album", Write("a.abm", "[ALBUM]\nName=x\n"), true},
        {"picture", Write("b.abm", "\xFF\xD8\xFF\xE0 not text"), false},
        {"missing", dir.File("none.abm"), false},
        {"folder", dir.Path(), false},
    };
    for (const auto& c : cases) {
        QString reason;
        EXPECT_EQ(TAlbum::IsAlbumFile(c.path, &reason), c.album) << c.what;
        // reason is filled in exactly when the file is refused.
        EXPECT_EQ(reason.isEmpty(), c.album) << c.what;
    }
}
} // namespace
