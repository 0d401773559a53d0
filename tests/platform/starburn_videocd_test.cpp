// Video CD and Super Video CD up to the drive: the cue/bin pair a recording makes is read
// back by vcd-info, vcdxrip and cdrdao; cdrdao's writing is checked with a stand-in.
#include "burn_fixture.h"
#include "platform/starburn/cdrdao.h"
#include "platform/starburn/disc_images.h"
#include "simulated_burner.h"
#include "temp_dir.h"
#include <QFileInfo>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// One row of the parameterised suite: preset picks the movie ShortMovie makes, super chooses the
// SuperVideoCD recorder over the VideoCD one, label must come back in vcd-info's volume id line,
// and detected is the phrase vcd-info must print for this kind of disc.
struct CdCase {
    const char* name;
    int preset;
    bool super;
    const char* label;
    const char* detected; // vcd-info's words
};

// GoogleTest finds this overload to print a parameter in failure messages, so a failing case shows
// only its name instead of the struct's raw bytes.
void PrintTo(const CdCase& c, std::ostream* os) {
    *os << c.name;
}

// TearDown puts the real backend back even when an ASSERT ends a test early, so the simulated
// drive chosen by UseSimulatedBackend never reaches a later test.
class VideoCdDisc : public ::testing::TestWithParam<CdCase> {
protected:
    void TearDown() override { starburn::UseRealBackend(); }
};

// The movie comes back byte for byte from a pair made under odd names.
TEST_P(VideoCdDisc, RecordingLeavesACuePairTheReadersAccept) {
    const auto& c = GetParam();
    const QString source = ShortMovie(c.preset);
    ASSERT_FALSE(source.isEmpty());
    TestDir dir;
    const QString folder = dir.File(OddName(QStringLiteral("out")));
    ASSERT_TRUE(QDir().mkpath(folder));
    // CopyAs returns an empty string when it fails, which the next assert catches.
    const QString movie = CopyAs(source, dir.File(OddName(QStringLiteral("movie")) + ".mpg"));
    ASSERT_FALSE(movie.isEmpty());

    starburn::SimulatedSetup setup;
    starburn::SimulatedDrive drive;
    drive.mediaFlags[6] = true;
    // The output path holds a space and a non-ASCII letter, and the recorder appends .cue and .bin
    // to it, as the checks below expect.
    drive.outputPath = (folder + "/disc λ").toStdString();
    setup.drives = {drive};
    // The backend must be chosen before StarBurn_UpStartEx, which must succeed before a device can
    // be created.
    starburn::UseSimulatedBackend(setup);
    ASSERT_EQ(StarBurn_UpStartEx(), STARBURN_OK);
    STARBURN_DEVICE device = nullptr;
    ASSERT_EQ(StarBurn_CdvdBurnerGrabber_Create(&device, nullptr, 0, nullptr, nullptr, RecordNotification,
                                                nullptr, 0, 0, 0, 0, 0),
              STARBURN_OK);
    char text[STARBURN_TEXT_SIZE] = {};
    const auto record =
        c.super ? StarBurn_CdvdBurnerGrabber_SuperVideoCD : StarBurn_CdvdBurnerGrabber_VideoCD;
    // The call fills text with its message, which is streamed only when the expectation fails.
    EXPECT_EQ(record(device, text, sizeof text, nullptr, nullptr, movie.toUtf8().constData(), c.label, 1, 1,
                     0, 1, 5),
              STARBURN_OK)
        << text;
    // The device is destroyed and the library shut down, the reverse of the start order, before
    // any file is examined.
    StarBurn_Destroy(&device);
    StarBurn_DownShut();

    const QString cue = folder + "/disc λ.cue";
    ASSERT_TRUE(QFileInfo(cue).isFile());
    ASSERT_TRUE(QFileInfo(folder + "/disc λ.bin").isFile());
    // The cue names the bin by its bare file name, so each reader below runs inside folder where
    // that name resolves.
    EXPECT_TRUE(ReadAll(cue).contains("FILE \"disc λ.bin\" BINARY"));

    const auto info = RunToolIn(folder, QStringLiteral("vcd-info"), {QStringLiteral("--cue-file"), cue});
    EXPECT_EQ(info.exitCode, 0) << info.err.constData();
    EXPECT_TRUE(info.out.contains(c.detected)) << info.out.constData();
    // vcd-info prints the volume id between a backquote and an apostrophe, so the label must match
    // exactly.
    EXPECT_TRUE(info.out.contains(QByteArray("volume id: `") + c.label + "'")) << info.out.constData();

    TestDir rip;
    // vcdxrip runs in an empty folder, so avseq01.mpg can only be what it pulled from the bin;
    // comparing it with the copied movie proves the movie came back byte for byte.
    const auto ripped = RunToolIn(rip.Path(), QStringLiteral("vcdxrip"), {QStringLiteral("--cue-file"), cue});
    EXPECT_EQ(ripped.exitCode, 0) << ripped.err.constData();
    const QByteArray back = ReadAll(rip.File(QStringLiteral("avseq01.mpg")));
    EXPECT_FALSE(back.isEmpty());
    EXPECT_TRUE(back == ReadAll(movie)) << "ripped " << back.size() << " bytes";

    const auto toc = RunToolIn(folder, QStringLiteral("cdrdao"), {QStringLiteral("show-toc"), cue});
    EXPECT_EQ(toc.exitCode, 0) << toc.err.constData();
    // cdrdao lists tracks as "TRACK" and two spaces, so this fails when the table of contents has
    // only one track.
    EXPECT_TRUE(toc.out.contains("TRACK  2")) << toc.out.constData();
}

// The .bin vcdimager made is measured against the disc before cdrdao would start: a
// disc of a few blocks refuses it, and nothing reaches the drive.
TEST_P(VideoCdDisc, ABinLargerThanTheDiscIsNotWritten) {
    const auto& c = GetParam();
    const QString movie = ShortMovie(c.preset);
    ASSERT_FALSE(movie.isEmpty());
    TestDir dir;
    starburn::SimulatedSetup setup;
    starburn::SimulatedDrive drive;
    drive.mediaFlags[6] = true;
    drive.outputPath = dir.File(QStringLiteral("disc")).toStdString();
    // Sixteen blocks is far under one MB, which is why the expected text reports 0 MB.
    drive.freeBlocks = 16;
    setup.drives = {drive};
    starburn::UseSimulatedBackend(setup);
    ASSERT_EQ(StarBurn_UpStartEx(), STARBURN_OK);
    STARBURN_DEVICE device = nullptr;
    ASSERT_EQ(StarBurn_CdvdBurnerGrabber_Create(&device, nullptr, 0, nullptr, nullptr, RecordNotification,
                                                nullptr, 0, 0, 0, 0, 0),
              STARBURN_OK);
    TRACK_INFORMATION track{};
    // Reading the track information first shows that the simulated free block count reaches the
    // library before recording is attempted.
    ASSERT_EQ(StarBurn_CdvdBurnerGrabber_GetTrackInformation(device, nullptr, 0, nullptr, nullptr, 255, &track),
              STARBURN_OK);
    EXPECT_EQ(track.FreeBlocks, 16u);
    char text[STARBURN_TEXT_SIZE] = {};
    const auto record =
        c.super ? StarBurn_CdvdBurnerGrabber_SuperVideoCD : StarBurn_CdvdBurnerGrabber_VideoCD;
    EXPECT_EQ(record(device, text, sizeof text, nullptr, nullptr, movie.toUtf8().constData(), c.label, 1, 1, 0,
                     1, 5),
              STARBURN_DISC_TOO_SMALL);
    EXPECT_TRUE(QByteArray(text).startsWith("The movie needs ")) << text;
    EXPECT_TRUE(QByteArray(text).contains("but the disc in the drive holds 0 MB.")) << text;
    StarBurn_Destroy(&device);
    StarBurn_DownShut();
    // Neither half of the pair may remain at the output path once the size check has refused the
    // disc.
    EXPECT_FALSE(QFileInfo::exists(dir.File(QStringLiteral("disc.bin"))));
    EXPECT_FALSE(QFileInfo::exists(dir.File(QStringLiteral("disc.cue"))));
}

// The last argument names each instance after its case, so the runs appear as vcd and svcd.
INSTANTIATE_TEST_SUITE_P(
    Kinds, VideoCdDisc,
    ::testing::Values(CdCase{"vcd", MclPresetVcd, false, "Pictavo VCD", "VCD 2.0 detected"},
                      CdCase{"svcd", MclPresetSvcd, true, "Pictavo SVCD", "SVCD detected"}),
    [](const auto& info) { return std::string(info.param.name); });

// A movie vcdimager refuses, and a temporary folder too small for the bin: a failure
// text with vcdimager's reason, and no half-made pair left behind.
TEST(VideoCdImage, FailuresLeaveNoPartialPairAndSayWhy) {
    TestDir dir;
    const QString junk = dir.File(QStringLiteral("junk.mpg"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 300000 bytes of 'x' are no MPEG stream, so vcdimager refuses them; the call must fail with
    // SYSTEM_CALL_FAILED, name vcdimager in its text and leave no X.cue or X.bin in dir.
    f.write(QByteArray(300000, 'x'));
    f.close();
    std::string error;
    EXPECT_EQ(starburn::MakeVideoCdImage(false, junk.toStdString(), "Pictavo VCD", dir.Path().toStdString(),
                                         "X", error),
              STARBURN_SYSTEM_CALL_FAILED);
    EXPECT_NE(error.find("vcdimager"), std::string::npos) << error;
    EXPECT_FALSE(QFileInfo::exists(dir.File("X.cue")));
    EXPECT_FALSE(QFileInfo::exists(dir.File("X.bin")));

    // A missing movie is reported as STARBURN_NOT_FOUND; only the code is checked, so error is not
    // cleared first.
    EXPECT_EQ(starburn::MakeVideoCdImage(false, dir.File("missing.mpg").toStdString(), "Pictavo VCD",
                                         dir.Path().toStdString(), "X", error),
              STARBURN_NOT_FOUND);

    const QString movie = ShortMovie(MclPresetVcd);
    ASSERT_FALSE(movie.isEmpty());
    // The folder holds 256 KiB, too little for the bin, so vcdimager fails while writing and any
    // partial X.cue or X.bin must be removed.
    SmallFolder small(dir.File(QStringLiteral("small")), 256 * 1024);
    ASSERT_TRUE(small.Ok());
    // Clearing error makes the search below look only at this call's text.
    error.clear();
    EXPECT_EQ(starburn::MakeVideoCdImage(false, movie.toStdString(), "Pictavo VCD",
                                         small.File({}).toStdString(), "X", error),
              STARBURN_SYSTEM_CALL_FAILED);
    EXPECT_NE(error.find("vcdimager"), std::string::npos) << error;
    EXPECT_FALSE(QFileInfo::exists(small.File("X.cue")));
    EXPECT_FALSE(QFileInfo::exists(small.File("X.bin")));
}

TEST(CdrdaoProgress, LinesAreReadIntoBytes) {
    // Each case gives a line, whether it must parse, and the expected values in MB; the test
    // shifts them left by 20 to compare bytes.
    struct Case {
        const char* line;
        bool parsed;
        std::int64_t recorded, toRecord; // MB
    };
    // Past the total, recorded is clamped to it; a zero total, a line that is no progress, a
    // number too large for 64 bits and an empty line are all refused.
    const Case cases[] = {
        {"Wrote 3 of 10 MB (Buffers 100%  98%).", true, 3, 10},
        {"Wrote 0 of 743 MB (Buffer 100%).", true, 0, 743},
        {"Wrote 12 of 10 MB", true, 10, 10}, // never past the whole
        {"Wrote 5 of 0 MB", false, 0, 0},
        {"Writing track 01 (mode MODE2_RAW/MODE2_RAW )...", false, 0, 0},
        {"Wrote 99999999999999999999999 of 1 MB", false, 0, 0},
        {"", false, 0, 0},
    };
    // Found through the burn log fuzz target: a line with a long run of blanks (or
    // digits) overflowed the stack of the pattern matcher.
    for (const char filler : {' ', '7'}) {
        std::int64_t recorded = -1, toRecord = -1;
        // 300000 copies of the filler come before the digit, and either way the line must be
        // refused rather than crash the matcher.
        EXPECT_FALSE(starburn::ParseCdrdaoProgress("Wrote " + std::string(300000, filler) + "1 of 2 MB", recorded,
                                                   toRecord));
    }
    for (const auto& c : cases) {
        // Both outputs start at -1 and are checked only when the line parses, e.g. 3 of 10 MB
        // gives 3145728 and 10485760.
        std::int64_t recorded = -1, toRecord = -1;
        EXPECT_EQ(starburn::ParseCdrdaoProgress(c.line, recorded, toRecord), c.parsed) << c.line;
        if (c.parsed) {
            EXPECT_EQ(recorded, c.recorded << 20) << c.line;
            EXPECT_EQ(toRecord, c.toRecord << 20) << c.line;
        }
    }
}

// A stand-in cdrdao on PATH records what it was given and talks like the real one.
class CdrdaoStandIn : public ::testing::Test {
protected:
    // SetUp writes a shell script named cdrdao that logs each argument ending in a NUL, so
    // arguments with spaces survive, and appends its working folder to a .cwd file. It prints
    // progress lines separated by carriage returns on stderr, optionally sleeps, prints the final
    // line and STANDIN_SAY, then exits with STANDIN_EXIT, or 0 when that is unset; %% prints a
    // literal percent sign.
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(bin_.Path()));
        const QString script = bin_.File(QStringLiteral("cdrdao"));
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n"
                "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$STANDIN_LOG\"\n"
                "pwd >> \"$STANDIN_LOG.cwd\"\n"
                "printf 'Cdrdao version 1.2.4 - stand-in\\n' >&2\n"
                "printf 'Wrote 1 of 4 MB (Buffers 100%%  99%%).\\rWrote 2 of 4 MB\\r' >&2\n"
                "if [ -n \"$STANDIN_SLEEP\" ]; then sleep \"$STANDIN_SLEEP\"; fi\n"
                "printf 'Wrote 4 of 4 MB\\n%s\\n' \"$STANDIN_SAY\" >&2\n"
                "exit \"${STANDIN_EXIT:-0}\"\n");
        f.close();
        // Without the owner execute bit the script could not be started.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        oldPath_ = qgetenv("PATH");
        // The script's folder goes first on PATH so it is found before any installed cdrdao; the
        // old PATH is kept for TearDown.
        qputenv("PATH", bin_.Path().toLocal8Bit() + ":" + oldPath_);
        qputenv("STANDIN_LOG", log_.File(QStringLiteral("args")).toLocal8Bit());
    }
    // Restoring PATH and unsetting the variables keeps one test's exit code, message or sleep from
    // reaching the next.
    void TearDown() override {
        qputenv("PATH", oldPath_);
        for (const char* name : {"STANDIN_LOG", "STANDIN_EXIT", "STANDIN_SAY", "STANDIN_SLEEP"})
            qunsetenv(name);
    }
    // The trailing NUL leaves one empty element after the split, which is dropped; an empty log
    // therefore gives an empty list.
    QStringList Arguments() const {
        QStringList args;
        for (const QByteArray& a : ReadAll(log_.File(QStringLiteral("args"))).split('\0'))
            args << QString::fromUtf8(a);
        if (!args.isEmpty() && args.back().isEmpty())
            args.removeLast();
        return args;
    }
    QString Folder() const {
        return QString::fromUtf8(ReadAll(log_.File(QStringLiteral("args.cwd")))).trimmed();
    }

    // bin_ holds the script, log_ the recorded arguments and working folder, and work_ the folder
    // runs take place in.
    TestDir bin_, log_, work_;
    QByteArray oldPath_;
};

TEST_F(CdrdaoStandIn, WritesTheCueWithTheDeviceAndReportsItsProgress) {
    const QString folder = work_.File(OddName(QStringLiteral("cd")));
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::string device = OddName(QStringLiteral("/dev/sr")).toStdString();
    std::vector<std::pair<std::int64_t, std::int64_t>> progress;
    // true turns buffer under-run protection on; the progress callback collects every report, and
    // the check that always returns true never asks for a stop.
    const auto run = starburn::RunCdrdaoWrite(
        device, true, folder.toStdString(), "disc.cue",
        [&](std::int64_t recorded, std::int64_t toRecord) { progress.emplace_back(recorded, toRecord); },
        [] { return true; });
    ASSERT_TRUE(run.started) << run.error;
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(run.cancelled);
    EXPECT_EQ(Arguments(), (QStringList{"write", "--device", QString::fromStdString(device),
                                        "--buffer-under-run-protection", "1", "-n", "-v", "2", "disc.cue"}));
    // cdrdao must run inside the given folder so the relative cue name resolves there.
    EXPECT_EQ(Folder(), folder);
    const std::int64_t mb = 1 << 20;
    // The carriage-return and newline separated lines each give one report in bytes, 1, 2 and 4 of
    // 4 MB; the version line gives none.
    EXPECT_EQ(progress, (std::vector<std::pair<std::int64_t, std::int64_t>>{
                            {mb, 4 * mb}, {2 * mb, 4 * mb}, {4 * mb, 4 * mb}}));
    EXPECT_NE(run.stderrText.find("stand-in"), std::string::npos);
}

TEST_F(CdrdaoStandIn, FailuresMapToTheNearestCode) {
    struct Case {
        const char* says;
        int exit;
        std::uint8_t code;
    };
    const Case cases[] = {
        {"ERROR: Cannot open SCSI device '/dev/sr0': Device or resource busy", 1, STARBURN_DEVICE_BUSY},
        {"ERROR: Unit not ready, giving up.", 1, STARBURN_MEDIA_UNKNOWN},
        {"ERROR: Medium not present", 1, STARBURN_MEDIA_UNKNOWN},
        {"ERROR: Inserted disk is not empty and not appendable.", 1, STARBURN_ILLEGAL_TRACK_OPERATION},
        {"ERROR: Buffer under run occurred", 1, STARBURN_BUFFER_UNDERRUN},
        {"ERROR: Write command failed at sector 1234", 2, STARBURN_CDB_FAILED},
    };
    for (const auto& c : cases) {
        qputenv("STANDIN_SAY", c.says);
        qputenv("STANDIN_EXIT", QByteArray::number(c.exit));
        // An empty progress callback is accepted.
        const auto run = starburn::RunCdrdaoWrite("/dev/sr0", false, work_.Path().toStdString(), "disc.cue",
                                                  {}, [] { return true; });
        ASSERT_TRUE(run.started);
        EXPECT_EQ(run.exitCode, c.exit) << c.says;
        EXPECT_EQ(starburn::CdrdaoFailureCode(run), c.code) << c.says;
        EXPECT_NE(run.stderrText.find(c.says), std::string::npos);
        // Index 4 is the value after --buffer-under-run-protection; value returns an empty string
        // when the list is shorter.
        EXPECT_EQ(Arguments().value(4), QStringLiteral("0")) << "protection off when the drive lacks it";
    }
}

TEST_F(CdrdaoStandIn, CancelStopsTheProgram) {
    // The sleep keeps the script running after its first two progress lines, so the stop happens
    // while it still runs.
    qputenv("STANDIN_SLEEP", "30");
    int seen = 0;
    const auto run = starburn::RunCdrdaoWrite(
        "/dev/sr0", true, work_.Path().toStdString(), "disc.cue", [&](std::int64_t, std::int64_t) { ++seen; },
        [&] { return seen < 2; });
    ASSERT_TRUE(run.started);
    EXPECT_TRUE(run.cancelled);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(starburn::CdrdaoFailureCode(run), STARBURN_USER_ABORT);
}

TEST(CdrdaoMissing, AProgramThatCannotStartIsAFailureText) {
    const QByteArray oldPath = qgetenv("PATH");
    // With PATH naming no existing folder cdrdao cannot be found, so the run never starts; PATH is
    // restored straight after the call.
    qputenv("PATH", "/nonexistent");
    const auto run = starburn::RunCdrdaoWrite("/dev/sr0", true, "/tmp", "disc.cue", {}, [] { return true; });
    qputenv("PATH", oldPath);
    EXPECT_FALSE(run.started);
    EXPECT_FALSE(run.error.empty());
    EXPECT_EQ(starburn::CdrdaoFailureCode(run), STARBURN_SYSTEM_CALL_FAILED);
}

} // namespace
