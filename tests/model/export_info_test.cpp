// Runs pictavo-export --info on an album written by the model.
#include "model/album.h"
#include "picture_fixtures.h"
#include "temp_dir.h"
#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>

namespace {
// Result of one run of the tool. exitCode stays -1 and both texts stay empty when the run does not
// finish within a minute or ends abnormally.
struct ToolRun {
    int exitCode = -1;
    QString out, err;
};

ToolRun Export(const QStringList& arguments) {
    QProcess process;
    // Under CTest the build folder is given; run by hand, the test binary sits in build/tests/.
    QString build = qEnvironmentVariable("PICTAVO_BINARY_DIR");
    if (build.isEmpty())
        build = QCoreApplication::applicationDirPath() + "/..";
    process.start(build + "/Pictavo/pictavo-export", arguments);
    ToolRun run;
    // A timeout or crash returns the default result, which the exit code checks in the tests then
    // reject.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

TEST(ExportInfo, PrintsTheSampleAlbum) {
    TestDir dir;
    for (const char* name : {"beach.jpg", "gone.jpg", "hill.png"})
        fixtures::WriteFile(dir.File(name), "x");
    // The creator has a non-ASCII letter, to check that UTF-8 passes through the saved file and
    // the tool's output.
    TAlbum album("Summer", QString::fromUtf8("Anne Müller"), 3, 0);
    album.SetDate(ToDateTimeValue(QDate(2024, 7, 1), QTime(10, 20, 30)));
    album.SetDescription("Two weeks by the sea.\nAnd one hill.");
    for (const char* name : {"beach.jpg", "gone.jpg", "hill.png"})
        album.AddPhoto(dir.File(name));
    album.GetPhoto(0)->SetName("Beach");
    album.GetPhoto(0)->SetDescription("Morning");
    album.GetPhoto(0)->SetDate(ToDateTimeValue(QDate(2024, 7, 2), QTime(8, 0)));
    album.GetPhoto(2)->SetName("Hill");
    album.GetPhoto(2)->SetDate(ToDateTimeValue(QDate(2024, 7, 9), QTime(0, 0)));
    const QString file = dir.File("summer.abm");
    // gone.jpg is removed only after saving, so the album file still lists three photos and the
    // tool must skip one.
    album.SaveToFile(file);
    QFile::remove(dir.File("gone.jpg")); // a missing picture is left out

    const ToolRun run = Export({"--info", file});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The movie sizes follow (see ShowsTheSizeOfEachTypesMovie).
    EXPECT_EQ(run.out.left(run.out.indexOf("Movie sizes (estimated):\n")).toStdString(),
              QString::fromUtf8("Album: Summer\n"
                                "Creator: Anne Müller\n"
                                "Date: 2024-07-01 10:20:30\n"
                                "Description: Two weeks by the sea.\n"
                                "             And one hill.\n"
                                "Class: 3\n"
                                "Photos: 2\n"
                                "Photo 0\n"
                                "  File: %1\n"
                                "  Name: Beach\n"
                                "  Description: Morning\n"
                                "  Date: 2024-07-02 08:00:00\n"
                                "Photo 1\n"
                                "  File: %2\n"
                                "  Name: Hill\n"
                                "  Description: \n"
                                "  Date: 2024-07-09\n")
                  .arg(dir.File("beach.jpg"), dir.File("hill.png"))
                  .toStdString());
    // The photo left out is named on standard error (after whatever Qt itself may say
    // about the environment).
    const QString one =
        "pictavo-export: 1 photo of the album is missing and left out:\n  " + dir.File("gone.jpg") + "\n";
    // endsWith rather than equality, since Qt may write to standard error first. The count check
    // makes sure the missing file is named only once.
    EXPECT_TRUE(run.err.endsWith(one)) << run.err.toStdString();
    EXPECT_EQ(run.err.count("gone.jpg"), 1);
    // With a second picture gone, the message switches to the plural form and lists both files in
    // album order.
    QFile::remove(dir.File("hill.png"));
    const ToolRun two = Export({"--info", file});
    const QString both =
        QStringLiteral("pictavo-export: 2 photos of the album are missing and left out:\n  %1\n  %2\n")
            .arg(dir.File("gone.jpg"), dir.File("hill.png"));
    EXPECT_TRUE(two.err.endsWith(both)) << two.err.toStdString();
    EXPECT_TRUE(two.out.contains("Photos: 1\n"));
}

// The album's music is listed after the photos, a missing file is named on standard error
// with the missing photos, and an album without music shows no music line at all.
TEST(ExportInfo, ListsTheMusic) {
    TestDir dir;
    for (const char* name : {"beach.jpg", "one song.mp3", "lost.ogg"})
        fixtures::WriteFile(dir.File(name), "x");
    TAlbum album("Summer", "Ann", 0, 0);
    album.AddPhoto(dir.File("beach.jpg"));
    album.SetMusicFiles({dir.File("one song.mp3"), dir.File("lost.ogg")});
    const QString file = dir.File("summer.abm");
    album.SaveToFile(file);
    // Removed after saving, so the album file still lists two music files.
    QFile::remove(dir.File("lost.ogg"));

    const ToolRun run = Export({"--info", file});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The music section sits directly before the movie sizes and counts only the file that still
    // exists.
    EXPECT_TRUE(
        run.out.contains("Music: 1\n  File: " + dir.File("one song.mp3") + "\nMovie sizes (estimated):\n"))
        << run.out.toStdString();
    EXPECT_TRUE(run.err.endsWith("pictavo-export: 1 music file of the album is missing and left out:\n  " +
                                 dir.File("lost.ogg") + "\n"))
        << run.err.toStdString();

    album.SetMusicFiles({});
    album.SaveToFile(file);
    EXPECT_FALSE(Export({"--info", file}).out.contains("Music"));
}

// After the album, the size of each export type's movie in whole megabytes: every type
// has one, MP4s included; twenty photos make a larger movie than one, of each type; a
// disc's movie file is the disc's movie, so both are the same size.
TEST(ExportInfo, ShowsTheSizeOfEachTypesMovie) {
    TestDir dir;
    fixtures::WriteFile(dir.File("beach.jpg"), "x");
    // Saves an album of the given number of photos, all the same file with a name and description.
    // It then runs --info and maps each type name to its megabytes, taken from the lines after the
    // heading.
    const auto sizes = [&](int photos) {
        TAlbum album("Summer", "Ann", 0, 0);
        for (int i = 0; i < photos; ++i) {
            album.AddPhoto(dir.File("beach.jpg"));
            album.GetPhoto(i)->SetName("Beach");
            album.GetPhoto(i)->SetDescription("Morning");
        }
        const QString file = dir.File("summer.abm");
        album.SaveToFile(file);
        const ToolRun run = Export({"--info", file});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        const qsizetype at = run.out.indexOf("Movie sizes (estimated):\n");
        // Greater than zero, not just found, because the album lines come before the heading.
        EXPECT_GT(at, 0) << run.out.toStdString();
        std::map<QString, long long> megabytes;
        // Static, so the pattern is compiled once for both calls. MultilineOption lets ^ and $
        // match at each line.
        static const QRegularExpression line(QStringLiteral("^  ([a-z0-9-]+): (\\d+) MB$"),
                                             QRegularExpression::MultilineOption);
        for (const QRegularExpressionMatch& m : line.globalMatch(run.out.mid(at)))
            megabytes[m.captured(1)] = m.captured(2).toLongLong();
        return megabytes;
    };
    const auto one = sizes(1);
    const auto twenty = sizes(20);
    const char* types[] = {"dvd",           "svcd",          "vcd", "mpeg-dvd", "mpeg-svcd", "mpeg-vcd",
                           "mpeg1-800x600", "mpeg2-800x600", "mp4", "mp4-720",  "mp4-1080"};
    // Equal counts, together with the per-type checks below, mean the tool lists exactly these
    // eleven types and no more.
    EXPECT_EQ(one.size(), std::size(types));
    for (const char* type : types) {
        SCOPED_TRACE(type);
        ASSERT_EQ(one.count(type), 1u);
        EXPECT_GT(one.at(type), 0);
        EXPECT_GT(twenty.at(type), one.at(type));
    }
    for (const auto& [disc, file] :
         {std::pair{"dvd", "mpeg-dvd"}, {"svcd", "mpeg-svcd"}, {"vcd", "mpeg-vcd"}})
        EXPECT_EQ(twenty.at(disc), twenty.at(file)) << disc;
}

TEST(ExportInfo, RefusesWhatIsNotAnAlbumWithAClearMessage) {
    TestDir dir;
    // Real PNG bytes under an album file name, so the tool must look at the content rather than
    // the extension.
    fixtures::WriteFile(dir.File("photo.abm"), fixtures::Encode(fixtures::Quadrants(8, 8), "png"));
    const struct {
        QStringList arguments;
        int exitCode;
        const char* message;
    } cases[] = {
        {{"--info", dir.File("photo.abm")}, 1, "is not an album file"},
        {{"--info", dir.File("missing.abm")}, 1, "does not exist"},
        {{"--info"}, 2, "--info needs an album file"},
        {{}, 2, "Nothing to do"},
        {{"--frobnicate"}, 2, "frobnicate"},
    };
    // Exit code 1 means a file that cannot be used and 2 means wrong arguments. In every case
    // nothing goes to standard output.
    for (const auto& c : cases) {
        const ToolRun run = Export(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}
} // namespace
