// DVD burning on simulated drives with a stand-in authoring library: the authoring
// calls and the clean-up before them, the texts of every step, the refusals that come
// before the device, and the image and device always released.
#include "burn_fixtures.h"
#include <QDir>
#include <QFileInfo>
#include <cstdlib>
#include <set>
#include <thread>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace burnfx;

namespace {

// Marks a file immutable for the object's lifetime: not even root can delete it then.
class Undeletable {
public:
    // Ok holds only if the flag was set and an unlink attempt then failed; if unlink succeeds the
    // file is gone, and Ok is false.
    explicit Undeletable(const QString& path) : path_(QFile::encodeName(path)) {
        ok_ = Mark(true) && ::unlink(path_.constData()) != 0;
    }
    // Clears the flag so that the file, and the folder holding it, can be deleted again
    // afterwards.
    ~Undeletable() { Mark(false); }
    // Copying is forbidden so that only one destructor clears the flag.
    Undeletable(const Undeletable&) = delete;
    Undeletable& operator=(const Undeletable&) = delete;
    // Whether the file really cannot be deleted.
    bool Ok() const { return ok_; }

private:
    // Reads the inode flags and writes them back with FS_IMMUTABLE_FL set or cleared; it returns
    // false if the file cannot be opened or if either ioctl fails, e.g. on a file system without
    // these flags or for a process that may not change them.
    bool Mark(bool on) {
        const int fd = ::open(path_.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QByteArray path_;
    bool ok_ = false;
};

class DVDBurning : public BurnerFixture {
protected:
    DVDBurning() { setenv("FAKE_AUTHORING_LOG", AuthoringLog().toLocal8Bit().constData(), 1); }
    ~DVDBurning() override { unsetenv("FAKE_AUTHORING_LOG"); }

    QString AuthoringLog() const { return dir.File("authoring.log"); }
    // What the stand-in library was called with, one line per call.
    QStringList AuthoringCalls() const {
        // Before the first call there is no log file, and that gives an empty list.
        QFile file(AuthoringLog());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // SkipEmptyParts drops the empty piece after the last newline.
        return QString::fromLocal8Bit(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    TestDir dir;
    // Declared after dir so dir exists when this is built, since members are initialized in
    // declaration order; the folder itself is not created here.
    const QString work = dir.File("work");
};

// The device steps that every DVD burn shares; the speed figures are those of a simulated drive
// whose speeds were left unset.
const QStringList DeviceSteps{"Initialize DVD burn device...",
                              "Initialize DVD burn device...OK!",
                              "Test unit ready...",
                              "Test unit ready...OK!",
                              "Get BUP information and enable BUP support...",
                              "Get BUP information and enable BUP support...OK!",
                              "Set maximum supported CD speeds...",
                              "Current read speed: 7056 KBps (7056 KBps maximum)",
                              "Current write speed: 7056 KBps (7056 KBps maximum)",
                              "Set maximum supported CD speeds...OK!",
                              "Read track information...",
                              "Free LBs: 2298496, NWA: 0, Track Number: 1",
                              "Read track information...OK!",
                              "Read disc information...",
                              "Read disc information...OK!",
                              "Send OPC to DVD burn device...",
                              "Send OPC to DVD burn device...OK!"};

TEST_F(DVDBurning, AuthorsThenBurnsWithEveryStepLogged) {
    const AuthoringLibraryInPlace library(PICTAVO_FAKE_AUTHORING);
    const QString movie = WriteMovie(dir);
    // Index 0 writes only CDs, so burning to device 1 shows the DVD writer is picked by its index.
    Probe({Drive(WritesCD, "CD only"), Drive(WritesDVD)});
    ForgetHistory();
    total.SetPosition(60);

    ASSERT_TRUE(burner.BurnDVDDiskFromMpegFile(movie, work, 1)) << burner.LastError.toStdString();

    EXPECT_EQ(LogTexts(log), QStringList({"Process begin...", "Check Mpeg file and get the file size...",
                                          "Check Mpeg file and get the file size...OK! File size: 123456",
                                          "Create DVD image item...", "Create DVD image item...OK!",
                                          "Check the selected DVD burn device...",
                                          "Check the selected DVD burn device...OK!"}) +
                                 DeviceSteps +
                                 QStringList({"Create DVD-Video image...", "Create DVD-Video image...OK!",
                                              "Burning...", "Burning...OK!", "Close session...",
                                              "Close session...OK!", "Eject DVD...", "Eject DVD...OK!"}));
    EXPECT_EQ(
        status.history,
        QStringList({"", "Check Mpeg file and get the file size...", "Try to create DVD image item...",
                     "Check the selected DVD burn device...", "Initialize DVD burn device...",
                     "Try to test unit ready...", "Try to get BUP information and enable BUP support...",
                     "Try to set maximum supported CD speeds...", "Try to read track information...",
                     "Try to send OPC to DVD burn device...", "Try to create DVD-Video image...",
                     "Start burning...", "Try to close session...", "Try to eject the DVD..."}));
    ASSERT_GE(step.positions.size(), 8u);
    // The value 2 appears twice, so two of the early DVD steps leave the step bar at the same
    // place.
    EXPECT_EQ(std::vector<int>(step.positions.begin(), step.positions.begin() + 7),
              (std::vector<int>{0, 1, 2, 2, 3, 4, 5}));
    EXPECT_EQ(step.positions.back(), 100);
    EXPECT_EQ(total.Position(), 100);

    // The titles call, then the table of contents, each with the program name first.
    EXPECT_EQ(AuthoringCalls(), QStringList({"Project3.exe|-o|" + work + "|-f|" + movie + " ::",
                                             "Project3.exe|-T|-o|" + work + " :: VTS_01_1.VOB"}));
    const starburn::SimulatedCounts counts = starburn::SimulatedCountsNow();
    EXPECT_EQ(counts.imagesOpened, 1);
    EXPECT_EQ(counts.recordings, 1);
    ExpectAllReleased(2);
}

// Authoring reports no progress and takes seconds on a large movie: meanwhile the
// window's abort button is polled, on the burning thread, so the window stays live.
TEST_F(DVDBurning, TheWindowGetsItsTurnsWhileTheFolderIsAuthored) {
    const AuthoringLibraryInPlace library(PICTAVO_FAKE_AUTHORING);
    // Records how often Poll is called and from which threads.
    struct PolledButton : IButtonPort {
        void SetEnabled(bool) override {}
        void SetVisible(bool) override {}
        void SetCaption(const QString&) override {}
        void Poll() override {
            ++polls;
            threads.insert(std::this_thread::get_id());
        }
        int polls = 0;
        std::set<std::thread::id> threads;
    } button;
    burner.AbortButton = &button;
    Probe({Drive(WritesDVD)});
    setenv("FAKE_AUTHORING_SLEEP_MS", "300", 1);
    const bool burned = burner.BurnDVDDiskFromMpegFile(WriteMovie(dir), work, 0);
    unsetenv("FAKE_AUTHORING_SLEEP_MS");
    ASSERT_TRUE(burned) << burner.LastError.toStdString();
    // Two calls of 300 ms, a turn about every 50 ms.
    EXPECT_GE(button.polls, 6);
    // Every poll came from the test's own thread, the one that runs the burn.
    EXPECT_EQ(button.threads, std::set<std::thread::id>{std::this_thread::get_id()});
    EXPECT_EQ(AuthoringCalls().size(), 2);
}

TEST_F(DVDBurning, ClearsTheOldFilesOfTheVideoFolderButKeepsItsFolders) {
    const AuthoringLibraryInPlace library(PICTAVO_FAKE_AUTHORING);
    const QString movie = WriteMovie(dir);
    // The same folder named with and without its trailing separator.
    for (const QString& folder : {work, work + "/"}) {
        SCOPED_TRACE(folder.toStdString());
        QFile::remove(AuthoringLog());
        QDir().mkpath(work + "/VIDEO_TS/keep");
        for (const char* name :
             {"VIDEO_TS/VTS_09_1.VOB", "VIDEO_TS/OLD.IFO", "VIDEO_TS/keep/inner.txt", "beside.txt"}) {
            QFile file(work + "/" + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        Probe({Drive(WritesDVD)});
        ASSERT_TRUE(burner.BurnDVDDiskFromMpegFile(movie, folder, 0)) << burner.LastError.toStdString();
        // When the library ran first, only the folder was left.
        const QStringList calls = AuthoringCalls();
        ASSERT_EQ(calls.size(), 2);
        // The first call saw only "keep": the old VOB and IFO were gone before authoring began,
        // while the subfolder was kept.
        EXPECT_TRUE(calls[0].endsWith(":: keep")) << calls[0].toStdString();
        EXPECT_TRUE(QFile::exists(work + "/VIDEO_TS/keep/inner.txt"));
        EXPECT_TRUE(QFile::exists(work + "/beside.txt"));
        EXPECT_FALSE(QFile::exists(work + "/VIDEO_TS/OLD.IFO"));
    }
}

// A DVD-Video folder that is there but broken (the stand-in library writes a few bytes
// for each file) fails when the image is made from it: the recording's text, nothing
// written, everything released.
TEST_F(DVDBurning, ABrokenVideoFolderFailsTheRecording) {
    const AuthoringLibraryInPlace library(PICTAVO_FAKE_AUTHORING);
    const QString movie = WriteMovie(dir);
    auto drive = Drive(WritesDVD);
    // The simulated drive would write its image here, so a missing file proves nothing was
    // recorded.
    drive.outputPath = dir.File("disc.iso").toStdString();
    Probe({drive});
    EXPECT_FALSE(burner.BurnDVDDiskFromMpegFile(movie, work, 0));
    // The folder was authored, so the failure comes from making the image and not from a missing
    // folder.
    EXPECT_TRUE(QFileInfo(work + "/VIDEO_TS/VIDEO_TS.IFO").isFile()) << "the folder was there";
    EXPECT_EQ(burner.LastError,
              "A error raised in TBurnDevices.BurnDVDDiskFromMpegFile() when try to burn the DVD. " +
                  TBurnDevices::ErrorCodeText(STARBURN_SYSTEM_CALL_FAILED));
    EXPECT_EQ(LogTexts(log).last(), "Burning...");
    EXPECT_FALSE(QFile::exists(dir.File("disc.iso")));
    ExpectAllReleased(2);
}

// An old file that stays would reach the disc beside the new ones: the burn stops
// before authoring, naming it.
TEST_F(DVDBurning, AnOldFileThatCannotBeDeletedStopsTheBurnAndIsNamed) {
    const AuthoringLibraryInPlace library(PICTAVO_FAKE_AUTHORING);
    const QString movie = WriteMovie(dir);
    ASSERT_TRUE(QDir().mkpath(work + "/VIDEO_TS"));
    const QString old = work + "/VIDEO_TS/VTS_02_1.VOB";
    QFile file(old);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const Undeletable stuck(old);
    // Some file systems or processes cannot set the immutable flag, and then the case cannot be
    // built.
    if (!stuck.Ok())
        GTEST_SKIP() << "this file system cannot keep a file from being deleted";
    Probe({Drive(WritesDVD)});
    EXPECT_FALSE(burner.BurnDVDDiskFromMpegFile(movie, work, 0));
    EXPECT_EQ(burner.LastError,
              "A error raised in TBurnDevices.BurnDVDDiskFromMpegFile(); Can not delete the old file " + old +
                  ": Operation not permitted");
    EXPECT_TRUE(AuthoringCalls().isEmpty());
}

TEST_F(DVDBurning, AnAuthoringLibraryThatCannotServeFailsBeforeTheDevice) {
    const QString movie = WriteMovie(dir);
    QFile garbage(dir.File("garbage.so"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a library");
    garbage.close();
    const struct {
        QString library;
        const char* what;
    } cases[] = {
        {QString(), "missing"},
        {garbage.fileName(), "not loadable"},
        {PICTAVO_NO_ENTRY_LIBRARY, "without its entry"},
    };
    // No library at all, a file that is not a library, and a library without the entry point; each
    // gives the same text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const AuthoringLibraryInPlace library(c.library);
        Probe({Drive(WritesDVD)});
        starburn::UseSimulatedBackend(DrivesSetup({Drive(WritesDVD)})); // counts from here
        // Even a device number that does not exist is not looked at.
        EXPECT_FALSE(burner.BurnDVDDiskFromMpegFile(movie, work, 7));
        EXPECT_EQ(burner.LastError, "A error raised in TBurnDevices.BurnDVDDiskFromMpegFile(); Can not load "
                                    "function address from DLL file.");
        EXPECT_EQ(status.Text(), "Try to create DVD image item...");
        EXPECT_EQ(LogTexts(log).last(), "Create DVD image item...");
        EXPECT_EQ(step.Position(), 1);
        EXPECT_EQ(starburn::SimulatedCountsNow().upStarts, 0);
        EXPECT_TRUE(AuthoringCalls().isEmpty());
    }
}

TEST_F(DVDBurning, PassesArgumentsUpTo254BytesWholeAndRefusesLongerOnes) {
    const AuthoringLibraryInPlace library(PICTAVO_FAKE_AUTHORING);
    const QString movie = WriteMovie(dir);
    // Adds unit to the folder path while the total stays within bytes, giving the longest such
    // path; e.g. with "é" (2 bytes) and 256 the path ends at 255 or 256 bytes, both over 254, and
    // with 254 it ends at 253 or 254.
    const auto folderOf = [&](int bytes, const QString& unit) {
        QString folder = dir.Path();
        while (folder.toUtf8().size() + unit.toUtf8().size() <= bytes)
            folder += unit;
        return folder;
    };
    const struct {
        QString work;
        QString movie;
        bool passes;
    } cases[] = {
        {folderOf(254, "w"), movie, true},
        {folderOf(255, "w"), movie, false},
        {folderOf(254, QString::fromUtf8("é")), movie, true}, // 127 two-byte characters
        {folderOf(256, QString::fromUtf8("é")), movie, false},
        {work, WriteMovie(dir, 1000, QString(255 - dir.Path().size(), 'm')), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.work.toUtf8().size()) + " " + std::to_string(c.movie.toUtf8().size()));
        QFile::remove(AuthoringLog());
        Probe({Drive(WritesDVD)});
        starburn::UseSimulatedBackend(DrivesSetup({Drive(WritesDVD)}));
        const bool burned = burner.BurnDVDDiskFromMpegFile(c.movie, c.work, 0);
        EXPECT_EQ(burned, c.passes) << burner.LastError.toStdString();
        if (c.passes) {
            ASSERT_EQ(AuthoringCalls().size(), 2);
            EXPECT_TRUE(AuthoringCalls()[0].startsWith("Project3.exe|-o|" + c.work + "|-f|"));
        } else {
            // The refused path is named in the text: the folder if it is over 254 bytes, otherwise
            // the movie.
            const QString tooLong = c.work.toUtf8().size() > 254 ? c.work : c.movie;
            EXPECT_EQ(burner.LastError,
                      "A error raised in TBurnDevices.BurnDVDDiskFromMpegFile(); The path is longer than 254 "
                      "characters and can not be passed to the DVD authoring library: " +
                          tooLong);
            EXPECT_TRUE(AuthoringCalls().isEmpty());
            // A refusal of the path comes before the library is started.
            EXPECT_EQ(starburn::SimulatedCountsNow().upStarts, 0);
        }
    }
}

// The drive writes only CDs; both authoring calls still run, and the device is refused after them,
// before the library is started.
TEST_F(DVDBurning, ACDOnlyWriterIsRefusedAfterAuthoring) {
    const AuthoringLibraryInPlace library(PICTAVO_FAKE_AUTHORING);
    Probe({Drive(WritesCD)});
    starburn::UseSimulatedBackend(DrivesSetup({Drive(WritesCD)}));
    EXPECT_FALSE(burner.BurnDVDDiskFromMpegFile(WriteMovie(dir), work, 0));
    EXPECT_EQ(burner.LastError,
              "A error raised in TBurnDevices.BurnDVDDiskFromMpegFile(); A invalid DVD burn "
              "device.");
    EXPECT_EQ(status.Text(), "Check the selected DVD burn device...");
    EXPECT_EQ(AuthoringCalls().size(), 2);
    EXPECT_EQ(starburn::SimulatedCountsNow().upStarts, 0);
}

TEST_F(DVDBurning, EachFailingStepReleasesTheImageTheDeviceAndTheLibrary) {
    const AuthoringLibraryInPlace library(PICTAVO_FAKE_AUTHORING);
    const QString movie = WriteMovie(dir);
    const struct {
        const char* operation;
        std::uint8_t code;
        const char* words;
        const char* status;
        // How many images must have been opened by the time of the failure: 0 up to and including
        // making the DVD-Video image, 1 after it.
        int images;
    } cases[] = {
        {"Create", STARBURN_NOT_FOUND, "initialize selected DVD burn device. ",
         "Initialize DVD burn device...", 0},
        {"TestUnitReady", STARBURN_DEVICE_BUSY, "try to test unit ready. ", "Try to test unit ready...", 0},
        {"SendOPC", STARBURN_CDB_FAILED, "try to set OPC. ", "Try to send OPC to DVD burn device...", 0},
        {"DVDVideo_Create", STARBURN_PATH_TOO_LONG, "try to create DVD-Video image; ",
         "Try to create DVD-Video image...", 0},
        {"TrackAtOnceFromTree", STARBURN_FILE_TOO_BIG, "try to burn the DVD. ", "Start burning...", 1},
        {"CloseSession", STARBURN_UNDEFINED, "try to close session. ", "Try to close session...", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        auto drive = Drive(WritesDVD);
        Probe({drive});
        drive.failures[c.operation] = c.code;
        Use({drive});
        total.SetPosition(60);
        EXPECT_FALSE(burner.BurnDVDDiskFromMpegFile(movie, work, 0));
        EXPECT_EQ(burner.LastError, "A error raised in TBurnDevices.BurnDVDDiskFromMpegFile() when " +
                                        QString::fromLatin1(c.words) + TBurnDevices::ErrorCodeText(c.code));
        EXPECT_EQ(status.Text(), c.status);
        EXPECT_FALSE(LogTexts(log).contains("Eject DVD..."));
        // Before any image is made, the total bar has not moved from 60.
        if (c.images == 0) {
            EXPECT_EQ(total.Position(), 60);
        }
        EXPECT_EQ(starburn::SimulatedCountsNow().imagesOpened, c.images);
        // Counts began again at Use, so one start, plus equal opened and released counts for both
        // devices and images.
        ExpectAllReleased(1);
    }
}

} // namespace

namespace {
TEST_F(DVDBurning, AMissingMovieIsRefusedBeforeAnythingIsAuthored) {
    const AuthoringLibraryInPlace library(PICTAVO_FAKE_AUTHORING);
    Probe({Drive(WritesDVD)});
    Use({Drive(WritesDVD)});
    EXPECT_FALSE(burner.BurnDVDDiskFromMpegFile(dir.File("gone.mpg"), work, 0));
    EXPECT_EQ(burner.LastError,
              "A error raised in TBurnDevices.CheckFileAndGetFileSize(); The file does not existed.");
    // Only the opening line and the file check's start are logged, with no "OK!" after them.
    EXPECT_EQ(LogTexts(log), QStringList({"Process begin...", "Check Mpeg file and get the file size..."}));
    EXPECT_EQ(step.Position(), 1);
    EXPECT_TRUE(AuthoringCalls().isEmpty());
    // The work folder is not even created when the movie is missing.
    EXPECT_FALSE(QFileInfo::exists(work));
    EXPECT_EQ(starburn::SimulatedCountsNow().upStarts, 0);
}
} // namespace

namespace {
// The image of the authored folder (two files of one block each) against a disc of one
// block: refused before recording, image and drive released; two blocks are enough.
TEST_F(DVDBurning, AnImageTheDiscCannotHoldStopsBeforeAnythingIsWritten) {
    const AuthoringLibraryInPlace library(PICTAVO_FAKE_AUTHORING);
    const QString movie = WriteMovie(dir);
    auto small = Drive(WritesDVD);
    // One free block against an image of two.
    small.freeBlocks = 1;
    Probe({small});
    ForgetHistory();
    total.SetPosition(60);
    EXPECT_FALSE(burner.BurnDVDDiskFromMpegFile(movie, work, 0));
    // With sizes this small, the text reports 1 MB needed and 0 MB held.
    EXPECT_EQ(burner.LastError, "The movie needs 1 MB, but the disc in the drive holds 0 MB. Choose fewer "
                                "photos, or make a Video CD or an MP4 instead.");
    // The free block count comes from the drive's own track information.
    EXPECT_TRUE(LogTexts(log).contains("Free LBs: 1, NWA: 0, Track Number: 1"));
    EXPECT_FALSE(LogTexts(log).contains("Burning...OK!"));
    EXPECT_EQ(total.Position(), 60);
    ExpectAllReleased(2);

    auto enough = Drive(WritesDVD);
    enough.freeBlocks = 2;
    Probe({enough});
    // Two free blocks hold the image, and the burn succeeds.
    EXPECT_TRUE(burner.BurnDVDDiskFromMpegFile(movie, work, 0)) << burner.LastError.toStdString();
}
} // namespace
