// Disc exports through the wizard: the movie is made for real, then the burners are
// found and the disc is burned on simulated drives.
#include "../burn/burn_fixtures.h"
#include "export_wizard_fixture.h"
#include "ui/widgets/artwork.h"
#include "ui/widgets/enquire_script.h"
#include "ui/widgets/frm_enquire.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
using namespace wizardfx;
using burnfx::Drive;
using burnfx::DrivesSetup;

class ExportBurnTest : public ExportWizardTest {
protected:
    QString TempMovie() const { return options.TempPath + "Temp.mpg"; }
};

// No writer for the DVD: the page says where the movie is and offers what can be done
// with it; Escape, the title bar and Done ask before leaving it, and only Yes closes.
TEST_F(ExportBurnTest, DvdWithOnlyACdWriterFindsNoBurner) {
    starburn::UseSimulatedBackend(DrivesSetup({Drive(burnfx::WritesCD, "CD Writer")}));
    ChooseDisc(*wizard, wizard->rdbDVD);
    {
        EnquireScript script{AnswerClose};
        Press(wizard->btnExport);
        ASSERT_EQ(script.asked.size(), 1);
        EXPECT_EQ(script.asked[0].message, "Can not find the burn device.");
        EXPECT_EQ(script.asked[0].icon, 0);
    }
    EXPECT_EQ(wizard->cmbDevicesList->count(), 0);
    EXPECT_EQ(wizard->labDeviceProbe->text(), "Please selcet a burn devices.");
    // The page says what was found, where the movie is and what can be done instead;
    // nothing looks busy, and nothing says the work is over.
    EXPECT_TRUE(wizard->labNoWriter->isVisible());
    EXPECT_EQ(
        wizard->labNoWriter->text(),
        "No DVD writer was found. The movie is in " + TempMovie() +
            ". \"Save Disc Image...\" keeps the disc as a file; \"Keep DVD Folder...\" keeps the folder a "
            "DVD is burned from.");
    EXPECT_FALSE(wizard->cmbDevicesList->isVisible()) << "an empty choice gives its place";
    EXPECT_TRUE(wizard->btnSaveImage->isVisible());
    EXPECT_TRUE(wizard->btnSaveImage->isEnabled());
    EXPECT_TRUE(wizard->btnKeepDvdFolder->isVisible());
    EXPECT_TRUE(wizard->btnKeepDvdFolder->isEnabled());
    EXPECT_EQ(wizard->labS->text(), "No burn device was found.");
    EXPECT_EQ(wizard->pgbS->value(), wizard->pgbS->maximum());
    EXPECT_EQ(wizard->pgbM->value(), wizard->pgbM->maximum());
    EXPECT_EQ(wizard->labDescription->text(), TfrmExport::NoWriterDescription);
    EXPECT_TRUE(wizard->grpBurnInformation->isVisible());
    EXPECT_FALSE(wizard->grpMpegInformation->isVisible());
    EXPECT_EQ(wizard->btnDone->text(), "Done");

    const QString question = "The movie is made but not kept: it is only in " + TempMovie() +
                             ", where the next export replaces it. Close the window anyway?";
    const std::function<void()> leaving[] = {
        [&] { QTest::keyClick(Focused(wizard.get()), Qt::Key_Escape); },
        [&] { wizard->close(); },
        [&] { Press(wizard->btnDone); },
    };
    for (const auto& leave : leaving) {
        EnquireScript script{AnswerNo};
        leave();
        ASSERT_EQ(script.asked.size(), 1);
        EXPECT_EQ(script.asked[0].message, question);
        EXPECT_EQ(script.asked[0].icon, EnquireIconQuestion);
        EXPECT_TRUE(wizard->isVisible());
    }
    EnquireScript script{AnswerYes};
    QTest::keyClick(Focused(wizard.get()), Qt::Key_Escape);
    EXPECT_EQ(script.asked.size(), 1);
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_GT(QFileInfo(TempMovie()).size(), 0) << "the movie stays in the temp folder";
}

// "Keep DVD Folder..." authors the DVD's folder under the name given, beside nothing
// half-made, and refuses a name that exists; once kept, the window closes unasked.
TEST_F(ExportBurnTest, KeepDvdFolderWithoutAWriter) {
    burnfx::AuthoringLibraryInPlace authoring(QStringLiteral(PICTAVO_AUTHORING_LIBRARY));
    starburn::UseSimulatedBackend(DrivesSetup({Drive(burnfx::WritesCD, "CD Writer")}));
    ChooseDisc(*wizard, wizard->rdbDVD);
    {
        EnquireScript script{AnswerClose};
        Press(wizard->btnExport);
    }
    ASSERT_TRUE(wizard->btnKeepDvdFolder->isVisible());
    const QString taken = dir.File("Output/Taken");
    QDir().mkpath(taken + "/VIDEO_TS");
    QFile mine(taken + "/VIDEO_TS/mine.txt");
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("keep me");
    mine.close();
    QString proposed;
    QString chosen = taken;
    wizard->AskDvdFolder = [&](const QString&, const QString& name) {
        proposed = name;
        return chosen;
    };
    {
        EnquireScript script{AnswerClose};
        Click(wizard->btnKeepDvdFolder);
        ASSERT_EQ(script.asked.size(), 1);
        EXPECT_TRUE(
            script.asked[0].message.startsWith("Can not keep the DVD folder " + taken + ": it exists"))
            << script.asked[0].message.toStdString();
        EXPECT_EQ(script.asked[0].icon, EnquireIconError);
    }
    EXPECT_EQ(wizard->labS->text(), "No burn device was found.") << "refused before any authoring";
    EXPECT_EQ(proposed, "Summer DVD");
    EXPECT_EQ(QDir(taken + "/VIDEO_TS").entryList(QDir::Files), QStringList{"mine.txt"});

    chosen = dir.File("Output/Summer DVD");
    {
        EnquireScript script{AnswerOK};
        Click(wizard->btnKeepDvdFolder);
        ASSERT_EQ(script.asked.size(), 1);
        EXPECT_EQ(script.asked[0].message,
                  "The album: Summer has been kept as the DVD folder " + chosen + ".");
        EXPECT_EQ(script.asked[0].icon, EnquireIconInformation);
    }
    QProcess lsdvd;
    lsdvd.start(QStringLiteral("lsdvd"), {chosen});
    ASSERT_TRUE(lsdvd.waitForFinished(60000));
    EXPECT_TRUE(lsdvd.readAllStandardOutput().contains("Title: 01"));
    EXPECT_TRUE(QFileInfo(chosen + "/AUDIO_TS").isDir());
    EXPECT_EQ(QDir(dir.File("Output")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"Summer DVD", "Taken"}))
        << "nothing half-made is left";
    EXPECT_EQ(wizard->labDescription->text(), TfrmExport::FinishedDescription);
    EnquireScript script;
    Press(wizard->btnDone);
    EXPECT_TRUE(script.asked.isEmpty());
    EXPECT_FALSE(wizard->isVisible());
}

// A drive that fails at closing the session, after the recording moved the bars.
starburn::SimulatedDrive FailingWriter() {
    auto drive = Drive(burnfx::WritesCD, "CD Writer B");
    drive.failures["CloseSession"] = STARBURN_NOT_IMPLEMENTED;
    return drive;
}

TEST_F(ExportBurnTest, BurnFailsTwiceIsRetriedAndThenSucceeds) {
    const auto setup = DrivesSetup(
        {Drive(burnfx::WritesDVD, "DVD only"), Drive(burnfx::WritesCD, "CD Writer A"), FailingWriter()});
    starburn::UseSimulatedBackend(setup);
    ChooseDisc(*wizard, wizard->rdbVCD);
    {
        EnquireScript script;
        Press(wizard->btnExport);
        EXPECT_TRUE(script.asked.isEmpty()) << script.asked.value(0).message.toStdString();
    }
    ASSERT_EQ(wizard->btnDone->text(), "Burn");
    ASSERT_TRUE(wizard->btnDone->isEnabled());
    ASSERT_EQ(wizard->cmbDevicesList->count(), 2);
    EXPECT_EQ(wizard->cmbDevicesList->itemText(0).contains("CD Writer A"), true);
    EXPECT_EQ(wizard->cmbDevicesList->itemText(1).contains("CD Writer B"), true);
    EXPECT_EQ(wizard->DeviceIndexMap, (std::vector<std::int32_t>{1, 2}));
    EXPECT_TRUE(wizard->cmbDevicesList->isEnabled());
    EXPECT_EQ(wizard->BurnFile, TempMovie());
    EXPECT_EQ(wizard->BurnKind, 0);
    wizard->cmbDevicesList->setCurrentIndex(1); // the user picks the failing drive

    const int remembered = wizard->pgbM->value();
    std::vector<int> moves;
    QObject::connect(wizard->pgbM, &QProgressBar::valueChanged, [&](int value) { moves.push_back(value); });
    std::vector<std::size_t> questionsAt;
    EnquireScript script{AnswerYes, AnswerNone, AnswerOK};
    script.OnAsked = [&](const EnquireScript::Question&) {
        questionsAt.push_back(moves.size());
        EXPECT_TRUE(wizard->Busy());
        EXPECT_FALSE(wizard->btnDone->isEnabled());
        EXPECT_FALSE(wizard->btnSaveImage->isEnabled()) << "no disc image during a burn";
        EXPECT_EQ(wizard->labDescription->text(), TfrmExport::PageDescriptions[6]);
        wizard->close(); // refused while the burn procedure runs
        EXPECT_TRUE(wizard->isVisible());
        if (script.asked.size() == 2) { // the disc was changed: the third try works
            auto fixed = setup;
            fixed.drives[2].failures.clear();
            starburn::UseSimulatedBackend(fixed);
        }
    };
    Press(wizard->btnDone);

    const QString question =
        "Invalid burn device or VCD disc. Please insert a blank VCD disc to VCD burn device "
        "and click Yes to try again or click No to abort.";
    ASSERT_EQ(script.asked.size(), 3);
    EXPECT_EQ(script.asked[0].message, question);
    EXPECT_EQ(script.asked[0].buttonSet, 2);
    EXPECT_EQ(script.asked[1].message, question);
    EXPECT_EQ(script.asked[1].answer, AnswerNone);
    EXPECT_EQ(script.asked[2].message, "The album: Summer has been exported to a VCD.");
    EXPECT_EQ(script.asked[2].buttonSet, 0);
    EXPECT_EQ(wizard->BurnDeviceIndex, 2);
    EXPECT_EQ(starburn::SimulatedCountsNow().recordings, 1) << "counted since the last backend change";
    // Each failed try moved the total bar on; the next try starts where the first did.
    ASSERT_EQ(questionsAt.size(), 3u);
    for (std::size_t q = 0; q < 2; ++q) {
        ASSERT_GT(questionsAt[q], 0u);
        EXPECT_GT(moves[questionsAt[q] - 1], remembered) << "try " << q + 1 << " moved the bar";
        ASSERT_LT(questionsAt[q], moves.size());
        EXPECT_EQ(moves[questionsAt[q]], remembered) << "before try " << q + 2;
    }
    EXPECT_EQ(wizard->pgbM->value(), wizard->pgbM->maximum());
    EXPECT_EQ(wizard->pgbS->value(), wizard->pgbS->maximum());
    EXPECT_EQ(wizard->btnDone->text(), "Done");
    EXPECT_FALSE(wizard->Busy());
    EXPECT_TRUE(wizard->btnSaveImage->isEnabled());
    EXPECT_FALSE(wizard->labNoWriter->isVisible());
    Press(wizard->btnDone);
    EXPECT_FALSE(wizard->isVisible());
}

// A DVD burns through the DVD procedure, which authors the DVD-Video folder first. While
// the burners are probed the window refuses to close.
TEST_F(ExportBurnTest, DvdBurnAuthorsTheDiscAndProbingRefusesToClose) {
    burnfx::AuthoringLibraryInPlace authoring(QStringLiteral(PICTAVO_AUTHORING_LIBRARY));
    starburn::UseSimulatedBackend(DrivesSetup({Drive(burnfx::WritesDVD, "DVD Writer")}));
    album->DeletePhoto(1);
    ChooseDisc(*wizard, wizard->rdbDVD);
    bool tried = false;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (!wizard->grpBurnInformation->isVisible() || !wizard->Busy())
            return;
        closer.stop();
        tried = true;
        wizard->close();
    });
    closer.start();
    {
        EnquireScript script;
        Press(wizard->btnExport);
        EXPECT_TRUE(script.asked.isEmpty()) << script.asked.value(0).message.toStdString();
    }
    closer.stop();
    EXPECT_TRUE(tried) << "the probe never handed the window a turn";
    EXPECT_TRUE(wizard->isVisible());
    ASSERT_EQ(wizard->btnDone->text(), "Burn");
    EXPECT_EQ(wizard->labDescription->text(), TfrmExport::ReadyToBurnDescription);
    EnquireScript script{AnswerOK};
    script.OnAsked = [&](const EnquireScript::Question& q) {
        if (q.buttonSet == 2) // a failed burn's retry question: stop, then close its message
            for (int answer : {AnswerNo, AnswerClose})
                script.Queue(answer);
    };
    Press(wizard->btnDone);
    ASSERT_GE(script.asked.size(), 1u);
    EXPECT_EQ(script.asked[0].message, "The album: Summer has been exported to a DVD.");
    EXPECT_TRUE(QFileInfo(options.TempPath + "VIDEO_TS/VIDEO_TS.IFO").isFile()) << "the DVD was authored";
    EXPECT_EQ(starburn::SimulatedCountsNow().recordings, 1);
    EXPECT_EQ(wizard->labDescription->text(), TfrmExport::FinishedDescription);
}

// A failed burn of a movie too big for the disc says so, once: asking for another blank
// disc would be no help.
TEST_F(ExportBurnTest, AFailedBurnOfAMovieTooBigForTheDiscSaysSoInsteadOfRetrying) {
    starburn::UseSimulatedBackend(DrivesSetup({FailingWriter()}));
    ChooseDisc(*wizard, wizard->rdbSVCD);
    {
        EnquireScript script;
        Press(wizard->btnExport);
    }
    ASSERT_EQ(wizard->btnDone->text(), "Burn");
    // The movie as if it had run for four hours (a sparse file: no room is taken).
    QFile movie(TempMovie());
    ASSERT_TRUE(movie.resize(2500LL << 20));
    // Were the retry question asked, its first answer would not fit it and the No stop it.
    EnquireScript script{AnswerClose, AnswerNo, AnswerClose};
    Press(wizard->btnDone);
    ASSERT_EQ(script.asked.size(), 1);
    EXPECT_EQ(
        script.asked[0].message,
        "The movie will need about 2500 MB, but a Super Video CD of 80 minutes holds 797 MB. It will not "
        "fit on the disc: choose fewer photos, or make a Video CD or an MP4 instead.");
    EXPECT_EQ(script.asked[0].icon, EnquireIconError);
    EXPECT_EQ(wizard->btnDone->text(), "Done");
    EXPECT_TRUE(wizard->btnDone->isEnabled());
}

TEST_F(ExportBurnTest, NoStopsTheBurnAndNamesTheMovieFile) {
    starburn::UseSimulatedBackend(DrivesSetup({FailingWriter()}));
    ChooseDisc(*wizard, wizard->rdbSVCD);
    {
        EnquireScript script;
        Press(wizard->btnExport);
    }
    ASSERT_EQ(wizard->btnDone->text(), "Burn");
    EnquireScript script{AnswerNo, AnswerClose};
    Press(wizard->btnDone);
    ASSERT_EQ(script.asked.size(), 2);
    EXPECT_EQ(
        script.asked[0].message,
        "Invalid burn device or SVCD disc. Please insert a blank SVCD disc to SVCD burn device and click Yes "
        "to try again or click No to abort.");
    EXPECT_EQ(script.asked[1].message,
              "Burn process has been aborted. The album: Summer exported to " + TempMovie());
    EXPECT_EQ(script.asked[1].icon, 0);
    EXPECT_EQ(wizard->btnDone->text(), "Done");
    EXPECT_TRUE(wizard->btnDone->isEnabled());
    EXPECT_EQ(ActiveBurnDevices, nullptr);
}

} // namespace
