// The authoring library: the burner's two vectors make a complete DVD-Video folder in
// the movie's television system; bad calls are refused without harm.
#include "authoring_fixture.h"
#include "burn_fixture.h"
#include "stand_in.h"
#include "temp_dir.h"
#include <QFileInfo>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

// The video standard written into the title set's information file: "PAL" or "NTSC".
QString AuthoredStandard(const QString& folder) {
    const QByteArray ifo = ReadAll(folder + "/VIDEO_TS/VTS_01_0.IFO");
    if (ifo.size() < 0x202 || !ifo.startsWith("DVDVIDEO-VTS"))
        return {};
    const int standard = (static_cast<unsigned char>(ifo[0x200]) >> 4) & 3;
    return standard == 0 ? QStringLiteral("NTSC") : standard == 1 ? QStringLiteral("PAL") : QString();
}

// Whether the process is there and not just waiting to be reaped.
bool Running(int pid) {
    const QByteArray stat = ReadAll(QStringLiteral("/proc/%1/stat").arg(pid));
    const auto end = stat.lastIndexOf(')');
    return end > 0 && stat.size() > end + 2 && stat[end + 2] != 'Z';
}

// A killed process may take a moment to go on a busy machine; one that was never told
// to stop (the sleeper lasts 20 s) is still there after this.
bool StillRunningAfterAMoment(int pid) {
    for (int i = 0; i < 40 && Running(pid); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return Running(pid);
}

TEST(Authoring, TelevisionSystemFollowsTheMovie) {
    struct Case {
        int tv;
        const char* standard;
    };
    for (const Case c : {Case{MclTvPal, "PAL"}, Case{MclTvNtsc, "NTSC"}}) {
        const QString movie = ShortMovie(MclPresetDvd, c.tv);
        ASSERT_FALSE(movie.isEmpty());
        TestDir dir;
        ASSERT_EQ(AuthorDvd(dir.File(QStringLiteral("work")), movie), 0);
        EXPECT_EQ(AuthoredStandard(dir.File(QStringLiteral("work"))), QString::fromLatin1(c.standard));
        EXPECT_TRUE(QFileInfo(dir.File(QStringLiteral("work/VIDEO_TS/VIDEO_TS.IFO"))).isFile());
        EXPECT_TRUE(QFileInfo(dir.File(QStringLiteral("work/AUDIO_TS"))).isDir());
    }
}

// A name that dvdauthor would otherwise run as a command, and every odd character.
TEST(Authoring, OddMovieAndFolderNamesAreTakenAsNames) {
    const QString source = ShortMovie(MclPresetDvd);
    ASSERT_FALSE(source.isEmpty());
    TestDir dir;
    // dvdauthor would run the second name in our folder and read its output as the movie.
    const QString marker = QDir::current().filePath(QStringLiteral("ran"));
    QFile::remove(marker);
    for (const QString& name : {OddName(QStringLiteral("movie")) + ".mpg", QStringLiteral("touch ran |")}) {
        SCOPED_TRACE(name.toStdString());
        const QString movie = CopyAs(source, dir.File(name));
        ASSERT_FALSE(movie.isEmpty());
        const QString work = dir.File(OddName(QStringLiteral("work")));
        QDir(work).removeRecursively();
        EXPECT_EQ(AuthorDvd(work, movie), 0);
        EXPECT_EQ(AuthoredStandard(work), QStringLiteral("PAL"));
    }
    EXPECT_FALSE(QFileInfo::exists(marker));
}

TEST(Authoring, BadCallsAreRefused) {
    TestDir dir;
    const QString work = dir.File(QStringLiteral("work"));
    const QString text = dir.File(QStringLiteral("notes.mpg"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(100000, 'n'));
    f.close();
    const std::string w = work.toStdString();
    const std::vector<std::vector<std::string>> calls = {
        {"Project3.exe"},
        {"Project3.exe", "-o"},
        {"Project3.exe", "-o", w},
        {"Project3.exe", "-o", w, "-f", text.toStdString(), "-T"},
        {"Project3.exe", "-o", w, "--bogus"},
        {"Project3.exe", "-o", w, "-f", dir.File(QStringLiteral("missing.mpg")).toStdString()},
        {"Project3.exe", "-o", w, "-f", text.toStdString()}, // no sequence header
        {"Project3.exe", "-T", "-o", w},                     // nothing authored yet
    };
    for (const auto& call : calls) {
        const int result = CallAuthoring(call);
        EXPECT_NE(result, 0) << call.size() << " arguments";
        EXPECT_NE(result, -1000) << "the library must load";
    }
    EXPECT_FALSE(QFileInfo::exists(work + "/VIDEO_TS/VIDEO_TS.IFO"));

    void* library = dlopen(PICTAVO_AUTHORING_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr);
    auto entry = reinterpret_cast<int (*)(int, char**)>(dlsym(library, "CreatIFOVOB"));
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(entry(0, nullptr), 0);
    char* nulls[] = {nullptr, nullptr, nullptr};
    EXPECT_NE(entry(3, nulls), 0);
    dlclose(library);
}

TEST(Authoring, AFullFolderFailsWithoutHarm) {
    const QString movie = ShortMovie(MclPresetDvd);
    ASSERT_FALSE(movie.isEmpty());
    TestDir dir;
    SmallFolder small(dir.File(QStringLiteral("small")), 64 * 1024);
    ASSERT_TRUE(small.Ok());
    EXPECT_NE(AuthorDvd(small.File(QStringLiteral("work")), movie), 0);
}

// dvdauthor runs without our descriptors, and a cancel ends it and what it started at
// once: the call answers a failure and no process of it is left.
TEST(Authoring, CancelEndsDvdauthorAndLeavesNoProcess) {
    const QString movie = ShortMovie(MclPresetDvd);
    ASSERT_FALSE(movie.isEmpty());
    TestDir dir;
    const int ours = ::open("/dev/null", O_RDONLY); // not marked close-on-exec
    ASSERT_GE(ours, 3);
    const QString shell = dir.File(QStringLiteral("shell")), sleeper = dir.File(QStringLiteral("sleeper"));
    const QString slept = dir.File(QStringLiteral("slept")), leaked = dir.File(QStringLiteral("leaked"));
    const StandInOnPath dvdauthor(QStringLiteral("dvdauthor"),
                                  QStringLiteral("[ -e /proc/$$/fd/%5 ] && : > '%4'\n"
                                                 "echo $$ > '%1'\n"
                                                 "sleep 20 &\n"
                                                 "echo $! > '%2.part' && mv '%2.part' '%2'\n"
                                                 "wait\n"
                                                 ": > '%3'\n")
                                      .arg(shell, sleeper, slept, leaked)
                                      .arg(ours));
    ASSERT_TRUE(dvdauthor.Ok());
    void* library = dlopen(PICTAVO_AUTHORING_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr);
    const auto cancel = reinterpret_cast<void (*)()>(dlsym(library, "CancelIFOVOB"));
    ASSERT_NE(cancel, nullptr);
    std::thread canceller([&] {
        for (int i = 0; i < 200 && !QFileInfo::exists(sleeper); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        cancel();
    });
    const int result = CallAuthoring(
        {"Project3.exe", "-o", dir.File(QStringLiteral("work")).toStdString(), "-f", movie.toStdString()});
    canceller.join();
    dlclose(library);
    ::close(ours);
    EXPECT_NE(result, 0);
    ASSERT_TRUE(QFileInfo::exists(sleeper)) << "the stand-in ran";
    EXPECT_FALSE(QFileInfo::exists(slept)) << "the call waited for dvdauthor instead of ending it";
    EXPECT_FALSE(QFileInfo::exists(leaked)) << "dvdauthor was given one of our descriptors";
    for (const QString& file : {shell, sleeper}) {
        const int pid = ReadAll(file).trimmed().toInt();
        ASSERT_GT(pid, 0) << file.toStdString();
        EXPECT_FALSE(StillRunningAfterAMoment(pid)) << file.toStdString();
    }
}

} // namespace
