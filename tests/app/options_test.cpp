/*
 * Tests the options store. It covers the first-run defaults written to an INI file, the
 * normalising of stored values, the setters and the Modified flag, and the mapping of rotate-mode
 * text. It also covers failure reports when the store cannot be created, and the window geometry
 * kept in a group of its own. The fixture gives each test a store under its own temporary folder
 * and restores the default store in TearDown.
 */
#include "app/constants.h"
#include "app/options.h"
#include "fatal_recorder.h"
#include "temp_dir.h"
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

namespace {
class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The Default...Path values the tests compare against are read after this call.
        SetSystemConstants();
        // The store's folder does not exist yet, so the first Load has to create it.
        TOptions::SetStoreFile(dir.File("store/Pictavo.conf"));
    }
    void TearDown() override { TOptions::SetStoreFile(QString()); }

    // Reads the file directly, without going through TOptions; SettingsKey without its first
    // character names the group.
    QVariant Stored(const QString& name) {
        QSettings s(TOptions::StoreFile(), QSettings::IniFormat);
        s.beginGroup(SettingsKey.mid(1));
        return s.value(name);
    }
    void Put(const QString& name, const QVariant& value) {
        QSettings s(TOptions::StoreFile(), QSettings::IniFormat);
        s.beginGroup(SettingsKey.mid(1));
        s.setValue(name, value);
    }

    TestDir dir;
};

TEST_F(OptionsTest, FirstRunFillsTheStoreAndReportsEachStep) {
    FatalRecorder fatal;
    TOptions options;
    QStringList lines;
    options.OnStatus = [&](const QString& t) { lines << "status:" + t; };
    options.OnDetail = [&](const QString& t) { lines << "detail:" + t; };
    options.Load();

    // Exactly one status line, then one empty detail, then one detail per default path and a last
    // one for the user settings.
    EXPECT_EQ(lines, QStringList({"status:Loading default options...",
                                  "detail:", "detail:Loading default templet path.",
                                  "detail:Loading default album path.", "detail:Loading default temp path.",
                                  "detail:Loading default Output path.",
                                  "detail:Loading default function path.", "detail:Loading user setting."}));
    // The first Load filled in new values, so the options count as changed.
    EXPECT_TRUE(options.Modified);
    // With no stored rotate mode the default is 1, which is stored as "ierBilinear".
    EXPECT_EQ(options.RotateMode, 1);
    EXPECT_EQ(options.TempletPath, DefaultTempletPath);
    EXPECT_EQ(options.FunctionPath, DefaultFunctionPath);
    for (const QString* p : {&options.TempletPath, &options.AlbumPath, &options.TempPath, &options.OutputPath,
                             &options.FunctionPath})
        EXPECT_TRUE(p->endsWith('/')) << p->toStdString();

    EXPECT_EQ(Stored("Default Templet Path").toString(), DefaultTempletPath);
    EXPECT_EQ(Stored("Default Album Path").toString(), DefaultAlbumPath);
    EXPECT_EQ(Stored("Default Temp Path").toString(), DefaultTempPath);
    EXPECT_EQ(Stored("Default Output Path").toString(), DefaultOutputPath);
    EXPECT_EQ(Stored("Default Function Path").toString(), DefaultFunctionPath);
    // Load Album On Start is stored as an integer, 0 or 1.
    EXPECT_EQ(Stored("Load Album On Start").toInt(), 0);
    EXPECT_EQ(Stored("Rotate Mode").toString(), "ierBilinear");
    EXPECT_TRUE(fatal.reports.isEmpty());

    // A second object on the same store finds every value already there and stays unmodified.
    TOptions later;
    later.Load();
    EXPECT_FALSE(later.Modified);
    EXPECT_EQ(later.AlbumPath, DefaultAlbumPath);
}

TEST_F(OptionsTest, StoredValuesAreNormalised) {
    // Put writes raw values the way a hand edit would, ahead of Load.
    Put("Default Album Path", "/photos/albums");
    Put("Default Temp Path", "");
    Put("Rotate Mode", "IERBICUBIC");
    TOptions options;
    options.Load();
    EXPECT_EQ(options.AlbumPath, "/photos/albums/");
    // An empty path still gets a slash appended, so it becomes "/".
    EXPECT_EQ(options.TempPath, "/");
    // The text match is case-sensitive, so "IERBICUBIC" is unknown and falls back to 1.
    EXPECT_EQ(options.RotateMode, 1);

    Put("Rotate Mode", "ierBicubic");
    TOptions bicubic;
    bicubic.Load();
    EXPECT_EQ(bicubic.RotateMode, 2);
    // Save writes the normalised forms back and clears Modified.
    bicubic.Save();
    EXPECT_EQ(Stored("Default Album Path").toString(), "/photos/albums/");
    EXPECT_EQ(Stored("Rotate Mode").toString(), "ierBicubic");
    EXPECT_FALSE(bicubic.Modified);
}

TEST_F(OptionsTest, SettersAndDefaults) {
    TOptions options;
    options.Load();
    options.Save();
    ASSERT_FALSE(options.Modified);

    // Setting the value it already has leaves Modified false.
    options.SetAlbumPath(options.AlbumPath);
    EXPECT_FALSE(options.Modified);
    QString bare = options.AlbumPath;
    bare.chop(1);
    options.SetAlbumPath(bare); // same folder without its "/": still counts as a change
    EXPECT_TRUE(options.Modified);
    // The slash is added back, so the path equals the default again even though Modified is now
    // set.
    EXPECT_EQ(options.AlbumPath, DefaultAlbumPath);

    options.SetTempPath("/elsewhere");
    options.SetRotateMode(0);
    options.SetLoadAlbumOnStart(true);
    options.Save();
    // Mode 0 is stored as "ierFast", and true is stored as 1.
    EXPECT_EQ(Stored("Rotate Mode").toString(), "ierFast");
    EXPECT_EQ(Stored("Load Album On Start").toInt(), 1);
    EXPECT_EQ(Stored("Default Temp Path").toString(), "/elsewhere/");

    // The reset shows up in the file only after Save.
    options.ResetToDefaults();
    EXPECT_TRUE(options.Modified);
    options.Save();
    EXPECT_EQ(Stored("Default Temp Path").toString(), DefaultTempPath);
    EXPECT_EQ(Stored("Rotate Mode").toString(), "ierBilinear");
    EXPECT_EQ(Stored("Load Album On Start").toInt(), 0);
}

TEST(OptionsText, RotateModeFromText) {
    const std::pair<const char*, int> cases[] = {
        {"ierFast", 0}, {"ierBilinear", 1}, {"ierBicubic", 2}, {"IERBICUBIC", 1}, {"", 1}, {"fast", 1}};
    for (const auto& [text, mode] : cases)
        EXPECT_EQ(TOptions::RotateModeFromText(text), mode) << text;
}

TEST_F(OptionsTest, UnwritableStoreIsReportedAndKeepsValues) {
    // A store whose folder would have to be made inside a plain file cannot be created,
    // whatever the user's rights.
    QFile blocker(dir.File("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TOptions::SetStoreFile(dir.File("blocker/Pictavo.conf"));

    FatalRecorder fatal;
    TOptions options;
    options.Load();
    // A failed Load reports exactly one message and leaves the paths empty.
    ASSERT_EQ(fatal.Messages(), QStringList{"Can not open registry.(Options)"});
    EXPECT_TRUE(options.AlbumPath.isEmpty());
    // Modified stays false after a failed Load.
    EXPECT_FALSE(options.Modified);

    options.SetAlbumPath("/x");
    options.Save();
    // Save adds a second report.
    EXPECT_EQ(fatal.reports.size(), 2);
    EXPECT_TRUE(options.Modified); // nothing was written, so nothing is clean
}

// The window's placement lives beside the options in a group of its own: writing it
// adds no option value, saving the options keeps it, and a store that cannot be read
// or written gives nothing back and says so.
TEST_F(OptionsTest, WindowGeometryIsKeptApartFromTheOptions) {
    // Reads back empty before anything has been written.
    EXPECT_TRUE(TOptions::LoadWindowGeometry().isEmpty()) << "nothing stored yet";
    FatalRecorder fatal;
    TOptions options;
    options.Load();
    // The bytes include a zero, a newline, '=' and ';', so the round trip must keep binary data;
    // the explicit length keeps the bytes after the zero.
    const QByteArray geometry("\x01\xd9\xd0\xcb\0\x03 placement=with;odd\nbytes", 32);
    ASSERT_TRUE(TOptions::SaveWindowGeometry(geometry));
    EXPECT_EQ(TOptions::LoadWindowGeometry(), geometry);

    options.SetAlbumPath(dir.File("albums"));
    options.Save();
    EXPECT_EQ(TOptions::LoadWindowGeometry(), geometry) << "saving the options keeps it";
    QSettings s(TOptions::StoreFile(), QSettings::IniFormat);
    s.beginGroup(SettingsKey.mid(1));
    // The options group holds exactly the seven option keys, so the geometry is stored outside it.
    QStringList keys = s.childKeys();
    keys.sort();
    EXPECT_EQ(keys, QStringList({"Default Album Path", "Default Function Path", "Default Output Path",
                                 "Default Temp Path", "Default Templet Path", "Load Album On Start",
                                 "Rotate Mode"}));
    EXPECT_TRUE(fatal.reports.isEmpty());
    TOptions again;
    again.Load();
    EXPECT_EQ(again.AlbumPath, dir.File("albums") + "/");

    // Hand-edited into something else.
    QSettings(TOptions::StoreFile(), QSettings::IniFormat).setValue("Window/Main Window Geometry", "text");
    // A value of another type under the geometry key reads back empty.
    EXPECT_TRUE(TOptions::LoadWindowGeometry().isEmpty()) << "only what the window wrote is given back";

    QFile blocker(dir.File("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TOptions::SetStoreFile(dir.File("blocker/Pictavo.conf"));
    // With the store impossible to create, saving returns false and loading gives empty.
    EXPECT_FALSE(TOptions::SaveWindowGeometry(geometry));
    EXPECT_TRUE(TOptions::LoadWindowGeometry().isEmpty());
}
} // namespace
