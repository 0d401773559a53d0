// Video CD and Super Video CD burning on simulated drives: every step's texts and bar
// positions, each device step failing, and the library and device always released.
#include "burn_fixtures.h"
#include <QProcess>

using namespace burnfx;

namespace {

// Holds what differs between the two CD kinds, so each test body runs both through the same code:
// the burn method as a member pointer, the disc name used in texts, the method name in error
// texts, the simulated operation to fail for "record", and the ffmpeg -target value.
struct Kind {
    const char* disc;
    bool (TBurnDevices::*burn)(const QString&, std::int32_t);
    const char* operation;
    const char* recording; // the simulated operation that records
    const char* target;    // ffmpeg's name for the disc's movie format
};
const Kind VCD{"VCD", &TBurnDevices::BurnVCDDiskFromMpegFile, "BurnVCDDiskFromMpegFile", "VideoCD",
               "ntsc-vcd"};
const Kind SVCD{"SVCD", &TBurnDevices::BurnSVCDDiskFromMpegFile, "BurnSVCDDiskFromMpegFile", "SuperVideoCD",
                "ntsc-svcd"};

// Replaces every "%1" with the disc name, e.g. "Eject %1..." becomes "Eject SVCD..."; a text
// without "%1" comes back unchanged.
QString Disc(const Kind& kind, const char* text) {
    return QString::fromLatin1(text).replace(QStringLiteral("%1"), QLatin1String(kind.disc));
}

class CDBurning : public BurnerFixture {
protected:
    // Calls through the member pointer, e.g. (burner.*VCD.burn)(file, device) runs
    // BurnVCDDiskFromMpegFile.
    bool Burn(const Kind& kind, const QString& file, int device) { return (burner.*kind.burn)(file, device); }
    // A fresh folder for each test that holds the movie and any disc output.
    TestDir dir;
};

// The log of a whole successful burn, up to the drive's own figures.
QStringList SuccessLog(const Kind& kind, const QString& trackLine) {
    // Compared against LogTexts, which strips the time stamps; the speed lines carry the figures
    // that Writer sets (1234/5678 read, 910/1112 write), and the track line is passed in because
    // it depends on the drive's free blocks.
    return {"Process begin...",
            "Check Mpeg file and get the file size...",
            "Check Mpeg file and get the file size...OK! File size: 123456",
            Disc(kind, "Check the selected %1 burn device..."),
            Disc(kind, "Check the selected %1 burn device...OK!"),
            Disc(kind, "Initialize %1 burn device..."),
            Disc(kind, "Initialize %1 burn device...OK!"),
            "Test unit ready...",
            "Test unit ready...OK!",
            "Get BUP information and enable BUP support...",
            "Get BUP information and enable BUP support...OK!",
            "Set maximum supported CD speeds...",
            "Current read speed: 1234 KBps (5678 KBps maximum)",
            "Current write speed: 910 KBps (1112 KBps maximum)",
            "Set maximum supported CD speeds...OK!",
            "Read track information...",
            trackLine,
            "Read track information...OK!",
            "Read disc information...",
            "Read disc information...OK!",
            Disc(kind, "Send OPC to %1 burn device..."),
            Disc(kind, "Send OPC to %1 burn device...OK!"),
            "Burning...",
            "Burning...OK!",
            "Close session...",
            "Close session...OK!",
            Disc(kind, "Eject %1..."),
            Disc(kind, "Eject %1...OK!")};
}

// The label's texts in order; the first is the empty text the burn shows before its first step,
// and the disc-information and burning steps have no "Try to" text of their own.
QStringList SuccessStatus(const Kind& kind) {
    return {"",
            "Check Mpeg file and get the file size...",
            Disc(kind, "Check the selected %1 burn device..."),
            Disc(kind, "Initialize %1 burn device..."),
            "Try to test unit ready...",
            "Try to get BUP information and enable BUP support...",
            "Try to set maximum supported CD speeds...",
            "Try to read track information...",
            Disc(kind, "Try to send OPC to %1 burn device..."),
            "Start burning...",
            "Try to close session...",
            Disc(kind, "Try to eject the %1...")};
}

// Writes both CDs and DVDs, and each speed figure is different, so a current value printed in
// place of a maximum would show in the log.
starburn::SimulatedDrive Writer() {
    auto drive = Drive(WritesBoth);
    drive.currentRead = 1234;
    drive.maximumRead = 5678;
    drive.currentWrite = 910;
    drive.maximumWrite = 1112;
    return drive;
}

TEST_F(CDBurning, BurnsWithEveryStepLoggedAndTheBarsRunToTheirEnds) {
    // Each pass probes again, which gives a new backend, so the counts and ExpectAllReleased(2)
    // cover only that pass's probe and burn.
    for (const Kind* kind : {&VCD, &SVCD}) {
        SCOPED_TRACE(kind->disc);
        const QString movie = WriteMovie(dir);
        // Index 0 writes only DVDs and index 1 is the CD writer, so burning to device 1 shows that
        // the index picks the right drive.
        Probe({Drive(WritesDVD, "DVD only"), Writer()});
        ForgetHistory();
        // The total bar starts at 60 so the test can see it move from there to 100.
        total.SetPosition(60);
        // Cleared so the isEmpty check below reflects this burn only.
        burner.LastError.clear();

        ASSERT_TRUE(Burn(*kind, movie, 1)) << burner.LastError.toStdString();
        // The simulated drive has a blank DVD's invisible track.
        EXPECT_EQ(LogTexts(log), SuccessLog(*kind, "Free LBs: 2298496, NWA: 0, Track Number: 1"));
        EXPECT_EQ(status.history, SuccessStatus(*kind));
        EXPECT_TRUE(burner.LastError.isEmpty());

        // The fixed fractions, then the recording from 5 % to the end, then the eject.
        ASSERT_GE(step.positions.size(), 8u);
        // The first six positions are the fixed 0 to 5 percent set by the steps before recording.
        EXPECT_EQ(std::vector<int>(step.positions.begin(), step.positions.begin() + 6),
                  (std::vector<int>{0, 1, 2, 3, 4, 5}));
        // BurnStart 0.05 means recording fills the step bar from 5 % to 100 %.
        EXPECT_DOUBLE_EQ(burner.BurnStart, 0.05);
        EXPECT_TRUE(std::is_sorted(step.positions.begin(), step.positions.end()));
        // The seventh position is the first one set by recording progress, so it must be above the
        // fixed 5.
        EXPECT_GT(step.positions[6], 5);
        EXPECT_EQ(step.positions.back(), 100);
        EXPECT_DOUBLE_EQ(burner.LastFraction, 1.0);
        // The total bar runs from where it stood to its end.
        EXPECT_EQ(burner.TotalStart, 60);
        ASSERT_GE(total.positions.size(), 2u);
        EXPECT_GT(total.positions[1], 60);
        EXPECT_TRUE(std::is_sorted(total.positions.begin(), total.positions.end()));
        EXPECT_EQ(total.Position(), 100);

        const starburn::SimulatedCounts counts = starburn::SimulatedCountsNow();
        EXPECT_EQ(counts.recordings, 1);
        // The probe's start and the burn's.
        ExpectAllReleased(2);
    }
}

// For each case: the operation to fail, its error code, the step words expected in LastError, the
// last status text, and the step bar's last position; a position of -1 skips the position check.
TEST_F(CDBurning, EachFailingDeviceStepStopsWithItsTextAndReleasesEverything) {
    const struct {
        const char* operation;
        std::uint8_t code;
        const char* words;
        const char* status;
        int position;
    } cases[] = {
        {"Create", STARBURN_SHARING_VIOLATION, "initialize selected %1 burn device. ",
         "Initialize %1 burn device...", 3},
        {"TestUnitReady", STARBURN_DEVICE_BUSY, "try to test unit ready. ", "Try to test unit ready...", 3},
        {"GetBUP", STARBURN_CDB_FAILED, "try to get BUP. ",
         "Try to get BUP information and enable BUP support...", 3},
        {"SetBUP", STARBURN_INVALID_STATE, "try to enable BUP support. ",
         "Try to get BUP information and enable BUP support...", 3},
        {"SetSpeeds", STARBURN_INVALID_PARAMETER, "try to set maximum speed. ",
         "Try to set maximum supported CD speeds...", 4},
        {"GetSpeeds", STARBURN_UNEXPECTED, "try to get CD speeds. ",
         "Try to set maximum supported CD speeds...", 4},
        {"GetTrackInformation", STARBURN_MEDIA_UNKNOWN, "try to get track information. ",
         "Try to read track information...", 4},
        // The disc step shows no status of its own.
        {"GetDiscInformation", STARBURN_ILLEGAL_TRACK_OPERATION, "try to get disc information. ",
         "Try to read track information...", 4},
        {"SendOPC", STARBURN_TRANSPORT_ERROR, "try to set OPC. ", "Try to send OPC to %1 burn device...", 5},
        {"record", STARBURN_BUFFER_UNDERRUN, "try to burn the %1. ", "Start burning...", -1},
        {"CloseSession", STARBURN_NOT_IMPLEMENTED, "try to close session. ", "Try to close session...", 100},
    };
    const QString movie = WriteMovie(dir);
    for (const Kind* kind : {&VCD, &SVCD}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kind->disc) + " " + c.operation);
            auto drive = Writer();
            // "record" stands for the kind's own recording operation, VideoCD or SuperVideoCD.
            const std::string operation =
                std::string(c.operation) == "record" ? kind->recording : c.operation;
            // The drive is found while it is still healthy; only after that is the failure
            // installed and the backend loaded again.
            Probe({drive});
            // The drive fails from here on; the counts start again.
            drive.failures[operation] = c.code;
            Use({drive});
            total.SetPosition(60);

            EXPECT_FALSE(Burn(*kind, movie, 0));
            // LastError is built as the prefix naming the public method, then the step words with
            // %1 filled in, then the text for the code.
            EXPECT_EQ(burner.LastError, QStringLiteral("A error raised in TBurnDevices.%1() when ")
                                                .arg(QLatin1String(kind->operation)) +
                                            Disc(*kind, c.words) + TBurnDevices::ErrorCodeText(c.code));
            EXPECT_EQ(status.Text(), Disc(*kind, c.status));
            if (c.position >= 0) {
                EXPECT_EQ(step.Position(), c.position);
            }
            // Nothing was logged as done for the failed step, and nothing after it ran.
            const QStringList texts = LogTexts(log);
            // The failed step leaves its opening text as the last log line, without an "OK!"
            // version.
            EXPECT_FALSE(texts.last().endsWith("OK!")) << texts.last().toStdString();
            EXPECT_FALSE(texts.contains(Disc(*kind, "Eject %1...")));
            // Steps that fail before recording leave the total bar at 60; the recording and the
            // session close are left out, because recording can already have moved the total bar.
            if (operation != kind->recording && operation != "CloseSession") {
                EXPECT_EQ(total.Position(), 60);
            }
            // One start, because the counts began again at Use; devices opened must equal devices
            // released.
            ExpectAllReleased(1);
        }
    }
}

TEST_F(CDBurning, BusyAtUnitReadyGivesTheWholeText) {
    auto drive = Writer();
    // A raw code whose expected message is checked as one whole sentence: prefix, step words and
    // the code's text together.
    drive.failures["TestUnitReady"] = 7;
    Probe({drive});
    EXPECT_FALSE(burner.BurnVCDDiskFromMpegFile(WriteMovie(dir), 0));
    EXPECT_EQ(burner.LastError,
              "A error raised in TBurnDevices.BurnVCDDiskFromMpegFile() when try to test unit "
              "ready. SCSI device is busy for a while.");
}

TEST_F(CDBurning, ALibraryThatWillNotStartIsStillShutDown) {
    // The setup is kept so that it can be loaded a second time with only the start code changed.
    starburn::SimulatedSetup setup = DrivesSetup({Writer()});
    starburn::UseSimulatedBackend(setup);
    ASSERT_TRUE(burner.FindDevices());
    // The second backend makes the library's start fail with STARBURN_NO_MEMORY after FindDevices
    // has already succeeded.
    setup.upStartCode = STARBURN_NO_MEMORY;
    starburn::UseSimulatedBackend(setup);
    EXPECT_FALSE(burner.BurnSVCDDiskFromMpegFile(WriteMovie(dir), 0));
    EXPECT_EQ(burner.LastError, "A error raised in TBurnDevices.BurnSVCDDiskFromMpegFile() when initialize "
                                "selected SVCD burn device. Memory allocation failed.");
    // No device was opened, yet ExpectAllReleased(1) still needs the failed start to be matched by
    // one shutdown.
    EXPECT_EQ(starburn::SimulatedCountsNow().devicesOpened, 0);
    ExpectAllReleased(1);
}

TEST_F(CDBurning, RefusesAWrongDeviceOrFileBeforeStartingTheLibrary) {
    const QString movie = WriteMovie(dir);
    // Device 2 is past the two drives, -1 is negative, and device 1 writes only DVDs, so it is
    // refused for SVCD; logLines is 4 for a device refusal (begin, file check, its OK, device
    // check) and 2 when the file is missing.
    const struct {
        const Kind* kind;
        QString file;
        int device;
        const char* error;
        int logLines;
    } cases[] = {
        {&VCD, movie, 2,
         "A error raised in TBurnDevices.BurnVCDDiskFromMpegFile(); A invalid VCD burn device.", 4},
        {&VCD, movie, -1,
         "A error raised in TBurnDevices.BurnVCDDiskFromMpegFile(); A invalid VCD burn device.", 4},
        {&SVCD, movie, 1,
         "A error raised in TBurnDevices.BurnSVCDDiskFromMpegFile(); A invalid SVCD burn device.", 4},
        {&VCD, dir.File("gone.mpg"), 0,
         "A error raised in TBurnDevices.CheckFileAndGetFileSize(); The file does not existed.", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // Device 1 writes DVDs only.
        Probe({Writer(), Drive(WritesDVD, "DVD only")});
        // A second backend, so upStarts counts only what the burn does and leaves out the probe's
        // start.
        starburn::UseSimulatedBackend(DrivesSetup({Writer(), Drive(WritesDVD)})); // counts from here
        EXPECT_FALSE(Burn(*c.kind, c.file, c.device));
        EXPECT_EQ(burner.LastError, c.error);
        EXPECT_EQ(LogTexts(log).size(), c.logLines);
        // The step bar stops at 1 when the file check fails and at 2 when the device check fails.
        EXPECT_EQ(step.Position(), c.logLines == 2 ? 1 : 2);
        EXPECT_EQ(starburn::SimulatedCountsNow().upStarts, 0);
    }
}

TEST_F(CDBurning, AnEjectThatFailsStillEndsWell) {
    auto drive = Writer();
    // The eject failure is installed, but the burn is still expected to succeed and to log the
    // eject as OK.
    drive.failures["Eject"] = STARBURN_DEVICE_BUSY;
    Probe({drive});
    EXPECT_TRUE(burner.BurnVCDDiskFromMpegFile(WriteMovie(dir), 0)) << burner.LastError.toStdString();
    EXPECT_EQ(LogTexts(log).last(), "Eject VCD...OK!");
    ExpectAllReleased(2);
}

TEST_F(CDBurning, ADriveWithoutUnderrunProtectionIsNotAskedToSwitchItOn) {
    auto drive = Writer();
    // bupSupported is false, and SetBUP is set to fail, so the burn can only succeed if SetBUP is
    // skipped.
    drive.bupSupported = false;
    // Would fail the burn if it were called.
    drive.failures["SetBUP"] = STARBURN_INVALID_STATE;
    Probe({drive});
    EXPECT_TRUE(burner.BurnVCDDiskFromMpegFile(WriteMovie(dir), 0)) << burner.LastError.toStdString();
}

TEST_F(CDBurning, RunsWithTheStepBarDetached) {
    Probe({Writer()});
    // With no step bar attached, BurnStart keeps its preset 0.42, nothing is recorded on the step
    // bar, and the total bar still reaches 100.
    burner.StepBar = nullptr;
    burner.BurnStart = 0.42;
    total.SetPosition(30);
    ForgetHistory();
    EXPECT_TRUE(burner.BurnVCDDiskFromMpegFile(WriteMovie(dir), 0)) << burner.LastError.toStdString();
    EXPECT_DOUBLE_EQ(burner.BurnStart, 0.42);
    EXPECT_TRUE(step.positions.empty());
    EXPECT_EQ(total.Position(), 100);
    EXPECT_EQ(LogTexts(log).last(), "Eject VCD...OK!");
}

// With every port set to null, the burn must still succeed, and none of the recording objects may
// receive anything.
TEST_F(CDBurning, RunsWithNothingAttached) {
    Probe({Writer()});
    burner.StatusLabel = nullptr;
    burner.StepBar = nullptr;
    burner.TotalBar = nullptr;
    burner.LogList = nullptr;
    ForgetHistory();
    // ForgetHistory leaves the log alone, so it is cleared here by hand.
    log.lines.clear();
    EXPECT_TRUE(burner.BurnSVCDDiskFromMpegFile(WriteMovie(dir), 0)) << burner.LastError.toStdString();
    EXPECT_TRUE(status.history.isEmpty());
    EXPECT_TRUE(log.lines.isEmpty());
    EXPECT_TRUE(total.positions.empty());
}

// A bar that asks the library to stop once recording has moved it, as Ctrl-C does in
// the command-line exporter.
class CancellingBar : public RecordingProgressBar {
public:
    // Cancels only for values strictly between 5 and 100; the fixed 0 to 5 steps and the final 100
    // do not trigger it, so only recording progress does.
    void SetPosition(int value) override {
        RecordingProgressBar::SetPosition(value);
        if (value > 5 && value < 100)
            StarBurn_CancelRecording();
    }
};

TEST_F(CDBurning, ACancelledRecordingFailsAndReleasesTheDrive) {
    CancellingBar cancelling;
    auto drive = Writer();
    // Recording reports its progress in 50 steps, so the bar passes through the cancelling range
    // during recording.
    drive.progressSteps = 50;
    Probe({drive});
    burner.StepBar = &cancelling;
    EXPECT_FALSE(burner.BurnVCDDiskFromMpegFile(WriteMovie(dir), 0));
    EXPECT_EQ(burner.LastError,
              "A error raised in TBurnDevices.BurnVCDDiskFromMpegFile() when try to burn the VCD. "
              "This is not a real exception just the result of user interaction.");
    EXPECT_LT(cancelling.Position(), 100);
    // A cancelled recording stops before the session is closed.
    EXPECT_FALSE(LogTexts(log).contains("Close session..."));
    ExpectAllReleased(2);

    // The request does not outlive the recording it stopped.
    burner.StepBar = &step;
    EXPECT_TRUE(burner.BurnVCDDiskFromMpegFile(WriteMovie(dir), 0)) << burner.LastError.toStdString();
}

// Calls DeviceNotify directly, with no burn running, after setting the state a burn has when its
// recording starts: step at 5 and total at 60.
TEST_F(CDBurning, EqualProgressNotificationsMoveTheBarsOnce) {
    burner.BurnStart = 0.05;
    burner.TotalStart = 60;
    burner.LastFraction = 0;
    step.SetPosition(5);
    total.SetPosition(60);
    ForgetHistory();
    std::int64_t toRecord = 1000, recorded = 500;
    ActiveBurnDevices->DeviceNotify(STARBURN_REASON_PROGRESS, &toRecord, &recorded);
    ActiveBurnDevices->DeviceNotify(STARBURN_REASON_PROGRESS, &toRecord, &recorded);
    // 500 of 1000 gives fraction 0.5; step = 0.05 + 0.95 * 0.5 = 0.525, shown as 52, and total =
    // 60 + 40 * 0.5 = 80; the second, equal notification matches LastFraction and moves nothing.
    EXPECT_EQ(step.positions, std::vector<int>{52}); // 0.05 + 0.95 * 0.5
    EXPECT_EQ(total.positions, std::vector<int>{80});
    EXPECT_DOUBLE_EQ(burner.LastFraction, 0.5);

    std::int64_t nothing = 0;
    // A total of 0 gives no fraction, reason 11 is not a progress reason, and null pointers give
    // nothing to read, so none of these three moves a bar.
    ActiveBurnDevices->DeviceNotify(STARBURN_REASON_PROGRESS, &nothing, &recorded); // ignored
    ActiveBurnDevices->DeviceNotify(11, &toRecord, &toRecord);                      // not ours
    ActiveBurnDevices->DeviceNotify(STARBURN_REASON_PROGRESS, nullptr, nullptr);    // nothing to read
    EXPECT_EQ(step.positions.size(), 1u);

    // 1000 of 1000 gives fraction 1, so both bars reach 100.
    ActiveBurnDevices->DeviceNotify(STARBURN_REASON_PROGRESS, &toRecord, &toRecord);
    EXPECT_EQ(step.positions, (std::vector<int>{52, 100}));
    EXPECT_EQ(total.positions, (std::vector<int>{80, 100}));
    // The first notification after a reset moves the bars again.
    burner.LastFraction = 0;
    ActiveBurnDevices->DeviceNotify(STARBURN_REASON_PROGRESS, &toRecord, &toRecord);
    EXPECT_EQ(step.positions.size(), 3u);
}

// The disc a drive records (its cue/bin pair, made by vcdimager as the real drive's is)
// is read back by vcd-info: each kind of disc carries its own volume label and type.
TEST_F(CDBurning, EachDiscCarriesItsOwnVolumeLabel) {
    // Needs ffmpeg and vcd-info on the PATH; ffmpeg makes one second of a test pattern at
    // 30000/1001 frames per second with a sine tone, in the kind's NTSC format.
    for (const Kind* kind : {&VCD, &SVCD}) {
        SCOPED_TRACE(kind->disc);
        const QString movie = dir.File(QStringLiteral("%1.mpg").arg(kind->disc));
        QProcess ffmpeg;
        ffmpeg.start("ffmpeg",
                     {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=rate=30000/1001:duration=1", "-f",
                      "lavfi", "-i", "sine=duration=1:sample_rate=44100", "-target", kind->target, movie});
        // Waits up to 60 s; on failure the test shows ffmpeg's error output.
        ASSERT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0)
            << ffmpeg.readAllStandardError().constData();
        auto drive = Writer();
        // The simulated drive writes the disc under this stem, and vcd-info then reads the stem's
        // .cue file.
        drive.outputPath = dir.File(kind->disc).toStdString();
        Probe({drive});
        ASSERT_TRUE(Burn(*kind, movie, 0)) << burner.LastError.toStdString();
        QProcess info;
        info.start("vcd-info",
                   {"--no-banner", "--cue-file", dir.File(QStringLiteral("%1.cue").arg(kind->disc))});
        ASSERT_TRUE(info.waitForFinished(60000));
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        // The volume label is "Pictavo " followed by the disc name, e.g. "Pictavo SVCD".
        EXPECT_TRUE(out.contains(QStringLiteral("volume id: `Pictavo %1'").arg(kind->disc)))
            << out.toStdString();
        EXPECT_TRUE(out.contains(kind == &VCD ? "VCD 2.0 detected" : "SVCD detected")) << out.toStdString();
    }
}

} // namespace

namespace {
// A disc without room for the movie stops the burn before its first write, with the
// text that says what to do instead; the drive is released. A disc with just enough
// room is written.
TEST_F(CDBurning, AMovieTheDiscCannotHoldStopsBeforeAnythingIsWritten) {
    // 5 MiB = 5242880 bytes; at 2352 bytes per CD sector, rounding up gives (5242880 + 2351) /
    // 2352 = 2230 sectors.
    const qint64 size = 5 * 1024 * 1024;
    const std::uint32_t sectors = std::uint32_t((size + 2351) / 2352);
    const struct {
        const Kind* kind;
        const char* instead;
    } kinds[] = {{&VCD, "a DVD or an MP4"}, {&SVCD, "a Video CD or an MP4"}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind->disc);
        const QString movie = WriteMovie(dir, size);
        auto small = Writer();
        // 2229 sectors hold 5242608 bytes, just under 5 MiB, which the expected text gives as 4
        // MB.
        small.freeBlocks = sectors - 1;
        Probe({small});
        ForgetHistory();
        total.SetPosition(60);
        EXPECT_FALSE(Burn(*k.kind, movie, 0));
        // Each kind suggests a different way out: a VCD suggests a DVD or an MP4, an SVCD suggests
        // a Video CD or an MP4.
        EXPECT_EQ(burner.LastError, QStringLiteral("The movie needs 5 MB, but the disc in the drive holds 4 MB. "
                                                   "Choose fewer photos, or make %1 instead.")
                                        .arg(k.instead));
        // The refusal comes at the burning step, after the drive was checked and before any data
        // was written.
        EXPECT_EQ(status.Text(), "Start burning...");
        EXPECT_FALSE(LogTexts(log).contains("Burning...OK!"));
        EXPECT_EQ(total.Position(), 60); // not a block recorded
        // The probe's start and the burn's start, counted since this pass's Probe.
        ExpectAllReleased(2);

        auto enough = Writer();
        // Exactly as many free blocks as the movie needs is enough.
        enough.freeBlocks = sectors;
        Probe({enough});
        EXPECT_TRUE(Burn(*k.kind, movie, 0)) << burner.LastError.toStdString();
    }
}
} // namespace
