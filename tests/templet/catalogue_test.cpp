#include "recording_ports.h"
#include "temp_dir.h"
#include "templet/templets.h"
#include "templet_fixtures.h"
#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QStringList AllVariants = {"good",        "empty",     "missing_export", "null_info",
                                 "padded_text", "bad_jpeg",  "wild_pointer",   "negative_count",
                                 "huge_list",   "bad_index", "bad_music"};

TEST(TTemplets, ShowsWhatReadsCleanlyAndRefusesEachBrokenPluginWithItsReason) {
    TestDir folder, temp;
    for (const QString& v : AllVariants)
        ASSERT_TRUE(QFile::copy(FixturePlugin(v), folder.File("act_" + v + ".so")));
    QFile text(folder.File("act_not_a_library.so"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("this is not a shared library\n");
    text.close();
    // Not matching the pattern: never opened.
    ASSERT_TRUE(QFile::copy(FixturePlugin("null_info"), folder.File("other_good.so")));

    RecordingProgressBar bar;
    TTemplets catalogue;
    FixtureCallLog log(temp.File("calls.log"));
    catalogue.Search(folder.Path(), temp.Path(), &bar);
    // Information only, and released also for the plug-ins that were refused.
    const QStringList calls = log.Calls();
    EXPECT_FALSE(calls.isEmpty());
    for (const QString& call : calls)
        EXPECT_TRUE(call == "TempletInfoAlloc" || call == "TempletInfoFree") << call.toStdString();
    ExpectBalancedCalls(calls);

    // Faults found only when the whole template is read stay in the catalogue.
    QStringList shown;
    for (int i = 0; i < catalogue.Count(); ++i) {
        shown << catalogue.Items(i)->LibraryPath;
        EXPECT_EQ(catalogue.Items(i)->Name, "Fixture");
        EXPECT_FALSE(catalogue.Items(i)->Preview.isNull());
    }
    shown.sort();
    QStringList expectedShown;
    for (const char* v :
         {"bad_index", "bad_music", "empty", "good", "huge_list", "negative_count", "padded_text"})
        expectedShown << folder.File(QStringLiteral("act_%1.so").arg(QLatin1String(v)));
    EXPECT_EQ(shown, expectedShown);
    EXPECT_EQ(catalogue.Items(catalogue.Count()), nullptr);

    const std::map<QString, QString> reasons = {
        {"not_a_library", "the library does not load"},
        {"missing_export", "the export \"TempletBoxAFree\" is missing"},
        {"null_info", "TempletInfoAlloc handed out no record"},
        {"bad_jpeg", "the picture of the preview is not a valid JPEG picture"},
        {"wild_pointer", "the picture of the preview points to unreadable memory"},
    };
    const QStringList refused = catalogue.Refused();
    ASSERT_EQ(refused.size(), static_cast<qsizetype>(reasons.size())) << refused.join('\n').toStdString();
    for (const auto& [variant, reason] : reasons) {
        const QString prefix = folder.File("act_" + variant + ".so: ");
        bool found = false;
        for (const QString& message : refused)
            found = found || (message.startsWith(prefix) && message.contains(reason));
        EXPECT_TRUE(found) << variant.toStdString() << " not refused with \"" << reason.toStdString()
                           << "\" in:\n"
                           << refused.join('\n').toStdString();
    }

    // One step per file, then hidden.
    const int files = static_cast<int>(AllVariants.size()) + 1;
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.Max(), files - 1);
    std::vector<int> steps;
    for (int i = 0; i < files; ++i)
        steps.push_back(i);
    EXPECT_EQ(bar.positions.front(), 0);
    EXPECT_EQ(std::vector<int>(bar.positions.begin() + 1, bar.positions.end()), steps);
    EXPECT_EQ(bar.visibility, (std::vector<bool>{true, false}));
    for (const QString& path : expectedShown)
        EXPECT_FALSE(LibraryStillLoaded(path));
}

TEST(TTemplets, EmptyFolderGivesEmptyCatalogueAndOnlyHidesTheBar) {
    TestDir folder, temp;
    RecordingProgressBar bar;
    TTemplets catalogue;
    catalogue.Search(folder.Path(), temp.Path(), &bar);
    EXPECT_EQ(catalogue.Count(), 0);
    EXPECT_TRUE(catalogue.Refused().isEmpty());
    EXPECT_TRUE(bar.positions.empty());
    EXPECT_EQ(bar.visibility, std::vector<bool>{false});

    // No bar and a folder that does not exist at all: nothing to show, no crash.
    catalogue.Search(folder.File("missing/"), temp.Path(), nullptr);
    EXPECT_EQ(catalogue.Count(), 0);
}

// Only regular files are opened as libraries. A pipe of that name would block the
// loader until someone writes to it; here the test holds the pipe's write end with a
// few bytes in it, so a loader that did open it would read them and go on instead of
// hanging, and the bytes left over show whether anyone read.
TEST(TTemplets, PipesAndDevicesNamedLikeTemplatesAreNeverOpened) {
    TestDir folder, temp;
    ASSERT_TRUE(QFile::copy(FixturePlugin("good"), folder.File("act_good.so")));
    const QByteArray pipePath = QFile::encodeName(folder.File("act_x.so"));
    ASSERT_EQ(mkfifo(pipePath.constData(), 0600), 0);
    const int pipe = open(pipePath.constData(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(pipe, 0);
    const char marker[] = "untouched";
    ASSERT_EQ(write(pipe, marker, sizeof marker), static_cast<ssize_t>(sizeof marker));
    ASSERT_TRUE(QFile::link("/dev/zero", folder.File("act_zero.so")));

    TTemplets catalogue;
    catalogue.Search(folder.Path(), temp.Path(), nullptr);
    EXPECT_EQ(catalogue.Count(), 1);
    EXPECT_TRUE(catalogue.Refused().isEmpty()) << catalogue.Refused().join('\n').toStdString();
    char left[sizeof marker] = {};
    EXPECT_EQ(read(pipe, left, sizeof left), static_cast<ssize_t>(sizeof marker));
    EXPECT_STREQ(left, marker);

    // Named directly, the pipe is refused with a reason and still not read.
    ASSERT_EQ(write(pipe, marker, sizeof marker), static_cast<ssize_t>(sizeof marker));
    TTemplet templet(temp.Path());
    EXPECT_FALSE(templet.LoadInfo(folder.File("act_x.so")));
    EXPECT_TRUE(templet.LastError().contains("not a regular file")) << templet.LastError().toStdString();
    EXPECT_EQ(read(pipe, left, sizeof left), static_cast<ssize_t>(sizeof marker));
    close(pipe);
}

} // namespace
