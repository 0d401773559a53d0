// Probing: the log and the bar while devices are found, the two writer lists, the
// failures of each probe step, and that the library is always shut down again.
#include "burn_fixtures.h"

using namespace burnfx;

namespace {

class Probing : public BurnerFixture {};

// The six lines written before any device is reported; failing probes are compared with a prefix
// of this list, so its order is the order of the probe steps.
const QStringList ProbeHead{
    "Process begin.",          "Initialize burn device...",  "Initialize burn device...OK!",
    "Get ASPI information...", "Get ASPI information...OK!", "Probing all devices..."};
// The three lines written after the last device; with the six of ProbeHead they make the nine
// lines a probe adds around its device lines.
const QStringList ProbeTail{"Probing all devices...OK", "Probe devices finished.", "Process end."};

// The bar's positions count steps: 0 at the start, 10 and 20 for the first two steps, 30 when
// probing begins, then 10 more per device, so two devices give 40 and 50 before the finished probe
// sets 100.
TEST_F(Probing, LogsEachDeviceWithItsPathAndMovesTheBarATenthPerDevice) {
    auto dvd = Drive(WritesBoth, "DVDRAM GH24NSD1", "/dev/sr0");
    // Vendor, product and revision are trimmed and joined with hyphens, so "  HL-DT-ST " and "LG00
    // " become "HL-DT-ST-DVDRAM GH24NSD1-LG00"; the CD drive keeps the simulated revision, shown
    // as 1.0.
    dvd.vendor = "  HL-DT-ST ";
    dvd.revision = "LG00  ";
    auto cd = Drive(WritesCD, "CD-RW CRX230EE", "/dev/sr1");
    cd.vendor = "SONY";
    Probe(std::vector{dvd, cd});

    const QStringList found{"Found burn device: HL-DT-ST-DVDRAM GH24NSD1-LG00 (/dev/sr0)",
                            "Found burn device: SONY-CD-RW CRX230EE-1.0 (/dev/sr1)"};
    EXPECT_EQ(LogTexts(log), ProbeHead + found + ProbeTail);
    // The status line starts empty and shows each step's opening text and each device, but none of
    // the "...OK" lines nor the begin and end lines of the log.
    EXPECT_EQ(
        status.history,
        (QStringList{"", "Initialize burn device...", "Get ASPI information...", "Probing all devices...",
                     "Found burn device: HL-DT-ST-DVDRAM GH24NSD1-LG00 (/dev/sr0)",
                     "Found burn device: SONY-CD-RW CRX230EE-1.0 (/dev/sr1)", "Probe devices finished."}));
    EXPECT_EQ(step.positions, (std::vector<int>{0, 10, 20, 30, 40, 50, 100}));
    // The newest line is scrolled to the top each time.
    EXPECT_EQ(log.topLine, log.LineCount() - 1);
    EXPECT_TRUE(burner.Probed);

    ASSERT_EQ(burner.Devices.size(), 2u);
    const TBurnDevice& first = burner.Devices[0];
    EXPECT_EQ(first.Index, 0);
    EXPECT_EQ(first.Name, "HL-DT-ST-DVDRAM GH24NSD1-LG00");
    EXPECT_EQ(first.DriveLetter, "/dev/sr0");
    EXPECT_EQ(first.BufferSize, 2048u);
    EXPECT_EQ(first.MediaFlags, dvd.mediaFlags);
    EXPECT_EQ(burner.Devices[1].Index, 1);
    EXPECT_EQ(burner.Devices[1].TargetId, 1);
    ExpectAllReleased(1);
}

// The simulated drive's flags, buffer size and SCSI address are all set away from their defaults,
// so each can only match if the probe copies it.
TEST_F(Probing, KeepsTheFlagsAndAddressOfEachDevice) {
    auto drive = Drive(WritesDVD);
    drive.mediaFlagsEx = {true, false, true, false, false, true};
    drive.mediaFlags[9] = true;
    drive.bufferSize = 4096;
    starburn::SimulatedSetup setup;
    drive.port = 2;
    drive.bus = 3;
    drive.target = 4;
    drive.lun = 5;
    setup.drives = {drive};
    starburn::UseSimulatedBackend(setup);
    ASSERT_TRUE(burner.FindDevices());
    ASSERT_EQ(burner.Devices.size(), 1u);
    const TBurnDevice& found = burner.Devices[0];
    // Comparing one tuple reports all four address parts in a single failure message.
    EXPECT_EQ(std::tuple(found.PortId, found.BusId, found.TargetId, found.Lun), std::tuple(2, 3, 4, 5));
    EXPECT_EQ(found.MediaFlags, drive.mediaFlags);
    EXPECT_EQ(found.MediaFlagsEx, drive.mediaFlagsEx);
    EXPECT_EQ(found.BufferSize, 4096u);
}

// With no device the probe stops after its third step: the log ends with ProbeHead, the bar stays
// at 30 and Probed remains false.
TEST_F(Probing, WithNoDeviceFailsAndTheListsAskForAProbe) {
    Use({});
    EXPECT_FALSE(burner.FindDevices());
    EXPECT_EQ(burner.LastError,
              "A error raised in TBurnDevices.FindDevices() when try to list devices. Can not "
              "list all CD/DVD devices in the system.");
    EXPECT_FALSE(burner.Probed);
    EXPECT_EQ(LogTexts(log), ProbeHead);
    EXPECT_EQ(step.Position(), 30);
    ExpectAllReleased(1);

    // The list is given one entry before the refused calls, so its size afterwards shows that a
    // refusal leaves the caller's list untouched.
    TBurnDeviceArray list{nullptr};
    EXPECT_FALSE(burner.GetCDBurnDevicesList(&list));
    EXPECT_EQ(burner.LastError,
              "A error raised in TBurnDevices.GetCDBurnDevicesList(); You must probe the burn "
              "devices before try to get the CD burn devices list.");
    EXPECT_FALSE(burner.GetDVDBurnDevicesList(&list));
    EXPECT_EQ(burner.LastError,
              "A error raised in TBurnDevices.GetDVDBurnDevicesList(); You must probe the burn "
              "devices before try to get the DVD burn devices list.");
    EXPECT_EQ(list.size(), 1u); // left as it was
}

// Index is the position in the probe order, counting the read-only drive, so the CD list holds 1
// and 2 and the DVD list 2 and 3.
TEST_F(Probing, ListsEachWriterKindInProbeOrderWithTheSameIndex) {
    Probe({Drive(ReadsOnly, "Reader"), Drive(WritesCD, "CD"), Drive(WritesBoth, "Both"),
           Drive(WritesDVD, "DVD")});
    TBurnDeviceArray cd, dvd;
    ASSERT_TRUE(burner.GetCDBurnDevicesList(&cd));
    ASSERT_TRUE(burner.GetDVDBurnDevicesList(&dvd));
    // Turns a list of device pointers into their Index values for comparison.
    const auto indexes = [](const TBurnDeviceArray& list) {
        std::vector<int> result;
        for (const TBurnDevice* d : list)
            result.push_back(d->Index);
        return result;
    };
    EXPECT_EQ(indexes(cd), (std::vector<int>{1, 2}));
    EXPECT_EQ(indexes(dvd), (std::vector<int>{2, 3}));
    // The writer of both kinds is one record, listed twice.
    EXPECT_EQ(cd[1], dvd[0]);
    EXPECT_EQ(cd[1], &burner.Devices[2]);
    // A device that writes nothing stays among the devices.
    EXPECT_EQ(burner.Devices.size(), 4u);
    EXPECT_EQ(burner.Devices[0].Name, "PICTAVO-Reader-1.0");

    // The lists are emptied before they are filled.
    TBurnDeviceArray reused{&burner.Devices[0], &burner.Devices[0], &burner.Devices[0]};
    ASSERT_TRUE(burner.GetDVDBurnDevicesList(&reused));
    EXPECT_EQ(indexes(reused), (std::vector<int>{2, 3}));
}

// A DVD list with no writer in it is still a success, and the entry put in beforehand is removed.
TEST_F(Probing, WithoutADVDWriterTheDVDListIsEmptyButGiven) {
    Probe({Drive(WritesCD), Drive(ReadsOnly)});
    TBurnDeviceArray dvd{&burner.Devices[0]};
    EXPECT_TRUE(burner.GetDVDBurnDevicesList(&dvd));
    EXPECT_TRUE(dvd.empty());
    TBurnDeviceArray cd;
    EXPECT_TRUE(burner.GetCDBurnDevicesList(&cd));
    EXPECT_EQ(cd.size(), 1u);
}

// Each list kind refuses a null pointer with a message naming that kind.
TEST_F(Probing, ListsRefuseANullArray) {
    Probe({Drive(WritesBoth)});
    EXPECT_FALSE(burner.GetCDBurnDevicesList(nullptr));
    EXPECT_EQ(burner.LastError,
              "A error raised in TBurnDevices.GetCDBurnDevicesList(); The pointer to CD burn "
              "devices list array can not be NIL.");
    EXPECT_FALSE(burner.GetDVDBurnDevicesList(nullptr));
    EXPECT_EQ(burner.LastError,
              "A error raised in TBurnDevices.GetDVDBurnDevicesList(); The pointer to DVD burn "
              "devices list array can not be NIL.");
}

// Eight devices would carry the bar from 30 to 110, so it stops at 100: the seventh and eighth
// devices and the finished probe all report 100, thirteen positions in all.
TEST_F(Probing, EightDevicesFillTheBarBeforeTheEnd) {
    std::vector<starburn::SimulatedDrive> drives;
    for (int i = 0; i < 8; ++i)
        drives.push_back(Drive(WritesCD, "Writer " + std::to_string(i), "/dev/sr" + std::to_string(i)));
    Probe(drives);
    EXPECT_EQ(step.positions, (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 100, 100}));
    EXPECT_EQ(burner.Devices.size(), 8u);
    EXPECT_EQ(burner.Devices[7].Index, 7);
}

// An empty device path is stored and logged as a single blank.
TEST_F(Probing, ADeviceWithoutANameShowsABlank) {
    Probe({Drive(WritesDVD, "Nameless", "")});
    EXPECT_EQ(burner.Devices[0].DriveLetter, " ");
    EXPECT_TRUE(LogTexts(log).contains("Found burn device: PICTAVO-Nameless-1.0 ( )"));
}

// A drive whose open fails gets no record and no log line, and the next drive takes Index 0,
// though the bar still moves 10 for each of the two drives.
TEST_F(Probing, ADeviceThatCannotBeOpenedIsLeftOutWithoutAWord) {
    auto broken = Drive(WritesBoth, "Broken", "/dev/sr0");
    broken.failures["Create"] = STARBURN_SHARING_VIOLATION;
    Probe({broken, Drive(WritesDVD, "Good", "/dev/sr1")});
    ASSERT_EQ(burner.Devices.size(), 1u);
    EXPECT_EQ(burner.Devices[0].Index, 0);
    EXPECT_EQ(burner.Devices[0].Name, "PICTAVO-Good-1.0");
    EXPECT_EQ(LogTexts(log),
              ProbeHead + QStringList{"Found burn device: PICTAVO-Good-1.0 (/dev/sr1)"} + ProbeTail);
    // The bar still moves for it.
    EXPECT_EQ(step.positions, (std::vector<int>{0, 10, 20, 30, 40, 50, 100}));
    ExpectAllReleased(1);
}

// Each case makes one library call fail: the start-up code fails at the first step and the
// identity code at the second; logLines is how much of ProbeHead is written and position where the
// bar stops.
TEST_F(Probing, EachFailingStepLeavesItsTextAndShutsTheLibraryDown) {
    const struct {
        std::uint8_t upStart, getId;
        const char* error;
        int logLines;
        int position;
    } cases[] = {
        {STARBURN_DEVICE_BUSY, 0,
         "A error raised in TBurnDevices.FindDevices() when try to initialize the object. SCSI device is "
         "busy for "
         "a while.",
         2, 10},
        {STARBURN_UNDEFINED, 0,
         "A error raised in TBurnDevices.FindDevices() when try to initialize the object. Undefined error "
         "happened, something goes really wrong.",
         2, 10},
        {0, STARBURN_TRANSPORT_ERROR,
         "A error raised in TBurnDevices.FindDevices() when try to get ASPI information. SCSI transport "
         "internal "
         "error.",
         4, 20},
    };
    // Every case puts a fresh simulated backend behind the same burner, so devices, Probed and the
    // log must come out the same after each failure.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        starburn::SimulatedSetup setup = DrivesSetup({Drive(WritesBoth)});
        setup.upStartCode = c.upStart;
        setup.getIdCode = c.getId;
        starburn::UseSimulatedBackend(setup);
        EXPECT_FALSE(burner.FindDevices());
        EXPECT_EQ(burner.LastError, c.error);
        EXPECT_EQ(LogTexts(log), ProbeHead.mid(0, c.logLines));
        EXPECT_EQ(step.Position(), c.position);
        EXPECT_TRUE(burner.Devices.empty());
        EXPECT_FALSE(burner.Probed);
        ExpectAllReleased(1);
    }
}

// A second probe replaces the device list instead of adding to it, and its indexes start again at
// 0.
TEST_F(Probing, ASecondProbeRebuildsTheDevicesAndAFailedOneKeepsProbed) {
    Probe({Drive(WritesCD), Drive(WritesDVD)});
    Probe({Drive(WritesDVD, "Only")});
    ASSERT_EQ(burner.Devices.size(), 1u);
    EXPECT_EQ(burner.Devices[0].Name, "PICTAVO-Only-1.0");
    EXPECT_EQ(burner.Devices[0].Index, 0);

    burner.LastError = QStringLiteral("kept");
    Use({});
    // A failed probe after a successful one empties the devices but leaves Probed set, so the DVD
    // list is still given, empty.
    EXPECT_FALSE(burner.FindDevices());
    EXPECT_TRUE(burner.Probed);
    EXPECT_TRUE(burner.Devices.empty());
    TBurnDeviceArray dvd;
    EXPECT_TRUE(burner.GetDVDBurnDevicesList(&dvd));
    EXPECT_TRUE(dvd.empty());
}

// A successful probe does not clear LastError; the earlier failure text stays.
TEST_F(Probing, ASuccessLeavesTheLastFailureTextAlone) {
    Use({});
    EXPECT_FALSE(burner.FindDevices());
    const QString failure = burner.LastError;
    Probe({Drive(WritesDVD)});
    EXPECT_EQ(burner.LastError, failure);
}

// Device records go to whichever burner ActiveBurnDevices points at; a bare one collects them with
// no log attached, and the pointer is set back afterwards so later tests reach the fixture's
// burner again.
TEST_F(Probing, WorksWithNothingAttached) {
    TBurnDevices bare;
    ActiveBurnDevices = &bare;
    Use({Drive(WritesBoth), Drive(WritesCD)});
    EXPECT_TRUE(bare.FindDevices());
    EXPECT_EQ(bare.Devices.size(), 2u);
    // The fixture's burner saw none of it.
    EXPECT_TRUE(log.lines.isEmpty());
    ActiveBurnDevices = &burner;
}

// With no active burner the probe itself succeeds, but the device notifications reach no burner
// and no record is kept.
TEST_F(Probing, NotificationsWithoutAnActiveBurnerFindNothing) {
    ActiveBurnDevices = nullptr;
    Use({Drive(WritesBoth)});
    EXPECT_TRUE(burner.FindDevices());
    EXPECT_TRUE(burner.Devices.empty());
    ExpectAllReleased(1);
}

TEST_F(Probing, KeepsOnlyTheNewest32000LogLines) {
    std::vector<starburn::SimulatedDrive> drives(32000, Drive(WritesCD));
    Probe(drives);
    // 32000 device lines and the nine of the probe itself: the first nine are gone.
    ASSERT_EQ(log.LineCount(), 32000);
    const QStringList texts = LogTexts(log);
    // Every drive is a copy of one, so all device lines read the same; this shows the head lines
    // are gone, not which device lines went with them.
    EXPECT_EQ(texts.first(), "Found burn device: PICTAVO-Simulated Writer-1.0 (/dev/sr0)");
    EXPECT_EQ(texts.mid(texts.size() - 3), ProbeTail);
    EXPECT_EQ(burner.Devices.size(), 32000u);
    EXPECT_EQ(burner.Devices.back().Index, 31999);
}

TEST_F(Probing, StampsEachLineWithTheTimeInTheUsersLocale) {
    const struct {
        QLocale locale;
        const char* pattern;
    } cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), "^\\d\\d:\\d\\d:\\d\\d$"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "^\\d{1,2}:\\d\\d:\\d\\d\\s?[AP]M$"},
    };
    // The default locale is saved and put back after the loop, so later tests do not run in the
    // last locale tried.
    const QLocale previous;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        QLocale::setDefault(c.locale);
        Probe({Drive(WritesDVD)});
        const QRegularExpression time(QString::fromLatin1(c.pattern));
        for (const QString& line : log.lines) {
            // Device lines hold their path in parentheses too, so only the text after the last '('
            // is the stamp, and chopped(1) drops its closing parenthesis.
            const QString stamp = line.section(QLatin1Char('('), -1).chopped(1);
            EXPECT_TRUE(time.match(stamp).hasMatch()) << line.toStdString();
        }
    }
    QLocale::setDefault(previous);
}

// The table runs from 0 to 35 with no text for 21; any code without one, inside that range or
// beyond it, reads "Unknown error code N returned."
TEST(ErrorCodeText, CoversTheTableAndNamesUnknownCodes) {
    const struct {
        std::uint8_t code;
        const char* text;
    } cases[] = {
        {0, "Nothing really happened, operation completed successfuly."},
        {7, "SCSI device is busy for a while."},
        {13, "Access to feature denied b/s of the wrong version."},
        {20, "Passed range is not valid."},
        {22, "Unsupported audio format used as either input or output."},
        {35, "Device failed to open b/s of sharing violation."},
        {21, "Unknown error code 21 returned."},
        {36, "Unknown error code 36 returned."},
        {255, "Unknown error code 255 returned."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TBurnDevices::ErrorCodeText(c.code), QString::fromLatin1(c.text)) << int(c.code);
    // Every code in the table has a text of its own.
    QStringList texts;
    // Skipping 21 leaves 35 codes; if removeDuplicates still leaves 35 texts, no two codes share
    // one.
    for (int code = 0; code <= 35; ++code)
        if (code != 21)
            texts << TBurnDevices::ErrorCodeText(std::uint8_t(code));
    texts.removeDuplicates();
    EXPECT_EQ(texts.size(), 35);
}

TEST(FileCheck, GivesTheSizeOrTheReasonItCannot) {
    TestDir dir;
    TBurnDevices burner;
    std::int64_t size = -1;
    // 5,000,000,123 bytes is more than 2^32, so the size only comes back right if it is carried in
    // 64 bits.
    const QString movie = WriteMovie(dir, 5'000'000'123LL);
    EXPECT_TRUE(burner.CheckFileAndGetFileSize(movie, size));
    EXPECT_EQ(size, 5'000'000'123LL);
    EXPECT_TRUE(burner.LastError.isEmpty());

    // A missing file, a folder and an empty path all fail alike: size is set to 0 and the same
    // text is left in LastError.
    for (const QString& missing : {dir.File("nothing.mpg"), dir.Path(), QString()}) {
        size = -1;
        EXPECT_FALSE(burner.CheckFileAndGetFileSize(missing, size));
        EXPECT_EQ(size, 0);
        EXPECT_EQ(burner.LastError,
                  "A error raised in TBurnDevices.CheckFileAndGetFileSize(); The file does not existed.");
    }
}

} // namespace
