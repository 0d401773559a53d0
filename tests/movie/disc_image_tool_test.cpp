// pictavo-export --disc-image: the DVD's ISO and the CD's cue/bin read back by the disc
// readers, and the target folder's faults.
#include "../platform/burn_fixture.h"
#include "movie/movie_estimate.h"
#include "movie_fixtures.h"
#include "platform/mcl/mcl_encoder.h"
#include "temp_dir.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace moviefx;

namespace {

// The exporter with a settings store of its own, so the program folder's defaults apply.
ToolRun RunExport(const QStringList& arguments) {
    // PICTAVO_BINARY_DIR names the build folder; without it, the parent of this test's folder is
    // used.
    QString build = qEnvironmentVariable("PICTAVO_BINARY_DIR");
    if (build.isEmpty())
        build = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
    // The fresh config folder, passed as XDG_CONFIG_HOME, keeps any user settings away from the
    // exporter. It is removed when this function returns, after the process has ended.
    TestDir config;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.Path());
    // The offscreen platform lets the exporter run without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(build + QStringLiteral("/Pictavo/pictavo-export"), arguments);
    ToolRun run;
    // After five minutes, or if the process crashes, the run returns with nothing filled in, so
    // the caller's exit-code and output checks fail.
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// An album without photos keeps the movie short. The exporter's message expects it to be named
// Summer.
QString SaveEmptyAlbum(const TestDir& dir) {
    auto album = MakeAlbum({});
    const QString file = dir.File(QStringLiteral("album.abm"));
    album->SaveToFile(file);
    return file;
}

QStringList FilesIn(const QString& folder) {
    // Hidden files and folders are listed too, without . and .., sorted by name, so any leftover
    // temporary part shows up.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

void WriteFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    // A failed ASSERT here only leaves this helper; the calling test carries on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

// Reads "Title: 01, Length: 00:01:02.500" as 62.5 seconds. The result is -1 when no such line
// exists, so the EXPECT_NEAR against the movie's length fails.
double LsdvdTitleSeconds(const QString& said) {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral(R"(Title: 01, Length: (\d+):(\d+):(\d+\.\d+))")).match(said);
    return m.hasMatch()
               ? m.captured(1).toDouble() * 3600 + m.captured(2).toDouble() * 60 + m.captured(3).toDouble()
               : -1;
}

} // namespace

// Each disc type's image, under the name the user gave, replacing an older image; the
// movie comes back from it whole.
TEST(DiscImageTool, ImagesReadBackAsTheirDiscs) {
    TestDir dir;
    const QString album = SaveEmptyAlbum(dir);
    const QString images = dir.File(QStringLiteral("my images"));
    ASSERT_TRUE(QDir().mkpath(images));
    const struct {
        const char* type;
        const char* given;
        QStringList files;
    } cases[] = {
        {"dvd", "Summer", {"Summer.iso"}},
        {"vcd", "Summer.bin", {"Summer.cue", "Summer.bin"}},
        {"svcd", "Sommer λ.cue", {"Sommer λ.cue", "Sommer λ.bin"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        for (const QString& file : c.files)
            WriteFile(images + QLatin1Char('/') + file, "an older image");
        const QString movie = dir.File(QStringLiteral("%1.mpg").arg(c.type));
        const ToolRun run = RunExport({QStringLiteral("--type"), c.type, QStringLiteral("--tv"),
                                       QStringLiteral("pal"), QStringLiteral("--disc-image"),
                                       images + QLatin1Char('/') + QString::fromUtf8(c.given), album, movie});
        ASSERT_EQ(run.exitCode, 0) << run.err.constData();
        QStringList full;
        for (const QString& file : c.files)
            full.append(images + QLatin1Char('/') + file);
        // The output names the type in capitals and joins the image files with " and ", cue before
        // bin.
        EXPECT_EQ(QString::fromUtf8(run.out),
                  QStringLiteral("The album: Summer has been saved as the %1 disc image %2\n")
                      .arg(QString::fromLatin1(c.type).toUpper(), full.join(QStringLiteral(" and "))));
        // Nothing else: no temporary part is left.
        QStringList sorted = c.files;
        // FilesIn sorts by name, so the expected list is sorted the same way.
        sorted.sort();
        EXPECT_EQ(FilesIn(images), sorted);
        if (QLatin1String(c.type) == QLatin1String("dvd")) {
            const QString iso = full.first();
            const ToolRun listed = RunTool(QStringLiteral("lsdvd"), {iso});
            EXPECT_EQ(listed.exitCode, 0) << listed.err.constData();
            const QString said = QString::fromUtf8(listed.out);
            EXPECT_TRUE(said.contains(QStringLiteral("Longest track: 01"))) << said.toStdString();
            // One title; the disc's own name has a line of its own ("Disc Title: ...").
            EXPECT_EQ(said.count(QRegularExpression(QStringLiteral("^Title: \\d+"),
                                                    QRegularExpression::MultilineOption)),
                      1)
                << said.toStdString();
            // lsdvd's title length must agree with the probed movie length within one second.
            EXPECT_NEAR(LsdvdTitleSeconds(said), ProbeMovie(movie).duration, 1.0) << said.toStdString();
            const ToolRun info =
                RunTool(QStringLiteral("isoinfo"), {QStringLiteral("-d"), QStringLiteral("-i"), iso});
            EXPECT_TRUE(info.out.contains("Volume id: Pictavo DVD\n")) << info.out.constData();
            // The free-space check's image size holds for the image made.
            EXPECT_LE(QFileInfo(iso).size(), DiscImageBytes(QFileInfo(movie).size(), MclPresetDvd));
        } else {
            const QString cue = full.first();
            const ToolRun info =
                RunToolIn(images, QStringLiteral("vcd-info"), {QStringLiteral("--cue-file"), cue});
            EXPECT_EQ(info.exitCode, 0) << info.err.constData();
            EXPECT_TRUE(info.out.contains(QLatin1String(c.type) == QLatin1String("vcd") ? "VCD 2.0 detected"
                                                                                        : "SVCD detected"))
                << info.out.constData();
            TestDir rip;
            const ToolRun ripped =
                RunToolIn(rip.Path(), QStringLiteral("vcdxrip"), {QStringLiteral("--cue-file"), cue});
            EXPECT_EQ(ripped.exitCode, 0) << ripped.err.constData();
            const QByteArray back = ReadAll(rip.File(QStringLiteral("avseq01.mpg")));
            EXPECT_FALSE(back.isEmpty());
            // The ripped track must be byte-for-byte the exported movie.
            EXPECT_TRUE(back == ReadAll(movie)) << "ripped " << back.size() << " bytes";
            // The free-space check's image size holds for the image vcdimager made.
            const std::int64_t bin = QFileInfo(full.last()).size();
            EXPECT_LE(bin, CdImageBytes(QFileInfo(movie).size()));
            // The bin may be at most 100 raw 2352-byte CD sectors smaller than CdImageBytes, so
            // the estimate stays close.
            EXPECT_GE(bin, CdImageBytes(QFileInfo(movie).size()) - 100 * 2352);
        }
        // Removing this case's images leaves the folder empty for the next case's file check.
        for (const QString& file : full)
            QFile::remove(file);
    }
}

// A folder that is full keeps its older image and gets no partial one; a folder that
// is not there is refused before any movie is made.
TEST(DiscImageTool, TargetFaultsLeaveNoPartialImage) {
    TestDir dir;
    const QString album = SaveEmptyAlbum(dir);
    {
        // A 512 KiB folder is far too small for a DVD image; without one the test is skipped.
        SmallFolder small(dir.File(QStringLiteral("small")), 512 * 1024);
        if (!small.Ok())
            GTEST_SKIP() << "no small folder can be made here";
        const QString older = small.File(QStringLiteral("disc.iso"));
        WriteFile(older, "an older image");
        const QString movie = dir.File(QStringLiteral("movie.mpg"));
        const ToolRun run =
            RunExport({QStringLiteral("--type"), QStringLiteral("dvd"), QStringLiteral("--tv"),
                       QStringLiteral("pal"), QStringLiteral("--disc-image"), older, album, movie});
        EXPECT_EQ(run.exitCode, 1);
        // A mounted small folder is caught by the free-space check before the movie is made;
        // otherwise only the image save fails.
        if (small.Mounted()) {
            // Its room shows: the export stops before the movie, naming the folder.
            EXPECT_TRUE(run.err.contains("pictavo-export: There is not enough free space in " +
                                         dir.File(QStringLiteral("small")).toUtf8() +
                                         ": the movie needs about "))
                << run.err.constData();
            EXPECT_FALSE(QFileInfo::exists(movie));
        } else {
            EXPECT_TRUE(run.err.contains("Can not save the disc image " + older.toUtf8()))
                << run.err.constData();
        }
        // Either way, the older image is unchanged and it is the only file in the folder.
        EXPECT_EQ(ReadAll(older), QByteArray("an older image"));
        EXPECT_EQ(FilesIn(QFileInfo(older).absolutePath()), QStringList{QStringLiteral("disc.iso")});
    }
    {
        // A CD's image is made in its own folder: one without room for it stops the
        // export before the movie, naming the folder.
        SmallFolder small(dir.File(QStringLiteral("small cd")), 1 << 20);
        // Without a mounted small folder the CD case is left out, as there is nothing to run out
        // of room.
        if (small.Mounted()) {
            const QString cue = small.File(QStringLiteral("disc.cue"));
            WriteFile(cue, "an older image");
            const QString movie = dir.File(QStringLiteral("cd.mpg"));
            const ToolRun run = RunExport({QStringLiteral("--type"), QStringLiteral("vcd"),
                                           QStringLiteral("--disc-image"), cue, album, movie});
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.err.contains("pictavo-export: There is not enough free space in " +
                                         dir.File(QStringLiteral("small cd")).toUtf8() + ": the movie needs about "))
                << run.err.constData();
            EXPECT_FALSE(QFileInfo::exists(movie));
            EXPECT_EQ(ReadAll(cue), QByteArray("an older image"));
        }
    }
    // The folder "no such folder" does not exist, so the export must stop before making never.mpg.
    const QString nowhere = dir.File(QStringLiteral("no such folder/disc"));
    const ToolRun run =
        RunExport({QStringLiteral("--type"), QStringLiteral("vcd"), QStringLiteral("--disc-image"), nowhere,
                   album, dir.File(QStringLiteral("never.mpg"))});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("does not exist")) << run.err.constData();
    EXPECT_FALSE(QFileInfo::exists(dir.File(QStringLiteral("never.mpg"))));
}
