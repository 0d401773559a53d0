/*
 * Tests how the program finds its files and its default folders. LocateProgramFiles looks at the
 * folders around the program to decide between a self-contained folder and an install with
 * separate library and data folders. ComputeDefaultFolders puts the defaults either inside the
 * program folder or under the user's pictures, videos, cache and data folders. CurrentUserFolders
 * reads those user folders from the environment and the desktop settings. A first Load on a new
 * store creates the defaults that follow the user.
 */
#include "app/constants.h"
#include "app/options.h"
#include "app/program_files.h"
#include "temp_dir.h"
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {
// The library and data folders, relative to the program folder, as in a bin, lib and share
// install.
const QString kLibrary = QStringLiteral("../lib/pictavo");
const QString kData = QStringLiteral("../share/pictavo");

// An ASSERT in a void helper returns only from the helper, so the test goes on after a failed
// mkpath.
void MakeFolders(const QString& root, const QStringList& folders) {
    for (const QString& folder : folders)
        ASSERT_TRUE(QDir().mkpath(root + folder)) << qPrintable(folder);
}

// Which layout a program folder is taken for, from the folders found around it.
TEST(ProgramFiles, LayoutFromTheFoldersAroundTheProgram) {
    struct Case {
        const char* what;
        QStringList folders;
        const char* program;
        bool selfContained;
        const char* library;
        const char* data;
    };
    // Only the installed case, with Templet under the library folder and none beside the program,
    // is not self-contained; a bare folder with no Templet still counts as self-contained.
    const Case cases[] = {
        {"staged folder", {"Pictavo/Templet"}, "Pictavo/", true, "Pictavo/", "Pictavo/"},
        {"installed",
         {"usr/bin", "usr/lib/pictavo/Templet", "usr/share/pictavo"},
         "usr/bin/",
         false,
         "usr/lib/pictavo/",
         "usr/share/pictavo/"},
        // A copy of the staged folder put into a bin folder is still self-contained.
        {"staged folder beside an install",
         {"usr/bin/Templet", "usr/lib/pictavo/Templet"},
         "usr/bin/",
         true,
         "usr/bin/",
         "usr/bin/"},
        {"bare folder", {"bare"}, "bare/", true, "bare/", "bare/"},
    };
    for (const Case& c : cases) {
        TestDir dir;
        MakeFolders(dir.Path(), c.folders);
        const ProgramFiles files = LocateProgramFiles(dir.File(c.program), kLibrary, kData);
        EXPECT_EQ(files.programFolder, dir.File(c.program)) << c.what;
        EXPECT_EQ(files.selfContained, c.selfContained) << c.what;
        EXPECT_EQ(files.libraryFolder, dir.File(c.library)) << c.what;
        EXPECT_EQ(files.dataFolder, dir.File(c.data)) << c.what;
    }
}

TEST(ProgramFiles, DefaultFoldersFollowTheUserUnlessTheProgramFolderIsItsOwnAndWritable) {
    // Fields in order: pictures, videos, cache, data.
    const UserFolders user{"/home/u/Bilder/", "/home/u/Videos/", "/home/u/.cache/", "/home/u/.local/share/"};
    ProgramFiles staged;
    staged.programFolder = staged.libraryFolder = staged.dataFolder = "/opt/Pictavo/";
    // Fields in order: program, library, data folder, then selfContained.
    ProgramFiles installed{"/usr/bin/", "/usr/lib/pictavo/", "/usr/share/pictavo/", false};

    // Self-contained and writable: all five defaults are subfolders of the program folder, and
    // followUser is false.
    const DefaultFolders own = ComputeDefaultFolders(staged, true, user);
    EXPECT_FALSE(own.followUser);
    EXPECT_EQ(own.templet, "/opt/Pictavo/Templet/");
    EXPECT_EQ(own.album, "/opt/Pictavo/Album/");
    EXPECT_EQ(own.temp, "/opt/Pictavo/Temp/");
    EXPECT_EQ(own.output, "/opt/Pictavo/Output/");
    EXPECT_EQ(own.function, "/opt/Pictavo/Function/");

    struct Case {
        const char* what;
        const ProgramFiles& files;
        bool writable;
        const char* templet;
    };
    // An installed program never keeps albums in its library folder, even when the
    // user could write it (an install into ~/.local).
    const Case userCases[] = {{"read-only staged folder", staged, false, "/opt/Pictavo/Templet/"},
                              {"installed, read-only", installed, false, "/usr/lib/pictavo/Templet/"},
                              {"installed, writable", installed, true, "/usr/lib/pictavo/Templet/"}};
    // Templet stays in the library folder in every case; album, output, temp and function go under
    // the user's folders.
    for (const Case& c : userCases) {
        const DefaultFolders folders = ComputeDefaultFolders(c.files, c.writable, user);
        EXPECT_TRUE(folders.followUser) << c.what;
        EXPECT_EQ(folders.templet, c.templet) << c.what;
        EXPECT_EQ(folders.album, "/home/u/Bilder/Pictavo/") << c.what;
        EXPECT_EQ(folders.output, "/home/u/Videos/Pictavo/") << c.what;
        EXPECT_EQ(folders.temp, "/home/u/.cache/pictavo/Temp/") << c.what;
        EXPECT_EQ(folders.function, "/home/u/.local/share/pictavo/Function/") << c.what;
    }
}

// Restores the environment variables a test changes.
class EnvironmentScope {
public:
    void Set(const char* name, const QByteArray& value) {
        // Saves the old value and whether the variable was set at all, so a variable that was
        // unset is unset again rather than left empty.
        saved_.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qputenv(name, value);
    }
    ~EnvironmentScope() {
        // Restores in reverse, so a variable set twice ends with the value it had before the first
        // Set.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->wasSet)
                qputenv(it->name, it->value);
            else
                qunsetenv(it->name);
        }
    }

private:
    struct Saved {
        const char* name;
        QByteArray value;
        bool wasSet;
    };
    QList<Saved> saved_;
};

// The pictures and videos folders are the ones the user named in the desktop's
// settings (xdg-user-dirs), not fixed English names.
TEST(ProgramFiles, UserFoldersComeFromTheDesktopSettings) {
    TestDir dir;
    const QString home = dir.File("home");
    MakeFolders(home, {"/.config", "/Bilder", "/Filme"});
    QFile dirs(home + "/.config/user-dirs.dirs");
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    // The entries use $HOME, so HOME must point at the temporary home before the lookup.
    dirs.write("XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_VIDEOS_DIR=\"$HOME/Filme\"\n");
    dirs.close();

    EnvironmentScope env;
    // Each folder variable points into the temporary folder, so the result does not depend on the
    // real user's folders.
    env.Set("HOME", home.toUtf8());
    env.Set("XDG_CONFIG_HOME", (home + "/.config").toUtf8());
    env.Set("XDG_CACHE_HOME", (home + "/cache").toUtf8());
    env.Set("XDG_DATA_HOME", (home + "/data").toUtf8());

    // Each folder comes back with a trailing slash.
    const UserFolders user = CurrentUserFolders();
    EXPECT_EQ(user.pictures, home + "/Bilder/");
    EXPECT_EQ(user.videos, home + "/Filme/");
    EXPECT_EQ(user.cache, home + "/cache/");
    EXPECT_EQ(user.data, home + "/data/");
}

// Defaults that follow the user are made on the first start; the program folder's own
// are left to the staging, and a folder deleted later still opens the options dialog.
TEST(ProgramFiles, FirstLoadMakesTheUsersDefaultFolders) {
    TestDir dir;
    // The defaults are globals, so they are saved here and restored at the end.
    const QString saved[] = {DefaultTempletPath, DefaultAlbumPath, DefaultTempPath, DefaultOutputPath,
                             DefaultFunctionPath};
    const bool savedFollow = DefaultFoldersFollowUser;
    DefaultTempletPath = dir.File("lib/Templet/");
    DefaultAlbumPath = dir.File("Pictures/Pictavo/");
    DefaultTempPath = dir.File("cache/pictavo/Temp/");
    DefaultOutputPath = dir.File("Videos/Pictavo/");
    DefaultFunctionPath = dir.File("data/pictavo/Function/");

    TOptions::SetStoreFile(dir.File("first.conf"));
    DefaultFoldersFollowUser = false;
    // When the defaults do not follow the user, Load creates no folders.
    TOptions{}.Load();
    EXPECT_FALSE(QDir(DefaultAlbumPath).exists());

    TOptions::SetStoreFile(dir.File("second.conf"));
    DefaultFoldersFollowUser = true;
    // When they do, a new store makes all five.
    TOptions{}.Load();
    for (const QString& folder :
         {DefaultTempletPath, DefaultAlbumPath, DefaultTempPath, DefaultOutputPath, DefaultFunctionPath})
        EXPECT_TRUE(QDir(folder).exists()) << qPrintable(folder);

    ASSERT_TRUE(QDir(DefaultAlbumPath).removeRecursively());
    TOptions again;
    // Load on an existing store does not create a deleted folder again, but it keeps the path.
    again.Load();
    EXPECT_FALSE(QDir(DefaultAlbumPath).exists());
    EXPECT_EQ(again.AlbumPath, DefaultAlbumPath);

    TOptions::SetStoreFile(QString());
    DefaultFoldersFollowUser = savedFollow;
    DefaultTempletPath = saved[0];
    DefaultAlbumPath = saved[1];
    DefaultTempPath = saved[2];
    DefaultOutputPath = saved[3];
    DefaultFunctionPath = saved[4];
}
} // namespace
