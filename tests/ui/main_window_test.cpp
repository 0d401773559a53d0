// The main window's commands and reactions, driven through its real controls.
#include "app/constants.h"
#include "app/options.h"
#include "app/paths.h"
#include "app/program_files.h"
#include "fatal_recorder.h"
#include "model/album.h"
#include "model/work_list.h"
#include "picture_fixtures.h"
#include "scripted_dialogs.h"
#include "temp_dir.h"
#include "ui/album_btn.h"
#include "ui/album_list.h"
#include "ui/enquire_script.h"
#include "ui/frm_enquire.h"
#include "ui/frm_main.h"
#include "ui/frm_options.h"
#include "ui/frm_rate1.h"
#include "ui/image_button.h"
#include "ui/photo_list.h"
#include "ui/photo_list_model.h"
#include "ui/photo_list_view.h"
#include "ui/picture_preview.h"
#include "widget_helpers.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// A program folder layout of its own, a settings store naming it, and a main window
// started on it (without the splash) whose dialogs answer from a script.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        TOptions::SetStoreFile(dir.File("Pictavo.conf"));
        TOptions options;
        for (const char* name : {"Templet", "Album", "Temp", "Output", "Function"})
            QDir().mkpath(dir.File(name));
        options.SetTempletPath(dir.File("Templet"));
        options.SetAlbumPath(dir.File("Album"));
        options.SetTempPath(dir.File("Temp"));
        options.SetOutputPath(dir.File("Output"));
        options.SetFunctionPath(dir.File("Function"));
        options.Save();

        main = std::make_unique<TfrmMain>();
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        main->Dialogs = std::move(scripted);
        main->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return main->StartedUp(); }, 10000));
    }
    void TearDown() override {
        main.reset();
        TOptions::SetStoreFile(QString());
    }

    // A small picture file named after its letter.
    QString Picture(const QString& name, QSize size = QSize(64, 48)) {
        const QString path = dir.File(name + ".jpg");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(fixtures::Encode(fixtures::Quadrants(size.width(), size.height()), "jpeg"));
        return path;
    }
    QStringList Pictures(const QStringList& names) {
        QStringList paths;
        for (const QString& n : names)
            paths.append(Picture(n));
        return paths;
    }
    // New album through the toolbar with the dialog's answers.
    int NewAlbum(const QString& name, const QString& creator = "me", int cls = 0) {
        dialogs->albumAnswers.push_back(TAlbumFields{name, creator, "about " + name, cls, false});
        // A click that leaves the pointer where it was: over the New button the status
        // bar would show its note.
        main->btnNewAlbum->click();
        return main->WorkList->AlbumCount() - 1;
    }
    TAlbum* Album(int i) { return main->WorkList->Albums[i].get(); }
    QStringList PhotoNames(TAlbum* album) {
        QStringList names;
        for (const auto& p : album->Photos)
            names.append(QFileInfo(p->FileName).baseName());
        return names;
    }
    QStringList ThumbNames() {
        QStringList names;
        TPhotoListModel* model = main->PhotoList->Model();
        for (int i = 0; i < model->rowCount(); ++i)
            names.append(QFileInfo(model->File(i)).baseName());
        return names;
    }
    void SelectThumbs(std::initializer_list<int> rows) {
        main->lstPhotos->clearSelection();
        for (int row : rows)
            main->lstPhotos->selectionModel()->select(main->PhotoList->Model()->index(row),
                                                      QItemSelectionModel::Select);
    }

    TestDir dir;
    std::unique_ptr<TfrmMain> main;
    ScriptedDialogs* dialogs = nullptr;
};

TEST_F(MainWindowTest, StartsWithAllAlbumAndPhotoCommandsOff) {
    for (QWidget* off : std::initializer_list<QWidget*>{
             main->btnSaveAlbum, main->btnSaveAlbumAs,  main->btnDeleteAlbum, main->btnProperty,
             main->btnExprot,    main->btnAddPhoto,     main->btnSelectAll,   main->btnDeselectAll,
             main->btnSort,      main->btnShowSelected, main->btnLeftTurnL,   main->btnRightTurnL,
             main->btnMoveLeft,  main->btnMoveRight,    main->btnDeletePhoto, main->btnLeftTurn,
             main->btnRightTurn, main->btnAdjust,       main->edtPhotoName,   main->btnPhotoProperty,
             main->chkStretch})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    EXPECT_TRUE(main->chkStretch->isChecked());
    EXPECT_EQ(main->labInf1->text(), TfrmMain::WelcomeLine());
    EXPECT_EQ(dialogs->optionsShown, 0) << "every folder exists";
}

TEST_F(MainWindowTest, EnabledStatesFollowAlbumThumbnailAndPhoto) {
    NewAlbum("Trip");
    Album(0)->AddPhoto(Picture("A"));
    Album(0)->AddPhoto(Picture("B"));
    // A new album is not selected until the user picks it.
    EXPECT_FALSE(main->btnSaveAlbum->isEnabled());
    main->AlbumList->SelectAlbum(0);
    for (QWidget* on : std::initializer_list<QWidget*>{main->btnSaveAlbum, main->btnExprot, main->btnAddPhoto,
                                                       main->btnSelectAll, main->btnSort})
        EXPECT_TRUE(on->isEnabled()) << on->objectName().toStdString();
    EXPECT_FALSE(main->btnDeletePhoto->isEnabled());
    EXPECT_FALSE(main->btnAdjust->isEnabled());

    SelectThumbs({1});
    EXPECT_TRUE(main->btnDeletePhoto->isEnabled());
    EXPECT_TRUE(main->btnAdjust->isEnabled());
    EXPECT_EQ(main->PhotoList->ShownPhoto, 1);
    EXPECT_EQ(main->labInf1->text(), "1 Album(s), 1 Selected.");

    QTest::mouseClick(main->btnDeselectAll, Qt::LeftButton);
    EXPECT_FALSE(main->btnDeletePhoto->isEnabled());

    // Deselecting the album through its menu turns the album and photo commands off.
    main->AlbumList->Buttons[0]->Deselect();
    EXPECT_FALSE(main->btnSaveAlbum->isEnabled());
    EXPECT_FALSE(main->btnAddPhoto->isEnabled());
    EXPECT_EQ(main->PhotoList->ShownAlbum, -1);
    EXPECT_EQ(main->PhotoList->ThumbnailCount(), 0);
}

TEST_F(MainWindowTest, OpenRefusesFilesThatAreNotAlbums) {
    struct Case {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"empty description", "[Album]\r\nName=Trip\r\nCreator=me\r\nDescription=\r\n"},
        {"no creator", "[Album]\r\nName=Trip\r\nDescription=sea\r\n"},
        {"no album section", "[Photo0]\r\nFileName=/x.jpg\r\n"},
        {"binary junk", QByteArray("\x00\xff\x10garbage", 10)},
    };
    for (const Case& c : cases) {
        const QString path = dir.File(QString::fromLatin1(c.name) + ".abm");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();
        EnquireScript script{AnswerClose};
        dialogs->openAnswer = path;
        QTest::mouseClick(main->btnOpenAlbum, Qt::LeftButton);
        ASSERT_EQ(script.asked.size(), 1) << c.name;
        EXPECT_EQ(script.asked[0].message, "Can not open the file or the file is not an album file.");
        EXPECT_EQ(script.asked[0].buttonSet, 1);
        EXPECT_EQ(main->WorkList->AlbumCount(), 0) << c.name;
    }
    // A folder, or a file that has gone, is refused the same way.
    EnquireScript script{AnswerClose};
    dialogs->openAnswer = dir.File("gone.abm");
    QTest::mouseClick(main->btnOpenAlbum, Qt::LeftButton);
    EXPECT_EQ(script.asked.size(), 1);
    EXPECT_EQ(main->WorkList->AlbumCount(), 0);
}

TEST_F(MainWindowTest, OpenSelectsTheNewAlbumAndShowsItsPhotos) {
    NewAlbum("Trip", "Ann", 2);
    Album(0)->AddPhoto(Picture("A"));
    Album(0)->AddPhoto(Picture("B"));
    const QString saved = dir.File("trip.abm");
    Album(0)->SaveToFile(saved);

    dialogs->openAnswer = saved;
    QTest::mouseClick(main->btnOpenAlbum, Qt::LeftButton);
    ASSERT_EQ(main->WorkList->AlbumCount(), 2);
    EXPECT_EQ(main->SelectedAlbum(), Album(1));
    EXPECT_EQ(main->PhotoList->ShownAlbum, 1);
    EXPECT_EQ(ThumbNames(), QStringList({"A", "B"}));
    EXPECT_EQ(main->AlbumList->Buttons[1]->DrawnName(), "Trip") << "redrawn once loaded";
    EXPECT_EQ(main->cbbAlbumList->itemText(1), "Trip");
    EXPECT_TRUE(main->labInf2->text().startsWith("2 Photo(s), 0 Selected."));
}

TEST_F(MainWindowTest, SaveAsAddsTheExtensionAndAsksBeforeOverwriting) {
    NewAlbum("holiday");
    main->AlbumList->SelectAlbum(0);
    dialogs->saveAnswer = dir.File("Album/holiday");
    QTest::mouseClick(main->btnSaveAlbumAs, Qt::LeftButton);
    EXPECT_EQ(dialogs->proposedSaveName, "holiday");
    EXPECT_TRUE(QFile::exists(dir.File("Album/holiday.abm")));
    EXPECT_EQ(Album(0)->FileName, dir.File("Album/holiday.abm"));

    // A second album saved onto the same name: No writes nothing.
    NewAlbum("other");
    main->AlbumList->SelectAlbum(1);
    const QByteArray before = [&] {
        QFile f(dir.File("Album/holiday.abm"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    {
        EnquireScript script{AnswerNo};
        QTest::mouseClick(main->btnSaveAlbumAs, Qt::LeftButton);
        ASSERT_EQ(script.asked.size(), 1);
        EXPECT_EQ(script.asked[0].message,
                  "The file: " + dir.File("Album/holiday.abm") + " has existed, do you want overcast it?");
        EXPECT_TRUE(Album(1)->FileName.isEmpty());
        QFile f(dir.File("Album/holiday.abm"));
        f.open(QIODevice::ReadOnly);
        EXPECT_EQ(f.readAll(), before);
    }
    {
        EnquireScript script{AnswerYes};
        QTest::mouseClick(main->btnSaveAlbumAs, Qt::LeftButton);
        EXPECT_EQ(Album(1)->FileName, dir.File("Album/holiday.abm"));
    }
    // Save with a file name writes there without asking.
    Album(1)->SetCreator("Bo");
    EnquireScript quiet;
    QTest::mouseClick(main->btnSaveAlbum, Qt::LeftButton);
    EXPECT_TRUE(quiet.asked.isEmpty());
    TAlbum reread("", "", 0, 0);
    reread.LoadFromFile(dir.File("Album/holiday.abm"));
    EXPECT_EQ(reread.Creator, "Bo");
}

TEST_F(MainWindowTest, AddingDuplicatesWithYesToAllOrNoToAll) {
    struct Case {
        int firstAnswer;
        QStringList expected;
        QString lastLine1;
    } cases[] = {
        {AnswerYesAll, {"A", "B", "C", "A", "D", "E", "B"}, "Adding 5 of 5 photo(s)."},
        {AnswerNoAll, {"A", "B", "C", "D", "E"}, "Abandon an existent photo."},
    };
    const QStringList chosen = Pictures({"C", "A", "D", "E", "B"});
    for (const Case& c : cases) {
        const int index = NewAlbum("Trip");
        Album(index)->AddPhoto(Picture("A"));
        Album(index)->AddPhoto(Picture("B"));
        dialogs->photoAnswers.push_back(chosen);
        EnquireScript script{c.firstAnswer};
        main->AddPhotos(index);
        ASSERT_EQ(script.asked.size(), 1) << "one question, then the flag answers";
        EXPECT_EQ(script.asked[0].message,
                  "The file " + dir.File("A.jpg") + " existed in the album, do you want add it again?");
        EXPECT_EQ(script.asked[0].buttonSet, 4);
        EXPECT_EQ(PhotoNames(Album(index)), c.expected);
        EXPECT_EQ(ThumbNames(), c.expected) << "the target album is the shown one";
        EXPECT_EQ(main->frmRate1->lab1->text(), c.lastLine1);
        EXPECT_EQ(main->frmRate1->lab2->text(), "File: " + dir.File("B.jpg"));
        EXPECT_FALSE(main->frmRate1->isVisible());
    }
    EXPECT_EQ(dialogs->photoDialogAlbums, QStringList({"Trip", "Trip"}));
}

TEST_F(MainWindowTest, AddingPhotosAsksPerDuplicateAndSkipsOnNo) {
    const int index = NewAlbum("Trip");
    Album(index)->AddPhoto(Picture("A"));
    dialogs->photoAnswers.push_back(QStringList{dir.File("A.jpg"), Picture("B"), dir.File("A.jpg")});
    EnquireScript script{AnswerNo, AnswerYes};
    QTest::mouseClick(main->AlbumList->Buttons[0], Qt::LeftButton);
    QTest::mouseClick(main->btnAddPhoto, Qt::LeftButton);
    EXPECT_EQ(script.asked.size(), 2);
    EXPECT_EQ(PhotoNames(Album(index)), QStringList({"A", "B", "A"}));
}

TEST_F(MainWindowTest, MovePhotosBackAndNextAsBlocks) {
    struct Case {
        bool back;
        std::initializer_list<int> selected;
        QStringList expected;
    } cases[] = {
        {true, {0, 2}, {"A", "C", "B", "D"}},
        {false, {1, 3}, {"A", "C", "B", "D"}},
        {true, {1, 2}, {"B", "C", "A", "D"}},
        {false, {0, 1}, {"C", "A", "B", "D"}},
    };
    const QStringList files = Pictures({"A", "B", "C", "D"});
    for (const Case& c : cases) {
        const int index = NewAlbum("Four");
        for (const QString& f : files)
            Album(index)->AddPhoto(f);
        main->AlbumList->SelectAlbum(index);
        SelectThumbs(c.selected);
        QTest::mouseClick(c.back ? main->btnMoveLeft : main->btnMoveRight, Qt::LeftButton);
        EXPECT_EQ(PhotoNames(Album(index)), c.expected);
        EXPECT_EQ(ThumbNames(), c.expected) << "thumbnails follow the photos";
    }
}

TEST_F(MainWindowTest, ThePreviewFollowsItsPhotoWhenPhotosMoveOrGo) {
    const int index = NewAlbum("Four");
    for (const QString& f : Pictures({"A", "B", "C", "D"}))
        Album(index)->AddPhoto(f);
    main->AlbumList->SelectAlbum(index);
    SelectThumbs({2});
    ASSERT_EQ(main->PhotoList->ShownPhoto, 2);
    QTest::mouseClick(main->btnMoveLeft, Qt::LeftButton); // C to place 1
    EXPECT_EQ(main->PhotoList->ShownPhoto, 1);
    Album(index)->MovePhoto(0, 3); // A to the end: C to place 0
    EXPECT_EQ(main->PhotoList->ShownPhoto, 0);
    Album(index)->DeletePhoto(2); // D, after C
    EXPECT_EQ(main->PhotoList->ShownPhoto, 0);
    Album(index)->MovePhoto(2, 0); // A to the front: C to place 1
    Album(index)->DeletePhoto(0);  // A, before C
    EXPECT_EQ(main->PhotoList->ShownPhoto, 0);
    main->edtPhotoName->selectAll();
    QTest::keyClicks(main->edtPhotoName, "Cliff");
    EXPECT_EQ(PhotoNames(Album(index)), QStringList({"C", "B"}));
    EXPECT_EQ(Album(index)->Photos[0]->Name, "Cliff") << "the name went to the photo in the preview";
    Album(index)->DeletePhoto(0);
    EXPECT_EQ(main->PhotoList->ShownPhoto, -1);
    EXPECT_FALSE(main->edtPhotoName->isEnabled());
}

TEST_F(MainWindowTest, DeletePhotosFromTheLastSelectedToTheFirst) {
    const int index = NewAlbum("Four");
    for (const QString& f : Pictures({"A", "B", "C", "D"}))
        Album(index)->AddPhoto(f);
    main->AlbumList->SelectAlbum(index);
    QList<int> order;
    auto relay = main->WorkList->OnPhotoDeleted;
    main->WorkList->OnPhotoDeleted = [&](TAlbum* a, int ai, int pi) {
        order.append(pi);
        relay(a, ai, pi);
    };
    SelectThumbs({1, 3});
    {
        EnquireScript script{AnswerNo};
        QTest::mouseClick(main->btnDeletePhoto, Qt::LeftButton);
        EXPECT_EQ(script.asked[0].message, "Do you want delete the 2 selected photo?");
        EXPECT_EQ(Album(index)->PhotoCount(), 4);
    }
    EnquireScript script{AnswerYes};
    QTest::mouseClick(main->btnDeletePhoto, Qt::LeftButton);
    EXPECT_EQ(order, QList<int>({3, 1}));
    EXPECT_EQ(PhotoNames(Album(index)), QStringList({"A", "C"}));
    EXPECT_EQ(ThumbNames(), QStringList({"A", "C"}));
}

TEST_F(MainWindowTest, DeletingAnEarlierAlbumKeepsTheShownAlbumForAddingPhotos) {
    NewAlbum("first");
    NewAlbum("second");
    NewAlbum("third");
    main->AlbumList->SelectAlbum(2);
    {
        EnquireScript script{AnswerYes};
        main->DeleteAlbum(Album(0));
        EXPECT_EQ(script.asked[0].message, "Do you want delete this album? (first)");
    }
    ASSERT_EQ(main->WorkList->AlbumCount(), 2);
    EXPECT_EQ(main->PhotoList->ShownAlbum, 1);
    EXPECT_EQ(main->ShownAlbum()->Name, "third");
    EXPECT_EQ(main->cbbAlbumList->count(), 2);
    EXPECT_EQ(main->cbbAlbumList->itemText(0), "second");

    dialogs->photoAnswers.push_back(Pictures({"A"}));
    QTest::mouseClick(main->btnAddPhoto, Qt::LeftButton);
    EXPECT_EQ(Album(1)->Name, "third");
    EXPECT_EQ(PhotoNames(Album(1)), QStringList({"A"}));
    EXPECT_EQ(Album(0)->PhotoCount(), 0);
    EXPECT_EQ(dialogs->photoDialogAlbums, QStringList({"third"}));

    // Deleting the shown album leaves nothing shown and the album commands off.
    EnquireScript script{AnswerYes};
    main->DeleteAlbum(Album(1));
    EXPECT_EQ(main->PhotoList->ShownAlbum, -1);
    EXPECT_EQ(main->PhotoList->ThumbnailCount(), 0);
    EXPECT_FALSE(main->btnSaveAlbum->isEnabled());
    EXPECT_EQ(main->labInf1->text(), "1 Album(s), 0 Selected.");
}

TEST_F(MainWindowTest, SortingAlbumsKeepsTheShownAlbumAndTheComboEntries) {
    NewAlbum("Bravo");
    NewAlbum("Charlie");
    NewAlbum("Alpha");
    main->AlbumList->SelectAlbum(1); // Charlie
    main->SortAlbums(1);             // name ascending
    EXPECT_EQ(Album(0)->Name, "Alpha");
    EXPECT_EQ(Album(2)->Name, "Charlie");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Album(i)->Index, i);
        EXPECT_EQ(main->AlbumList->Buttons[i]->Album, Album(i));
        EXPECT_EQ(main->AlbumList->Buttons[i]->y(), i * 100);
    }
    EXPECT_EQ(main->PhotoList->ShownAlbum, 2);

    dialogs->photoAnswers.push_back(Pictures({"A"}));
    QTest::mouseClick(main->btnAddPhoto, Qt::LeftButton);
    EXPECT_EQ(Album(2)->PhotoCount(), 1) << "added to Charlie, the shown album";
    EXPECT_EQ(dialogs->photoDialogAlbums, QStringList({"Charlie"}));

    // The combo box keeps its order; deleting takes out the album's own entry.
    EnquireScript script{AnswerYes};
    main->DeleteAlbum(Album(0)); // Alpha, third in the combo box
    QStringList left;
    for (int i = 0; i < main->cbbAlbumList->count(); ++i)
        left.append(main->cbbAlbumList->itemText(i));
    EXPECT_EQ(left, QStringList({"Bravo", "Charlie"}));

    // Choosing an entry selects that album's button.
    main->cbbAlbumList->activated(0);
    EXPECT_EQ(main->SelectedAlbum()->Name, "Bravo");
}

TEST_F(MainWindowTest, CloseAsksOnlyWhenSomethingChanged) {
    {
        EnquireScript script;
        EXPECT_TRUE(main->close());
        EXPECT_TRUE(script.asked.isEmpty());
    }
    main->show();
    NewAlbum("Trip");
    {
        EnquireScript script{AnswerNo};
        EXPECT_FALSE(main->close());
        ASSERT_EQ(script.asked.size(), 1);
        EXPECT_EQ(script.asked[0].message, "Do you want abort the modification?");
        EXPECT_TRUE(main->isVisible());
    }
    // Once saved, closing has nothing to lose and asks nothing.
    main->AlbumList->SelectAlbum(0);
    dialogs->saveAnswer = dir.File("Album/trip");
    QTest::mouseClick(main->btnSaveAlbumAs, Qt::LeftButton);
    EnquireScript script;
    EXPECT_TRUE(main->close());
    EXPECT_TRUE(script.asked.isEmpty());
}

TEST_F(MainWindowTest, ExportRefusesAnEmptyAlbum) {
    NewAlbum("Empty");
    main->AlbumList->SelectAlbum(0);
    {
        EnquireScript script{AnswerClose};
        QTest::mouseClick(main->btnExprot, Qt::LeftButton);
        ASSERT_EQ(script.asked.size(), 1);
        EXPECT_EQ(script.asked[0].message,
                  "You can not export the selected album because the album is empty.");
        EXPECT_EQ(dialogs->exportsShown, 0);
    }
    Album(0)->AddPhoto(Picture("A"));
    QTest::mouseClick(main->btnExprot, Qt::LeftButton);
    EXPECT_EQ(dialogs->exportsShown, 1);
    EXPECT_EQ(dialogs->exportFolders,
              QStringList({main->Options->OutputPath, main->Options->TempletPath, main->Options->TempPath}));
}

TEST_F(MainWindowTest, StatusTextsCountAlbumsAndPhotosWithTheSelectedPicture) {
    NewAlbum("one");
    NewAlbum("two");
    const QString a = Picture("A", QSize(100, 75));
    for (int i = 0; i < 12; ++i)
        Album(1)->AddPhoto(i == 4 ? a : Picture(QString("p%1").arg(i)));
    main->AlbumList->SelectAlbum(1);
    EXPECT_EQ(main->labInf1->text(), "2 Album(s), 1 Selected.");
    SelectThumbs({4});
    EXPECT_EQ(main->labInf2->text(), "12 Photo(s), 1 Selected.(" + a + ", 100x75x24)");
    SelectThumbs({4, 5});
    EXPECT_EQ(main->labInf2->text(), "12 Photo(s), 2 Selected.");

    // The note over the New button comes and goes.
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QApplication::sendEvent(main->btnNewAlbum, &enter);
    EXPECT_EQ(main->labInf1->text(), "Create a new album.");
    EXPECT_FALSE(main->labInf2->isVisible());
    QApplication::sendEvent(main->btnNewAlbum, &leave);
    EXPECT_EQ(main->labInf1->text(), "2 Album(s), 1 Selected.");
    EXPECT_TRUE(main->labInf2->isVisible());
}

TEST_F(MainWindowTest, VanishedAndBrokenPicturesKeepTheirPlaceInTheStrip) {
    const int index = NewAlbum("Trip");
    const QStringList files = Pictures({"A", "B", "C"});
    for (const QString& f : files)
        Album(index)->AddPhoto(f);
    QFile::remove(files[1]);
    QFile broken(files[2]);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("not a picture at all");
    broken.close();

    main->AlbumList->SelectAlbum(index);
    EXPECT_EQ(ThumbNames(), QStringList({"A", "B", "C"}));
    TPhotoListModel* model = main->PhotoList->Model();
    for (int row = 0; row < 3; ++row)
        model->data(model->index(row), TPhotoListModel::StateRole); // as drawing does
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return model->StateOf(0) != TPhotoListModel::State::Loading &&
                   model->StateOf(1) != TPhotoListModel::State::Loading &&
                   model->StateOf(2) != TPhotoListModel::State::Loading;
        },
        5000));
    EXPECT_EQ(model->StateOf(0), TPhotoListModel::State::Shown);
    EXPECT_EQ(model->StateOf(1), TPhotoListModel::State::Missing);
    EXPECT_EQ(model->StateOf(2), TPhotoListModel::State::Broken);

    // Selecting the broken one shows it as unreadable without any report.
    FatalRecorder fatal;
    SelectThumbs({2});
    EXPECT_EQ(main->PhotoList->ShownPhoto, 2);
    EXPECT_TRUE(fatal.reports.isEmpty());
}

TEST_F(MainWindowTest, RotatingThePhotosTurnsTheirFilesAndReloadsTheThumbnails) {
    const int index = NewAlbum("Trip");
    Album(index)->AddPhoto(Picture("A", QSize(64, 32)));
    Album(index)->AddPhoto(Picture("B", QSize(64, 32)));
    main->AlbumList->SelectAlbum(index);
    SelectThumbs({0, 1});
    QTest::mouseClick(main->btnRightTurnL, Qt::LeftButton);
    for (const char* name : {"A", "B"})
        EXPECT_EQ(QImage(dir.File(QString(name) + ".jpg")).size(), QSize(32, 64)) << name;
    EXPECT_EQ(main->frmRate1->lab1->text(), "Rotating 2 of 2 file(s).");

    SelectThumbs({0});
    QTest::mouseClick(main->btnLeftTurn, Qt::LeftButton);
    EXPECT_EQ(QImage(dir.File("A.jpg")).size(), QSize(64, 32));
    TPhotoListModel* model = main->PhotoList->Model();
    model->data(model->index(0), TPhotoListModel::StateRole);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->Facts(0).ok; }, 5000));
    EXPECT_EQ(model->Facts(0).size, QSize(64, 32)) << "the thumbnail was read again";
}

TEST_F(MainWindowTest, PhotoNameFieldAndPropertiesChangeTheShownPhoto) {
    const int index = NewAlbum("Trip");
    Album(index)->AddPhoto(Picture("A"));
    main->AlbumList->SelectAlbum(index);
    SelectThumbs({0});
    main->edtPhotoName->selectAll();
    QTest::keyClicks(main->edtPhotoName, "Beach");
    EXPECT_EQ(Album(index)->Photos[0]->Name, "Beach");
    main->chkStretch->setChecked(false);
    EXPECT_FALSE(main->imgPhoto->Fit()) << "unticked: the picture at 100 %";
    main->chkStretch->setChecked(true);
    EXPECT_TRUE(main->imgPhoto->Fit());

    const QString other = Picture("B");
    dialogs->propertyAnswers.push_back(TPhotoFields{"Sunset", "at the pier", other});
    QTest::mouseClick(main->btnPhotoProperty, Qt::LeftButton);
    TPhoto* photo = Album(index)->Photos[0].get();
    EXPECT_EQ(photo->Name, "Sunset");
    EXPECT_EQ(photo->Description, "at the pier");
    EXPECT_EQ(photo->FileName, other);
    EXPECT_EQ(main->edtPhotoName->text(), "Sunset");
    EXPECT_EQ(main->PhotoList->Model()->File(0), other);

    dialogs->adjustAnswers.push_back(true);
    QTest::mouseClick(main->btnAdjust, Qt::LeftButton);
    EXPECT_EQ(dialogs->adjustedFiles, QStringList({other}));
}

TEST_F(MainWindowTest, WheelScrollsTheAlbumColumnOnlyOverIt) {
    for (int i = 0; i < 6; ++i)
        NewAlbum(QString("album %1").arg(i));
    main->AlbumList->ScrollTop();
    const auto wheel = [&](QWidget* over, int delta) {
        const QPoint local = over->rect().center();
        QWheelEvent event(local, over->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &event);
    };
    wheel(main->lstPhotos, -120);
    wheel(main->scrPhoto->viewport(), -120);
    EXPECT_EQ(main->AlbumList->Buttons[0]->y(), 0);
    wheel(main->palAL, -120);
    EXPECT_LT(main->AlbumList->Buttons[0]->y(), 0) << "towards the user moves on";
    const int moved = main->AlbumList->Buttons[0]->y();
    wheel(main->AlbumList->Buttons[1], 120);
    EXPECT_GT(main->AlbumList->Buttons[0]->y(), moved) << "away from the user moves back";

    // A smooth wheel or a touchpad sends small turns: they add up to one album per
    // notch of 120, a turn the other way starts afresh, and two notches at once are two.
    struct Step {
        QList<int> deltas;
        int albumsMoved; // towards the user positive
    };
    const Step steps[] = {
        {{-40, -40}, 0}, {{-40}, 1},  {{-30, -30, -30, -30}, 1}, {{-100, 60}, 0},
        {{-60, -60}, 1}, {{-240}, 2}, {{15, 15, 15, 15}, 0},     {{30, 30, 30, 30, 30, 30, 30, 30}, -2}};
    for (int i = 6; i < 12; ++i)
        NewAlbum(QString("album %1").arg(i)); // room to move both ways
    const auto start = [&] {
        main->AlbumList->ScrollTop();
        for (int i = 0; i < 3; ++i)
            main->AlbumList->ScrollNext();
    };
    for (const Step& step : steps) {
        start();
        for (int i = 0; i < std::abs(step.albumsMoved); ++i)
            step.albumsMoved > 0 ? main->AlbumList->ScrollNext() : main->AlbumList->ScrollBack();
        const int expected = main->AlbumList->Buttons[0]->y();
        start();
        for (int delta : step.deltas)
            wheel(main->palAL, delta);
        EXPECT_EQ(main->AlbumList->Buttons[0]->y(), expected)
            << "step of " << step.deltas.size() << " turns starting " << step.deltas.first();
    }
}

TEST_F(MainWindowTest, DroppedPictureFilesAreAddedToTheShownAlbum) {
    const int index = NewAlbum("Trip");
    main->AlbumList->SelectAlbum(index);
    const QStringList pictures = Pictures({"A", "B"});
    QFile notes(dir.File("notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture");
    notes.close();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(pictures[0]), QUrl::fromLocalFile(dir.File("notes.txt")),
                  QUrl("https://example.org/c.jpg"), QUrl::fromLocalFile(pictures[1])});
    // As a file manager's drag: the strip takes the drag on entering, then the drop.
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main->lstPhotos->viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main->lstPhotos->viewport(), &drop);
    EXPECT_EQ(PhotoNames(Album(index)), QStringList({"A", "B"}));
    EXPECT_EQ(ThumbNames(), QStringList({"A", "B"}));
    EXPECT_TRUE(dialogs->photoDialogAlbums.isEmpty()) << "no dialog for dropped files";
    EXPECT_TRUE(main->AlbumList->Buttons[index]->toolTip().endsWith("(2 photos in album)"));
}

TEST_F(MainWindowTest, SortingPhotosRebuildsTheStripAndPropertiesRedrawTheAlbumOnce) {
    const int index = NewAlbum("Trip");
    for (const QString& f : Pictures({"C", "A", "B"}))
        Album(index)->AddPhoto(f);
    main->AlbumList->SelectAlbum(index);
    main->SortPhotos(3); // file name ascending
    EXPECT_EQ(PhotoNames(Album(index)), QStringList({"A", "B", "C"}));
    EXPECT_EQ(ThumbNames(), QStringList({"A", "B", "C"}));
    EXPECT_EQ(main->PhotoList->ShownAlbum, index);
    EXPECT_TRUE(main->btnAddPhoto->isEnabled());

    int redraws = 0;
    auto relay = main->WorkList->OnAlbumChange;
    main->WorkList->OnAlbumChange = [&](TAlbum* a, int i, int code) {
        ++redraws;
        relay(a, i, code);
    };
    dialogs->albumAnswers.push_back(TAlbumFields{"Island", "Eve", "sea and sun", 3, false});
    QTest::mouseClick(main->btnProperty, Qt::LeftButton);
    TAlbum* album = Album(index);
    EXPECT_EQ(album->Name, "Island");
    EXPECT_EQ(album->Creator, "Eve");
    EXPECT_EQ(album->Description, "sea and sun");
    EXPECT_EQ(album->Class, 3);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(main->AlbumList->Buttons[index]->DrawnName(), "Island");
    EXPECT_EQ(main->cbbAlbumList->itemText(index), "Island");
}

TEST_F(MainWindowTest, AlbumMenuActsOnTheButtonItWasOpenedOn) {
    NewAlbum("first");
    NewAlbum("second");
    main->AlbumList->SelectAlbum(0);
    WhenShown(main->ppmAlbum, [&] { main->ppmAlbum->close(); });
    Watchdog(main->ppmAlbum, 5000);
    emit main->AlbumList->Buttons[1]->customContextMenuRequested(QPoint(5, 5));
    ASSERT_EQ(main->AlbumList->PopupButton(), main->AlbumList->Buttons[1]);
    EXPECT_FALSE(main->mnuSelected->isChecked());

    main->mnuSelected->trigger();
    EXPECT_EQ(main->SelectedAlbum(), Album(1));
    main->mnuSelected->trigger();
    EXPECT_EQ(main->SelectedAlbum(), nullptr);
    EXPECT_FALSE(main->btnSaveAlbum->isEnabled());

    main->mnuSaveAll->trigger(); // does nothing
    EnquireScript script{AnswerYes};
    main->mnuDelete->trigger();
    ASSERT_EQ(script.asked.size(), 1);
    EXPECT_EQ(script.asked[0].message, "Do you want delete this album? (second)");
    ASSERT_EQ(main->WorkList->AlbumCount(), 1);
    EXPECT_EQ(Album(0)->Name, "first");
    EXPECT_EQ(main->AlbumList->PopupButton(), nullptr);
}

TEST_F(MainWindowTest, KeyboardShortcutsRunTheirCommands) {
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    QTest::keyClick(main.get(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(dialogs->albumDialogs, 1);
    QTest::keyClick(main.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(dialogs->openDialogs, 1);

    const int index = NewAlbum("Trip");
    Album(index)->AddPhoto(Picture("A"));
    Album(index)->AddPhoto(Picture("B"));
    main->AlbumList->SelectAlbum(index);
    dialogs->saveAnswer = dir.File("Album/trip");
    QTest::keyClick(main.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(QFile::exists(dir.File("Album/trip.abm")));

    SelectThumbs({0});
    main->lstPhotos->setFocus();
    EnquireScript script{AnswerYes};
    QTest::keyClick(main->lstPhotos, Qt::Key_Delete);
    ASSERT_EQ(script.asked.size(), 1);
    EXPECT_EQ(script.asked[0].message, "Do you want delete the 1 selected photo?");
    EXPECT_EQ(PhotoNames(Album(index)), QStringList({"B"}));
}

TEST(MainWindowStart, MissingFolderOpensTheOptionsDialogAfterStartUp) {
    TestDir dir;
    TOptions::SetStoreFile(dir.File("Pictavo.conf"));
    {
        TOptions options;
        options.SetAlbumPath(dir.File("nowhere"));
        options.Save();
    }
    TfrmMain main;
    auto scripted = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs* dialogs = scripted.get();
    main.Dialogs = std::move(scripted);
    main.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return main.StartedUp(); }, 10000));
    EXPECT_EQ(dialogs->optionsShown, 1);
    EXPECT_FALSE(main.WorkList->IsModified());
    TOptions::SetStoreFile(QString());
}

TEST(MainWindowStart, TheProgramsOwnOptionsDialogGetsTheOptions) {
    TestDir dir;
    TOptions::SetStoreFile(dir.File("Pictavo.conf"));
    {
        TOptions options;
        for (const char* name : {"Templet", "Temp", "Output", "Function"})
            QDir().mkpath(dir.File(name));
        options.SetTempletPath(dir.File("Templet"));
        options.SetAlbumPath(dir.File("Album")); // not there yet
        options.SetTempPath(dir.File("Temp"));
        options.SetOutputPath(dir.File("Output"));
        options.SetFunctionPath(dir.File("Function"));
        options.Save();
    }
    TfrmMain main;
    EnquireScript script; // whatever the dialog asks is answered
    TOptions* given = nullptr;
    Until([&] {
        auto* options = qobject_cast<TfrmOptions*>(QApplication::activeModalWidget());
        if (!options)
            return false;
        given = options->Options;
        // The user makes the folder and closes the dialog.
        QDir().mkpath(dir.File("Album"));
        options->reject();
        return true;
    });
    main.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return main.StartedUp(); }, 10000));
    EXPECT_EQ(given, main.Options.get());
    TOptions::SetStoreFile(QString());
}

// While 50 photos are added the progress window is on the screen with its bar moving,
// and the main window takes no clicks; afterwards it goes and the window takes them
// again. The album sits on a slow disk here: each photo takes a few milliseconds.
TEST_F(MainWindowTest, ProgressWindowIsShownAndCurrentWhileFiftyPhotosAreAdded) {
    const int index = NewAlbum("Trip");
    QStringList files;
    for (int i = 0; i < 50; ++i)
        files << Picture(QString("P%1").arg(i), QSize(16, 12));
    const auto relay = main->WorkList->OnPhotoAdded;
    main->WorkList->OnPhotoAdded = [relay](TPhoto* photo, int album, int position) {
        relay(photo, album, position);
        QThread::msleep(8);
    };
    struct Sample {
        bool visible, exposed, modal;
        int value;
    };
    QList<Sample> samples;
    const int dialogsBefore = dialogs->albumDialogs;
    const QPoint newButton = main->btnNewAlbum->mapTo(main.get(), main->btnNewAlbum->rect().center());
    QTimer sampler;
    sampler.setInterval(5);
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        TfrmRate1* rate = main->frmRate1.get();
        if (!rate->Running())
            return;
        samples.append({rate->isVisible(), rate->windowHandle() && rate->windowHandle()->isExposed(),
                        QApplication::activeModalWidget() == rate, rate->pgb->value()});
        // A click on New through the window system, as the user's would arrive.
        QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {}, newButton);
    });
    sampler.start();
    dialogs->photoAnswers.push_back(files);
    main->AddPhotos(index);
    sampler.stop();

    EXPECT_EQ(Album(index)->PhotoCount(), 50);
    ASSERT_GE(samples.size(), 3) << "events got through while the loop ran";
    QList<int> values;
    for (const Sample& s : samples) {
        EXPECT_TRUE(s.visible && s.exposed) << "on the screen at " << s.value;
        EXPECT_TRUE(s.modal);
        values << s.value;
    }
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_GT(values.last(), values.first()) << "the bar moves";
    EXPECT_EQ(main->frmRate1->pgb->value(), 49);
    EXPECT_EQ(dialogs->albumDialogs, dialogsBefore) << "no command ran during the loop";
    EXPECT_FALSE(main->frmRate1->isVisible());
    QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {}, newButton);
    EXPECT_EQ(dialogs->albumDialogs, dialogsBefore + 1) << "the window takes clicks again";
}

// A loop of one photo shows an empty bar, then a full one, never the busy indicator.
TEST_F(MainWindowTest, ProgressOfOnePhotoGoesFromEmptyToFull) {
    const int index = NewAlbum("Trip");
    dialogs->photoAnswers.push_back(QStringList{Picture("A")});
    QList<int> seen;
    const auto relay = main->WorkList->OnPhotoAdded;
    main->WorkList->OnPhotoAdded = [&](TPhoto* photo, int album, int position) {
        QProgressBar* bar = main->frmRate1->pgb;
        EXPECT_LT(bar->minimum(), bar->maximum());
        seen << bar->value() - bar->minimum();
        relay(photo, album, position);
    };
    main->AddPhotos(index);
    QProgressBar* bar = main->frmRate1->pgb;
    seen << bar->value() - bar->minimum();
    EXPECT_EQ(seen, QList<int>({0, bar->maximum() - bar->minimum()}));
}

// Opening an album whose picture files are partly gone names them (ten at most, then how
// many more) in one message and leaves the album file as it was.
TEST_F(MainWindowTest, OpeningAnAlbumWithMissingPhotosNamesThem) {
    const struct {
        int missing;
        int listed;
        const char* more;
    } cases[] = {{0, 0, nullptr}, {1, 1, nullptr}, {10, 10, nullptr}, {13, 10, "and 3 more."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        TAlbum album("Trip", "me", 0, 0);
        album.SetDescription("sea");
        album.AddPhoto(Picture("kept"));
        QStringList gone;
        for (int i = 0; i < c.missing; ++i) {
            gone << Picture(QString("gone%1").arg(i, 2, 10, QLatin1Char('0')));
            album.AddPhoto(gone.last());
        }
        const QString file = dir.File(QString("Album/trip%1.abm").arg(c.missing));
        album.SaveToFile(file);
        for (const QString& g : gone)
            QFile::remove(g);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();

        EnquireScript script({AnswerClose});
        main->OpenAlbumFile(file);
        TAlbum* opened = Album(main->WorkList->AlbumCount() - 1);
        EXPECT_EQ(opened->PhotoCount(), 1);
        if (c.missing == 0) {
            EXPECT_TRUE(script.asked.isEmpty());
            continue;
        }
        ASSERT_EQ(script.asked.size(), 1);
        const QString message = script.asked[0].message;
        for (int i = 0; i < c.missing; ++i)
            EXPECT_EQ(message.contains(gone[i]), i < c.listed) << gone[i].toStdString();
        EXPECT_TRUE(message.startsWith(QString::number(c.missing))) << message.toStdString();
        EXPECT_TRUE(message.contains("\"Trip\""));
        EXPECT_TRUE(message.contains("Saving the album will leave them out"));
        EXPECT_EQ(message.contains("more."), c.more != nullptr);
        if (c.more) {
            EXPECT_TRUE(message.contains(c.more));
        }
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before) << "the file waits for the user's save";
        f.close();
    }
}

// Save As proposes the album's name with what cannot stand in a file name replaced.
TEST_F(MainWindowTest, SaveAsProposesAFileNameFromTheAlbumName) {
    NewAlbum("Trip 1/2: Paris?");
    main->AlbumList->SelectAlbum(0);
    dialogs->saveAnswer = QString();
    QTest::mouseClick(main->btnSaveAlbumAs, Qt::LeftButton);
    EXPECT_EQ(dialogs->proposedSaveName, "Trip 1-2: Paris?");
}

// Help opens the user guide; when no program can show it, or the guide is missing, a
// message gives its path.
TEST_F(MainWindowTest, HelpWithoutABrowserSaysWhereTheGuideIs) {
    const QString guide = JoinPath(ProgramDataFolder(), HelpFileName);
    const QString aside = guide + ".aside";
    const bool had = QFile::exists(guide);
    if (had)
        ASSERT_TRUE(QFile::rename(guide, aside));
    const struct {
        bool present, opens;
        const char* message; // start of the message, "" for none
    } cases[] = {{true, true, ""},
                 {true, false, "No program was found to show the user guide."},
                 {false, true, "The user guide is missing: "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.present << c.opens);
        if (c.present) {
            QFile file(guide);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("<html></html>");
        } else {
            QFile::remove(guide);
        }
        QStringList opened;
        main->OpenDocument = [&](const QString& file) {
            opened << file;
            return c.opens;
        };
        EnquireScript script({AnswerClose});
        QTest::mouseClick(main->btnHelp, Qt::LeftButton);
        EXPECT_EQ(opened, c.present ? QStringList{guide} : QStringList());
        if (*c.message == 0) {
            EXPECT_TRUE(script.asked.isEmpty());
        } else {
            ASSERT_EQ(script.asked.size(), 1);
            EXPECT_TRUE(script.asked[0].message.startsWith(c.message))
                << script.asked[0].message.toStdString();
            EXPECT_TRUE(script.asked[0].message.endsWith(guide));
        }
    }
    QFile::remove(guide);
    if (had)
        QFile::rename(aside, guide);
}

// The window comes back where and as large as it was left; it cannot be made so small
// that its contents overlap.
TEST_F(MainWindowTest, RemembersItsGeometryAndKeepsItsContentsWhole) {
    main->resize(400, 300);
    main->resize(1, 1); // as small as it goes
    QTest::qWait(50);
    EXPECT_GE(main->width(), 400);
    EXPECT_GE(main->height(), 300);
    QLabel* name = main->findChild<QLabel*>("labName");
    ASSERT_TRUE(name);
    EXPECT_GE(name->width(), name->fontMetrics().horizontalAdvance(name->text())) << "\"Name:\" is not cut";
    QList<QRect> tools;
    for (QWidget* button :
         {static_cast<QWidget*>(main->btnNewAlbum), static_cast<QWidget*>(main->btnOpenAlbum),
          static_cast<QWidget*>(main->btnSaveAlbum), static_cast<QWidget*>(main->btnSaveAlbumAs),
          static_cast<QWidget*>(main->btnDeleteAlbum), static_cast<QWidget*>(main->btnProperty),
          static_cast<QWidget*>(main->btnExprot), static_cast<QWidget*>(main->btnOptions),
          static_cast<QWidget*>(main->btnHelp)}) {
        EXPECT_TRUE(button->isVisible()) << button->objectName().toStdString();
        EXPECT_EQ(button->size(), QSize(32, 32));
        const QRect at(button->mapTo(main.get(), QPoint(0, 0)), button->size());
        for (const QRect& other : tools)
            EXPECT_FALSE(at.intersects(other)) << button->objectName().toStdString() << " overlaps";
        tools << at;
    }
    // The photo bar's controls side by side, none over another.
    QList<QWidget*> row = {main->btnLeftTurn,  main->btnRightTurn,     main->btnAdjust, name,
                           main->edtPhotoName, main->btnPhotoProperty, main->chkStretch};
    for (int i = 1; i < row.size(); ++i)
        EXPECT_LE(row[i - 1]->geometry().right(), row[i]->geometry().left())
            << row[i]->objectName().toStdString();
    EXPECT_LE(main->chkStretch->geometry().right(), main->chkStretch->parentWidget()->width());

    main->resize(820, 610);
    main->move(40, 30);
    QTest::qWait(50);
    const QSize size = main->size();
    main->WorkList->ClearModified();
    ASSERT_TRUE(main->close());
    main.reset();
    TfrmMain again;
    EXPECT_EQ(again.size(), size);
    QSettings store(TOptions::StoreFile(), QSettings::IniFormat);
    EXPECT_TRUE(store.childGroups().contains("Window"));
    store.beginGroup(SettingsKey.mid(1));
    EXPECT_FALSE(store.allKeys().join(' ').contains("Geometry")) << "not among the options";
}

// The lower photo area is 156 pixels, bar and strip, and a whole thumbnail card fits in
// the strip above its scroll bar.
TEST_F(MainWindowTest, LowerPhotoAreaIs156PixelsAndHoldsWholeCards) {
    const int index = NewAlbum("Trip");
    for (int i = 0; i < 12; ++i)
        Album(index)->AddPhoto(Picture(QString("P%1").arg(i)));
    main->AlbumList->SelectAlbum(index);
    main->resize(690, 508);
    QTest::qWait(50);
    QWidget* bar = main->findChild<QWidget*>("palThumbBar");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->height() + main->lstPhotos->height(), 156);
    EXPECT_EQ(main->lstPhotos->geometry().top(), bar->geometry().bottom() + 1);
    EXPECT_TRUE(main->lstPhotos->horizontalScrollBar()->isVisible()) << "more cards than room";
    const QRect first = main->lstPhotos->visualRect(main->PhotoList->Model()->index(0));
    EXPECT_GE(main->lstPhotos->viewport()->height(), first.height()) << "the card is not cut";
    EXPECT_GE(first.height(), TPhotoListModel::ThumbSide + 12) << "a 100-pixel picture and its name";
}
} // namespace
