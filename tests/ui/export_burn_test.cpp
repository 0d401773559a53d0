// Disc exports through the wizard: the movie is made for real, then the burners are
// found and the disc is burned on simulated drives.
#include "../burn/burn_fixtures.h"
#include "export_wizard_fixture.h"
#include "ui/enquire_script.h"
#include "ui/frm_enquire.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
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

TEST_F(ExportBurnTest, DvdWithOnlyACdWriterFindsNoBurner) {
    starburn::UseSimulatedBackend(DrivesSetup({Drive(burnfx::WritesCD, "CD Writer")}));
    ChooseDisc(*wizard, wizard->rdbDVD);
    EnquireScript script{AnswerClose};
    Press(wizard->btnExport);
    ASSERT_EQ(script.asked.size(), 1);
    EXPECT_EQ(script.asked[0].message, "Can not find the burn device.");
    EXPECT_EQ(script.asked[0].icon, 0);
    EXPECT_EQ(wizard->cmbDevicesList->count(), 0);
    EXPECT_EQ(wizard->labDeviceProbe->text(), "Please selcet a burn devices.");
    // The page says what was found and what can be done instead; nothing looks busy.
    EXPECT_TRUE(wizard->labNoWriter->isVisible());
    EXPECT_EQ(wizard->labNoWriter->text(),
              "No DVD writer was found: \"Save Disc Image...\" keeps the disc as a file instead.");
    EXPECT_EQ(wizard->labS->text(), "No burn device was found.");
    EXPECT_EQ(wizard->pgbS->value(), wizard->pgbS->maximum());
    EXPECT_EQ(wizard->pgbM->value(), wizard->pgbM->maximum());
    EXPECT_EQ(wizard->labDescription->text(), TfrmExport::FinishedDescription);
    EXPECT_TRUE(wizard->grpBurnInformation->isVisible());
    EXPECT_FALSE(wizard->grpMpegInformation->isVisible());
    EXPECT_GT(QFileInfo(TempMovie()).size(), 0) << "the movie stays in the temp folder";
    EXPECT_EQ(wizard->btnDone->text(), "Done");
    Press(wizard->btnDone);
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
