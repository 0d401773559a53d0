/*
 * Table-driven tests of the path helpers: joining, extracting names and extensions, forcing an
 * extension and collapsing doubled slashes. Other tests cover turning typed text into a file name,
 * finding the program folder, creating chains of folders and emptying a folder of its files.
 */
#include "app/paths.h"
#include "temp_dir.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// One table row: inputs a and b and the expected result; b is left empty for helpers that take one
// argument.
struct Case {
    const char* a;
    const char* b;
    const char* expected;
};

TEST(Paths, JoinPath) {
    // The result has exactly one slash between the parts and ends in a slash when b is empty; an
    // empty a gives a path starting at "/".
    const Case cases[] = {
        {"/a", "b", "/a/b"}, {"/a/", "b", "/a/b"}, {"/a", "", "/a/"},
        {"/a/", "", "/a/"},  {"", "b", "/b"},      {"", "", "/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JoinPath(c.a, c.b), QString(c.expected)) << c.a << " + " << c.b;
}

TEST(Paths, NameExtensionAndCollapse) {
    const Case names[] = {
        {"photo.jpg", "", ""}, {"/x/photo.jpg", "", "photo.jpg"}, {"/x/", "", ""}, {"host:file", "", "file"}};
    for (const Case& c : names)
        EXPECT_EQ(ExtractNamePart(c.a), QString(c.expected)) << c.a;

    const Case extensions[] = {
        {"/my.dir/file", "", "dir/file"}, {"a.b.jpg", "", "jpg"}, {"noext", "", ""}, {"trailing.", "", ""}};
    for (const Case& c : extensions)
        EXPECT_EQ(GetExtension(c.a), QString(c.expected)) << c.a;

    const Case ensure[] = {{"holiday", "abm", "holiday.abm"},
                           {"holiday.ABM", "abm", "holiday.ABM"},
                           {"/my.dir/file", "abm", "/my.dir/file"}};
    for (const Case& c : ensure)
        EXPECT_EQ(EnsureExtension(c.a, c.b), QString(c.expected)) << c.a;

    const Case collapse[] = {
        {"a//b", "", "a/b"}, {"a///b", "", "a//b"}, {"a////b", "", "a//b"}, {"/a/b/", "", "/a/b/"}};
    for (const Case& c : collapse)
        EXPECT_EQ(CollapseBackslashes(c.a), QString(c.expected)) << c.a;
}

// A proposed file name keeps everything the user typed except what a file name cannot
// hold.
TEST(Paths, ProposedFileName) {
    const struct {
        QString text, expected;
    } cases[] = {
        {"Trip 1/2: Paris?", "Trip 1-2: Paris?"},
        {"/etc/passwd", "-etc-passwd"},
        {QString("a") + QChar(0) + "b", "a-b"},
        {"Ünïcode * <x> | \\ \"q\"", "Ünïcode * <x> | \\ \"q\""},
        {".", "Album"},
        {"..", "Album"},
        {"...", "..."},
        {"../up", "..-up"},
    };
    // Only slashes and NUL become '-'; a name that is just "." or ".." becomes "Album", while
    // "..." is kept.
    for (const auto& c : cases)
        EXPECT_EQ(ProposedFileName(c.text), c.expected) << c.text.toStdString();
}

TEST(Paths, ProgramFolderIsTheTestBinaryFolder) {
    const QString folder = GetProgramFolder();
    ASSERT_TRUE(folder.endsWith('/'));
    // Expects the test binary to be named test_app.
    EXPECT_TRUE(QFile::exists(folder + "test_app"));
}

TEST(Paths, ForceFoldersCreatesParentsAndRefusesImpossiblePaths) {
    TestDir dir;
    const QString deep = dir.Path() + "one/two/three/";
    EXPECT_TRUE(ForceFolders(deep));
    EXPECT_TRUE(QDir(deep).exists());
    EXPECT_TRUE(ForceFolders(deep)); // existing: true at once

    // A parent that is a plain file can never hold a folder; nothing is created.
    QFile blocker(dir.File("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The call fails and leaves nothing behind.
    EXPECT_FALSE(ForceFolders(dir.Path() + "file/sub/leaf/"));
    EXPECT_FALSE(QDir(dir.Path() + "file/sub").exists());

    // A relative path never reaches an existing folder.
    EXPECT_FALSE(ForceFolders("no-such-relative-root-xyz/inner/"));
    EXPECT_FALSE(QDir("no-such-relative-root-xyz").exists());
}

TEST(Paths, DeleteFolderFilesKeepsSubfolders) {
    TestDir dir;
    for (const char* name : {"a.txt", "b.mpg", ".hidden"}) {
        QFile f(dir.File(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(dir.Path()).mkpath("sub"));
    QFile inner(dir.File("sub/keep.txt"));
    ASSERT_TRUE(inner.open(QIODevice::WriteOnly));
    inner.close();

    // Deletes plain and hidden files but keeps subfolders and their contents; a folder that does
    // not exist also reports success.
    EXPECT_TRUE(DeleteFolderFiles(dir.Path()));
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).size(), 0);
    EXPECT_TRUE(QFile::exists(dir.File("sub/keep.txt")));
    EXPECT_TRUE(DeleteFolderFiles(dir.Path() + "missing/"));
}
} // namespace
