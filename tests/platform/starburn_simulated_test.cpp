// The simulated drives: what the burner's tests rely on (counts, per-operation failures,
// progress on the calling thread) and that a recording leaves what the disc would hold.
#include "authoring_fixture.h"
#include "burn_fixture.h"
#include "simulated_burner.h"
#include "temp_dir.h"
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using starburn::SimulatedDrive;
using starburn::SimulatedSetup;

// Builds one simulated writer whose address differs only in its target, with the device path
// "/dev/sr<target>", so Writer(2, …) is named "/dev/sr2". Media flag 6 is CD writing and 8 is DVD
// writing, as the real file drive's test reads them. Four progress steps is the default; tests
// that count notifications set their own.
SimulatedDrive Writer(std::uint8_t target, bool cd, bool dvd) {
    SimulatedDrive drive;
    drive.target = target;
    drive.devicePath = "/dev/sr" + std::to_string(target);
    drive.mediaFlags[6] = cd;
    drive.mediaFlags[8] = dvd;
    drive.progressSteps = 4;
    return drive;
}

// Holds everything a Create call writes back, so a failed open can still be checked for its code,
// its text and a device left null.
struct Opened {
    STARBURN_DEVICE device = nullptr;
    STARBURN_RESULT code = 0;
    char text[STARBURN_TEXT_SIZE] = {};
    std::uint32_t systemError = 0;
    CDB_FAILURE_INFORMATION cdb;
};

// Opens the drive at port 0, bus 0, the given target and lun 0. This matches only drives from
// Writer whose port, bus and lun were left untouched. Every notification from the device goes to
// RecordNotification and so into the shared Notifications list.
Opened Open(std::uint8_t target) {
    Opened o;
    o.code = StarBurn_CdvdBurnerGrabber_Create(&o.device, o.text, sizeof o.text, &o.systemError, &o.cdb,
                                               RecordNotification, nullptr, 0, 0, target, 0, 0);
    return o;
}

// Notifications is cleared before each test so that counts of progress calls start at zero. The
// real backend is put back afterwards so no later test is left on simulated drives.
class SimulatedBackend : public ::testing::Test {
protected:
    void SetUp() override { Notifications.clear(); }
    void TearDown() override { starburn::UseRealBackend(); }
};

// The simulated library must report exactly the version number the burner compares against.
// Changing either side alone breaks this.
TEST_F(SimulatedBackend, VersionIsTheOneTheBurnerChecks) {
    EXPECT_EQ(StarBurn_GetVersion(), 0x20060410u);
}

// The expected counts of 1 rely on the simulated counts starting from zero when
// UseSimulatedBackend is called, not on what earlier tests did.
TEST_F(SimulatedBackend, NoDrivesFindsNothing) {
    starburn::UseSimulatedBackend({});
    ASSERT_EQ(StarBurn_UpStartEx(), STARBURN_OK);
    EXPECT_EQ(StarBurn_FindDevice(STARBURN_DEVICE_TYPE_CDVD, 0, RecordNotification, nullptr), 0);
    StarBurn_DownShut();
    EXPECT_TRUE(Notifications.empty());
    const auto counts = starburn::SimulatedCountsNow();
    EXPECT_EQ(counts.upStarts, 1);
    EXPECT_EQ(counts.downShuts, 1);
}

// The second drive gets its own port, bus, lun and vendor, so the test can see that each value
// reaches the right place in the answers.
TEST_F(SimulatedBackend, DrivesAreReportedWithTheirAddressesAndDescriptions) {
    SimulatedSetup setup;
    setup.drives = {Writer(1, true, false), Writer(2, true, true)};
    setup.drives[1].port = 3;
    setup.drives[1].bus = 4;
    setup.drives[1].lun = 5;
    setup.drives[1].vendor = "ACME";
    setup.drives[1].mediaFlagsEx = {true, false, true, false, false, true};
    // With its path cleared, the first drive is still found but has no name, which the name lookup
    // below must refuse.
    setup.drives[0].devicePath.clear();
    starburn::UseSimulatedBackend(setup);
    ASSERT_EQ(StarBurn_UpStartEx(), STARBURN_OK);
    ASSERT_EQ(StarBurn_FindDevice(STARBURN_DEVICE_TYPE_CDVD, 0, RecordNotification, nullptr), 2);
    ASSERT_EQ(Notifications.size(), 2u);
    // Elements 1 to 4 of the reported address are port, bus, target and lun, in the order Create
    // and the name lookup take them. The second drive therefore gives {0, 3, 4, 2, 5}.
    EXPECT_EQ(Notifications[0].address, (std::vector<std::uint8_t>{0, 0, 0, 1, 0}));
    EXPECT_EQ(Notifications[1].address, (std::vector<std::uint8_t>{0, 3, 4, 2, 5}));

    char name[STARBURN_TEXT_SIZE] = {};
    EXPECT_NE(StarBurn_GetDeviceNameByDeviceAddress(0, 0, 1, 0, name), STARBURN_OK);
    EXPECT_EQ(StarBurn_GetDeviceNameByDeviceAddress(3, 4, 2, 5, name), STARBURN_OK);
    EXPECT_STREQ(name, "/dev/sr2");
    EXPECT_NE(StarBurn_GetDeviceNameByDeviceAddress(9, 9, 9, 9, name), STARBURN_OK);

    STARBURN_DEVICE device = nullptr;
    ASSERT_EQ(StarBurn_CdvdBurnerGrabber_Create(&device, nullptr, 0, nullptr, nullptr, RecordNotification,
                                                nullptr, 3, 4, 2, 5, 1),
              STARBURN_OK);
    char vendor[STARBURN_TEXT_SIZE] = {}, product[STARBURN_TEXT_SIZE] = {}, revision[STARBURN_TEXT_SIZE] = {};
    std::uint32_t buffer = 0;
    StarBurn_CdvdBurnerGrabber_GetDeviceInformation(device, vendor, product, revision, &buffer);
    EXPECT_STREQ(vendor, "ACME");
    EXPECT_STREQ(product, "Simulated Writer");
    // The simulated drive reports a buffer of 2048. Writer(2, true, true) sets only flags 6 and 8,
    // so every other format flag must read false.
    EXPECT_EQ(buffer, 2048u);
    bool f[10];
    StarBurn_CdvdBurnerGrabber_GetSupportedMediaFormats(device, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5],
                                                        &f[6], &f[7], &f[8], &f[9]);
    EXPECT_TRUE(f[6] && f[8]);
    EXPECT_FALSE(f[0] || f[7] || f[9]);
    bool x[6];
    StarBurn_CdvdBurnerGrabber_GetSupportedMediaFormatsExEx(device, &x[0], &x[1], &x[2], &x[3], &x[4], &x[5]);
    EXPECT_EQ((std::vector<bool>(x, x + 6)), (std::vector<bool>{true, false, true, false, false, true}));
    StarBurn_Destroy(&device);
    // Destroy takes the handle's address and nulls it, so a second Destroy on it finds nothing to
    // release.
    EXPECT_EQ(device, nullptr);
    StarBurn_DownShut();

    const auto counts = starburn::SimulatedCountsNow();
    EXPECT_EQ(counts.devicesOpened, 1);
    EXPECT_EQ(counts.devicesReleased, 1);
}

// Each named operation answers its configured code and leaves a text; the others still work.
TEST_F(SimulatedBackend, EachOperationFailsWithItsCode) {
    // The codes are arbitrary and kept distinct from STARBURN_OK, so a wrong answer cannot pass by
    // chance.
    struct Case {
        const char* operation;
        std::uint8_t code;
    };
    const Case cases[] = {{"TestUnitReady", 7},
                          {"GetBUP", 8},
                          {"SetBUP", 9},
                          {"SetSpeeds", 10},
                          {"GetSpeeds", 11},
                          {"GetTrackInformation", 29},
                          {"GetDiscInformation", 26},
                          {"SendOPC", 19},
                          {"CloseSession", 6},
                          {"Eject", 3},
                          {"VideoCD", 11},
                          {"SuperVideoCD", 17},
                          {"TrackAtOnceFromTree", 5},
                          {"Create", 35},
                          {"DVDVideo_Create", 4}};
    // VideoCD, SuperVideoCD and DVDVideo_Create need inputs: an empty VIDEO_TS folder and a
    // 4096-byte dummy movie are enough for the simulated drive.
    TestDir dir;
    QDir().mkpath(dir.File("VIDEO_TS"));
    const std::string videoTs = dir.File("VIDEO_TS/").toStdString();
    const QString mpeg = dir.File("movie.mpg");
    QFile movie(mpeg);
    ASSERT_TRUE(movie.open(QIODevice::WriteOnly));
    movie.write(QByteArray(4096, '\x01'));
    movie.close();

    // Each round sets up a fresh backend with exactly one failing operation. This also resets the
    // counts checked at the end of the loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        SimulatedSetup setup;
        setup.drives = {Writer(1, true, true)};
        setup.drives[0].failures[c.operation] = c.code;
        starburn::UseSimulatedBackend(setup);
        ASSERT_EQ(StarBurn_UpStartEx(), STARBURN_OK);
        auto o = Open(1);
        const std::string op = c.operation;
        // When Create itself fails, no device comes back and none is counted as opened, so the
        // round ends before any device call.
        if (op == "Create") {
            EXPECT_EQ(o.code, c.code);
            EXPECT_NE(std::string(o.text), "");
            EXPECT_EQ(o.device, nullptr);
            StarBurn_DownShut();
            EXPECT_EQ(starburn::SimulatedCountsNow().devicesOpened, 0);
            continue;
        }
        ASSERT_EQ(o.code, STARBURN_OK);
        char text[STARBURN_TEXT_SIZE] = {};
        std::uint32_t error = 0;
        CDB_FAILURE_INFORMATION cdb;
        bool enabled = false, supported = false;
        std::uint32_t s[4];
        TRACK_INFORMATION track;
        DISC_INFORMATION disc;
        STARBURN_IMAGE image = nullptr;
        // Every operation is called in turn, even after the failing one. This shows that one
        // failure leaves the others answering STARBURN_OK.
        std::map<std::string, STARBURN_RESULT> answers;
        answers["TestUnitReady"] =
            StarBurn_CdvdBurnerGrabber_TestUnitReady(o.device, text, sizeof text, &error, &cdb);
        answers["GetBUP"] = StarBurn_CdvdBurnerGrabber_GetBUP(o.device, text, sizeof text, &error, &cdb,
                                                              &enabled, &supported);
        answers["SetBUP"] =
            StarBurn_CdvdBurnerGrabber_SetBUP(o.device, text, sizeof text, &error, &cdb, true);
        answers["SetSpeeds"] =
            StarBurn_CdvdBurnerGrabber_SetSpeeds(o.device, text, sizeof text, &error, &cdb, 65535, 65535);
        answers["GetSpeeds"] = StarBurn_CdvdBurnerGrabber_GetSpeeds(o.device, text, sizeof text, &error, &cdb,
                                                                    &s[0], &s[1], &s[2], &s[3]);
        answers["GetTrackInformation"] = StarBurn_CdvdBurnerGrabber_GetTrackInformation(
            o.device, text, sizeof text, &error, &cdb, 255, &track);
        answers["GetDiscInformation"] =
            StarBurn_CdvdBurnerGrabber_GetDiscInformation(o.device, text, sizeof text, &error, &cdb, &disc);
        answers["SendOPC"] = StarBurn_CdvdBurnerGrabber_SendOPC(o.device, text, sizeof text, &error, &cdb);
        answers["VideoCD"] =
            StarBurn_CdvdBurnerGrabber_VideoCD(o.device, text, sizeof text, &error, &cdb,
                                               mpeg.toUtf8().constData(), "Pictavo VCD", 1, 1, 0, 1, 5);
        answers["SuperVideoCD"] =
            StarBurn_CdvdBurnerGrabber_SuperVideoCD(o.device, text, sizeof text, &error, &cdb,
                                                    mpeg.toUtf8().constData(), "Pictavo SVCD", 1, 1, 0, 1, 5);
        answers["DVDVideo_Create"] =
            StarBurn_DVDVideo_Create(&image, videoTs.c_str(), 1, text, sizeof text, &error, "Pictavo DVD",
                                     "P", "A", 2026, 12, 12, 10, 11, 12, 130);
        // If DVDVideo_Create was made to fail, there is no image. TrackAtOnceFromTree is then
        // never called and has no entry in answers.
        if (image) {
            STARBURN_TREE tree = nullptr;
            StarBurn_DVDVideo_GetTreePointer(image, &tree);
            answers["TrackAtOnceFromTree"] = StarBurn_CdvdBurnerGrabber_TrackAtOnceFromTree(
                o.device, text, sizeof text, &error, &cdb, tree, 1, 0, 0, 1, 5);
            StarBurn_DVDVideo_Destroy(image);
        }
        answers["CloseSession"] =
            StarBurn_CdvdBurnerGrabber_CloseSession(o.device, text, sizeof text, &error, &cdb);
        answers["Eject"] = StarBurn_CdvdBurnerGrabber_Eject(o.device);
        StarBurn_Destroy(&o.device);
        StarBurn_DownShut();

        // Only the configured operation may answer its code; every other entry must be
        // STARBURN_OK.
        for (const auto& [name, answer] : answers)
            EXPECT_EQ(answer, name == op ? c.code : std::uint8_t{STARBURN_OK}) << name;
        // The single text buffer must still name the failing operation after the later successful
        // calls. Successful calls therefore must not overwrite it. Eject takes no text buffer, so
        // it is skipped.
        if (op != "Eject") {
            EXPECT_NE(std::string(text).find(op), std::string::npos) << text;
        }
        const auto counts = starburn::SimulatedCountsNow();
        EXPECT_EQ(counts.devicesOpened, counts.devicesReleased);
        EXPECT_EQ(counts.imagesOpened, counts.imagesReleased);
        // Exactly one image is opened in each round, except when DVDVideo_Create fails; opens and
        // releases must always balance.
        EXPECT_EQ(counts.imagesOpened, op == "DVDVideo_Create" ? 0 : 1);
    }
}

// upStartCode and getIdCode make UpStartEx and GetId answer those codes. A start that failed is
// still counted, and so is the DownShut after it.
TEST_F(SimulatedBackend, StartFailureAndIdFailureAreAnswered) {
    SimulatedSetup setup;
    setup.upStartCode = 6;
    setup.getIdCode = 8;
    starburn::UseSimulatedBackend(setup);
    EXPECT_EQ(StarBurn_UpStartEx(), 6);
    std::uint32_t discarded = 0, number = 0;
    char text[STARBURN_TEXT_SIZE] = {};
    EXPECT_EQ(StarBurn_GetId(&discarded, &number, text, sizeof text), 8);
    StarBurn_DownShut();
    const auto counts = starburn::SimulatedCountsNow();
    EXPECT_EQ(counts.upStarts, 1);
    EXPECT_EQ(counts.downShuts, 1);
}

// Progress arrives on the calling thread, in equal steps, the last one the whole file.
TEST_F(SimulatedBackend, RecordingReportsProgressOnTheCallingThread) {
    // A 10000-byte movie recorded in 5 steps reports 2000, 4000, 6000, 8000 and 10000 bytes.
    // toRecord is 10000 in each notification, and each arrives on the test's own thread.
    TestDir dir;
    const QString mpeg = dir.File("movie.mpg");
    QFile movie(mpeg);
    ASSERT_TRUE(movie.open(QIODevice::WriteOnly));
    movie.write(QByteArray(10000, '\x02'));
    movie.close();
    SimulatedSetup setup;
    setup.drives = {Writer(1, true, false)};
    setup.drives[0].progressSteps = 5;
    starburn::UseSimulatedBackend(setup);
    ASSERT_EQ(StarBurn_UpStartEx(), STARBURN_OK);
    auto o = Open(1);
    ASSERT_EQ(o.code, STARBURN_OK);
    EXPECT_EQ(StarBurn_CdvdBurnerGrabber_VideoCD(o.device, nullptr, 0, nullptr, nullptr,
                                                 mpeg.toUtf8().constData(), "Pictavo VCD", 1, 1, 0, 1, 5),
              STARBURN_OK);
    StarBurn_Destroy(&o.device);
    StarBurn_DownShut();
    ASSERT_EQ(Notifications.size(), 5u);
    for (std::size_t i = 0; i < Notifications.size(); ++i) {
        EXPECT_EQ(Notifications[i].reason, STARBURN_REASON_PROGRESS);
        EXPECT_EQ(Notifications[i].thread, std::this_thread::get_id());
        EXPECT_EQ(Notifications[i].toRecord, 10000);
        EXPECT_EQ(Notifications[i].recorded, 2000 * static_cast<std::int64_t>(i + 1));
    }
    EXPECT_EQ(starburn::SimulatedCountsNow().recordings, 1);
}

// Records the notification first and then cancels once two are listed. Because Notifications is
// cleared before each round, this means the second progress step of the current recording.
void CancelOnSecondStep(std::uint8_t reason, void* context, void* a, void* b) {
    RecordNotification(reason, context, a, b);
    if (Notifications.size() == 2)
        StarBurn_CancelRecording();
}

// An empty VIDEO_TS folder is enough for the simulated DVD image. Six steps leave room to see the
// recording stop after the second.
TEST_F(SimulatedBackend, CancelStopsTheRecordingAndTheNextStartClearsIt) {
    TestDir dir;
    QDir().mkpath(dir.File("VIDEO_TS"));
    SimulatedSetup setup;
    setup.drives = {Writer(1, false, true)};
    setup.drives[0].progressSteps = 6;
    starburn::UseSimulatedBackend(setup);
    // Round 0 cancels from inside the callback. Round 1 starts the library again and must record
    // all six steps, showing that the new UpStartEx cleared the earlier cancel.
    for (int round = 0; round < 2; ++round) {
        Notifications.clear();
        ASSERT_EQ(StarBurn_UpStartEx(), STARBURN_OK);
        STARBURN_DEVICE device = nullptr;
        ASSERT_EQ(StarBurn_CdvdBurnerGrabber_Create(&device, nullptr, 0, nullptr, nullptr,
                                                    round == 0 ? CancelOnSecondStep : RecordNotification,
                                                    nullptr, 0, 0, 1, 0, 0),
                  STARBURN_OK);
        STARBURN_IMAGE image = nullptr;
        ASSERT_EQ(StarBurn_DVDVideo_Create(&image, dir.File("VIDEO_TS").toUtf8().constData(), 1, nullptr, 0,
                                           nullptr, "Pictavo DVD", "P", "A", 2026, 1, 2, 3, 4, 5, 6),
                  STARBURN_OK);
        STARBURN_TREE tree = nullptr;
        StarBurn_DVDVideo_GetTreePointer(image, &tree);
        const auto code = StarBurn_CdvdBurnerGrabber_TrackAtOnceFromTree(device, nullptr, 0, nullptr, nullptr,
                                                                         tree, 1, 0, 0, 1, 5);
        StarBurn_DVDVideo_Destroy(image);
        StarBurn_Destroy(&device);
        StarBurn_DownShut();
        // The abort must stop progress at once: exactly 2 notifications, none after the cancel.
        if (round == 0) {
            EXPECT_EQ(code, STARBURN_USER_ABORT);
            EXPECT_EQ(Notifications.size(), 2u);
        } else {
            EXPECT_EQ(code, STARBURN_OK);
            EXPECT_EQ(Notifications.size(), 6u);
        }
    }
    // Both rounds must release their image and device, the aborted one included.
    const auto counts = starburn::SimulatedCountsNow();
    EXPECT_EQ(counts.imagesOpened, 2);
    EXPECT_EQ(counts.imagesReleased, 2);
    EXPECT_EQ(counts.devicesReleased, 2);
}

// No UpStartEx is called here; the argument checks must answer without a started library.
TEST_F(SimulatedBackend, BadArgumentsAreRefusedWithoutACrash) {
    starburn::UseSimulatedBackend({});
    char text[STARBURN_TEXT_SIZE] = {};
    STARBURN_IMAGE image = nullptr;
    EXPECT_EQ(StarBurn_DVDVideo_Create(&image, nullptr, 1, text, sizeof text, nullptr, "L", "P", "A", 2026, 1,
                                       1, 0, 0, 0, 0),
              STARBURN_INVALID_PARAMETER);
    EXPECT_EQ(StarBurn_DVDVideo_Create(&image, "/nonexistent/VIDEO_TS/", 1, text, sizeof text, nullptr, "L",
                                       "P", "A", 2026, 1, 1, 0, 0, 0, 0),
              STARBURN_NOT_FOUND);
    // With an 8-byte text buffer, the message is cut to 7 characters plus the terminator rather
    // than written past the end.
    EXPECT_EQ(StarBurn_DVDVideo_Create(&image, "/tmp/NOT_VIDEO", 1, text, 8, nullptr, "L", "P", "A", 2026, 1,
                                       1, 0, 0, 0, 0),
              STARBURN_INVALID_PARAMETER);
    EXPECT_EQ(std::strlen(text), 7u); // cut to the buffer given
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(StarBurn_CdvdBurnerGrabber_TestUnitReady(nullptr, nullptr, 0, nullptr, nullptr),
              STARBURN_INVALID_PARAMETER);
    // A device type value of 4 finds no drives and raises no notification callback that the test
    // sees as a failure.
    EXPECT_EQ(StarBurn_FindDevice(4, 0, RecordNotification, nullptr), 0);
    STARBURN_DEVICE device = nullptr;
    // Destroy on a null handle, and on a null handle pointer, releases nothing, so the released
    // count stays 0.
    StarBurn_Destroy(&device);
    StarBurn_Destroy(nullptr);
    EXPECT_EQ(starburn::SimulatedCountsNow().devicesReleased, 0);
}

// A simulated DVD recording leaves the image a disc would hold, labelled as asked; a
// folder that is no DVD-Video folder is a failure with genisoimage's reason.
TEST_F(SimulatedBackend, DvdRecordingWritesTheImage) {
    const QString movie = ShortMovie(MclPresetDvd);
    ASSERT_FALSE(movie.isEmpty());
    TestDir dir;
    const QString work = dir.File(QStringLiteral("work"));
    ASSERT_EQ(AuthorDvd(work, movie), 0);
    SimulatedSetup setup;
    setup.drives = {Writer(1, false, true)};
    setup.drives[0].outputPath = dir.File(QStringLiteral("disc.iso")).toStdString();
    starburn::UseSimulatedBackend(setup);
    ASSERT_EQ(StarBurn_UpStartEx(), STARBURN_OK);
    auto o = Open(1);
    ASSERT_EQ(o.code, STARBURN_OK);
    STARBURN_IMAGE image = nullptr;
    ASSERT_EQ(StarBurn_DVDVideo_Create(&image, (work + "/VIDEO_TS").toUtf8().constData(), 1, nullptr, 0,
                                       nullptr, "Pictavo DVD", "Quillfen Software, Inc.",
                                       "Zendra Pictavo 4.0", 2026, 12, 31, 23, 59, 58, 990),
              STARBURN_OK);
    STARBURN_TREE tree = nullptr;
    StarBurn_DVDVideo_GetTreePointer(image, &tree);
    char text[STARBURN_TEXT_SIZE] = {};
    EXPECT_EQ(StarBurn_CdvdBurnerGrabber_TrackAtOnceFromTree(o.device, text, sizeof text, nullptr, nullptr,
                                                             tree, 1, 0, 0, 1, 5),
              STARBURN_OK)
        << text;
    StarBurn_DVDVideo_Destroy(image);
    StarBurn_Destroy(&o.device);
    StarBurn_DownShut();
    const auto info = RunTool(QStringLiteral("isoinfo"), {QStringLiteral("-d"), QStringLiteral("-i"),
                                                          dir.File(QStringLiteral("disc.iso"))});
    EXPECT_TRUE(info.out.contains("Volume id: Pictavo DVD")) << info.out.constData();
    EXPECT_TRUE(info.out.contains("Publisher id: Quillfen Software, Inc.")) << info.out.constData();
    const QByteArray iso = ReadAll(dir.File(QStringLiteral("disc.iso")));
    // The ISO 9660 volume creation date in sector 16 holds digits for year to hundredths.
    // 2026-12-31 23:59:58 and 990 ms become "2026123123595899": the 990 ms turn into hundredths
    // "99".
    EXPECT_EQ(iso.mid(16 * 2048 + 813, 16), QByteArray("2026123123595899"));
    const QByteArray vob = ReadAll(work + "/VIDEO_TS/VTS_01_1.VOB");
    ASSERT_FALSE(vob.isEmpty());
    // The title's VOB must appear unbroken inside the image. Its sectors are laid out in one run,
    // not scattered.
    EXPECT_TRUE(iso.contains(vob)) << "the title lies whole in the image";
    ASSERT_FALSE(Notifications.empty());
    // The last progress step reports the whole image as recorded.
    EXPECT_EQ(Notifications.back().recorded, static_cast<std::int64_t>(iso.size()));

    // A VIDEO_TS folder with nothing in it is accepted by DVDVideo_Create. Only the recording
    // fails, when genisoimage refuses the folder.
    const QString bare = dir.File(QStringLiteral("bare"));
    QDir().mkpath(bare + "/VIDEO_TS");
    ASSERT_EQ(StarBurn_UpStartEx(), STARBURN_OK);
    // The earlier device was destroyed and the library shut down above, so the library is started
    // again and a new device is opened into o.
    o = Open(1);
    ASSERT_EQ(StarBurn_DVDVideo_Create(&image, (bare + "/VIDEO_TS").toUtf8().constData(), 1, nullptr, 0,
                                       nullptr, "Pictavo DVD", "P", "A", 2026, 1, 1, 0, 0, 0, 0),
              STARBURN_OK);
    StarBurn_DVDVideo_GetTreePointer(image, &tree);
    EXPECT_EQ(StarBurn_CdvdBurnerGrabber_TrackAtOnceFromTree(o.device, text, sizeof text, nullptr, nullptr,
                                                             tree, 1, 0, 0, 1, 5),
              STARBURN_SYSTEM_CALL_FAILED);
    EXPECT_NE(std::string(text).find("genisoimage"), std::string::npos) << text;
    // A failed recording must leave the output file exactly as the earlier successful one wrote
    // it.
    EXPECT_TRUE(ReadAll(dir.File(QStringLiteral("disc.iso"))) == iso)
        << "the earlier image is left as it was";
    StarBurn_DVDVideo_Destroy(image);
    StarBurn_Destroy(&o.device);
    StarBurn_DownShut();
}

} // namespace
