// Album files named on the command line open once the start-up is done, each the way
// File/Open opens it.
#include "app/options.h"
#include "main_window_fixture.h"
#include "model/album.h"
#include "model/work_list.h"
#include "picture_fixtures.h"
#include "scripted_dialogs.h"
#include "temp_dir.h"
#include "ui/main_window/album_list.h"
#include "ui/widgets/enquire_script.h"
#include "ui/widgets/frm_enquire.h"
#include "ui/main_window/frm_main.h"
#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class StartAlbumsTest : public ::testing::Test {
protected:
    void SetUp() override { StoreOwnFolders(dir); }
    void TearDown() override {
        QDir::setCurrent(savedCurrent);
        TOptions::SetStoreFile(QString());
    }

    // An album with two photos saved under the given name in the test folder.
    QString SavedAlbum(const QString& fileName, const QString& albumName) {
        TAlbum album(albumName, "Ann", 0, 0);
        album.Description = "about " + albumName;
        for (const char* letter : {"A", "B"}) {
            const QString photo = dir.File(albumName + letter + ".jpg");
            QFile file(photo);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(fixtures::Encode(fixtures::Quadrants(64, 48), "jpeg"));
            file.close();
            album.AddPhoto(photo);
        }
        album.SaveToFile(dir.File(fileName));
        return dir.File(fileName);
    }
    QString Written(const QString& fileName, const QByteArray& content) {
        QFile file(dir.File(fileName));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return dir.File(fileName);
    }

    // Starts a main window given the files as the program's arguments.
    void Start(const QStringList& files) {
        main = std::make_unique<TfrmMain>();
        main->Dialogs = std::make_unique<ScriptedDialogs>();
        main->StartAlbumFiles = files;
        main->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return main->StartedUp(); }, 10000));
    }

    TestDir dir;
    QString savedCurrent = QDir::currentPath();
    std::unique_ptr<TfrmMain> main;
};

// Good files open in the order given, the last one selected; a relative name is taken
// from the folder the program was started in, so a later save goes back to the same file.
// Files that are missing, not albums, or folders get File/Open's message one by one and
// the good ones still open.
TEST_F(StartAlbumsTest, OpensTheGoodFilesAndNamesEveryBadOne) {
    const QString trip = SavedAlbum("trip.abm", "Trip");
    SavedAlbum("home.abm", "Home");
    const QString junk = Written("junk.abm", QByteArray("\x00\xff\x10garbage", 10));
    const QString text = Written("notes.txt", "[Album]\r\nName=x\r\n");
    ASSERT_TRUE(QDir::setCurrent(dir.Path()));

    EnquireScript script; // every message closed from its title bar
    Start({trip, dir.File("gone.abm"), junk, "home.abm", text, dir.Path()});

    ASSERT_EQ(main->WorkList->AlbumCount(), 2);
    EXPECT_EQ(main->WorkList->GetAlbum(0)->Name, "Trip");
    EXPECT_EQ(main->WorkList->GetAlbum(0)->PhotoCount(), 2);
    EXPECT_EQ(main->WorkList->GetAlbum(1)->Name, "Home");
    EXPECT_EQ(main->WorkList->GetAlbum(1)->FileName, dir.File("home.abm"));
    EXPECT_EQ(main->SelectedAlbum(), main->WorkList->GetAlbum(1));

    ASSERT_EQ(script.asked.size(), 4);
    for (const auto& question : script.asked)
        EXPECT_EQ(question.message, "Can not open the file or the file is not an album file.");
}

} // namespace
