// What the main window tells and keeps for the user: progress during long loops, lost photos, file names,
// help, geometry and layout.
#include "main_window_fixture.h"
#include <QTemporaryDir>

namespace {

TEST_F(MainWindowTest, ProgressWindowIsShownAndCurrentWhileFiftyPhotosAreAdded) {
    // Wrapping OnPhotoAdded with an 8 ms sleep makes the 50-photo loop last about 400 ms, long
    // enough for the 5 ms sampler to fire several times from inside it.
    const int index = NewAlbum("Trip");
    QStringList files;
    for (int i = 0; i < 50; ++i)
        files << Picture(QString("P%1").arg(i), QSize(16, 12));
    // The earlier handler is copied and still called, so each photo is still added to the view as
    // before.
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
    // The click goes to the window handle, so the button's centre is taken in main-window
    // coordinates.
    const QPoint newButton = main->btnNewAlbum->mapTo(main.get(), main->btnNewAlbum->rect().center());
    QTimer sampler;
    sampler.setInterval(5);
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        TfrmRate1* rate = main->frmRate1.get();
        // Samples are taken only while the progress window says its loop runs.
        if (!rate->Running())
            return;
        samples.append({rate->isVisible(), rate->windowHandle() && rate->windowHandle()->isExposed(),
                        QApplication::activeModalWidget() == rate, rate->pgb->value()});
        // A click on New through the window system, as the user's would arrive.
        QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {}, newButton);
    });
    sampler.start();
    // The scripted file dialog answers the photo request with the fifty pictures.
    dialogs->photoAnswers.push_back(files);
    main->AddPhotos(index);
    sampler.stop();

    EXPECT_EQ(Album(index)->PhotoCount(), 50);
    // Three or more samples show that events were processed while the loop ran.
    ASSERT_GE(samples.size(), 3) << "events got through while the loop ran";
    QList<int> values;
    for (const Sample& s : samples) {
        EXPECT_TRUE(s.visible && s.exposed) << "on the screen at " << s.value;
        EXPECT_TRUE(s.modal);
        values << s.value;
    }
    // The bar only moves forward.
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_GT(values.last(), values.first()) << "the bar moves";
    // With 50 photos the bar ends at 49.
    EXPECT_EQ(main->frmRate1->pgb->value(), 49);
    EXPECT_EQ(dialogs->albumDialogs, dialogsBefore) << "no command ran during the loop";
    EXPECT_FALSE(main->frmRate1->isVisible());
    // After the loop the same click through the window system reaches the New button.
    QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {}, newButton);
    EXPECT_EQ(dialogs->albumDialogs, dialogsBefore + 1) << "the window takes clicks again";
}

// A loop of one photo shows an empty bar, then a full one, never the busy indicator.
TEST_F(MainWindowTest, ProgressOfOnePhotoGoesFromEmptyToFull) {
    const int index = NewAlbum("Trip");
    dialogs->photoAnswers.push_back(QStringList{Picture("A")});
    QList<int> seen;
    const auto relay = main->WorkList->OnPhotoAdded;
    // relay is a local copy, so capturing by reference is fine for the length of AddPhotos.
    main->WorkList->OnPhotoAdded = [&](TPhoto* photo, int album, int position) {
        QProgressBar* bar = main->frmRate1->pgb;
        // A range with minimum equal to maximum would make the bar show its busy indicator, so the
        // range must be open on the first photo.
        EXPECT_LT(bar->minimum(), bar->maximum());
        seen << bar->value() - bar->minimum();
        relay(photo, album, position);
    };
    main->AddPhotos(index);
    QProgressBar* bar = main->frmRate1->pgb;
    // The value after the loop is the full span; with the value seen on the first photo the list
    // reads {0, full}.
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
            // Two-digit names such as gone01 and gone10 keep one name from being part of another;
            // "gone1" would otherwise also be found inside "gone10".
            gone << Picture(QString("gone%1").arg(i, 2, 10, QLatin1Char('0')));
            album.AddPhoto(gone.last());
        }
        const QString file = dir.File(QString("Album/trip%1.abm").arg(c.missing));
        album.SaveToFile(file);
        // The pictures are removed only after the album is saved, so the file still names them.
        for (const QString& g : gone)
            QFile::remove(g);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The file's bytes are kept to show that opening does not rewrite it.
        const QByteArray before = f.readAll();
        f.close();

        EnquireScript script({AnswerClose});
        main->OpenAlbumFile(file);
        // The opened album is the last in the work list, and only "kept" remains in it.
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
        // The message opens with the number of missing pictures, whether or not all of them are
        // listed.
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

// A music file gone since the album was saved is named in the same message as the
// missing photos; the music that is there stays the album's.
TEST_F(MainWindowTest, OpeningAnAlbumWithMissingMusicNamesItWithThePhotos) {
    TAlbum album("Trip", "me", 0, 0);
    album.SetDescription("sea");
    album.AddPhoto(Picture("kept"));
    const QString gonePhoto = Picture("gone photo");
    album.AddPhoto(gonePhoto);
    const QString song = Picture("song.mp3"), lost = Picture("lost song.ogg");
    // The music list holds the lost file first and the present song second.
    album.SetMusicFiles({lost, song});
    const QString file = dir.File("Album/music.abm");
    album.SaveToFile(file);
    QFile::remove(gonePhoto);
    QFile::remove(lost);

    EnquireScript script({AnswerClose});
    main->OpenAlbumFile(file);
    TAlbum* opened = Album(main->WorkList->AlbumCount() - 1);
    // Only the song still on disk stays in the opened album.
    EXPECT_EQ(opened->MusicFiles, QStringList({song}));
    ASSERT_EQ(script.asked.size(), 1);
    const QString message = script.asked[0].message;
    EXPECT_TRUE(message.contains(gonePhoto)) << message.toStdString();
    EXPECT_TRUE(message.contains("1 music file of the album \"Trip\" was left out")) << message.toStdString();
    EXPECT_TRUE(message.contains(lost)) << message.toStdString();
    EXPECT_FALSE(message.contains(song)) << message.toStdString();
}

// Save As proposes the album's name with what cannot stand in a file name replaced.
TEST_F(MainWindowTest, SaveAsProposesAFileNameFromTheAlbumName) {
    NewAlbum("Trip 1/2: Paris?");
    main->AlbumList->SelectAlbum(0);
    // The scripted save dialog answers with an empty name; only the name it was offered is
    // checked.
    dialogs->saveAnswer = QString();
    QTest::mouseClick(main->btnSaveAlbumAs, Qt::LeftButton);
    // From "Trip 1/2: Paris?" only the "/" becomes "-"; the colon and question mark are kept.
    EXPECT_EQ(dialogs->proposedSaveName, "Trip 1-2: Paris?");
}

// Help opens the user guide; when no program can show it, or the guide is missing, a
// message gives its path.
TEST_F(MainWindowTest, HelpWithoutABrowserSaysWhereTheGuideIs) {
    const QString guide = JoinPath(ProgramDataFolder(), HelpFileName);
    const QString aside = guide + ".aside";
    const bool had = QFile::exists(guide);
    // Any guide already there is moved aside and put back at the end, since the cases write and
    // remove the guide.
    if (had) {
        ASSERT_TRUE(QFile::rename(guide, aside));
    }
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
        // The recorder notes each file it is asked to open; its return value says whether a
        // program could show it.
        main->OpenDocument = [&](const QString& file) {
            opened << file;
            return c.opens;
        };
        EnquireScript script({AnswerClose});
        QTest::mouseClick(main->btnHelp, Qt::LeftButton);
        // The opener is called only when the guide exists; a missing guide goes straight to the
        // message.
        EXPECT_EQ(opened, c.present ? QStringList{guide} : QStringList());
        // An empty message in the case means no message is expected.
        if (*c.message == 0) {
            EXPECT_TRUE(script.asked.isEmpty());
        } else {
            ASSERT_EQ(script.asked.size(), 1);
            EXPECT_TRUE(script.asked[0].message.startsWith(c.message))
                << script.asked[0].message.toStdString();
            // Every message ends with the guide's full path.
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
    // The window refuses this size; its minimum is at least 400 by 300.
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
        // Rectangles are taken in main-window coordinates so buttons with different parents can be
        // compared.
        const QRect at(button->mapTo(main.get(), QPoint(0, 0)), button->size());
        for (const QRect& other : tools)
            EXPECT_FALSE(at.intersects(other)) << button->objectName().toStdString() << " overlaps";
        tools << at;
    }
    // The photo bar's controls side by side, none over another.
    QList<QWidget*> row = {main->btnLeftTurn,  main->btnRightTurn,     main->btnAdjust, name,
                           main->edtPhotoName, main->btnPhotoProperty, main->chkStretch};
    // Each control's right edge lies at or before the next one's left edge.
    for (int i = 1; i < row.size(); ++i)
        EXPECT_LE(row[i - 1]->geometry().right(), row[i]->geometry().left())
            << row[i]->objectName().toStdString();
    EXPECT_LE(main->chkStretch->geometry().right(), main->chkStretch->parentWidget()->width());

    main->resize(820, 610);
    main->move(40, 30);
    QTest::qWait(50);
    const QSize size = main->size();
    // Clearing the modified state lets close succeed without asking about unsaved albums.
    main->WorkList->ClearModified();
    ASSERT_TRUE(main->close());
    // main is destroyed before the second window is made, so the geometry kept on closing is what
    // the new window reads.
    main.reset();
    TfrmMain again;
    EXPECT_EQ(again.size(), size);
    QSettings store(TOptions::StoreFile(), QSettings::IniFormat);
    EXPECT_TRUE(store.childGroups().contains("Window"));
    // The geometry lives under the Window group; none of its keys may appear in the group entered
    // here.
    store.beginGroup(SettingsKey.mid(1));
    EXPECT_FALSE(store.allKeys().join(' ').contains("Geometry")) << "not among the options";
}

// The lower photo area is 156 pixels, bar and strip, and a whole thumbnail card fits in
// the strip above its scroll bar.
TEST_F(MainWindowTest, LowerPhotoAreaIs156PixelsAndHoldsWholeCards) {
    const int index = NewAlbum("Trip");
    // Twelve photos give more cards than fit across a 690-pixel window, so the strip needs its
    // scroll bar.
    for (int i = 0; i < 12; ++i)
        Album(index)->AddPhoto(Picture(QString("P%1").arg(i)));
    main->AlbumList->SelectAlbum(index);
    main->resize(690, 508);
    QTest::qWait(50);
    QWidget* bar = main->findChild<QWidget*>("palThumbBar");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->height() + main->lstPhotos->height(), 156);
    // The strip starts on the pixel just below the bar.
    EXPECT_EQ(main->lstPhotos->geometry().top(), bar->geometry().bottom() + 1);
    EXPECT_TRUE(main->lstPhotos->horizontalScrollBar()->isVisible()) << "more cards than room";
    const QRect first = main->lstPhotos->visualRect(main->PhotoList->Model()->index(0));
    EXPECT_GE(main->lstPhotos->viewport()->height(), first.height()) << "the card is not cut";
    // A card is at least a thumbnail's side plus 12 pixels for its name.
    EXPECT_GE(first.height(), TPhotoListModel::ThumbSide + 12) << "a 100-pixel picture and its name";
}

} // namespace

// The real opener is watched: when xdg-open is not there, or starts and finds nothing to
// show the guide with, the message with the guide's path still comes.
TEST_F(MainWindowTest, HelpReportsAnOpenerThatFails) {
    const QString guide = JoinPath(ProgramDataFolder(), HelpFileName);
    const QString aside = guide + ".aside";
    const bool had = QFile::exists(guide);
    if (had) {
        ASSERT_TRUE(QFile::rename(guide, aside));
    }
    {
        QFile file(guide);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html></html>");
    }
    QTemporaryDir bin;
    // PATH is saved so it can be restored after each click.
    const QByteArray path = qgetenv("PATH");
    const struct {
        const char* opener; // the fake xdg-open's script, none when null
        bool told;
    } cases[] = {{nullptr, true}, {"#!/bin/sh\nexit 3\n", true}, {"#!/bin/sh\nexit 0\n", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opener ? c.opener : "no opener");
        QFile::remove(bin.filePath("xdg-open"));
        if (c.opener) {
            QFile script(bin.filePath("xdg-open"));
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            script.write(c.opener);
            script.close();
            // The script must be executable by its owner to run as the opener.
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // With PATH set to the temporary folder alone, only the fake xdg-open, or nothing, can be
        // found.
        qputenv("PATH", bin.path().toLocal8Bit());
        EnquireScript script({AnswerClose});
        QTest::mouseClick(main->btnHelp, Qt::LeftButton);
        qputenv("PATH", path);
        if (c.told) {
            // The message may come after the click has returned, so it is awaited for up to five
            // seconds.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !script.asked.isEmpty(); }, 5000));
            ASSERT_EQ(script.asked.size(), 1);
            EXPECT_EQ(script.asked[0].message,
                      "No program was found to show the user guide. Open this file in a web browser:\r\n" + guide);
        } else {
            // Half a second is long enough for the script that exits at once to end, so no message
            // can still be coming.
            QTest::qWait(500); // the opener has long ended
            EXPECT_TRUE(script.asked.isEmpty());
        }
    }
    // The test guide is removed and any guide moved aside is put back.
    QFile::remove(guide);
    if (had)
        QFile::rename(aside, guide);
}
