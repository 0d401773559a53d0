// A DVD made for real: a short DVD-preset movie, the real authoring library, and the
// real burning path writing onto a file pseudo-drive; then the disc is read back with
// the players' library (lsdvd) and the image labels with isoinfo.
#include "burn/disc_image.h"
#include "burn_fixtures.h"
#include "drive_holds.h"
#include "log_recorder.h"
#include "stand_in.h"
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <chrono>
#include <thread>

using namespace burnfx;

namespace {

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ToolRun Start(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    ToolRun run;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// An NTSC DVD-preset movie of the given length with sound, made by the reference encoder.
QString MakeDVDMovie(const TestDir& dir, double seconds) {
    const QString movie = dir.File("Temp.mpg");
    const QString length = QString::number(seconds);
    const ToolRun run =
        Start("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                         "testsrc=size=720x480:rate=30000/1001:duration=" + length, "-f", "lavfi", "-i",
                         "sine=frequency=440:sample_rate=48000:duration=" + length, "-target", "ntsc-dvd",
                         "-aspect", "4:3", movie});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    return movie;
}

double Seconds(const QString& text) {
    // lsdvd writes lengths as HH:MM:SS.mmm
    const QStringList parts = text.split(':');
    if (parts.size() != 3)
        return -1;
    return parts[0].toDouble() * 3600 + parts[1].toDouble() * 60 + parts[2].toDouble();
}

QString StagedAuthoringLibrary() {
    QString build = qEnvironmentVariable("PICTAVO_BINARY_DIR");
    if (build.isEmpty())
        build = GetProgramFolder() + "..";
    return build + "/Pictavo/MyNewDA.so";
}

class DVDEndToEnd : public BurnerFixture {};

TEST_F(DVDEndToEnd, BurnsAPlayableDVDOntoAFileDrive) {
    TestDir dir;
    const double length = 4.0;
    const QString movie = MakeDVDMovie(dir, length);
    const QString iso = dir.File("disc image.iso");
    const AuthoringLibraryInPlace library(StagedAuthoringLibrary());
    ASSERT_TRUE(QFile::exists(AuthoringLibraryInPlace::Target()));

    starburn::UseRealBackend({("stdio:" + iso).toStdString()});
    DriveHolds& holds = LibburnDriveHolds();
    holds = {};
    ASSERT_TRUE(burner.FindDevices()) << burner.LastError.toStdString();
    // Probing reads each drive's facts and lets it go again, without loading a disc.
    EXPECT_FALSE(holds.loads.empty());
    EXPECT_EQ(std::count(holds.loads.begin(), holds.loads.end(), 0), qsizetype(holds.loads.size()));
    EXPECT_EQ(holds.held, 0);
    // The file drive comes after any real drive and writes DVDs.
    const TBurnDevice& drive = burner.Devices.back();
    EXPECT_EQ(drive.DriveLetter, "stdio:" + iso);
    ASSERT_TRUE(drive.IsDVDWriter());
    EXPECT_TRUE(LogTexts(log).contains("Found burn device: " + drive.Name + " (stdio:" + iso + ")"));

    total.SetPosition(60);
    // The work folder is the user's temporary folder, where other things lie: only the
    // DVD-Video folder goes on the disc.
    const QString work = dir.File("work folder");
    const qint64 junk = 3 << 20;
    ASSERT_TRUE(QDir().mkpath(work + "/OLD_STUF") && QDir().mkpath(work + "/VIDEO_TS/OLD"));
    ASSERT_TRUE(QFile::copy(movie, work + "/TEMP.MPG"));
    for (const char* name : {"/private-notes.txt", "/OLD_STUF/NOTES.TXT", "/VIDEO_TS/OLD/VTS_09_1.VOB"}) {
        QFile file(work + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(junk)) << name;
    }
    ASSERT_TRUE(burner.BurnDVDDiskFromMpegFile(movie, work, drive.Index)) << burner.LastError.toStdString();
    EXPECT_EQ(LogTexts(log).last(), "Eject DVD...OK!");
    EXPECT_EQ(step.Position(), 100);
    EXPECT_EQ(total.Position(), 100);
    EXPECT_TRUE(QFile::exists(work + "/VIDEO_TS/VIDEO_TS.IFO"));
    EXPECT_EQ(holds.held, 0) << "the drive is let go after the burn";

    QStringList expected{"/AUDIO_TS", "/VIDEO_TS"};
    qint64 videoBytes = 0;
    for (const QFileInfo& file : QDir(work + "/VIDEO_TS").entryInfoList(QDir::Files)) {
        expected << "/VIDEO_TS/" + file.fileName() + ";1";
        videoBytes += file.size();
    }
    const ToolRun listing = Start("isoinfo", {"-f", "-i", iso});
    ASSERT_EQ(listing.exitCode, 0) << listing.err.toStdString();
    QStringList listed = listing.out.split('\n', Qt::SkipEmptyParts);
    listed.sort();
    expected.sort();
    EXPECT_EQ(listed, expected) << listing.out.toStdString();
    // What the file system adds to the files is well under the junk beside them.
    EXPECT_LE(QFileInfo(iso).size(), videoBytes + junk / 3) << "the files hold " << videoBytes;

    const ToolRun dvd = Start("lsdvd", {iso});
    ASSERT_EQ(dvd.exitCode, 0) << dvd.err.toStdString();
    const QRegularExpression title("Title: (\\d+), Length: ([0-9:.]+)");
    auto titles = title.globalMatch(dvd.out);
    int count = 0;
    double seconds = -1;
    while (titles.hasNext()) {
        const auto match = titles.next();
        ++count;
        seconds = Seconds(match.captured(2));
    }
    EXPECT_EQ(count, 1) << dvd.out.toStdString();
    EXPECT_NEAR(seconds, length, 1.0) << dvd.out.toStdString();

    // The image is dated when it is made, after the authoring, not when the burn began.
    QFile image(iso);
    ASSERT_TRUE(image.open(QIODevice::ReadOnly));
    ASSERT_TRUE(image.seek(16 * 2048 + 813));
    const QString stamp = QString::fromLatin1(image.read(16));
    const QDateTime dated =
        QDateTime::fromString(stamp.left(14), "yyyyMMddHHmmss").addMSecs(stamp.mid(14).toInt() * 10);
    ASSERT_TRUE(dated.isValid()) << stamp.toStdString();
    const QDateTime authored = QFileInfo(work + "/VIDEO_TS/VIDEO_TS.IFO").lastModified();
    EXPECT_GE(dated.addMSecs(10), authored) << dated.toString(Qt::ISODateWithMs).toStdString() << " "
                                            << authored.toString(Qt::ISODateWithMs).toStdString();

    const ToolRun info = Start("isoinfo", {"-d", "-i", iso});
    ASSERT_EQ(info.exitCode, 0) << info.err.toStdString();
    EXPECT_TRUE(info.out.contains("Volume id: Pictavo DVD")) << info.out.toStdString();
    EXPECT_TRUE(info.out.contains("Publisher id: Quillfen Software, Inc.")) << info.out.toStdString();
    EXPECT_TRUE(info.out.contains("Application id: Zendra Pictavo 4.0")) << info.out.toStdString();
}

// "Save Disc Image..." for a DVD goes the burning way onto a file and ends with words
// of its own, not those of a disc being ejected.
TEST_F(DVDEndToEnd, ASavedImageEndsWithItsOwnStatus) {
    TestDir dir;
    const QString movie = MakeDVDMovie(dir, 1.0);
    const AuthoringLibraryInPlace library(StagedAuthoringLibrary());
    ASSERT_TRUE(SaveDiscImage(burner, 2, movie, dir.File("work"), dir.File("album")))
        << burner.LastError.toStdString();
    EXPECT_TRUE(status.history.contains("Try to eject the DVD..."))
        << "the image was made by the burn procedure";
    EXPECT_EQ(status.Text(), "Make the DVD image...OK!");
    EXPECT_EQ(Start("lsdvd", {dir.File("album.iso")}).exitCode, 0);
}

// A cancel (Ctrl-C in the export tool) while the DVD-Video folder is authored ends
// dvdauthor at once and the burn with the user's abort; no drive is touched.
TEST_F(DVDEndToEnd, ACancelWhileAuthoringStopsTheBurn) {
    TestDir dir;
    const QString movie = MakeDVDMovie(dir, 1.0);
    const AuthoringLibraryInPlace library(StagedAuthoringLibrary());
    const QString started = dir.File("started"), slept = dir.File("slept");
    const StandInOnPath dvdauthor("dvdauthor", QString(": > '%1'\nsleep 20\n: > '%2'\n").arg(started, slept));
    ASSERT_TRUE(dvdauthor.Ok());
    Probe({Drive(WritesDVD)});
    const int opened = starburn::SimulatedCountsNow().devicesOpened;
    std::thread canceller([&] {
        for (int i = 0; i < 200 && !QFile::exists(started); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        StarBurn_CancelRecording();
    });
    EXPECT_FALSE(burner.BurnDVDDiskFromMpegFile(movie, dir.File("work"), 0));
    canceller.join();
    EXPECT_EQ(burner.LastError,
              "A error raised in TBurnDevices.BurnDVDDiskFromMpegFile(); This is not a real "
              "exception just the result of user interaction.");
    EXPECT_TRUE(QFile::exists(started));
    EXPECT_FALSE(QFile::exists(slept)) << "the burn waited for dvdauthor instead of ending it";
    EXPECT_EQ(starburn::SimulatedCountsNow().devicesOpened, opened);
}

// dvdauthor's words never reach standard error: they are the burner's debug output, and
// its warnings and errors, and the authoring library's own failures, go to the log.
TEST_F(DVDEndToEnd, TheAuthoringProgramsWordsGoToTheDebugOutputAndItsProblemsToTheLog) {
    TestDir dir;
    const QString movie = MakeDVDMovie(dir, 1.0);
    const AuthoringLibraryInPlace library(StagedAuthoringLibrary());
    // It authors nothing, so the table of contents after it fails in the library.
    const StandInOnPath dvdauthor("dvdauthor", "echo 'DVDAuthor::dvdauthor, version 9.9.' >&2\n"
                                               "echo 'STAT: VOBU 1 at 0MB, 1 PGCs' >&2\n"
                                               "echo 'WARN: a stand-in wrote this' >&2\n");
    ASSERT_TRUE(dvdauthor.Ok());
    const QString work = dir.File("work");
    QStringList said;
    testing::internal::CaptureStderr();
    {
        LogRecorder recorder(QStringLiteral("pictavo.burn.debug=true"));
        burner.MakeDVDVideoFolder(movie, work);
        said = recorder.TextsOf(QStringLiteral("pictavo.burn"));
    }
    const QString err = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_FALSE(err.contains("DVDAuthor") || err.contains("STAT:") || err.contains("WARN:") ||
                 err.contains("MyNewDA"))
        << err.toStdString();
    const QString failure = "MyNewDA: the folder " + work + " holds no authored title";
    for (const QString& line :
         {QStringLiteral("DVDAuthor::dvdauthor, version 9.9."), QStringLiteral("STAT: VOBU 1 at 0MB, 1 PGCs"),
          QStringLiteral("WARN: a stand-in wrote this"), failure})
        EXPECT_TRUE(said.contains(line)) << line.toStdString() << "\n" << said.join('\n').toStdString();
    const QStringList logged = LogTexts(log);
    EXPECT_TRUE(logged.contains("WARN: a stand-in wrote this")) << logged.join('\n').toStdString();
    EXPECT_TRUE(logged.contains(failure)) << logged.join('\n').toStdString();
    EXPECT_FALSE(logged.contains("DVDAuthor::dvdauthor, version 9.9."));
    EXPECT_FALSE(logged.contains("STAT: VOBU 1 at 0MB, 1 PGCs"));
}

} // namespace
