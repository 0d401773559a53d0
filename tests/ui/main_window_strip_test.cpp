// The main window's photo strip, wheel, drops, menus, shortcuts and start-up.
#include "main_window_fixture.h"

namespace {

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

// A picture deleted while its album is open: the strip shows the missing placeholder as
// soon as the file system reports it, with the preview saying so when it was the photo in
// view; a picture deleted while its album is not shown is missing when the album is shown
// again, however much of it was decoded before.
TEST_F(MainWindowTest, PicturesDeletedOnDiskShowAsMissingWithoutAClick) {
    const int trip = NewAlbum("Trip");
    const QStringList files = Pictures({"A", "B", "C"});
    for (const QString& f : files)
        Album(trip)->AddPhoto(f);
    const int other = NewAlbum("Other");
    main->AlbumList->SelectAlbum(trip);
    TPhotoListModel* model = main->PhotoList->Model();
    const auto state = [&](int row) { return model->StateOf(row); };
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            main->lstPhotos->viewport()->repaint(); // drawing asks for the pictures
            return state(0) == TPhotoListModel::State::Shown && state(1) == TPhotoListModel::State::Shown &&
                   state(2) == TPhotoListModel::State::Shown;
        },
        5000));
    ClickAt(main->lstPhotos->viewport(), main->lstPhotos->visualRect(model->index(1)).center());
    ASSERT_EQ(main->PhotoList->ShownPhoto, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->imgPhoto->Complete(); }, 5000));

    ASSERT_TRUE(QFile::remove(files[1]));
    EXPECT_TRUE(QTest::qWaitFor([&] { return state(1) == TPhotoListModel::State::Missing; }, 5000))
        << "the strip follows the file system";
    EXPECT_EQ(state(0), TPhotoListModel::State::Shown);
    EXPECT_EQ(state(2), TPhotoListModel::State::Shown);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !main->imgPhoto->Problem().isEmpty(); }, 5000));
    EXPECT_EQ(main->imgPhoto->Problem(), "The picture file is missing:\n" + files[1]);
    EXPECT_TRUE(main->imgPhoto->Shown().isNull()) << "the old picture is gone from the preview";

    // The file back in its place: its picture comes back too.
    Picture("B");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            main->lstPhotos->viewport()->repaint();
            return state(1) == TPhotoListModel::State::Shown;
        },
        5000));

    main->AlbumList->SelectAlbum(other);
    ASSERT_TRUE(QFile::remove(files[2]));
    main->AlbumList->SelectAlbum(trip);
    EXPECT_EQ(state(2), TPhotoListModel::State::Missing) << "at once, not from a cached picture";
    EXPECT_EQ(state(0), TPhotoListModel::State::Shown);
}

// When the file system cannot tell (here the photo is a link whose picture lives in a
// folder the strip does not watch), the strip looks again when the window comes back to
// the front.
TEST_F(MainWindowTest, PicturesDeletedUnreportedShowAsMissingWhenTheWindowIsActivated) {
    const int trip = NewAlbum("Trip");
    QDir().mkpath(dir.File("elsewhere"));
    const QString real = dir.File("elsewhere/real.jpg");
    ASSERT_TRUE(QFile::rename(Picture("R"), real));
    const QString link = dir.File("link.jpg");
    ASSERT_TRUE(QFile::link(real, link));
    Album(trip)->AddPhoto(Picture("A"));
    Album(trip)->AddPhoto(link);
    main->AlbumList->SelectAlbum(trip);
    TPhotoListModel* model = main->PhotoList->Model();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            main->lstPhotos->viewport()->repaint();
            return model->StateOf(1) == TPhotoListModel::State::Shown;
        },
        5000));
    EXPECT_FALSE(model->WatchedFolders().contains(dir.File("elsewhere")));

    QWidget away;
    away.resize(200, 100);
    away.show();
    away.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&away));
    ASSERT_TRUE(QFile::remove(real));
    QTest::qWait(200); // nothing reports it
    EXPECT_EQ(model->StateOf(1), TPhotoListModel::State::Shown);
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    EXPECT_EQ(model->StateOf(1), TPhotoListModel::State::Missing);
    EXPECT_EQ(model->StateOf(0), TPhotoListModel::State::Shown);
}

// A click selects a thumbnail when the button is released: a press alone, which may
// become a drag, leaves the selection as it was. The keys held at the press count, and a
// double click still opens the adjusting of the photo clicked.
TEST_F(MainWindowTest, AThumbnailIsSelectedWhenTheButtonIsReleased) {
    const int index = NewAlbum("Trip");
    for (const QString& file : Pictures({"A", "B", "C"}))
        Album(index)->AddPhoto(file);
    main->AlbumList->SelectAlbum(index);
    TPhotoListView* strip = main->lstPhotos;
    const auto at = [&](int row) { return strip->visualRect(main->PhotoList->Model()->index(row)).center(); };
    ClickAt(strip->viewport(), at(0));
    ASSERT_EQ(strip->SelectedRows(), QList<int>({0}));

    struct Step {
        int row;
        Qt::KeyboardModifiers keys;
        QList<int> selected;
    };
    QList<int> before = strip->SelectedRows();
    for (const Step& step : {Step{1, Qt::NoModifier, {1}}, Step{2, Qt::ControlModifier, {1, 2}}}) {
        QTest::mousePress(strip->viewport(), Qt::LeftButton, step.keys, at(step.row));
        EXPECT_EQ(strip->SelectedRows(), before) << "pressed on " << step.row;
        QTest::mouseRelease(strip->viewport(), Qt::LeftButton, step.keys, at(step.row));
        EXPECT_EQ(strip->SelectedRows(), step.selected) << "released on " << step.row;
        before = strip->SelectedRows();
    }

    dialogs->adjustAnswers.push_back(false);
    // A double click as it comes: a click, then the second press as a double click, and
    // its release.
    QTest::mouseClick(strip->viewport(), Qt::LeftButton, Qt::NoModifier, at(1));
    QTest::mouseDClick(strip->viewport(), Qt::LeftButton, Qt::NoModifier, at(1));
    QTest::mouseRelease(strip->viewport(), Qt::LeftButton, Qt::NoModifier, at(1));
    EXPECT_EQ(strip->SelectedRows(), QList<int>({1}));
    EXPECT_EQ(dialogs->adjustedFiles, QStringList({dir.File("B.jpg")}));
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
    TypeInto(main->edtPhotoName, "Beach");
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
    dialogs->albumAnswers.push_back(TAlbumFields{"Island", "Eve", "sea and sun", 3, false, {}});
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
    PressKey(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(dialogs->albumDialogs, 1);
    PressKey(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(dialogs->openDialogs, 1);

    const int index = NewAlbum("Trip");
    Album(index)->AddPhoto(Picture("A"));
    Album(index)->AddPhoto(Picture("B"));
    main->AlbumList->SelectAlbum(index);
    dialogs->saveAnswer = dir.File("Album/trip");
    PressKey(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(QFile::exists(dir.File("Album/trip.abm")));

    // A click on the first thumbnail selects it and gives the strip the keyboard.
    ClickAt(main->lstPhotos->viewport(),
            main->lstPhotos->visualRect(main->PhotoList->Model()->index(0)).center());
    EXPECT_EQ(QApplication::focusWidget(), main->lstPhotos);
    EnquireScript script{AnswerYes};
    PressKey(Qt::Key_Delete);
    ASSERT_EQ(script.asked.size(), 1);
    EXPECT_EQ(script.asked[0].message, "Do you want delete the 1 selected photo?");
    EXPECT_EQ(PhotoNames(Album(index)), QStringList({"B"}));

    // F1 is the Help button: the same guide opened, or the same message when it cannot be.
    QStringList opened;
    main->OpenDocument = [&](const QString& file) {
        opened << file;
        return true;
    };
    EnquireScript help({AnswerClose, AnswerClose});
    PressKey(Qt::Key_F1);
    const qsizetype afterKey = opened.size() + help.asked.size();
    ClickAt(main->btnHelp);
    EXPECT_EQ(afterKey, 1) << "F1 did what Help does";
    ASSERT_EQ(opened.size() + help.asked.size(), 2);
    if (opened.size() == 2) {
        EXPECT_EQ(opened[0], opened[1]);
    } else {
        ASSERT_EQ(help.asked.size(), 2);
        EXPECT_EQ(help.asked[0].message, help.asked[1].message);
    }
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

} // namespace
