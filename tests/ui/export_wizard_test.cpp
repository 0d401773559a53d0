// The export wizard driven through its real controls: the page flow, the file name
// rules, the summaries, the template catalogue, and whole exports with the real encoder
// and a small fixture template.
#include "app/options.h"
#include "model/album.h"
#include "scripted_dialogs.h"
#include "temp_dir.h"
#include "templet/templets.h"
#include "ui/widgets/enquire_script.h"
#include "ui/widgets/frm_enquire.h"
#include "ui/export_wizard/frm_export.h"
#include "ui/export_wizard/frm_export_run.h"
#include "ui/main_window/program_dialogs.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "export_wizard_fixture.h"

// Failures show texts as text.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {
using namespace wizardfx;

using Button = QPushButton* TfrmExport::*;
using Panel = QWidget* TfrmExport::*;

// One step of a scripted walk. The button and panel are member pointers, resolved against
// whichever wizard is current, so the same table still works after Open. The step also holds the
// title and description the header must then show.
struct FlowStep {
    Button button;
    Panel panel;
    const char* title;
    const char* description;
};

// The first page is checked right after SetUp. Then two routes are walked: SVCD for the disc route
// and MPEG for the file route. After each press the test checks the current page, both header
// texts and that exactly one panel is visible.
TEST_F(ExportWizardTest, PagesFollowTheButtonsWithTheirTexts) {
    ASSERT_EQ(wizard->CurrentPanel(), wizard->palSetp0);
    EXPECT_EQ(wizard->windowTitle(), "Export an Album");
    EXPECT_EQ(wizard->labTitle->text(), "Before begin...");
    EXPECT_FALSE(wizard->btnStep0Back->isEnabled());

    // Each route reopens the wizard so it starts on page 0. The type button is checked with
    // setChecked, because Click asserts visibility and the type page is not yet shown. An
    // ASSERT_EQ inside the lambda only leaves the lambda, so a wrong page ends that route but the
    // second route still runs.
    const auto walk = [&](QRadioButton* type, const std::vector<FlowStep>& steps) {
        Open();
        type->setChecked(true);
        for (const FlowStep& step : steps) {
            Click(wizard.get()->*step.button);
            ASSERT_EQ(wizard->CurrentPanel(), wizard.get()->*step.panel)
                << "after " << (wizard.get()->*step.button)->objectName().toStdString();
            EXPECT_EQ(wizard->labTitle->text(), step.title);
            EXPECT_EQ(wizard->labDescription->text(), step.description);
            // Counting all eight panels catches a page switch that shows the new panel but leaves
            // the old one visible; any count but one fails.
            int visible = 0;
            for (QWidget* panel :
                 {wizard->palSetp0, wizard->palSetp1, wizard->palSetp2, wizard->palSetp3Dvd,
                  wizard->palSetp3Mpeg, wizard->palSetp4, wizard->palSetp5, wizard->palExport})
                visible += panel->isVisible() ? 1 : 0;
            EXPECT_EQ(visible, 1);
        }
    };
    // The disc route crosses each page boundary both forward and back, so every Back button is
    // checked to return to the page before it. It ends on the template page after Back from the
    // summary.
    const FlowStep toDisc[] = {
        {&TfrmExport::btnStep0Next, &TfrmExport::palSetp1, "Export the album.",
         "Share your photos with your fimaly or friend."},
        {&TfrmExport::btnStep1Back, &TfrmExport::palSetp0, "Before begin...",
         "Something you must know for export your album."},
        {&TfrmExport::btnStep0Next, &TfrmExport::palSetp1, "Export the album.",
         "Share your photos with your fimaly or friend."},
        {&TfrmExport::btnStep1Next, &TfrmExport::palSetp2, "Select export type.",
         "You can export your album as DVD SVCS VCD and Mpeg File."},
        {&TfrmExport::btnSetp2Next, &TfrmExport::palSetp3Dvd, "Output Setting...",
         "Detailed setting for output type that you selected."},
        {&TfrmExport::btnSetp3DVDBack, &TfrmExport::palSetp2, "Select export type.",
         "You can export your album as DVD SVCS VCD and Mpeg File."},
        {&TfrmExport::btnSetp2Next, &TfrmExport::palSetp3Dvd, "Output Setting...",
         "Detailed setting for output type that you selected."},
        {&TfrmExport::btnStep3DVDNext, &TfrmExport::palSetp4, "Easy to beautify your album.",
         "Use templet to export your album as unique and beauteous movie."},
        {&TfrmExport::btnStep4Back, &TfrmExport::palSetp3Dvd, "Output Setting...",
         "Detailed setting for output type that you selected."},
        {&TfrmExport::btnStep3DVDNext, &TfrmExport::palSetp4, "Easy to beautify your album.",
         "Use templet to export your album as unique and beauteous movie."},
        {&TfrmExport::btnSetp4Next, &TfrmExport::palSetp5, "Begin to export your album...",
         "Click Export button to begin exprot your album."},
        {&TfrmExport::btnStep5Back, &TfrmExport::palSetp4, "Easy to beautify your album.",
         "Use templet to export your album as unique and beauteous movie."},
    };
    // With SVCD checked, Next on the type page leads to palSetp3Dvd, not to the movie file page.
    walk(wizard->rdbSVCD, std::vector<FlowStep>(std::begin(toDisc), std::end(toDisc)));

    // With MPEG checked, the type page leads to palSetp3Mpeg, and the template page's Back must
    // find its way back there.
    const FlowStep toFile[] = {
        {&TfrmExport::btnStep0Next, &TfrmExport::palSetp1, "Export the album.",
         "Share your photos with your fimaly or friend."},
        {&TfrmExport::btnStep1Next, &TfrmExport::palSetp2, "Select export type.",
         "You can export your album as DVD SVCS VCD and Mpeg File."},
        {&TfrmExport::btnSetp2Next, &TfrmExport::palSetp3Mpeg, "Output Setting...",
         "Detailed setting for output type that you selected."},
        {&TfrmExport::btnMpegFileBack, &TfrmExport::palSetp2, "Select export type.",
         "You can export your album as DVD SVCS VCD and Mpeg File."},
        {&TfrmExport::btnSetp2Next, &TfrmExport::palSetp3Mpeg, "Output Setting...",
         "Detailed setting for output type that you selected."},
        {&TfrmExport::btnMpegFileNext, &TfrmExport::palSetp4, "Easy to beautify your album.",
         "Use templet to export your album as unique and beauteous movie."},
        // Back from the templates goes to the page passed through: the file page now.
        {&TfrmExport::btnStep4Back, &TfrmExport::palSetp3Mpeg, "Output Setting...",
         "Detailed setting for output type that you selected."},
    };
    walk(wizard->rdbMPEG, std::vector<FlowStep>(std::begin(toFile), std::end(toFile)));
}

// Choices are made on several pages, two of them with setChecked on pages that are not shown. Then
// Open runs FormShow again, which must return to page 0, restore the default choices and reload
// the album's fields.
TEST_F(ExportWizardTest, ShowingResetsThePageAndTheChoices) {
    Click(wizard->btnStep0Next);
    Click(wizard->btnStep1Next);
    Click(wizard->rdbMPEG);
    Click(wizard->btnSetp2Next);
    Click(wizard->rdbMpegFile);
    Click(wizard->rdbMpegFile1);
    Click(wizard->btnMpegFileNext);
    wizard->rdbPAL->setChecked(true);
    wizard->rdbDVDWide->setChecked(true);
    Open();
    EXPECT_EQ(wizard->CurrentPanel(), wizard->palSetp0);
    // The defaults after each showing are DVD, NTSC, 4:3, the disc kind of movie file with its DVD
    // sub-choice, and the second file sub-choice.
    for (QRadioButton* on : {wizard->rdbDVD, wizard->rdbNTSC, wizard->rdbDVD43, wizard->rdbMpegDisk,
                             wizard->rdbMpegDiskDVD, wizard->rdbMpegFile2})
        EXPECT_TRUE(on->isChecked()) << on->objectName().toStdString();
    // The disc sub-choices are enabled to match rdbMpegDisk being the checked kind.
    for (QRadioButton* b : {wizard->rdbMpegDiskDVD, wizard->rdbMpegDiskSVCD, wizard->rdbMpegDiskVCD})
        EXPECT_TRUE(b->isEnabled());
    // The file sub-choices stay disabled until rdbMpegFile is chosen.
    for (QRadioButton* b : {wizard->rdbMpegFile1, wizard->rdbMpegFile2})
        EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(wizard->edtAlbumName->text(), "Summer");
    EXPECT_EQ(wizard->edtCreator->text(), "Ann");
    EXPECT_FALSE(wizard->edtCreateDate->text().isEmpty());
    // isVisibleTo is measured against palExport because that page is itself hidden on page 0, so
    // plain isVisible would be false for both groups.
    EXPECT_TRUE(wizard->grpMpegInformation->isVisibleTo(wizard->palExport));
    EXPECT_FALSE(wizard->grpBurnInformation->isVisibleTo(wizard->palExport));

    // The main choices switch their sub-choices on and off.
    Click(wizard->btnStep0Next);
    Click(wizard->btnStep1Next);
    Click(wizard->rdbMPEG);
    Click(wizard->btnSetp2Next);
    Click(wizard->rdbMpegFile);
    EXPECT_FALSE(wizard->rdbMpegDiskVCD->isEnabled());
    EXPECT_TRUE(wizard->rdbMpegFile1->isEnabled());
    // Switching kind only enables or disables the sub-choices. Each group keeps its checked
    // button, so rdbMpegDiskDVD stays checked while disabled.
    EXPECT_TRUE(wizard->rdbMpegDiskDVD->isChecked()) << "the sub-choices are separate from the main pair";
    Click(wizard->rdbMpegDisk);
    EXPECT_TRUE(wizard->rdbMpegDiskVCD->isEnabled());
    EXPECT_FALSE(wizard->rdbMpegFile2->isEnabled());
}

// Each Next from the type page refills the field with OutputPath plus the album name plus .mpg,
// even after a name was chosen, so every case starts from the default. A chosen name keeps an
// extension only if it is .mpg in any case: x.mpeg becomes x.mpeg.mpg, while X.MPG and y.Mpg stay
// as they are.
TEST_F(ExportWizardTest, FileNameDefaultsEachTimeThroughTheTypePageAndKeepsOnlyMpgExtensions) {
    const struct {
        const char* chosen;
        const char* field;
    } cases[] = {
        {"/films/x.mpeg", "/films/x.mpeg.mpg"},
        {"/films/X.MPG", "/films/X.MPG"},
        {"/films/y.Mpg", "/films/y.Mpg"},
        {"/films/plain", "/films/plain.mpg"},
        {"/films.mpg/inside", "/films.mpg/inside.mpg"}, // a dot in a folder is no extension
    };
    Click(wizard->btnStep0Next);
    Click(wizard->btnStep1Next);
    Click(wizard->rdbMPEG);
    // With OutputPath being the test's Output folder, the field reads that folder followed by
    // Summer.mpg.
    const QString defaultName = options.OutputPath + "Summer.mpg";
    for (const auto& c : cases) {
        Click(wizard->btnSetp2Next);
        ASSERT_EQ(wizard->edtMpegFile->text(), defaultName);
        QString askedFolder, askedName;
        // AskMpegFile replaces the file dialog. It records the folder and name the wizard proposes
        // and returns the case's path as though the user had picked it.
        wizard->AskMpegFile = [&](const QString& folder, const QString& proposed) {
            askedFolder = folder;
            askedName = proposed;
            return QString::fromUtf8(c.chosen);
        };
        Click(wizard->btnMpegFile);
        EXPECT_EQ(askedFolder, options.OutputPath);
        EXPECT_EQ(askedName, "Summer.mpg");
        EXPECT_EQ(wizard->edtMpegFile->text(), c.field);
        // Back to the type page, so the next case's Next refills the default name.
        Click(wizard->btnMpegFileBack);
    }
    // An album name with a slash still names one file in the output folder.
    album->Name = "Summer/Winter";
    // The slash in the album name is replaced by an underscore, giving Summer_Winter.mpg in the
    // output folder.
    Click(wizard->btnSetp2Next);
    EXPECT_EQ(wizard->edtMpegFile->text(), options.OutputPath + "Summer_Winter.mpg");
    // The name is restored so the remaining checks against defaultName hold.
    album->Name = "Summer";
    Click(wizard->btnMpegFileBack);
    // Cancelling the file dialog keeps the field.
    Click(wizard->btnSetp2Next);
    // An empty path is what a cancelled dialog returns.
    wizard->AskMpegFile = [](const QString&, const QString&) { return QString(); };
    Click(wizard->btnMpegFile);
    EXPECT_EQ(wizard->edtMpegFile->text(), defaultName);
}

// The disc cases give a type, a TV standard and an aspect, with no file kind. The file cases give
// a kind and a sub-choice, with null TV and aspect. ToSummary chooses its route by whether
// fileKind is null. The three MP4 sub-choices change the file's extension to .mp4, while the Mpeg
// ones keep Summer.mpg.
TEST_F(ExportWizardTest, SummaryNamesTheAlbumTheTemplateAndEachExportType) {
    const QString file = options.OutputPath + "Summer.mpg";
    const struct {
        QRadioButton* TfrmExport::*type;
        QRadioButton* TfrmExport::*tv;
        QRadioButton* TfrmExport::*aspect;
        QRadioButton* TfrmExport::*fileKind;
        QRadioButton* TfrmExport::*fileSub;
        QString text;
    } cases[] = {
        {&TfrmExport::rdbDVD, &TfrmExport::rdbNTSC, &TfrmExport::rdbDVD43, nullptr, nullptr,
         "DVD disk with AC3-compatible audio, NTSC, 4:3"},
        {&TfrmExport::rdbSVCD, &TfrmExport::rdbPAL, &TfrmExport::rdbDVDWide, nullptr, nullptr,
         "Super Video CD, PAL, 16:9"},
        {&TfrmExport::rdbVCD, &TfrmExport::rdbPAL, &TfrmExport::rdbDVD43, nullptr, nullptr,
         "Video CD, PAL, 4:3"},
        {&TfrmExport::rdbMPEG, nullptr, nullptr, &TfrmExport::rdbMpegDisk, &TfrmExport::rdbMpegDiskDVD,
         "Mpeg file for DVD burner. (" + file + ")"},
        {&TfrmExport::rdbMPEG, nullptr, nullptr, &TfrmExport::rdbMpegDisk, &TfrmExport::rdbMpegDiskSVCD,
         "Mpeg file for Super Video CD. (" + file + ")"},
        {&TfrmExport::rdbMPEG, nullptr, nullptr, &TfrmExport::rdbMpegDisk, &TfrmExport::rdbMpegDiskVCD,
         "Mpeg file for VCD burner. (" + file + ")"},
        {&TfrmExport::rdbMPEG, nullptr, nullptr, &TfrmExport::rdbMpegFile, &TfrmExport::rdbMpegFile1,
         "Mpeg-1 File with 800x600. (" + file + ")"},
        {&TfrmExport::rdbMPEG, nullptr, nullptr, &TfrmExport::rdbMpegFile, &TfrmExport::rdbMpegFile2,
         "Mpeg-2 File with 800x600. (" + file + ")"},
        {&TfrmExport::rdbMPEG, nullptr, nullptr, &TfrmExport::rdbMpegFile, &TfrmExport::rdbMpegFile3,
         "MP4 (H.264) File with 1024x768. (" + options.OutputPath + "Summer.mp4)"},
        {&TfrmExport::rdbMPEG, nullptr, nullptr, &TfrmExport::rdbMpegFile, &TfrmExport::rdbMpegFile4,
         "MP4 (H.264) File with 1280x720. (" + options.OutputPath + "Summer.mp4)"},
        {&TfrmExport::rdbMPEG, nullptr, nullptr, &TfrmExport::rdbMpegFile, &TfrmExport::rdbMpegFile5,
         "MP4 (H.264) File with 1920x1080. (" + options.OutputPath + "Summer.mp4)"},
    };
    for (const auto& c : cases) {
        // ToSummary opens a fresh showing each time, so choices from the previous case cannot leak
        // into this one.
        ToSummary(c.type, c.tv, c.aspect, c.fileKind, c.fileSub);
        EXPECT_EQ(wizard->labSumExportType->text(), c.text);
        EXPECT_EQ(wizard->labSumAlbumName->text(), "Summer");
        EXPECT_EQ(wizard->labSumCreator->text(), "Ann");
        EXPECT_EQ(wizard->labSumPhotoCount->text(), "2");
        // Movie fixture is the template in row 0, which the template page selects when the
        // catalogue is first shown.
        EXPECT_EQ(wizard->labSumTempletName->text(), "Movie fixture");
    }
}

// ShowCounter counts Show events of the loading group, so any second search of the template folder
// would show that group again and raise the count.
TEST_F(ExportWizardTest, CatalogueIsBuiltOnceAndShownAgainWithoutLoading) {
    ShowCounter loading;
    wizard->grpLoadTemplet->installEventFilter(&loading);
    ToTemplates(wizard->rdbVCD);
    EXPECT_EQ(loading.shown, 1);
    ASSERT_NE(wizard->Templets, nullptr);
    // The catalogue's address is kept to prove later that the same object is reused rather than
    // rebuilt.
    const TTemplets* first = wizard->Templets.get();
    ASSERT_EQ(wizard->lstTemplets->count(), 2) << "the two fixture templates";
    EXPECT_EQ(wizard->lstTemplets->currentRow(), 0);
    EXPECT_EQ(wizard->edtTempletName->text(), "Movie fixture");
    EXPECT_EQ(wizard->edtTempletCreator->text(), "Tests");
    EXPECT_EQ(wizard->edtTempletDescription->toPlainText(), "Small pages for movie tests");
    EXPECT_FALSE(wizard->edtTempletDate->text().isEmpty());
    // A non-null icon means the thumbnail was drawn for the list item.
    EXPECT_FALSE(wizard->lstTemplets->item(0)->icon().isNull());
    EXPECT_FALSE(wizard->grpLoadTemplet->isVisible());
    EXPECT_TRUE(wizard->grpInformation->isVisible());
    for (QPushButton* b :
         {wizard->btnDownloadTemplets, wizard->btnStep4Back, wizard->btnSetp4Next, wizard->btnStep4Cancel})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();

    // Going back and forth and a second showing use the same catalogue.
    Click(wizard->btnStep4Back);
    Click(wizard->btnStep3DVDNext);
    // Hiding and calling Open repeats what the main window does for a second showing; FormShow
    // must keep Templets as it is.
    wizard->hide();
    Open();
    ToTemplates(wizard->rdbMPEG);
    EXPECT_EQ(loading.shown, 1) << "no loading group the second time";
    EXPECT_EQ(wizard->Templets.get(), first);
    EXPECT_EQ(wizard->lstTemplets->count(), 2);
    // Changing the current row refills the information fields from the catalogue item at that row.
    wizard->lstTemplets->setCurrentRow(1);
    EXPECT_EQ(wizard->edtTempletName->text(), wizard->Templets->Items(1)->Name);
}

// OnChange records the code of each change notification, so the count shows how many notifications
// one Modify caused.
TEST_F(ExportWizardTest, ModifyingTheAlbumRefreshesThePageAndNotifiesOnce) {
    std::vector<int> changes;
    album->OnChange = [&](TAlbum*, int, int code) { changes.push_back(code); };
    Click(wizard->btnStep0Next);
    // albumAnswers queues one reply per opening of the scripted album dialog: nullopt stands for
    // cancel, a TAlbumFields for OK with those fields.
    dialogs.albumAnswers.push_back(std::nullopt); // cancelled: nothing changes
    Click(wizard->btnStep1Modify);
    EXPECT_EQ(album->Name, "Summer");
    EXPECT_TRUE(changes.empty());
    // The fields checked below are name, creator, description and class.
    dialogs.albumAnswers.push_back(TAlbumFields{"Winter", "Bob", "Snow", 3, false, {}});
    Click(wizard->btnStep1Modify);
    EXPECT_EQ(dialogs.albumDialogs, 2);
    EXPECT_EQ(album->Name, "Winter");
    EXPECT_EQ(album->Creator, "Bob");
    EXPECT_EQ(album->Description, "Snow");
    EXPECT_EQ(album->Class, 3);
    EXPECT_EQ(wizard->edtAlbumName->text(), "Winter");
    EXPECT_EQ(wizard->edtCreator->text(), "Bob");
    EXPECT_EQ(wizard->edtDescription->toPlainText(), "Snow");
    // Four fields change under a single notification. NotifyEnabled must be on again afterwards,
    // so later album changes still notify.
    EXPECT_EQ(changes.size(), 1u) << "one notification for the four changes";
    EXPECT_TRUE(album->NotifyEnabled);
    EXPECT_EQ(wizard->CurrentPanel(), wizard->palSetp1);
}

// The paths are changed before the button is pressed, because the scripted options dialog only
// counts its showings. The wizard must then reread its temp and output folders from options and
// keep the template folder it had.
TEST_F(ExportWizardTest, TempDirectoryButtonOpensTheOptionsAndTakesTheirFolders) {
    Click(wizard->btnStep0Next);
    Click(wizard->btnStep1Next);
    Click(wizard->btnSetp2Next);
    options.TempPath = dir.File("Elsewhere/");
    options.OutputPath = dir.File("Films/");
    Click(wizard->btnSetp3DvdOptions);
    EXPECT_EQ(dialogs.optionsShown, 1);
    EXPECT_EQ(wizard->TempFolder, options.TempPath);
    EXPECT_EQ(wizard->OutputFolder, options.OutputPath);
    EXPECT_EQ(wizard->TempletFolder, options.TempletPath);
    EXPECT_EQ(wizard->CurrentPanel(), wizard->palSetp3Dvd);
}

// Each pass goes to the summary and then presses Back, in page order from 5 down to 1, until this
// Cancel button is visible. btnStep5Cancel needs no Back press; btnStep0Cancel needs all five.
TEST_F(ExportWizardTest, CancelClosesFromEveryPage) {
    for (Button cancel :
         {&TfrmExport::btnStep0Cancel, &TfrmExport::btnStep1Cancel, &TfrmExport::btnStep2Cancel,
          &TfrmExport::btnStep3DVDCancel, &TfrmExport::btnStep4Cancel, &TfrmExport::btnStep5Cancel}) {
        Open();
        ToTemplates(wizard->rdbDVD);
        Click(wizard->btnSetp4Next);
        // Walk back to the page of this Cancel button.
        QPushButton* button = wizard.get()->*cancel;
        const std::vector<Button> back = {&TfrmExport::btnStep5Back, &TfrmExport::btnStep4Back,
                                          &TfrmExport::btnSetp3DVDBack, &TfrmExport::btnStep2Back,
                                          &TfrmExport::btnStep1Back};
        for (Button b : back) {
            if (button->isVisible())
                break;
            Click(wizard.get()->*b);
        }
        Click(button);
        EXPECT_FALSE(wizard->isVisible()) << button->objectName().toStdString();
    }
}

// ---------------------------------------------------------------------------------------
// Whole exports

TEST_F(ExportWizardTest, ExportsToAFileWhileTheWindowStaysAlive) {
    // ChooseVcdFile uses Press, which skips Click's visibility and enabled checks, so the page
    // reached is asserted here.
    const QString file = dir.File("Output/film.mpg");
    ChooseVcdFile(*wizard, file);
    ASSERT_EQ(wizard->CurrentPanel(), wizard->palSetp5);

    // Events keep being handled during the export: a timer fires, and closing the window
    // asks the creator's question (answered No, so the export goes on).
    int ticksWhileMaking = 0;
    // The ticker counts only ticks that arrive while Busy, which shows the event loop keeps
    // running during the export.
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (wizard->Busy())
            ++ticksWhileMaking;
    });
    ticker.start();
    bool closeTried = false;
    QTimer closer;
    closer.setInterval(10);
    // The window is closed once, the first time Abort is enabled, which is while the export runs;
    // closeTried keeps it from closing again.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (!closeTried && wizard->btnAbort->isEnabled()) {
            closeTried = true;
            wizard->close();
        }
    });
    closer.start();

    // The answers are taken in order: No to the abort question, then Close on the result message.
    EnquireScript script{AnswerNo, AnswerClose};
    Click(wizard->btnExport);
    ticker.stop();
    closer.stop();

    ASSERT_EQ(script.asked.size(), 2);
    EXPECT_EQ(script.asked[0].message, "Do you want abort export your album?");
    EXPECT_EQ(script.asked[1].message, "The album: Summer has been exported to " + file);
    EXPECT_EQ(script.asked[1].buttonSet, 1) << "Close";
    EXPECT_EQ(script.asked[1].icon, 2) << "information";
    EXPECT_GT(ticksWhileMaking, 0);
    EXPECT_TRUE(closeTried);
    EXPECT_TRUE(wizard->isVisible()) << "closing during the movie is only a question";
    EXPECT_GT(QFileInfo(file).size(), 0);
    EXPECT_EQ(wizard->CurrentPanel(), wizard->palExport);
    EXPECT_EQ(wizard->labTitle->text(), "Exporting your album...");
    // Both progress bars must end at their maximum once the movie is made.
    EXPECT_EQ(wizard->pgbM->value(), wizard->pgbM->maximum());
    EXPECT_EQ(wizard->pgbS->value(), wizard->pgbS->maximum());
    EXPECT_FALSE(wizard->labOutInfCurrent->text().isEmpty());
    EXPECT_EQ(wizard->labOutInfTotal->text(), wizard->labOutInfCurrent->text());
    // The total is the movie's own count of frames, as a player reads it.
    QProcess probe;
    // ffprobe decodes the first video stream with -count_frames and prints only nb_read_frames,
    // since csv=p=0 drops the section name. The output is trimmed of its newline before the
    // compare. This needs ffprobe on the path and waits up to 60 seconds.
    probe.start("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                            "stream=nb_read_frames", "-of", "csv=p=0", file});
    ASSERT_TRUE(probe.waitForFinished(60000));
    EXPECT_EQ(wizard->labOutInfTotal->text(), QString::fromUtf8(probe.readAllStandardOutput()).trimmed());
    EXPECT_FALSE(wizard->ImgPreview->pixmap().isNull()) << "the preview showed frames";
    EXPECT_EQ(wizard->btnDone->text(), "Done");
    EXPECT_FALSE(wizard->btnAbort->isEnabled());
    EXPECT_EQ(wizard->labDescription->text(), TfrmExport::FinishedDescription) << "no warning once done";
    Click(wizard->btnDone);
    EXPECT_FALSE(wizard->isVisible());
    // Done closes the dialog with an accepted result.
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    // The next showing starts with empty movie figures.
    Open();
    for (QLabel* label : {wizard->labOutInfTotal, wizard->labOutInfCurrent, wizard->labStatus})
        EXPECT_TRUE(label->text().isEmpty()) << label->objectName().toStdString();
}

// The second photo's file is deleted before Export. The photo check runs before the movie, so no
// output file appears, a single message names the file in its one-file form, and Done stays
// disabled.
TEST_F(ExportWizardTest, MissingPhotoStopsBeforeTheMovieAndDoneStaysOff) {
    ASSERT_TRUE(QFile::remove(album->Photos[1]->FileName));
    const QString file = dir.File("Output/film.mpg");
    ChooseVcdFile(*wizard, file);
    EnquireScript script{AnswerClose};
    Click(wizard->btnExport);
    ASSERT_EQ(script.asked.size(), 1);
    EXPECT_EQ(script.asked[0].message, "Error find in the progress, please check your photo file(s).\r\n"
                                       "This photo file is missing:\r\n" +
                                           album->Photos[1]->FileName);
    EXPECT_EQ(script.asked[0].icon, 0);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(wizard->btnDone->isEnabled());
    // The title bar still closes the window.
    wizard->close();
    EXPECT_FALSE(wizard->isVisible());
}

TEST_F(ExportWizardTest, AbortAnsweredYesStopsTheExport) {
    const QString file = dir.File("Output/film.mpg");
    ChooseVcdFile(*wizard, file);
    // The aborter presses Abort as soon as it is enabled and then stops, so the abort question is
    // asked exactly once.
    QTimer aborter;
    aborter.setInterval(10);
    QObject::connect(&aborter, &QTimer::timeout, [&] {
        if (wizard->btnAbort->isEnabled()) {
            aborter.stop();
            Press(wizard->btnAbort);
        }
    });
    aborter.start();
    EnquireScript script{AnswerYes, AnswerClose};
    Click(wizard->btnExport);
    // Yes stops the export; the second message reports that the file could not be made, and Busy
    // is off once Export returns.
    ASSERT_EQ(script.asked.size(), 2);
    EXPECT_EQ(script.asked[0].message, "Do you want abort export your album?");
    EXPECT_EQ(script.asked[1].message, "Can not export album to file: " + file);
    EXPECT_FALSE(wizard->btnDone->isEnabled());
    EXPECT_FALSE(wizard->Busy());
}

} // namespace

namespace {
using namespace wizardfx;

// The program's own dialogs make one wizard for the run: the second export finds the
// same window with the same catalogue, the folders of this export and no album left.
TEST_F(ExportWizardTest, ProgramDialogsKeepOneWizardForTheRun) {
    // The test's own fixture wizard is a TfrmExport too, so the poll skips it by comparing with
    // wizard.get().
    TProgramDialogs program(nullptr);
    std::vector<QPointer<TfrmExport>> seen; // null once a window is gone
    std::vector<const TTemplets*> catalogues;
    const auto exportOnce = [&](const QString& output) {
        // The poll is started before ExportAlbum because the test relies on that call not
        // returning while its window is shown. Each tick searches the top-level widgets for the
        // program's visible wizard.
        auto* poll = new QTimer(qApp);
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* shown = qobject_cast<TfrmExport*>(top);
                if (!shown || shown == wizard.get() || !shown->isVisible())
                    continue;
                // deleteLater frees the timer after this slot returns; stop keeps it from firing
                // again before then.
                poll->deleteLater();
                poll->stop();
                // QPointer becomes null if the window is destroyed, so a non-null seen[0] after
                // both exports shows the first window still exists.
                seen.push_back(shown);
                EXPECT_EQ(shown->Album, album.get());
                EXPECT_EQ(shown->OutputFolder, output);
                EXPECT_EQ(shown->CurrentPanel(), shown->palSetp0);
                Press(shown->btnStep0Next);
                Press(shown->btnStep1Next);
                Press(shown->btnSetp2Next);
                Press(shown->btnStep3DVDNext);
                catalogues.push_back(shown->Templets.get());
                // Cancel on the template page closes the window, which lets ExportAlbum return.
                Press(shown->btnStep4Cancel);
                return;
            }
        });
        poll->start();
        program.ExportAlbum(*album, options, output, options.TempletPath, options.TempPath);
    };
    exportOnce(dir.File("First/"));
    exportOnce(dir.File("Second/"));
    ASSERT_EQ(seen.size(), 2u);
    ASSERT_FALSE(seen[0].isNull());
    // The same window and the same catalogue pointer both times mean the template folder was
    // searched only once for the run.
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(catalogues[0], catalogues[1]);
    EXPECT_NE(catalogues[0], nullptr);
    EXPECT_EQ(seen[0]->Album, nullptr) << "the wizard keeps no album between exports";
}

} // namespace

namespace {
using namespace wizardfx;

// A template folder without templates: the list stays empty, the user is told plainly
// that no template can be used, and the wizard goes no further than the template page.
TEST_F(ExportWizardTest, NoTemplateFoundStopsTheExportWithAMessage) {
    // An existing folder that holds no templates at all.
    QDir().mkpath(dir.File("Empty"));
    wizard->TempletFolder = dir.File("Empty/");
    const QString file = dir.File("Output/film.mpg");
    // The script is set up before ChooseVcdFile because the message comes when the template page
    // is reached. The later press of btnSetp4Next does nothing, since Press asserts nothing and
    // that button stays disabled, so the wizard remains on palSetp4.
    EnquireScript script{AnswerClose};
    ChooseVcdFile(*wizard, file);
    EXPECT_EQ(wizard->lstTemplets->count(), 0);
    EXPECT_TRUE(wizard->edtTempletName->text().isEmpty());
    ASSERT_EQ(script.asked.size(), 1);
    EXPECT_EQ(script.asked[0].message, TfrmExport::NoTempletText);
    EXPECT_EQ(wizard->CurrentPanel(), wizard->palSetp4);
    EXPECT_FALSE(wizard->btnSetp4Next->isEnabled());
    EXPECT_FALSE(QFileInfo::exists(file));
}

} // namespace
