// Recovery copies of unsaved albums: kept while the program runs, gone when the work is
// saved or discarded, and offered back after the program was killed.
#include "ended_lock.h"
#include "main_window_fixture.h"
#include "model/album_recovery.h"
#include <QProcess>
#include <QProcessEnvironment>

// Failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* os) {
    *os << "\n  \"" << texts.join("\"\n  \"").toStdString() << '"';
}

namespace {

const char* const kChildFolder = "PICTAVO_RECOVERY_CHILD";

QStringList CopiesIn(const QString& folder) {
    return QDir(folder).entryList({"*.abm"}, QDir::Files, QDir::Name);
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A main window on folders of the test's own, its copies refreshed every 50 ms.
class Recovery : public ::testing::Test {
protected:
    void SetUp() override {
        folder = qEnvironmentVariable(kChildFolder);
        if (folder.isEmpty())
            folder = dir.Path();
        StoreOwnFolders(dir);
        TAlbumRecovery::SetFolder(Join("Recovery"));
        TfrmMain::RecoveryIntervalMs = 50;
    }
    void TearDown() override {
        main.reset();
        TfrmMain::RecoveryIntervalMs = 30000;
        TfrmMain::RecoveryFirstCopyMs = 2000;
        TOptions::SetStoreFile(QString());
    }
    QString Join(const QString& name) const { return JoinPath(folder, name); }

    // Starts the program, with album files named on its command line.
    void Start(const QStringList& startFiles = {}) {
        main = std::make_unique<TfrmMain>();
        main->StartAlbumFiles = startFiles;
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        main->Dialogs = std::move(scripted);
        main->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return main->StartedUp(); }, 10000));
    }
    QString Picture(const QString& name) {
        const QString path = Join(name + ".jpg");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(fixtures::Encode(fixtures::Quadrants(64, 48), "jpeg"));
        return path;
    }
    // A saved album of two photos.
    QString SavedTrip() {
        TAlbum album("Trip", "Ann", 1, 0);
        album.Description = "summer";
        album.AddPhoto(Picture("A"));
        album.AddPhoto(Picture("B"));
        album.SaveToFile(Join("trip.abm"));
        return Join("trip.abm");
    }
    int NewAlbum(const QString& name) {
        dialogs->albumAnswers.push_back(TAlbumFields{name, "me", "about " + name, 2, false, {}});
        main->btnNewAlbum->click();
        return main->WorkList->AlbumCount() - 1;
    }
    // The program's user makes changes: opens the trip and edits its properties, and
    // makes a new album with a photo.
    void MakeChanges() {
        dialogs->openAnswer = Join("trip.abm");
        main->btnOpenAlbum->click();
        ASSERT_EQ(main->WorkList->AlbumCount(), 1);
        dialogs->albumAnswers.push_back(TAlbumFields{"Trip 2024", "Ann", "summer, by the sea", 3, false, {}});
        main->btnProperty->click();
        const int index = NewAlbum("Garden");
        dialogs->photoAnswers.push_back(QStringList{Picture("C")});
        main->AddPhotos(index);
        ASSERT_EQ(main->WorkList->AlbumCount(), 2);
    }
    // Runs this test program's child test in its own process, in this folder, until it
    // says its copies are written; then kills it as a crash or a power cut would.
    void RunAndKillChild() {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kChildFolder, folder);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.setStandardOutputFile(QProcess::nullDevice());
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=RecoveryChild.ChangesAlbumsAndWaitsToBeKilled"});
        ASSERT_TRUE(child.waitForStarted(10000));
        const bool ready = QTest::qWaitFor(
            [&] { return QFileInfo::exists(Join("ready")) || child.state() == QProcess::NotRunning; }, 60000);
        ASSERT_TRUE(ready && QFileInfo::exists(Join("ready"))) << "the child never got its copies written";
        child.kill(); // SIGKILL: nothing of the program runs after this
        ASSERT_TRUE(child.waitForFinished(10000));
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
        QFile::remove(Join("ready"));
    }

    QStringList AlbumNames() const {
        QStringList names;
        for (const auto& album : main->WorkList->Albums)
            names << album->Name;
        names.sort();
        return names;
    }

    TestDir dir;
    QString folder;
    std::unique_ptr<TfrmMain> main;
    ScriptedDialogs* dialogs = nullptr;
    QObject polls; // owns the waits for dialogs, so none outlives the test
};

// The child's part of the kill test: it runs only when the test above starts it.
using RecoveryChild = Recovery;
TEST_F(RecoveryChild, ChangesAlbumsAndWaitsToBeKilled) {
    if (!qEnvironmentVariableIsSet(kChildFolder))
        GTEST_SKIP() << "run by Recovery.AKilledProgramsAlbumsAreOfferedBackAsTheyWere";
    Start();
    MakeChanges();
    // Until every album's copy holds its last state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->Recovery->CopyCount() == 2; }, 10000));
    QTest::qWait(5 * TfrmMain::RecoveryIntervalMs);
    // What the parent must get back.
    for (int i = 0; i < main->WorkList->AlbumCount(); ++i) {
        const TAlbum* album = main->WorkList->GetAlbum(i);
        QFile expected(Join(QStringLiteral("expected-%1").arg(i)));
        ASSERT_TRUE(expected.open(QIODevice::WriteOnly));
        expected.write(album->FileName.toUtf8() + '\n' + album->ToBytes());
    }
    QFile ready(Join("ready"));
    ASSERT_TRUE(ready.open(QIODevice::WriteOnly));
    ready.close();
    QTest::qWait(120000); // killed long before
    FAIL() << "not killed";
}

TEST_F(Recovery, AKilledProgramsAlbumsAreOfferedBackAsTheyWere) {
    const QString trip = SavedTrip();
    const QByteArray tripOnDisk = ReadAll(trip);
    RunAndKillChild();
    ASSERT_EQ(CopiesIn(Join("Recovery")).size(), 2);

    EnquireScript script{AnswerYes};
    Start();
    ASSERT_EQ(script.asked.size(), 1);
    const QStringList lines = script.asked[0].message.split("\r\n");
    EXPECT_EQ(lines.value(0), "Pictavo was closed without saving these albums. Restore them?");
    EXPECT_TRUE(lines.contains("Trip 2024 (" + trip + ")")) << lines.join('|').toStdString();
    EXPECT_TRUE(lines.contains("Garden (never saved)")) << lines.join('|').toStdString();
    EXPECT_EQ(script.asked[0].captions, QStringList({"Restore", "Keep for Later", "Discard"}));

    // Each album as it was when the program died, under its own file, still to be saved.
    ASSERT_EQ(main->WorkList->AlbumCount(), 2);
    QStringList restored;
    for (int i = 0; i < 2; ++i) {
        const TAlbum* album = main->WorkList->GetAlbum(i);
        EXPECT_TRUE(album->IsModified());
        restored << album->FileName + '\n' + QString::fromUtf8(album->ToBytes());
    }
    QStringList lost;
    for (int i = 0; i < 2; ++i)
        lost << QString::fromUtf8(ReadAll(Join(QStringLiteral("expected-%1").arg(i))));
    restored.sort();
    lost.sort();
    EXPECT_EQ(restored, lost);
    EXPECT_EQ(ReadAll(trip), tripOnDisk) << "restoring writes no album file";
    // The restored work is kept by this session's copies; the dead session's are gone.
    EXPECT_EQ(main->Recovery->CopyCount(), 2);
    EXPECT_EQ(CopiesIn(Join("Recovery")).size(), 2);

    // Saving the trip removes its copy at once.
    main->AlbumList->SelectAlbum(main->WorkList->GetAlbum(0)->FileName == trip ? 0 : 1);
    main->btnSaveAlbum->click();
    EXPECT_EQ(CopiesIn(Join("Recovery")).size(), 1);

    // A clean exit, the rest discarded: no copy is left, nor any lock.
    EnquireScript discard{AnswerYes};
    main->close();
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(CopiesIn(Join("Recovery")), QStringList());
    main.reset();
    EXPECT_EQ(QDir(Join("Recovery")).entryList(QDir::Files | QDir::Hidden), QStringList());
    EnquireScript none;
    Start();
    EXPECT_TRUE(none.asked.isEmpty());
    EXPECT_EQ(main->WorkList->AlbumCount(), 0);
}

TEST_F(Recovery, DiscardDeletesTheCopiesOfAKilledProgram) {
    SavedTrip();
    RunAndKillChild();
    ASSERT_EQ(CopiesIn(Join("Recovery")).size(), 2);
    {
        EnquireScript script{AnswerNo};
        Start();
        ASSERT_EQ(script.asked.size(), 1);
        EXPECT_EQ(script.asked[0].captions.value(2), "Discard");
    }
    EXPECT_EQ(main->WorkList->AlbumCount(), 0);
    EXPECT_EQ(QDir(Join("Recovery")).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// Closing the offer from its title bar loses nothing: the copies stay as they are and are
// offered at the next start, where Escape does not end the question and Enter restores.
// The restored albums are named in the status line and stay modified until saved. The
// lock of an earlier run that ended with nothing to recover is cleared away meanwhile.
TEST_F(Recovery, AClosedOfferKeepsTheCopiesForTheNextStartWhereEnterRestores) {
    const QString trip = SavedTrip();
    RunAndKillChild();
    const QStringList copies = CopiesIn(Join("Recovery"));
    ASSERT_EQ(copies.size(), 2);
    QList<QByteArray> copyBytes;
    for (const QString& copy : copies)
        copyBytes << ReadAll(Join("Recovery/" + copy));
    ASSERT_TRUE(WriteEndedLock(Join("Recovery/ended1.lock")));

    QString title;
    QStringList captions;
    WhenModalShown(&polls, [&](QWidget* modal) {
        auto* offer = qobject_cast<TfrmEnquire*>(modal);
        ASSERT_TRUE(offer);
        title = offer->windowTitle();
        for (TImageButton* button : offer->ShownButtons())
            captions << button->text();
        offer->close(); // the title bar's close button
    });
    Start();
    EXPECT_EQ(title, "Confirmation");
    EXPECT_EQ(captions, QStringList({"Restore", "Keep for Later", "Discard"}));
    EXPECT_EQ(main->WorkList->AlbumCount(), 0);
    ASSERT_EQ(CopiesIn(Join("Recovery")), copies);
    for (int i = 0; i < copies.size(); ++i)
        EXPECT_EQ(ReadAll(Join("Recovery/" + copies[i])), copyBytes[i]) << "kept unchanged";
    EXPECT_FALSE(QFile::exists(Join("Recovery/ended1.lock")));

    main.reset();
    bool stayedAfterEscape = false;
    WhenModalShown(&polls, [&](QWidget* offer) {
        ActivateWindowOf(offer);
        PressKey(Qt::Key_Escape);
        stayedAfterEscape = offer->isVisible();
        PressKey(Qt::Key_Return);
    });
    Start();
    EXPECT_TRUE(stayedAfterEscape);
    EXPECT_EQ(AlbumNames(), QStringList({"Garden", "Trip 2024"}));
    for (const auto& album : main->WorkList->Albums)
        EXPECT_TRUE(album->IsModified()) << album->Name.toStdString();
    const QString note = main->labInf1->text();
    EXPECT_TRUE(note.startsWith("Restored albums, not yet saved: ")) << note.toStdString();
    EXPECT_TRUE(note.contains("\"Trip 2024\"") && note.contains("\"Garden\"")) << note.toStdString();
    EXPECT_TRUE(main->labInf1->isVisibleTo(main.get()));

    TAlbum* restoredTrip = main->WorkList->GetAlbum(main->WorkList->GetAlbum(0)->FileName == trip ? 0 : 1);
    ASSERT_EQ(restoredTrip->FileName, trip);
    main->SaveAlbum(restoredTrip);
    EXPECT_FALSE(restoredTrip->IsModified());
}

// Restoring the work of an album that was also named on the command line opens it once,
// as it was restored, however the command line spells its path.
TEST_F(Recovery, AnAlbumOnTheCommandLineIsOpenedOnceAsRestored) {
    const QString trip = SavedTrip();
    RunAndKillChild();
    EnquireScript script{AnswerYes};
    Start({folder + "./trip.abm"});
    ASSERT_EQ(script.asked.size(), 1);
    EXPECT_EQ(AlbumNames(), QStringList({"Garden", "Trip 2024"}));
    const TAlbum* selected = main->SelectedAlbum();
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->FileName, trip);
    EXPECT_EQ(selected->Name, "Trip 2024");
    EXPECT_TRUE(selected->IsModified());
}

// The first copy of new work comes soon after the change, not at the end of the period;
// later changes wait for the period as before.
TEST_F(Recovery, TheFirstCopyIsWrittenSoonAfterTheFirstChange) {
    TfrmMain::RecoveryIntervalMs = 10 * 60 * 1000;
    TfrmMain::RecoveryFirstCopyMs = 200;
    Start();
    NewAlbum("Garden");
    ASSERT_TRUE(QTest::qWaitFor([&] { return CopiesIn(Join("Recovery")).size() == 1; }, 3000));
    const QString copy = Join("Recovery/") + CopiesIn(Join("Recovery")).first();
    const QByteArray first = ReadAll(copy);

    dialogs->photoAnswers.push_back(QStringList{Picture("A")});
    main->AddPhotos(0);
    QTest::qWait(5 * TfrmMain::RecoveryFirstCopyMs);
    EXPECT_EQ(ReadAll(copy), first) << "an album with a copy waits for the period";

    // Another album without a copy gets its first one soon again.
    NewAlbum("Pond");
    EXPECT_TRUE(QTest::qWaitFor([&] { return CopiesIn(Join("Recovery")).size() == 2; }, 3000));
}

// Copies are written only after a change, follow the album, and leave with its save.
TEST_F(Recovery, CopiesAreWrittenAfterChangesOnlyAndGoWithTheSave) {
    Start();
    QTest::qWait(4 * TfrmMain::RecoveryIntervalMs);
    EXPECT_EQ(CopiesIn(Join("Recovery")), QStringList()) << "nothing changed, nothing written";

    const int index = NewAlbum("Garden");
    ASSERT_TRUE(QTest::qWaitFor([&] { return CopiesIn(Join("Recovery")).size() == 1; }, 5000));
    const QString copy = Join("Recovery/") + CopiesIn(Join("Recovery")).first();
    const QDateTime written = QFileInfo(copy).lastModified();
    QTest::qWait(4 * TfrmMain::RecoveryIntervalMs);
    EXPECT_EQ(QFileInfo(copy).lastModified(), written) << "unchanged albums are not written again";

    dialogs->photoAnswers.push_back(QStringList{Picture("A")});
    main->AddPhotos(index);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ReadAll(copy).contains("A.jpg"); }, 5000));
    TAlbum back(QString(), QString(), 0, 0);
    ASSERT_TRUE(TAlbumRecovery::Restore(copy, back));
    EXPECT_EQ(back.ToBytes(), main->WorkList->GetAlbum(index)->ToBytes());
    EXPECT_TRUE(back.FileName.isEmpty());

    dialogs->saveAnswer = Join("garden.abm");
    main->btnSaveAlbumAs->click();
    EXPECT_EQ(CopiesIn(Join("Recovery")), QStringList());
    QTest::qWait(4 * TfrmMain::RecoveryIntervalMs);
    EXPECT_EQ(CopiesIn(Join("Recovery")), QStringList()) << "a saved album needs no copy";
}

} // namespace
