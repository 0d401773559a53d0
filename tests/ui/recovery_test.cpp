// Recovery copies of unsaved albums: kept while the program runs, gone when the work is
// saved or discarded, and offered back after the program was killed.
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
        TOptions::SetStoreFile(QString());
    }
    QString Join(const QString& name) const { return JoinPath(folder, name); }

    void Start() {
        main = std::make_unique<TfrmMain>();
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

    TestDir dir;
    QString folder;
    std::unique_ptr<TfrmMain> main;
    ScriptedDialogs* dialogs = nullptr;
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
    EXPECT_EQ(script.asked[0].buttonSet, 2);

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

TEST_F(Recovery, NoDeletesTheCopiesOfAKilledProgram) {
    SavedTrip();
    RunAndKillChild();
    ASSERT_EQ(CopiesIn(Join("Recovery")).size(), 2);
    {
        EnquireScript script{AnswerNo};
        Start();
        ASSERT_EQ(script.asked.size(), 1);
    }
    EXPECT_EQ(main->WorkList->AlbumCount(), 0);
    EXPECT_EQ(QDir(Join("Recovery")).entryList(QDir::Files | QDir::Hidden), QStringList());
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
