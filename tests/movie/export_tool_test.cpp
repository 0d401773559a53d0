// Runs pictavo-export on albums written here, with the bundled template of the staged
// program folder: the export types, Ctrl-C, and the messages of a failed export.
#include "movie_fixtures.h"
#include "temp_dir.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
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

QString SaveAlbum(const TestDir& dir, const std::vector<PhotoSpec>& photos) {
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
        {{"--type", "mpeg-svcd", "--tv", "pal"}, "mpeg2video,480,480"}, // movie files for burners are NTSC
        {{"--type", "mpeg2-800x600"}, "mpeg2video,800,600"},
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
    std::vector<PhotoSpec> photos;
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
