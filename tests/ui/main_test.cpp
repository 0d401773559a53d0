/*
 * Tests the main window's start-up: MissingOptionFolders, which names the option folders that are
 * not on disk, and the first paint of TfrmMain, which creates the options, shows the splash and,
 * after the splash closes, checks the folders. InstalledFolders saves a store naming five real
 * folders in a test folder, as a later run of the program finds it. StartUp gives the main window
 * a splash, clicks Close as soon as it is enabled and waits up to ten seconds for the start-up to
 * finish.
 */
#include "app/constants.h"
#include "app/options.h"
#include "model/album_recovery.h"
#include "scripted_dialogs.h"
#include "temp_dir.h"
#include "ui/widgets/enquire_script.h"
#include "ui/widgets/folder_check.h"
#include "ui/widgets/frm_enquire.h"
#include "ui/main_window/frm_init.h"
#include "ui/main_window/frm_main.h"
#include "ui/widgets/image_button.h"
#include "widget_helpers.h"
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Five real folders and a store that names them, as a later run of the program finds it.
class InstalledFolders {
public:
    InstalledFolders() {
        // The store and recovery folder are set first, so the options saved here and every
        // TOptions a test makes later use this test's folder.
        TOptions::SetStoreFile(dir.File("Pictavo.conf"));
        TAlbumRecovery::SetFolder(dir.File("Recovery"));
        TOptions options;
        options.SetTempletPath(Make("Templet"));
        options.SetAlbumPath(Make("Album"));
        options.SetTempPath(Make("Temp"));
        options.SetOutputPath(Make("Output"));
        options.SetFunctionPath(Make("Function"));
        options.Save();
    }
    ~InstalledFolders() { TOptions::SetStoreFile(QString()); }
    // Gives a folder in the form the options read it back, with a trailing "/", for comparing with
    // what MissingOptionFolders and AlbumPath return.
    QString Folder(const QString& name) const { return dir.Path() + name + "/"; }

    // Public so tests can also make files beside the folders.
    TestDir dir;

private:
    QString Make(const QString& name) {
        QDir().mkpath(dir.File(name));
        return dir.File(name); // stored without the trailing "/", read back with it
    }
};

TEST(FolderCheck, NamesTheMissingFoldersInTheirOrder) {
    InstalledFolders folders;
    TOptions options;
    options.Load();
    EXPECT_TRUE(MissingOptionFolders(options).isEmpty());

    const QStringList names = {"Templet", "Album", "Temp", "Output", "Function"};
    // Each folder in turn is removed alone, must be the only one named, and is made again so the
    // next round starts with all five present.
    for (const QString& name : names) {
        TOptions one;
        one.Load();
        ASSERT_TRUE(QDir(folders.Folder(name)).removeRecursively());
        EXPECT_EQ(MissingOptionFolders(one), QStringList{folders.Folder(name)}) << name.toStdString();
        QDir().mkpath(folders.Folder(name));
    }

    // Two gone at once come in the fixed order, whatever the order they went in.
    QDir(folders.Folder("Function")).removeRecursively();
    QDir(folders.Folder("Templet")).removeRecursively();
    // options was loaded before any folder was removed, yet it reports the removals, so the check
    // looks at the disk at call time rather than at load time.
    EXPECT_EQ(MissingOptionFolders(options),
              QStringList({folders.Folder("Templet"), folders.Folder("Function")}));
    // A plain file where a folder should be does not count as the folder.
    QFile file(folders.dir.File("Function"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(MissingOptionFolders(options).contains(folders.Folder("Function")));
}

// Runs the main window's start-up as the program does: the first paint shows the splash,
// which the test closes as soon as it offers Close.
void StartUp(TfrmMain& main, TfrmInit& splash) {
    // Must be set before show, because the first paint runs the start-up that shows this splash.
    main.frmInit = &splash;
    WhenShown(&splash, [&] {
        Until([&] {
            // Close is enabled only once the worker is done, so this waits for the loading to end.
            if (!splash.btnClose->isEnabled())
                return false;
            QTest::mouseClick(splash.btnClose, Qt::LeftButton);
            return true;
        });
    });
    Watchdog(&splash);
    main.show();
    // StartedUp becomes true once the whole start-up, the folder check included, has run; ten
    // seconds is the limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return main.StartedUp(); }, 10000));
}

TEST(MainWindow, FirstPaintRunsTheStartUpWithAllFoldersPresent) {
    InstalledFolders folders;
    TfrmMain main;
    TfrmEnquire enquire;
    TfrmInit splash;
    EnquireScript script;
    EXPECT_EQ(main.windowTitle(), "Zendra Pictavo 4.0");
    // Before the first paint, main holds no options at all.
    EXPECT_FALSE(main.Options) << "options are created on the first paint";
    StartUp(main, splash);

    EXPECT_TRUE(main.isMaximized());
    ASSERT_TRUE(main.Options);
    EXPECT_EQ(main.Options->AlbumPath, folders.Folder("Album"));
    // Loading the saved options does not count as a change.
    EXPECT_FALSE(main.Options->Modified);
    EXPECT_EQ(main.labInf1->text(), TfrmMain::WelcomeLine());
    EXPECT_TRUE(main.labInf1->text().startsWith("Welcome to use Zendra Pictavo 4.0"));
    EXPECT_TRUE(main.labInf1->text().contains(MakerName));
    EXPECT_TRUE(main.labInf1->isVisible());
    // With no album open, only the commands that need none are enabled.
    for (TImageButton* off :
         {main.btnSaveAlbum, main.btnSaveAlbumAs, main.btnDeleteAlbum, main.btnProperty, main.btnExprot})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    for (TImageButton* on : {main.btnNewAlbum, main.btnOpenAlbum, main.btnOptions, main.btnHelp})
        EXPECT_TRUE(on->isEnabled()) << on->objectName().toStdString();
    EXPECT_TRUE(script.asked.isEmpty()) << "nothing is missing, so nothing is asked";
    EXPECT_TRUE(splash.WorkDone());
}

TEST(MainWindow, DeletedAlbumFolderOpensTheOptionsAfterTheSplash) {
    InstalledFolders folders;
    // Removed before main exists, so the first paint finds the Album folder missing.
    ASSERT_TRUE(QDir(folders.Folder("Album")).removeRecursively());
    TfrmMain main;
    TfrmEnquire enquire;
    TfrmInit splash;
    EnquireScript script;
    auto scripted = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs* dialogs = scripted.get();
    // main takes ownership of the dialogs; the raw pointer is kept to read their counters
    // afterwards.
    main.Dialogs = std::move(scripted);
    StartUp(main, splash);

    // The missing folder opens the options dialog once, and no question is asked through the
    // enquire window.
    EXPECT_EQ(dialogs->optionsShown, 1);
    EXPECT_TRUE(script.asked.isEmpty());
    EXPECT_TRUE(splash.WorkDone()) << "the check comes after the splash";
}
} // namespace
