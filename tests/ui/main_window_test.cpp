// The main window's album and photo commands, driven through its real controls.
#include "main_window_fixture.h"

namespace {

// Before any album exists, no album or photo command can be used. Only the enabled state is
// checked, so the stretch box can be disabled and still checked.
TEST_F(MainWindowTest, StartsWithAllAlbumAndPhotoCommandsOff) {
    // Each control is passed by pointer and its objectName is streamed into the failure, so a
    // report names the control that stayed enabled.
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

// Enabled states are checked at three levels: no album selected, an album selected with no
// thumbnail selected, and an album with a thumbnail selected.
TEST_F(MainWindowTest, EnabledStatesFollowAlbumThumbnailAndPhoto) {
    NewAlbum("Trip");
    Album(0)->AddPhoto(Picture("A"));
    Album(0)->AddPhoto(Picture("B"));
    // A new album is the selected one; with none selected the album commands are off.
    EXPECT_TRUE(main->btnSaveAlbum->isEnabled());
    // The deselection is made on the album button itself rather than through the list, and the
    // window's command states still have to follow it.
    main->AlbumList->Buttons[0]->Deselect();
    EXPECT_FALSE(main->btnSaveAlbum->isEnabled());
    main->AlbumList->SelectAlbum(0);
    for (QWidget* on : std::initializer_list<QWidget*>{main->btnSaveAlbum, main->btnExprot, main->btnAddPhoto,
                                                       main->btnSelectAll, main->btnSort})
        EXPECT_TRUE(on->isEnabled()) << on->objectName().toStdString();
    // With an album selected but no thumbnail, only album-level commands are on. Deleting and
    // adjusting need a selected photo.
    EXPECT_FALSE(main->btnDeletePhoto->isEnabled());
    EXPECT_FALSE(main->btnAdjust->isEnabled());

    // Selecting the second thumbnail moves the preview to photo 1. The first status line still
    // counts albums: one album, one of them selected.
    SelectThumbs({1});
    EXPECT_TRUE(main->btnDeletePhoto->isEnabled());
    EXPECT_TRUE(main->btnAdjust->isEnabled());
    EXPECT_EQ(main->PhotoList->ShownPhoto, 1);
    EXPECT_EQ(main->labInf1->text(), "1 Album(s), 1 Selected.");

    // Clicking the real button clears the thumbnail selection, so the photo commands turn off
    // again while the album stays selected.
    QTest::mouseClick(main->btnDeselectAll, Qt::LeftButton);
    EXPECT_FALSE(main->btnDeletePhoto->isEnabled());

    // Deselecting the album through its menu turns the album and photo commands off.
    main->AlbumList->Buttons[0]->Deselect();
    EXPECT_FALSE(main->btnSaveAlbum->isEnabled());
    EXPECT_FALSE(main->btnAddPhoto->isEnabled());
    // The photo panel is emptied as well: no album is shown and no thumbnails remain.
    EXPECT_EQ(main->PhotoList->ShownAlbum, -1);
    EXPECT_EQ(main->PhotoList->ThumbnailCount(), 0);
}

// Each bad content is written to its own .abm file and opened through the Open button. The album
// must be refused and no album may be added.
TEST_F(MainWindowTest, OpenRefusesFilesThatAreNotAlbums) {
    struct Case {
        const char* name;
        // The binary case gives its length explicitly because the literal begins with a NUL byte.
        // A C-string conversion would stop there and the file would be empty; the explicit 10
        // covers the three escapes and the seven letters.
        QByteArray content;
    } cases[] = {
        {"empty description", "[Album]\r\nName=Trip\r\nCreator=me\r\nDescription=\r\n"},
        {"no creator", "[Album]\r\nName=Trip\r\nDescription=sea\r\n"},
        {"no album section", "[Photo0]\r\nFileName=/x.jpg\r\n"},
        {"binary junk", QByteArray("\x00\xff\x10garbage", 10)},
    };
    for (const Case& c : cases) {
        // The case name becomes the file name, so every case writes a separate file.
        const QString path = dir.File(QString::fromLatin1(c.name) + ".abm");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();
        // The script is declared inside the loop, so its asked list starts empty for each case.
        EnquireScript script{AnswerClose};
        dialogs->openAnswer = path;
        QTest::mouseClick(main->btnOpenAlbum, Qt::LeftButton);
        // An assertion rather than an expectation, so the asked[0] lines below never index an
        // empty list.
        ASSERT_EQ(script.asked.size(), 1) << c.name;
        EXPECT_EQ(script.asked[0].message, "Can not open the file or the file is not an album file.");
        EXPECT_EQ(script.asked[0].buttonSet, 1);
        EXPECT_EQ(main->WorkList->AlbumCount(), 0) << c.name;
    }
    // A folder, or a file that has gone, is refused the same way.
    EnquireScript script{AnswerClose};
    // Nothing is written under this name, so the path does not exist when it is opened.
    dialogs->openAnswer = dir.File("gone.abm");
    QTest::mouseClick(main->btnOpenAlbum, Qt::LeftButton);
    EXPECT_EQ(script.asked.size(), 1);
    EXPECT_EQ(main->WorkList->AlbumCount(), 0);
}

// An album is saved and then opened again. Opening adds a second album instead of reusing the
// first.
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
    // DrawnName is what the button paints, so the button must be redrawn after loading, not only
    // the album's name changed.
    EXPECT_EQ(main->AlbumList->Buttons[1]->DrawnName(), "Trip") << "redrawn once loaded";
    EXPECT_EQ(main->cbbAlbumList->itemText(1), "Trip");
    // Only the prefix is compared, because this label can carry extra text after the counts.
    EXPECT_TRUE(main->labInf2->text().startsWith("2 Photo(s), 0 Selected."));
}

// The album the user just made or opened is the selected one and in view, however far the
// column is scrolled: a new album without photos to add at once, and an album opened
// again while the column shows its top.
TEST_F(MainWindowTest, NewAndReopenedAlbumsAreSelectedAndInView) {
    // Button positions are compared with the height of palAL, so scrolling has to move the buttons
    // themselves. A button counts as in view only when it lies wholly inside the panel.
    const auto inView = [&](int index) {
        const QWidget* button = main->AlbumList->Buttons[index];
        return button->y() >= 0 && button->y() + button->height() <= main->palAL->height();
    };
    // rows is how many whole buttons fit. For example, with a 450-pixel panel and a button height
    // of 100, rows is 4 and the loop makes 7 albums, three more than fit.
    const int rows = main->palAL->height() / AlbumBtnHeight;
    ASSERT_GE(rows, 1);
    for (int i = 0; i < rows + 3; ++i) {
        SCOPED_TRACE(i);
        // One queued answer feeds the new-album dialog for each click, so every click creates one
        // album.
        dialogs->albumAnswers.push_back(TAlbumFields{QString("album %1").arg(i), "me", "about", 0, false, {}});
        ClickAt(main->btnNewAlbum);
        ASSERT_EQ(main->WorkList->AlbumCount(), i + 1);
        EXPECT_EQ(main->SelectedAlbum(), Album(i)) << "the new album is the selected one";
        EXPECT_EQ(main->PhotoList->ShownAlbum, i);
        EXPECT_TRUE(inView(i)) << "and in view, at " << main->AlbumList->Buttons[i]->y();
    }
    // No album was ever passed to the add-photos dialog while albums were being created.
    EXPECT_TRUE(dialogs->photoDialogAlbums.isEmpty()) << "no photos were asked for";

    const QString saved = dir.File("again.abm");
    // The reopened copy of album 1 gets a photo, and its name "album 1" identifies it when it
    // reappears at the end.
    Album(1)->AddPhoto(Picture("A"));
    Album(1)->SaveToFile(saved);
    // Scrolling to the top puts the end of the column out of view, so opening must bring the new
    // last button into view.
    ClickAt(main->btnListTop);
    ASSERT_TRUE(inView(0));
    dialogs->openAnswer = saved;
    ClickAt(main->btnOpenAlbum);
    const int last = main->WorkList->AlbumCount() - 1;
    // The loop made rows + 3 albums at indices 0 to rows + 2; the reopened album follows them.
    ASSERT_EQ(last, rows + 3);
    EXPECT_EQ(main->SelectedAlbum(), Album(last));
    EXPECT_EQ(Album(last)->Name, "album 1");
    EXPECT_TRUE(inView(last)) << "at " << main->AlbumList->Buttons[last]->y() << " of "
                              << main->palAL->height();
    // Neighbouring buttons must stay exactly one button height apart. Scrolling shifts the whole
    // column and never leaves gaps or overlaps.
    for (int i = 0; i + 1 < main->AlbumList->Buttons.size(); ++i)
        EXPECT_EQ(main->AlbumList->Buttons[i + 1]->y() - main->AlbumList->Buttons[i]->y(), AlbumBtnHeight)
            << "the column stays one piece";
}

TEST_F(MainWindowTest, SaveAsAddsTheExtensionAndAsksBeforeOverwriting) {
    NewAlbum("holiday");
    main->AlbumList->SelectAlbum(0);
    // The answer has no extension; saving must append .abm.
    dialogs->saveAnswer = dir.File("Album/holiday");
    QTest::mouseClick(main->btnSaveAlbumAs, Qt::LeftButton);
    // The save dialog proposes the album's own name.
    EXPECT_EQ(dialogs->proposedSaveName, "holiday");
    EXPECT_TRUE(QFile::exists(dir.File("Album/holiday.abm")));
    EXPECT_EQ(Album(0)->FileName, dir.File("Album/holiday.abm"));

    // A second album saved onto the same name: No writes nothing.
    NewAlbum("other");
    main->AlbumList->SelectAlbum(1);
    // The bytes are kept so the No case can prove that the file was not rewritten.
    const QByteArray before = [&] {
        QFile f(dir.File("Album/holiday.abm"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    {
        // The target file already exists, so Save As asks. No leaves the album without a file name
        // and the file untouched.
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
        // The save answer is still the same path, so this second Save As asks the question again.
        // Yes overwrites and gives album 1 that file.
        EnquireScript script{AnswerYes};
        QTest::mouseClick(main->btnSaveAlbumAs, Qt::LeftButton);
        EXPECT_EQ(Album(1)->FileName, dir.File("Album/holiday.abm"));
    }
    // Save with a file name writes there without asking.
    Album(1)->SetCreator("Bo");
    // A script with no answers records any question, so an empty asked list proves the save asked
    // nothing.
    EnquireScript quiet;
    QTest::mouseClick(main->btnSaveAlbum, Qt::LeftButton);
    EXPECT_TRUE(quiet.asked.isEmpty());
    // A separate album reads the file back, to show that the creator change reached the disk.
    TAlbum reread("", "", 0, 0);
    reread.LoadFromFile(dir.File("Album/holiday.abm"));
    EXPECT_EQ(reread.Creator, "Bo");
}

// The album holds A and B, and C, A, D, E, B are chosen. A is the first duplicate, and the answer
// to its question also decides B. YesAll appends all five and ends on "Adding 5 of 5"; NoAll skips
// A and B and ends on the abandon line.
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
        // Each case makes a fresh album, and the new album is the shown one, so its thumbnails can
        // be compared.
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
        // The progress frame's last lines stay set after it hides. The second line names the last
        // file handled, B, in both cases.
        EXPECT_EQ(main->frmRate1->lab1->text(), c.lastLine1);
        EXPECT_EQ(main->frmRate1->lab2->text(), "File: " + dir.File("B.jpg"));
        EXPECT_FALSE(main->frmRate1->isVisible());
    }
    EXPECT_EQ(dialogs->photoDialogAlbums, QStringList({"Trip", "Trip"}));
}

// Without an all-flag, every duplicate is asked about. Of A, B, A: the first A gets No and is
// skipped, B is added, and the second A gets Yes and is added.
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

// Selected photos move one place and neighbouring selections move as one block. At an edge the
// photo stays put while the others still move. For example, {0, 2} moved back leaves A in place
// and swaps C with B; {1, 2} moved back carries B and C past A together.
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
        // The indices are thumbnail positions in the shown album.
        SelectThumbs(c.selected);
        QTest::mouseClick(c.back ? main->btnMoveLeft : main->btnMoveRight, Qt::LeftButton);
        EXPECT_EQ(PhotoNames(Album(index)), c.expected);
        EXPECT_EQ(ThumbNames(), c.expected) << "thumbnails follow the photos";
    }
}

// C is tracked through each step: A B C D, then A C B D, then C B D A, then C B A, then A C B,
// then C B. The preview index must follow C even when the album is changed directly and not
// through the window's buttons.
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
    // Typing renames whichever photo the preview currently holds.
    TypeInto(main->edtPhotoName, "Cliff");
    // PhotoNames still gives C while Photos[0]->Name is Cliff, so PhotoNames does not read the
    // Name field.
    EXPECT_EQ(PhotoNames(Album(index)), QStringList({"C", "B"}));
    EXPECT_EQ(Album(index)->Photos[0]->Name, "Cliff") << "the name went to the photo in the preview";
    Album(index)->DeletePhoto(0);
    // Deleting the previewed photo leaves no preview and turns the name field off.
    EXPECT_EQ(main->PhotoList->ShownPhoto, -1);
    EXPECT_FALSE(main->edtPhotoName->isEnabled());
}

// Photos 1 and 3 are deleted from the back, so each index is still valid when it is used. Deleting
// 1 first would shift D to index 2.
TEST_F(MainWindowTest, DeletePhotosFromTheLastSelectedToTheFirst) {
    const int index = NewAlbum("Four");
    for (const QString& f : Pictures({"A", "B", "C", "D"}))
        Album(index)->AddPhoto(f);
    main->AlbumList->SelectAlbum(index);
    QList<int> order;
    // The existing handler is copied before it is replaced. The new lambda calls it, so the window
    // still receives each deletion and its thumbnails update.
    auto relay = main->WorkList->OnPhotoDeleted;
    main->WorkList->OnPhotoDeleted = [&](TAlbum* a, int ai, int pi) {
        order.append(pi);
        relay(a, ai, pi);
    };
    SelectThumbs({1, 3});
    {
        EnquireScript script{AnswerNo};
        QTest::mouseClick(main->btnDeletePhoto, Qt::LeftButton);
        // The question counts the selection. No deletes nothing.
        EXPECT_EQ(script.asked[0].message, "Do you want delete the 2 selected photo?");
        EXPECT_EQ(Album(index)->PhotoCount(), 4);
    }
    EnquireScript script{AnswerYes};
    QTest::mouseClick(main->btnDeletePhoto, Qt::LeftButton);
    EXPECT_EQ(order, QList<int>({3, 1}));
    EXPECT_EQ(PhotoNames(Album(index)), QStringList({"A", "C"}));
    EXPECT_EQ(ThumbNames(), QStringList({"A", "C"}));
}

// Deleting an album before the shown one shifts the indices. The window must keep showing the same
// album, now at index 1, and add photos to it.
TEST_F(MainWindowTest, DeletingAnEarlierAlbumKeepsTheShownAlbumForAddingPhotos) {
    NewAlbum("first");
    NewAlbum("second");
    NewAlbum("third");
    main->AlbumList->SelectAlbum(2);
    {
        EnquireScript script{AnswerYes};
        // The confirmation names the album being deleted.
        main->DeleteAlbum(Album(0));
        EXPECT_EQ(script.asked[0].message, "Do you want delete this album? (first)");
    }
    ASSERT_EQ(main->WorkList->AlbumCount(), 2);
    EXPECT_EQ(main->PhotoList->ShownAlbum, 1);
    EXPECT_EQ(main->ShownAlbum()->Name, "third");
    // The combo box loses only the deleted album's entry.
    EXPECT_EQ(main->cbbAlbumList->count(), 2);
    EXPECT_EQ(main->cbbAlbumList->itemText(0), "second");

    dialogs->photoAnswers.push_back(Pictures({"A"}));
    QTest::mouseClick(main->btnAddPhoto, Qt::LeftButton);
    EXPECT_EQ(Album(1)->Name, "third");
    EXPECT_EQ(PhotoNames(Album(1)), QStringList({"A"}));
    // Album 0, now "second", received nothing.
    EXPECT_EQ(Album(0)->PhotoCount(), 0);
    EXPECT_EQ(dialogs->photoDialogAlbums, QStringList({"third"}));

    // Deleting the shown album leaves nothing shown and the album commands off.
    EnquireScript script{AnswerYes};
    // The shown album is deleted, so the panel is left with no album shown.
    main->DeleteAlbum(Album(1));
    EXPECT_EQ(main->PhotoList->ShownAlbum, -1);
    EXPECT_EQ(main->PhotoList->ThumbnailCount(), 0);
    EXPECT_FALSE(main->btnSaveAlbum->isEnabled());
    EXPECT_EQ(main->labInf1->text(), "1 Album(s), 0 Selected.");
}

// Bravo, Charlie and Alpha are sorted while Charlie is shown. Afterwards the Index fields, the
// buttons and their positions all follow the new order, and the shown album follows Charlie to
// index 2.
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
        // Buttons are restacked in sorted order, 100 pixels apart from the top.
        EXPECT_EQ(main->AlbumList->Buttons[i]->y(), i * 100);
    }
    EXPECT_EQ(main->PhotoList->ShownAlbum, 2);

    dialogs->photoAnswers.push_back(Pictures({"A"}));
    QTest::mouseClick(main->btnAddPhoto, Qt::LeftButton);
    EXPECT_EQ(Album(2)->PhotoCount(), 1) << "added to Charlie, the shown album";
    // The add-photos dialog was offered Charlie, the shown album after the sort.
    EXPECT_EQ(dialogs->photoDialogAlbums, QStringList({"Charlie"}));

    // The combo box keeps its order; deleting takes out the album's own entry.
    EnquireScript script{AnswerYes};
    // The combo box still lists albums in creation order, Bravo, Charlie, Alpha. The deletion must
    // find Alpha's own entry rather than use the album's new index 0.
    main->DeleteAlbum(Album(0)); // Alpha, third in the combo box
    QStringList left;
    for (int i = 0; i < main->cbbAlbumList->count(); ++i)
        left.append(main->cbbAlbumList->itemText(i));
    EXPECT_EQ(left, QStringList({"Bravo", "Charlie"}));

    // Choosing an entry selects that album's button.
    main->cbbAlbumList->activated(0);
    EXPECT_EQ(main->SelectedAlbum()->Name, "Bravo");
}

// Closing asks only while an unsaved change exists. With no albums, or after Save As, it closes
// without a question.
TEST_F(MainWindowTest, CloseAsksOnlyWhenSomethingChanged) {
    {
        EnquireScript script;
        // close() returns whether the window accepted the close.
        EXPECT_TRUE(main->close());
        EXPECT_TRUE(script.asked.isEmpty());
    }
    // The window is shown so that isVisible can tell whether a refused close kept it open.
    main->show();
    NewAlbum("Trip");
    {
        EnquireScript script{AnswerNo};
        // Answering No refuses the close and the window stays visible.
        EXPECT_FALSE(main->close());
        ASSERT_EQ(script.asked.size(), 1);
        EXPECT_EQ(script.asked[0].message, "Do you want abort the modification?");
        EXPECT_TRUE(main->isVisible());
    }
    // Once saved, closing has nothing to lose and asks nothing.
    main->AlbumList->SelectAlbum(0);
    dialogs->saveAnswer = dir.File("Album/trip");
    // Saving to a file clears the unsaved state, so the later close has nothing to ask about.
    QTest::mouseClick(main->btnSaveAlbumAs, Qt::LeftButton);
    EnquireScript script;
    EXPECT_TRUE(main->close());
    EXPECT_TRUE(script.asked.isEmpty());
}

// Enter on the close question keeps the work: throwing it away takes a deliberate Yes.
// Other questions still answer Enter with Yes.
TEST_F(MainWindowTest, EnterOnTheCloseQuestionKeepsTheWork) {
    // The result is kept for the whole test.
    const auto strays = CloseStrayModals();
    QObject polls;
    NewAlbum("Trip");
    QString asked;
    // The question's text is read if the modal is a TfrmEnquire; the modal's window is activated
    // and Return is pressed, so its default button decides the answer.
    const auto pressEnter = [&](QWidget* modal) {
        auto* question = qobject_cast<TfrmEnquire*>(modal);
        asked = question ? question->labInf->text() : QString();
        ActivateWindowOf(modal);
        PressKey(Qt::Key_Return);
    };
    // The handler is installed again before the second question.
    WhenModalShown(&polls, pressEnter);
    // Return on the close question refuses the close, and the album survives.
    EXPECT_FALSE(main->close());
    EXPECT_EQ(asked, "Do you want abort the modification?");
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->WorkList->AlbumCount(), 1);

    asked.clear();
    // The delete question uses the same key, and there Return answers Yes.
    WhenModalShown(&polls, pressEnter);
    QTest::mouseClick(main->btnDeleteAlbum, Qt::LeftButton);
    EXPECT_EQ(asked, "Do you want delete this album? (Trip)");
    EXPECT_EQ(main->WorkList->AlbumCount(), 0);
}

// Export is refused for an album with no photos and never reaches the export dialog.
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
    // Once the album has a photo, the export dialog opens with the options' output, templet and
    // temp folders, in that order.
    QTest::mouseClick(main->btnExprot, Qt::LeftButton);
    EXPECT_EQ(dialogs->exportsShown, 1);
    EXPECT_EQ(dialogs->exportFolders,
              QStringList({main->Options->OutputPath, main->Options->TempletPath, main->Options->TempPath}));
}

// The second status line adds details of the picture only when exactly one photo is selected.
TEST_F(MainWindowTest, StatusTextsCountAlbumsAndPhotosWithTheSelectedPicture) {
    NewAlbum("one");
    NewAlbum("two");
    // This picture is made at 100 by 75, so the detail text can be checked exactly.
    const QString a = Picture("A", QSize(100, 75));
    for (int i = 0; i < 12; ++i)
        Album(1)->AddPhoto(i == 4 ? a : Picture(QString("p%1").arg(i)));
    main->AlbumList->SelectAlbum(1);
    EXPECT_EQ(main->labInf1->text(), "2 Album(s), 1 Selected.");
    SelectThumbs({4});
    // Selecting only photo 4 appends A's path and measurements to the counts.
    EXPECT_EQ(main->labInf2->text(), "12 Photo(s), 1 Selected.(" + a + ", 100x75x24)");
    SelectThumbs({4, 5});
    // With two photos selected the detail is dropped.
    EXPECT_EQ(main->labInf2->text(), "12 Photo(s), 2 Selected.");

    // The note over the New button comes and goes.
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    // sendEvent delivers the event at once, so the labels can be checked right after it without
    // running the event loop.
    QApplication::sendEvent(main->btnNewAlbum, &enter);
    EXPECT_EQ(main->labInf1->text(), "Create a new album.");
    EXPECT_FALSE(main->labInf2->isVisible());
    QApplication::sendEvent(main->btnNewAlbum, &leave);
    EXPECT_EQ(main->labInf1->text(), "2 Album(s), 1 Selected.");
    EXPECT_TRUE(main->labInf2->isVisible());
}

} // namespace
