// Runs pictavo-export on albums written here, with the bundled template of the staged
// program folder: the export types, Ctrl-C, and the messages of a failed export.
#include "movie_fixtures.h"
#include "small_folder.h"
#include "temp_dir.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <csignal>
#include <gtest/gtest.h>

using namespace moviefx;

namespace {

QString ToolPath() {
    // Under CTest the build folder is given; run by hand, the test binary sits in build/tests/.
    QString build = qEnvironmentVariable("PICTAVO_BINARY_DIR");
    if (build.isEmpty())
        build = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
    return build + QStringLiteral("/Pictavo/pictavo-export");
}

struct ToolRun {
    int exitCode = -1;
    QString out, err;
};

// The tool with a settings store of its own, so the program folder's defaults apply.
void PrepareTool(QProcess& process, const TestDir& config) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.Path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
}

ToolRun RunTool(const QStringList& arguments) {
    TestDir config;
    QProcess process;
    PrepareTool(process, config);
    process.start(ToolPath(), arguments);
    ToolRun run;
    if (!process.waitForFinished(180000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QString SaveAlbum(const TestDir& dir, const std::vector<AlbumPhoto>& photos) {
    auto album = MakeAlbum(photos);
    const QString file = dir.File(QStringLiteral("album.abm"));
    album->SaveToFile(file);
    return file;
}

} // namespace

TEST(ExportTool, WritesTheFormatOfEachType) {
    TestDir dir;
    const QString album = SaveAlbum(dir, {});
    const struct {
        QStringList options;
        const char* video;
    } cases[] = {
        {{"--type", "vcd", "--tv", "pal"}, "mpeg1video,352,288"},
        {{"--type", "mpeg-svcd"}, "mpeg2video,480,480"}, // movie files for burners are NTSC
        {{"--type", "mpeg2-800x600"}, "mpeg2video,800,600"},
        {{"--type", "mp4-720", "--tv", "pal"}, "h264,1280,720"},
        {{"--type", "mp4-1080"}, "h264,1920,1080"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        const QString movie = dir.File(QStringLiteral("movie.mpg"));
        const ToolRun run = RunTool(c.options + QStringList{album, movie});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, QStringLiteral("The album: Summer has been exported to %1\n").arg(movie));
        EXPECT_EQ(ProbeMovie(movie).video, QString::fromLatin1(c.video));
        QFile::remove(movie);
    }
}

// The MP4 takes the chosen TV standard's rate; its length is the frame plan of an album
// without photos: black 2 s, cover transition 2 s, title 2 s, description 10 s, still
// 3 s, transition 2 s, back cover 20 s, transition 2 s and 14 black frames.
TEST(ExportTool, Mp4LastsAsTheFramePlanSays) {
    TestDir dir;
    const QString album = SaveAlbum(dir, {});
    const struct {
        const char* tv;
        double fps;
    } cases[] = {{"pal", 25.0}, {"ntsc", 30000.0 / 1001}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tv);
        const QString movie = dir.File(QStringLiteral("movie.mp4"));
        const ToolRun run = RunTool({"--type", "mp4", "--tv", c.tv, album, movie});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const Probe probe = ProbeMovie(movie);
        EXPECT_EQ(probe.video, QStringLiteral("h264,1024,768"));
        // Each stage is trunc(seconds x rate) frames; the holds are whole seconds.
        const auto frames = [&](int seconds) { return static_cast<int>(seconds * c.fps); };
        const double seconds = (2 + 3) + (frames(2) * 4 + frames(10) + frames(20) + 14) / c.fps;
        EXPECT_NEAR(probe.duration, seconds, 1.5 / c.fps);
        QFile::remove(movie);
    }
}

// --music names the soundtrack of one export: a file that does not play is refused before
// anything is made; the album's own music that broke since it was chosen gives way to the
// template's, and the exporter says so.
TEST(ExportTool, MusicOfOneExportAndAnAlbumSongThatBroke) {
    TestDir dir;
    auto album = MakeAlbum({});
    const QString broken = dir.File(QStringLiteral("broken song.wav"));
    QFile garbage(broken);
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("no sound here");
    garbage.close();
    album->SetMusicFiles({broken});
    const QString file = dir.File(QStringLiteral("album.abm"));
    album->SaveToFile(file);
    const QString movie = dir.File(QStringLiteral("movie.mpg"));

    const ToolRun refused = RunTool({"--type", "vcd", "--music", broken, file, movie});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("The music file \"" + broken + "\" cannot be played")) << refused.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(movie));

    const ToolRun made = RunTool({"--type", "vcd", file, movie});
    EXPECT_EQ(made.exitCode, 0) << made.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(movie));
    EXPECT_TRUE(
        made.err.contains("The music file \"" + broken + "\" cannot be played; the template's music plays"))
        << made.err.toStdString();
}

TEST(ExportTool, RefusesBadInputWithTheExportMessages) {
    TestDir dir;
    const QString album = dir.File(QStringLiteral("good.abm"));
    QFile::copy(SaveAlbum(dir, {}), album);
    const struct {
        QStringList arguments;
        int exitCode;
        QString message;
    } cases[] = {
        {{album, dir.File("missing/a.mpg")},
         1,
         QStringLiteral("Can not export album to file: ") + dir.File("missing/a.mpg") + QLatin1Char('\n')},
        {{"--template", "Nothing Like It", album, dir.File("a.mpg")}, 1, QStringLiteral("no template named")},
        {{"--type", "betamax", album, dir.File("a.mpg")}, 2, QStringLiteral("Unknown export type")},
        {{"--tv", "secam", album, dir.File("a.mpg")}, 2, QStringLiteral("Unknown TV standard")},
        {{album}, 2, QStringLiteral("needs the movie file")},
        {{"--type", "mpeg-dvd", "--burn", "0", album}, 2, QStringLiteral("Only the dvd, svcd and vcd types")},
        // Options the type has no use for are refused, not passed over.
        {{"--type", "vcd", "--aspect", "16:9", album, dir.File("a.mpg")},
         2,
         QStringLiteral("A Video CD is always 4:3: --aspect 16:9 applies to dvd and svcd.")},
        {{"--type", "mpeg-vcd", "--aspect", "16:9", album, dir.File("a.mpg")},
         2,
         QStringLiteral("--aspect does not apply to the mpeg-vcd type")},
        {{"--type", "mp4-1080", "--aspect", "4:3", album, dir.File("a.mpg")},
         2,
         QStringLiteral("it applies to dvd, svcd and vcd.")},
        {{"--type", "mpeg-dvd", "--tv", "pal", album, dir.File("a.mpg")},
         2,
         QStringLiteral(
             "--tv does not apply to the mpeg-dvd type, whose movie has a fixed rate: it applies to dvd, "
             "svcd, vcd, mp4, mp4-720 and mp4-1080.")},
        {{"--type", "vcd", "--burn", "stdio:" + dir.File("x.iso"), album, dir.File("a.mpg")},
         1,
         QStringLiteral("pictavo-export: a stdio: pseudo-drive takes a DVD only")},
        // No movie is made for a burner that is not there.
        {{"--type", "dvd", "--burn", "/dev/no-such-burner", album, dir.File("a.mpg")},
         1,
         QStringLiteral("pictavo-export: ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const ToolRun run = RunTool(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(dir.File("a.mpg")));
    }
}

TEST(ExportTool, StoredFoldersThatVanishedFallBackToTheProgramFolder) {
    // The options remember the folders of wherever the program first ran; after a move
    // those are gone and the program folder's own template folder must be used.
    TestDir config;
    {
        QSettings store(config.Path() + QStringLiteral("Marovin Software/Pictavo.conf"),
                        QSettings::IniFormat);
        store.beginGroup(QStringLiteral("SOFTWARE/Marovin Software/Pictavo"));
        store.setValue(QStringLiteral("Default Templet Path"),
                       config.Path() + QStringLiteral("gone/Templet/"));
        store.setValue(QStringLiteral("Default Temp Path"), config.Path() + QStringLiteral("gone/Temp/"));
    }
    QProcess process;
    PrepareTool(process, config);
    process.start(ToolPath(), {QStringLiteral("--list-templates")});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardOutput()).contains(QStringLiteral("Classic Blue")));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_TRUE(err.contains(QStringLiteral("the template folder ") + config.Path() +
                             QStringLiteral("gone/Templet/")))
        << err.toStdString();
}

TEST(ExportTool, CtrlCStopsTheExportWithoutAFile) {
    TestDir dir, config;
    // Long enough (six photos) that the signal always lands inside the conversion.
    std::vector<AlbumPhoto> photos;
    QStringList files = {QStringLiteral("album.abm")};
    for (int i = 0; i < 6; ++i) {
        files.append(QStringLiteral("p%1.jpg").arg(i));
        photos.push_back(
            {WritePhoto(dir.File(files.last()), 800, 600), QStringLiteral("Title"), QStringLiteral("Words")});
    }
    const QString album = SaveAlbum(dir, photos);
    const QString movie = dir.File(QStringLiteral("movie.mpg"));
    QProcess process;
    PrepareTool(process, config);
    process.setReadChannel(QProcess::StandardError);
    process.start(ToolPath(), {album, movie});
    ASSERT_TRUE(process.waitForStarted());
    // Standard error is no terminal here, so each stage comes as a line of its own.
    QString err;
    while (!err.contains(QStringLiteral("Cover transition...")) && process.waitForReadyRead(60000))
        err += QString::fromUtf8(process.readAllStandardError());
    ASSERT_TRUE(err.contains(QStringLiteral("Cover transition..."))) << err.toStdString();
    ::kill(static_cast<pid_t>(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(60000));
    err += QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 130);
    EXPECT_TRUE(err.contains(QStringLiteral("Can not export album to file: ") + movie)) << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("Backcover of album...")));
    EXPECT_EQ(OtherFiles(dir.Path(), files), QStringList());
}

namespace {
// A saved album, and a settings store whose temp folder is the named folder beside it.
struct BurnFolders {
    explicit BurnFolders(const QString& tempName) : temp(dir.File(tempName + QLatin1Char('/'))) {
        QDir().mkpath(temp);
        QSettings store(config.Path() + QStringLiteral("Marovin Software/Pictavo.conf"),
                        QSettings::IniFormat);
        store.beginGroup(QStringLiteral("SOFTWARE/Marovin Software/Pictavo"));
        store.setValue(QStringLiteral("Default Temp Path"), temp);
        album = SaveAlbum(dir, {});
    }
    // A file where the video folder must go: the authoring cannot make it, so the image
    // cannot be made and the burn fails after the drive is prepared.
    bool BlockVideoFolder() const {
        QFile blocker(temp + QStringLiteral("VIDEO_TS"));
        return blocker.open(QIODevice::WriteOnly);
    }
    TestDir dir, config;
    QString temp, album;
};
} // namespace

TEST(ExportTool, ListsTheBurnersOrSaysWhyNot) {
    const ToolRun run = RunTool({QStringLiteral("--list-burners")});
    // Machines without a drive are the rule here; one with drives lists each.
    if (run.exitCode == 1) {
        EXPECT_TRUE(
            run.err.endsWith(QStringLiteral("A error raised in TBurnDevices.FindDevices() when try to list "
                                            "devices. Can not list all CD/DVD devices in the system.\n")))
            << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    } else {
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QRegularExpression line(QStringLiteral("^\\d+\t[^\t]+\t[^\t]+\tCD (yes|no)\tDVD (yes|no)$"));
        const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_FALSE(lines.isEmpty());
        for (const QString& text : lines)
            EXPECT_TRUE(line.match(text).hasMatch()) << text.toStdString();
    }
}

TEST(ExportTool, BurnsADVDOntoAFileDrive) {
    BurnFolders folders(QStringLiteral("temp folder"));
    const auto& [dir, config, temp, album] = folders;
    const QString iso = dir.File(QStringLiteral("disc.iso"));
    QProcess process;
    PrepareTool(process, config);
    process.start(ToolPath(), {QStringLiteral("--type"), QStringLiteral("dvd"), QStringLiteral("--burn"),
                               QStringLiteral("stdio:") + iso, album});
    ASSERT_TRUE(process.waitForFinished(300000));
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(process.exitCode(), 0) << err.toStdString();
    EXPECT_EQ(out, QStringLiteral("The album: Summer has been exported to a DVD.\n"));
    // Each log line as it was added, with its time.
    for (const char* step :
         {"Process begin...", "Create DVD image item...OK!", "Initialize DVD burn device...OK!",
          "Create DVD-Video image...OK!", "Burning...OK!", "Eject DVD...OK!"})
        EXPECT_TRUE(QRegularExpression(QRegularExpression::escape(QString::fromLatin1(step)) +
                                       QStringLiteral(" \\([^()]+\\)\n"))
                        .match(err)
                        .hasMatch())
            << step << "\n"
            << err.toStdString();
    // The movie was made where the wizard makes it, and authored beside it.
    const QString movie = temp + QStringLiteral("Temp.mpg");
    EXPECT_EQ(ProbeMovie(movie).video, QStringLiteral("mpeg2video,720,480"));
    EXPECT_TRUE(QFileInfo::exists(temp + QStringLiteral("VIDEO_TS/VIDEO_TS.IFO")));

    QProcess dvd;
    dvd.start(QStringLiteral("lsdvd"), {iso});
    ASSERT_TRUE(dvd.waitForFinished(60000));
    const QString titles = QString::fromUtf8(dvd.readAllStandardOutput());
    EXPECT_EQ(
        titles.count(QRegularExpression(QStringLiteral("^Title: "), QRegularExpression::MultilineOption)), 1)
        << titles.toStdString();
}

TEST(ExportTool, AFailedBurnWithoutATerminalGivesUpWithTheWizardsWords) {
    BurnFolders folders(QStringLiteral("temp"));
    ASSERT_TRUE(folders.BlockVideoFolder());
    const auto& [dir, config, temp, album] = folders;
    QProcess process;
    PrepareTool(process, config);
    process.start(ToolPath(), {QStringLiteral("--type"), QStringLiteral("dvd"), QStringLiteral("--burn"),
                               QStringLiteral("stdio:") + dir.File(QStringLiteral("disc.iso")), album});
    ASSERT_TRUE(process.waitForFinished(300000));
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(process.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(out.isEmpty()) << out.toStdString();
    const QString expected = QStringLiteral(
        "A error raised in TBurnDevices.BurnDVDDiskFromMpegFile() when try to create DVD-Video "
        "image; ");
    const QString question =
        QStringLiteral("Invalid burn device or DVD disc. Please insert a blank DVD disc to DVD "
                       "burn device and click Yes to try again or click No to abort.\n");
    const QString aborted = QStringLiteral("Burn process has been aborted. The album: Summer exported to ") +
                            temp + QStringLiteral("Temp.mpg\n");
    const qsizetype failure = err.indexOf(expected);
    ASSERT_GE(failure, 0) << err.toStdString();
    // The failure, then the question, then the answer No taken for want of a terminal.
    EXPECT_GT(err.indexOf(question), failure) << err.toStdString();
    EXPECT_TRUE(err.endsWith(aborted)) << err.toStdString();
    EXPECT_EQ(err.count(question), 1);
}

TEST(ExportTool, OnATerminalYesBurnsAgainAndNoGivesUp) {
    // script(1) gives the exporter a terminal whose keyboard is the text fed in here.
    const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
    if (script.isEmpty())
        GTEST_SKIP() << "script(1) is not installed";
    BurnFolders folders(QStringLiteral("temp"));
    ASSERT_TRUE(folders.BlockVideoFolder());
    const auto& [dir, config, temp, album] = folders;
    const QStringList command{ToolPath(),
                              QStringLiteral("--type"),
                              QStringLiteral("dvd"),
                              QStringLiteral("--burn"),
                              QStringLiteral("stdio:") + dir.File(QStringLiteral("disc.iso")),
                              album};
    QStringList quoted;
    for (const QString& part : command)
        quoted << QStringLiteral("'") + part + QStringLiteral("'");
    QProcess process;
    PrepareTool(process, config);
    process.start(script,
                  {QStringLiteral("-qec"), quoted.join(QLatin1Char(' ')), QStringLiteral("/dev/null")});
    ASSERT_TRUE(process.waitForStarted());
    // An answer it does not know, then Yes, then No.
    process.write("maybe\ny\nn\n");
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(300000));
    const QString all = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_EQ(process.exitCode(), 1) << all.toStdString();
    // Two attempts, three questions answered, then the wizard's abort message.
    EXPECT_EQ(all.count(QStringLiteral("Process begin...")), 2) << all.toStdString();
    EXPECT_EQ(all.count(QStringLiteral("Try again? [y/n] ")), 3) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Burn process has been aborted. The album: Summer exported to ") +
                             temp + QStringLiteral("Temp.mpg")))
        << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("no terminal to answer on")));
}

// Before any frame is made: a DVD burn whose movie the disc cannot hold is refused with
// both sizes, and a movie, MP4 or MPEG, that its folder cannot hold is refused naming the
// folder and both sizes. Nothing is left in the folder.
TEST(ExportTool, RefusesAMovieItsDiscOrFolderCannotHold) {
    TestDir dir;
    SmallFolder small(dir.File(QStringLiteral("small")), 1 << 20);
    if (!small.Mounted())
        GTEST_SKIP() << "no file system of 1 MB can be mounted here";
    const QString photo = WritePhoto(dir.File(QStringLiteral("p.jpg")), 64, 48);
    const struct {
        const char* name;
        int photos;
        QStringList arguments;
        QString movie;
        const char* said;
    } cases[] = {
        // 1,500 photos of 22 s each: over 4.7 GB of DVD.
        {"DVD too big for its disc",
         1500,
         {"--type", "dvd", "--burn", "stdio:" + dir.File(QStringLiteral("disc.iso"))},
         small.File(QStringLiteral("movie.mpg")),
         "^pictavo-export: The movie will need about \\d+ MB, but a DVD holds 4482 MB\\. It will not fit on "
         "the "
         "disc: choose fewer photos, or make a Video CD or an MP4 instead\\.$"},
        {"DVD without room in its folder",
         20,
         {"--type", "dvd", "--burn", "stdio:" + dir.File(QStringLiteral("disc.iso"))},
         small.File(QStringLiteral("movie.mpg")),
         "^pictavo-export: There is not enough free space in .*/small: the movie needs about \\d+ MB there, "
         "but "
         "only 1 MB are free\\."},
        {"MP4 without room in its folder",
         20,
         {"--type", "mp4"},
         small.File(QStringLiteral("movie.mp4")),
         "^pictavo-export: There is not enough free space in .*/small: the movie needs about \\d+ MB there, "
         "but "
         "only 1 MB are free\\."},
        {"1080p MP4 without room in its folder",
         20,
         {"--type", "mp4-1080"},
         small.File(QStringLiteral("hd.mp4")),
         "^pictavo-export: There is not enough free space in .*/small: the movie needs about \\d+ MB there, "
         "but "
         "only 1 MB are free\\."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString album =
            SaveAlbum(dir, std::vector<AlbumPhoto>(
                               c.photos, AlbumPhoto{photo, QStringLiteral("Hill"), QStringLiteral("View")}));
        const ToolRun run = RunTool(c.arguments + QStringList{album, c.movie});
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        EXPECT_TRUE(QRegularExpression(QString::fromLatin1(c.said), QRegularExpression::MultilineOption)
                        .match(run.err)
                        .hasMatch())
            << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("Converting"))) << "no frame was made";
        EXPECT_EQ(QDir(dir.File(QStringLiteral("small")))
                      .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList());
        EXPECT_FALSE(QFileInfo::exists(dir.File(QStringLiteral("disc.iso"))));
    }
}

// 700 photos make some five hours of Video CD, whose size is known before it is made: an
// image or a burn of it is refused before any work, with the fit and no tool's words,
// and nothing is written.
TEST(ExportTool, AVideoCdThatCannotFitIsRefusedBeforeAnyWork) {
    TestDir dir;
    const QString photo = WritePhoto(dir.File(QStringLiteral("p.jpg")), 64, 48);
    const QString album = SaveAlbum(
        dir, std::vector<AlbumPhoto>(700, AlbumPhoto{photo, QStringLiteral("Hill"), QStringLiteral("View")}));
    const QString movie = dir.File(QStringLiteral("movie.mpg"));
    const QString image = dir.File(QStringLiteral("disc.cue"));
    const QStringList ways[] = {{QStringLiteral("--disc-image"), image},
                                {QStringLiteral("--burn"), QStringLiteral("0")}};
    for (const QStringList& way : ways) {
        SCOPED_TRACE(way.join(QLatin1Char(' ')).toStdString());
        const ToolRun run = RunTool(QStringList{QStringLiteral("--type"), QStringLiteral("vcd")} + way +
                                    QStringList{album, movie});
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        EXPECT_TRUE(QRegularExpression(
                        QStringLiteral("^pictavo-export: The movie will need about \\d+ MB, but a Video CD "
                                       "of 80 minutes holds 797 MB\\. It will not fit on the disc: choose "
                                       "fewer photos, or make a DVD or an MP4 instead\\.$"),
                        QRegularExpression::MultilineOption)
                        .match(run.err)
                        .hasMatch())
            << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("You may still go on"))) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("vcdimager"))) << run.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(movie));
        EXPECT_FALSE(QFileInfo::exists(image));
        EXPECT_FALSE(QFileInfo::exists(dir.File(QStringLiteral("disc.bin"))));
    }
}
