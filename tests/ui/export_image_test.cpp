// The wizard beyond the disc: the MP4 movie file choice, and "Save Disc Image..." after
// a disc's movie is made, whether a writer was found or not.
#include "../burn/burn_fixtures.h"
#include "export_wizard_fixture.h"
#include "ui/artwork.h"
#include "ui/enquire_script.h"
#include "ui/frm_enquire.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <gtest/gtest.h>

namespace {
using namespace wizardfx;
using burnfx::Drive;
using burnfx::DrivesSetup;

QByteArray RunReader(const QString& program, const QStringList& arguments, const QString& folder = {}) {
    QProcess process;
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForFinished(120000))
        return {};
    return process.readAllStandardOutput() + process.readAllStandardError();
}

class ExportImageTest : public ExportWizardTest {
protected:
    void TearDown() override {
        ExportWizardTest::TearDown();
        starburn::UseRealBackend();
    }
    // To the movie file page with the MP4 chosen.
    void ToMp4Choice() {
        Click(wizard->btnStep0Next);
        Click(wizard->btnStep1Next);
        Click(wizard->rdbMPEG);
        Click(wizard->btnSetp2Next);
        EXPECT_FALSE(wizard->rdbMpegFile3->isEnabled());
        Click(wizard->rdbMpegFile);
        Click(wizard->rdbMpegFile3);
    }
};

// The file field follows the choice: ".mp4" for the MP4 and back to ".mpg" for another
// file; "Change File" proposes and keeps ".mp4" names as it does ".mpg" ones.
TEST_F(ExportImageTest, Mp4ChoiceNamesAnMp4File) {
    ToMp4Choice();
    EXPECT_EQ(wizard->rdbMpegFile3->text(), "MP4 (H.264) with 1024x768");
    const QString films = dir.File("films"); // leaving the page checks the folder
    QDir().mkpath(films);
    EXPECT_EQ(wizard->edtMpegFile->text(), options.OutputPath + "Summer.mp4");
    const struct {
        const char* chosen;
        const char* field;
    } cases[] = {
        {"/x.mpg", "/x.mpg.mp4"},
        {"/X.MP4", "/X.MP4"},
        {"/plain", "/plain.mp4"},
    };
    for (const auto& c : cases) {
        QString proposed;
        wizard->AskMpegFile = [&](const QString&, const QString& name) {
            proposed = name;
            return films + QString::fromUtf8(c.chosen);
        };
        Click(wizard->btnMpegFile);
        EXPECT_EQ(proposed, "Summer.mp4");
        EXPECT_EQ(wizard->edtMpegFile->text(), films + c.field);
    }
    Click(wizard->rdbMpegFile2);
    EXPECT_EQ(wizard->edtMpegFile->text(), films + "/plain.mpg");
    Click(wizard->rdbMpegFile3);
    Click(wizard->rdbMpegDisk);
    EXPECT_EQ(wizard->edtMpegFile->text(), films + "/plain.mpg");
    Click(wizard->rdbMpegFile);
    EXPECT_EQ(wizard->edtMpegFile->text(), films + "/plain.mp4");

    Click(wizard->btnMpegFileNext);
    Click(wizard->btnSetp4Next);
    EXPECT_EQ(wizard->labSumExportType->text(), "MP4 (H.264) File with 1024x768. (" + films + "/plain.mp4)");
}

// A real MP4 export through the wizard.
TEST_F(ExportImageTest, Mp4ExportWritesH264At1024x768) {
    ToMp4Choice();
    Click(wizard->btnMpegFileNext);
    Click(wizard->btnSetp4Next);
    EnquireScript script{AnswerClose};
    Click(wizard->btnExport);
    const QString movie = options.OutputPath + "Summer.mp4";
    ASSERT_EQ(script.asked.size(), 1);
    EXPECT_EQ(script.asked[0].message, "The album: Summer has been exported to " + movie);
    const QString probed = QString::fromUtf8(RunReader(
        QStringLiteral("ffprobe"), {"-v", "error", "-select_streams", "v:0", "-show_entries",
                                    "stream=codec_name,profile,width,height", "-of", "csv=p=0", movie}));
    EXPECT_EQ(probed.trimmed(), "h264,High,1024,768");
}

// No writer for a DVD: the image is saved all the same, through the DVD burn procedure
// onto a file, and the message names it.
TEST_F(ExportImageTest, DvdImageWithoutAWriter) {
    burnfx::AuthoringLibraryInPlace authoring(QStringLiteral(PICTAVO_AUTHORING_LIBRARY));
    starburn::UseSimulatedBackend(DrivesSetup({Drive(burnfx::WritesCD, "CD Writer")}));
    ChooseDisc(*wizard, wizard->rdbDVD);
    {
        EnquireScript script{AnswerClose};
        Press(wizard->btnExport);
        ASSERT_EQ(script.asked.size(), 1);
        EXPECT_EQ(script.asked[0].message, "Can not find the burn device.");
    }
    ASSERT_TRUE(wizard->btnSaveImage->isVisible());
    ASSERT_TRUE(wizard->btnSaveImage->isEnabled());
    EXPECT_EQ(wizard->btnSaveImage->text(), "Save Disc Image...");

    QString proposed;
    const QString chosen = dir.File("Output/Summer disc");
    wizard->AskImageFile = [&](const QString&, const QString& name) {
        proposed = name;
        return chosen;
    };
    EnquireScript script{AnswerOK};
    Click(wizard->btnSaveImage);
    EXPECT_EQ(proposed, "Summer.iso");
    ASSERT_EQ(script.asked.size(), 1);
    const QString iso = chosen + ".iso";
    EXPECT_EQ(script.asked[0].message, "The album: Summer has been saved as the disc image " + iso + ".")
        << script.asked[0].message.toStdString();
    EXPECT_EQ(script.asked[0].icon, EnquireIconInformation);
    EXPECT_EQ(wizard->pgbM->value(), wizard->pgbM->maximum());
    EXPECT_TRUE(RunReader(QStringLiteral("isoinfo"), {"-d", "-i", iso}).contains("Volume id: Pictavo DVD"));
    EXPECT_TRUE(RunReader(QStringLiteral("lsdvd"), {iso}).contains("Title: 01"));
    // The way out stays as it was.
    EXPECT_EQ(wizard->btnDone->text(), "Done");
    EXPECT_TRUE(wizard->btnDone->isEnabled());
    EXPECT_TRUE(wizard->btnSaveImage->isEnabled());
    EXPECT_EQ(ActiveBurnDevices, nullptr);
}

// With a writer the image is there too, beside "Burn"; a folder that is not there gets
// the reason, naming the image, and no file.
TEST_F(ExportImageTest, VcdImageBesideTheWriterAndAFailedOne) {
    starburn::UseSimulatedBackend(DrivesSetup({Drive(burnfx::WritesCD, "CD Writer")}));
    ChooseDisc(*wizard, wizard->rdbVCD);
    {
        EnquireScript script;
        Press(wizard->btnExport);
    }
    ASSERT_EQ(wizard->btnDone->text(), "Burn");
    ASSERT_TRUE(wizard->btnSaveImage->isEnabled());

    const QString missing = dir.File("no such folder/disc.cue");
    wizard->AskImageFile = [&](const QString&, const QString&) { return missing; };
    {
        EnquireScript script{AnswerClose};
        Click(wizard->btnSaveImage);
        ASSERT_EQ(script.asked.size(), 1);
        EXPECT_TRUE(script.asked[0].message.startsWith("Can not save the disc image " + missing))
            << script.asked[0].message.toStdString();
        EXPECT_EQ(script.asked[0].icon, EnquireIconError);
    }

    const QString chosen = dir.File("Output/Summer.bin");
    wizard->AskImageFile = [&](const QString&, const QString&) { return chosen; };
    EnquireScript script{AnswerOK};
    Click(wizard->btnSaveImage);
    ASSERT_EQ(script.asked.size(), 1);
    const QString cue = dir.File("Output/Summer.cue");
    EXPECT_EQ(script.asked[0].message,
              "The album: Summer has been saved as the disc image " + cue + " and " + chosen + ".");
    EXPECT_TRUE(RunReader(QStringLiteral("vcd-info"), {"--cue-file", cue}, dir.File("Output"))
                    .contains("VCD 2.0 detected"));
    EXPECT_EQ(wizard->btnDone->text(), "Burn");
    EXPECT_TRUE(wizard->btnDone->isEnabled());
    EXPECT_TRUE(wizard->cmbDevicesList->isEnabled());
}

} // namespace
