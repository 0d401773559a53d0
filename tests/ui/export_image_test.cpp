// The wizard beyond the disc: the MP4 movie file choice, and "Save Disc Image..." after
// a disc's movie is made, whether a writer was found or not.
#include "../burn/burn_fixtures.h"
#include "export_wizard_fixture.h"
#include "platform/mcl/mcl_encoder.h"
#include "small_folder.h"
#include "ui/widgets/artwork.h"
#include "ui/widgets/enquire_script.h"
#include "ui/widgets/frm_enquire.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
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

// Real MP4 exports through the wizard. The widescreen ones have no TV page: their rate
// follows the country of the user's locale.
TEST_F(ExportImageTest, Mp4ExportsWriteH264AtTheirSizeAndRate) {
    const struct {
        QRadioButton* TfrmExport::*choice;
        QLocale locale;
        const char* probed;
    } cases[] = {
        {&TfrmExport::rdbMpegFile3, QLocale(QLocale::German, QLocale::Germany), "h264,High,1024,768,30000/1001"},
        {&TfrmExport::rdbMpegFile4, QLocale(QLocale::German, QLocale::Germany), "h264,High,1280,720,25/1"},
        {&TfrmExport::rdbMpegFile4, QLocale(QLocale::English, QLocale::UnitedStates),
         "h264,High,1280,720,30000/1001"},
    };
    const QLocale before;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.probed);
        QLocale::setDefault(c.locale);
        Open();
        ToMp4Choice();
        Click(wizard.get()->*c.choice);
        Click(wizard->btnMpegFileNext);
        Click(wizard->btnSetp4Next);
        EnquireScript script{AnswerClose};
        Click(wizard->btnExport);
        const QString movie = options.OutputPath + "Summer.mp4";
        ASSERT_EQ(script.asked.size(), 1);
        EXPECT_EQ(script.asked[0].message, "The album: Summer has been exported to " + movie);
        const QString probed = QString::fromUtf8(
            RunReader(QStringLiteral("ffprobe"),
                      {"-v", "error", "-select_streams", "v:0", "-show_entries",
                       "stream=codec_name,profile,width,height,r_frame_rate", "-of", "csv=p=0", movie}));
        EXPECT_EQ(probed.trimmed(), c.probed);
        QFile::remove(movie);
    }
    QLocale::setDefault(before);
}

// The two widescreen choices sit under the VGA file choice, and the movie file page
// says where the MP4s play, beside the texts it had.
TEST_F(ExportImageTest, WidescreenChoicesAndWhereTheMp4sPlay) {
    const QString line = "The MP4 choices play on televisions, phones and computers.";
    Click(wizard->btnStep0Next);
    Click(wizard->btnStep1Next);
    const auto shown = [&](QWidget* page) {
        QStringList texts;
        for (const QLabel* label : page->findChildren<QLabel*>())
            if (label->isVisible())
                texts.append(label->text());
        return texts;
    };
    Click(wizard->rdbMPEG);
    Click(wizard->btnSetp2Next);
    EXPECT_TRUE(shown(wizard->palSetp3Mpeg).contains(line));
    EXPECT_EQ(wizard->rdbMpegFile->text(), "Create a VGA Mpeg file.");
    EXPECT_EQ(wizard->rdbMpegFile4->text(), "MP4 (H.264) HD 1280x720");
    EXPECT_EQ(wizard->rdbMpegFile5->text(), "MP4 (H.264) Full HD 1920x1080");
    EXPECT_FALSE(wizard->rdbMpegFile5->isEnabled());
    Click(wizard->rdbMpegFile);
    Click(wizard->rdbMpegFile5);
    EXPECT_TRUE(wizard->rdbMpegFile5->isChecked());
    EXPECT_FALSE(wizard->rdbMpegFile3->isChecked());
    EXPECT_EQ(wizard->edtMpegFile->text(), options.OutputPath + "Summer.mp4");
    Click(wizard->rdbMpegFile1);
    EXPECT_EQ(wizard->edtMpegFile->text(), options.OutputPath + "Summer.mpg");
}

// The type page has a fifth choice for the MP4s, under the four it had, each with its
// line; it leads to the movie file page with an MP4 size chosen, and its movie is an
// MP4 file. The MPEG choice, taken after it, starts on the MPEG files again.
TEST_F(ExportImageTest, TheMp4ChoiceOnTheTypePageLeadsToTheMp4Sizes) {
    Click(wizard->btnStep0Next);
    Click(wizard->btnStep1Next);
    const struct {
        QRadioButton* button;
        const char* caption;
        const char* line;
    } rows[] = {
        {wizard->rdbDVD, "DVD Disk",
         "Create a DVD disk for your album and you can play it on your home DVD player."},
        {wizard->rdbSVCD, "SVCD Disk",
         "Create a SVCD disk for your album, you can play it on your home SVCD player."},
        {wizard->rdbVCD, "VCD Disk",
         "Create a VCD disk for your album, you can play it on your home VCD player."},
        {wizard->rdbMPEG, "Standard Mpeg File",
         "Create a Mpeg file for your album and it just can be played on computer."},
        {wizard->rdbMP4, "Create an MP4 movie file.", "Plays on televisions, phones and computers."},
    };
    int above = -1;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.caption);
        ASSERT_TRUE(row.button->isVisible());
        EXPECT_EQ(row.button->text(), row.caption);
        EXPECT_GT(row.button->y(), above);
        above = row.button->y();
        // The line just under the choice, and clear of the buttons at the bottom.
        const QLabel* under = nullptr;
        for (const QLabel* label : wizard->palSetp2->findChildren<QLabel*>())
            if (label->isVisible() && label->y() > row.button->y() && label->y() < row.button->y() + 40)
                under = label;
        ASSERT_NE(under, nullptr);
        EXPECT_EQ(under->text(), row.line);
        EXPECT_LE(under->geometry().bottom(), wizard->btnSetp2Next->y());
    }
    Click(wizard->rdbMP4);
    EXPECT_FALSE(wizard->rdbMPEG->isChecked());
    Click(wizard->btnSetp2Next);
    ASSERT_EQ(wizard->CurrentPanel(), wizard->palSetp3Mpeg);
    EXPECT_TRUE(wizard->rdbMpegFile->isChecked());
    EXPECT_TRUE(wizard->rdbMpegFile3->isChecked());
    for (QRadioButton* size : {wizard->rdbMpegFile3, wizard->rdbMpegFile4, wizard->rdbMpegFile5})
        EXPECT_TRUE(size->isEnabled()) << size->objectName().toStdString();
    EXPECT_EQ(wizard->edtMpegFile->text(), options.OutputPath + "Summer.mp4");
    Click(wizard->rdbMpegFile4);
    // Back and on again keeps the size chosen.
    Click(wizard->btnMpegFileBack);
    Click(wizard->btnSetp2Next);
    EXPECT_TRUE(wizard->rdbMpegFile4->isChecked());

    Click(wizard->btnMpegFileBack);
    Click(wizard->rdbMPEG);
    Click(wizard->btnSetp2Next);
    EXPECT_TRUE(wizard->rdbMpegDisk->isChecked());
    EXPECT_EQ(wizard->edtMpegFile->text(), options.OutputPath + "Summer.mpg");

    Click(wizard->btnMpegFileBack);
    Click(wizard->rdbMP4);
    Click(wizard->btnSetp2Next);
    Click(wizard->btnMpegFileNext);
    Click(wizard->btnSetp4Next);
    EXPECT_EQ(wizard->labSumExportType->text(),
              "MP4 (H.264) File with 1024x768. (" + options.OutputPath + "Summer.mp4)");
    EnquireScript script{AnswerClose};
    Click(wizard->btnExport);
    const QString movie = options.OutputPath + "Summer.mp4";
    ASSERT_EQ(script.asked.size(), 1);
    EXPECT_EQ(script.asked[0].message, "The album: Summer has been exported to " + movie);
    EXPECT_EQ(QString::fromUtf8(RunReader(QStringLiteral("ffprobe"),
                                          {"-v", "error", "-select_streams", "v:0", "-show_entries",
                                           "stream=codec_name,width", "-of", "csv=p=0", movie}))
                  .trimmed(),
              "h264,1024");
}

// The summary names the soundtrack: the template's, or the album's own files in order.
TEST_F(ExportImageTest, SummaryNamesTheMusic) {
    const auto summary = [&] {
        Open();
        Click(wizard->btnStep0Next);
        Click(wizard->btnStep1Next);
        Click(wizard->btnSetp2Next);
        Click(wizard->btnStep3DVDNext);
        Click(wizard->btnSetp4Next);
        EXPECT_TRUE(wizard->labSumMusic->isVisible());
        return wizard->labSumMusic->text();
    };
    EXPECT_EQ(summary(), "Music: the templet's");
    album->SetMusicFiles({dir.File("Songs/b side.ogg"), dir.File(QString::fromUtf8("Songs/ä.flac"))});
    wizard->hide();
    EXPECT_EQ(summary(), QString::fromUtf8("Music: b side.ogg, ä.flac"));
}

TEST(ExportWizardRate, WidescreenRateFollowsTheLocalesCountry) {
    const struct {
        QLocale locale;
        int tv;
    } cases[] = {
        {QLocale::c(), MclTvNtsc},
        {QLocale(QLocale::English, QLocale::UnitedStates), MclTvNtsc},
        {QLocale(QLocale::Japanese, QLocale::Japan), MclTvNtsc},
        {QLocale(QLocale::Portuguese, QLocale::Brazil), MclTvNtsc},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), MclTvPal},
        {QLocale(QLocale::German, QLocale::Germany), MclTvPal},
        {QLocale(QLocale::Spanish, QLocale::Argentina), MclTvPal},
        {QLocale(QLocale::English, QLocale::Australia), MclTvPal},
        {QLocale(QLocale::Chinese, QLocale::China), MclTvPal},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TfrmExport::HdTvStandardFor(c.locale), c.tv) << c.locale.name().toStdString();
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

namespace {
// A Super Video CD is only warned about before its movie is made. When its movie turns
// out too big for the disc tool to take, the image's failure says that it cannot fit,
// not the tool's own words.
TEST_F(ExportImageTest, AnImageOfAMovieTooBigForTheDiscSaysSo) {
    starburn::UseSimulatedBackend(DrivesSetup({Drive(burnfx::WritesCD, "CD Writer")}));
    ChooseDisc(*wizard, wizard->rdbSVCD);
    {
        EnquireScript script;
        Press(wizard->btnExport);
    }
    ASSERT_TRUE(wizard->btnSaveImage->isEnabled());
    // The movie as if it had run for four hours (a sparse file: no room is taken).
    QFile movie(options.TempPath + "Temp.mpg");
    ASSERT_TRUE(movie.resize(2500LL << 20));
    const QString chosen = dir.File("Output/Summer.cue");
    wizard->AskImageFile = [&](const QString&, const QString&) { return chosen; };
    EnquireScript script{AnswerClose};
    Click(wizard->btnSaveImage);
    ASSERT_EQ(script.asked.size(), 1);
    EXPECT_EQ(
        script.asked[0].message,
        "The movie will need about 2500 MB, but a Super Video CD of 80 minutes holds 797 MB. It will not "
        "fit on the disc: choose fewer photos, or make a Video CD or an MP4 instead.")
        << script.asked[0].message.toStdString();
    EXPECT_EQ(script.asked[0].icon, EnquireIconError);
    EXPECT_EQ(QDir(dir.File("Output")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}
} // namespace

namespace {
// A folder of 1 MB has no room for a disc's image: Save Disc Image says so in the words
// of the other room checks before it writes anything there, and the page stays as it was.
TEST_F(ExportImageTest, AnImageIsNotStartedWhereItsFolderHasNoRoom) {
    burnfx::AuthoringLibraryInPlace authoring(QStringLiteral(PICTAVO_AUTHORING_LIBRARY));
    SmallFolder small(dir.File("small"), 1 << 20);
    if (!small.Mounted())
        GTEST_SKIP() << "no file system of 1 MB can be mounted here";
    const struct {
        QRadioButton* TfrmExport::*type;
        const char* image;
    } cases[] = {{&TfrmExport::rdbVCD, "disc.cue"}, {&TfrmExport::rdbDVD, "disc.iso"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image);
        Open();
        starburn::UseSimulatedBackend(DrivesSetup({Drive(burnfx::WritesCD, "CD Writer")}));
        ChooseDisc(*wizard, wizard.get()->*c.type);
        {
            EnquireScript script{AnswerClose};
            Press(wizard->btnExport);
        }
        ASSERT_TRUE(wizard->btnSaveImage->isEnabled());
        const bool doneWasEnabled = wizard->btnDone->isEnabled();
        wizard->AskImageFile = [&](const QString&, const QString&) { return small.File(c.image); };
        EnquireScript script{AnswerClose};
        Click(wizard->btnSaveImage);
        ASSERT_EQ(script.asked.size(), 1);
        const QString message = script.asked[0].message;
        EXPECT_TRUE(message.startsWith("There is not enough free space in " + dir.File("small") +
                                       ": the movie needs about "))
            << message.toStdString();
        EXPECT_TRUE(
            message.endsWith("MB there, but only 1 MB are free. Free some space, or choose another folder."))
            << message.toStdString();
        EXPECT_EQ(script.asked[0].icon, EnquireIconError);
        EXPECT_EQ(QDir(dir.File("small")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList());
        EXPECT_TRUE(wizard->btnSaveImage->isEnabled());
        EXPECT_EQ(wizard->btnDone->isEnabled(), doneWasEnabled);
        wizard->hide();
    }
}
} // namespace
