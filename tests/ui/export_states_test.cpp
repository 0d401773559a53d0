// The wizard where a user can get stuck or misled: stopping an export before its
// conversion begins, the abort question's safe key, the movie file page's checks,
// missing photos, unusable templates, the disc page for each disc and the header line
// once the work is over.
#include "export_wizard_fixture.h"
#include "templet/templets.h"
#include "ui/widgets/enquire_script.h"
#include "ui/widgets/frm_enquire.h"
#include "ui/export_wizard/frm_export_run.h"
#include "ui/ports/event_pacer.h"
#include "ui/widgets/image_button.h"
#include "widget_helpers.h"
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
using namespace wizardfx;
using Choice = QRadioButton* TfrmExport::*;

// Closing the window, or Escape, while the export is still being prepared, answered
// Yes: no movie is made, the failure is told and the window then closes by itself.
TEST_F(ExportWizardTest, YesBeforeTheConversionStopsTheExportAndClosesTheWindow) {
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "close");
        Open();
        const QString file = dir.File("Output/film.mpg");
        QFile::remove(file);
        ChooseVcdFile(*wizard, file);
        QString stepWhenAsked;
        QTimer closer;
        closer.setInterval(0);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            // Once the job's first step shows: the movie is being prepared.
            if (!wizard->Busy() || wizard->labS->text().isEmpty())
                return;
            closer.stop();
            stepWhenAsked = wizard->labS->text();
            if (escape)
                QTest::keyClick(Focused(wizard.get()), Qt::Key_Escape);
            else
                wizard->close();
        });
        closer.start();
        QTest::qWait(2 * TEventPacer::DefaultIntervalMs); // the user's pause: the window's next turn is due
        EnquireScript script{AnswerYes, AnswerClose};
        Click(wizard->btnExport);
        closer.stop();
        ASSERT_FALSE(stepWhenAsked.isEmpty()) << "the window was never asked to close while preparing";
        ASSERT_EQ(script.asked.size(), 2);
        EXPECT_EQ(script.asked[0].message, "Do you want abort export your album?");
        EXPECT_EQ(script.asked[1].message, "Can not export album to file: " + file);
        EXPECT_FALSE(QFileInfo::exists(file));
        EXPECT_FALSE(wizard->isVisible()) << "closed after the failure, without a second request";
    }
}

// The Abort button sits where Export was: a double click on Export presses it, and a
// following Enter lands on the question's No, so the export goes on.
TEST_F(ExportWizardTest, EnterOnTheAbortQuestionKeepsTheExportGoing) {
    const QString file = dir.File("Output/film.mpg");
    ChooseVcdFile(*wizard, file);
    QString focusedCaption;
    std::unique_ptr<EnquireScript> afterwards;
    QTimer secondClick;
    secondClick.setInterval(5);
    QObject::connect(&secondClick, &QTimer::timeout, [&] {
        if (!wizard->btnAbort->isEnabled())
            return;
        secondClick.stop();
        ASSERT_TRUE(wizard->btnAbort->geometry().contains(wizard->btnExport->geometry().center()));
        Until([&] {
            auto* question = qobject_cast<TfrmEnquire*>(QApplication::activeModalWidget());
            if (!question)
                return false;
            auto* focused = qobject_cast<TImageButton*>(Focused(question));
            focusedCaption = focused ? focused->text() : QStringLiteral("(no button)");
            // The rest of the export's messages are answered by script.
            afterwards = std::make_unique<EnquireScript>(std::initializer_list<int>{AnswerClose});
            QTest::keyClick(Focused(question), Qt::Key_Return);
            return true;
        });
        Press(wizard->btnAbort);
    });
    secondClick.start();
    Click(wizard->btnExport);
    secondClick.stop();
    EXPECT_EQ(focusedCaption, "No");
    ASSERT_TRUE(afterwards);
    ASSERT_EQ(afterwards->asked.size(), 1);
    EXPECT_EQ(afterwards->asked[0].message, "The album: Summer has been exported to " + file);
    EXPECT_GT(QFileInfo(file).size(), 0);
}

// Leaving the movie file page checks the file's folder, and asks before a file is
// replaced; a refusal keeps the user on the page to choose again.
TEST_F(ExportWizardTest, MovieFilePageChecksTheFolderAndAsksBeforeReplacing) {
    const QString existing = dir.File("Output/old.mpg");
    {
        QFile old(existing);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older movie");
    }
    const struct {
        QString file;
        std::vector<int> answers;
        const char* asked; // start of the message, "" for none
        bool goesOn;
    } cases[] = {
        {dir.File("no such folder/film.mpg"), {AnswerClose},
         "Can not export album to file: ", false},
        {"/proc/film.mpg", {AnswerClose}, "Can not export album to file: /proc/film.mpg\r\nthe folder /proc takes no new files: ", false},
        {existing, {AnswerNo}, "The file ", false},
        {existing, {AnswerYes}, "The file ", true},
        {dir.File("Output/new.mpg"), {}, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        Open();
        Click(wizard->btnStep0Next);
        Click(wizard->btnStep1Next);
        Click(wizard->rdbMPEG);
        Click(wizard->btnSetp2Next);
        wizard->AskMpegFile = [&](const QString&, const QString&) { return c.file; };
        Click(wizard->btnMpegFile);
        EnquireScript script;
        for (int answer : c.answers)
            script.Queue(answer);
        Click(wizard->btnMpegFileNext);
        if (*c.asked == 0) {
            EXPECT_TRUE(script.asked.isEmpty());
        } else {
            ASSERT_EQ(script.asked.size(), 1);
            EXPECT_TRUE(script.asked[0].message.startsWith(c.asked)) << script.asked[0].message.toStdString();
        }
        if (QString(c.asked).startsWith("Can not")) {
            EXPECT_TRUE(script.asked[0].message.contains(c.file == "/proc/film.mpg" ? "/proc" : "does not exist"));
        }
        if (QString(c.asked) == "The file ") {
            EXPECT_EQ(script.asked[0].message, "The file " + existing + " already exists. Do you want to replace it?");
        }
        EXPECT_EQ(wizard->CurrentPanel(), c.goesOn ? wizard->palSetp4 : wizard->palSetp3Mpeg);
    }
    QFile old(existing);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "an older movie") << "nothing is written before the export";
}

// Photos deleted while the album is open: the check's message stays, and the missing
// files follow it, the first ten and how many more.
TEST_F(ExportWizardTest, MissingPhotosAreNamedAfterTheCheckMessage) {
    QStringList gone;
    for (int i = 0; i < 12; ++i) {
        gone << WritePhoto(dir.File(QStringLiteral("gone%1.png").arg(i, 2, 10, QLatin1Char('0'))), Qt::gray);
        album->AddPhoto(gone.last());
    }
    for (const QString& file : gone)
        ASSERT_TRUE(QFile::remove(file));
    ChooseVcdFile(*wizard, dir.File("Output/film.mpg"));
    EnquireScript script{AnswerClose};
    Click(wizard->btnExport);
    ASSERT_EQ(script.asked.size(), 1);
    QString expected = "Error find in the progress, please check your photo file(s).\r\n"
                       "These 12 photo files are missing:\r\n";
    for (int i = 0; i < 10; ++i)
        expected += gone[i] + "\r\n";
    expected += "and 2 more.";
    EXPECT_EQ(script.asked[0].message, expected);
    EXPECT_EQ(wizard->labDescription->text(), TfrmExport::StoppedDescription);
}

// A template folder with a broken plug-in beside a good one: the broken one is named with
// its reason once; with none usable the page says so and offers no way forward.
TEST_F(ExportWizardTest, RefusedTemplatesAreShownOnceAndNoTemplateIsSaidPlainly) {
    const QString folder = dir.File("Templets/");
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::copy(QStringLiteral(PICTAVO_UI_TEMPLETS) + "act_plain.so", folder + "act_plain.so"));
    {
        QFile broken(folder + "act_broken.so");
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("not a library");
    }
    wizard->TempletFolder = folder;
    {
        EnquireScript script{AnswerOK, AnswerOK};
        ToTemplates(wizard->rdbVCD);
        Click(wizard->btnStep4Back);
        Click(wizard->btnStep3DVDNext);
        ASSERT_EQ(script.asked.size(), 1) << "once for the run";
        EXPECT_TRUE(script.asked[0].message.startsWith("These template plug-ins can not be used:\r\n"));
        EXPECT_TRUE(script.asked[0].message.contains("act_broken.so")) << script.asked[0].message.toStdString();
        EXPECT_EQ(wizard->lstTemplets->count(), 1);
        EXPECT_TRUE(wizard->btnSetp4Next->isEnabled());
    }

    // A wizard of its own, on a folder with nothing usable.
    QFile::remove(folder + "act_plain.so");
    wizard = std::make_unique<TfrmExport>(&dialogs, &options);
    Open();
    wizard->TempletFolder = folder;
    EnquireScript script{AnswerClose};
    ToTemplates(wizard->rdbVCD);
    ASSERT_EQ(script.asked.size(), 1);
    EXPECT_TRUE(script.asked[0].message.contains("act_broken.so"));
    EXPECT_TRUE(script.asked[0].message.endsWith(TfrmExport::NoTempletText));
    EXPECT_EQ(script.asked[0].icon, 0);
    EXPECT_EQ(wizard->lstTemplets->count(), 0);
    EXPECT_FALSE(wizard->btnSetp4Next->isEnabled());
    EXPECT_EQ(wizard->edtTempletDescription->toPlainText(), TfrmExport::NoTempletText);
}

// The export uses the thumbnail that is selected: a Ctrl+click that takes the selection
// away leaves nothing to export with, whatever row is current.
TEST_F(ExportWizardTest, TheSelectedThumbnailIsTheTemplate) {
    ToTemplates(wizard->rdbVCD);
    ASSERT_EQ(wizard->lstTemplets->count(), 2);
    QWidget* view = wizard->lstTemplets->viewport();
    const QPoint second = wizard->lstTemplets->visualItemRect(wizard->lstTemplets->item(1)).center();
    QTest::mouseClick(view, Qt::LeftButton, {}, second);
    const QString secondName = wizard->Templets->Items(1)->Name;
    EXPECT_EQ(wizard->edtTempletName->text(), secondName);
    QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, second);
    EXPECT_EQ(wizard->lstTemplets->currentRow(), 1) << "the current row stays";
    EXPECT_TRUE(wizard->lstTemplets->selectedItems().isEmpty());
    EXPECT_EQ(wizard->SelectedTemplet(), nullptr);
    EXPECT_TRUE(wizard->edtTempletName->text().isEmpty());
    EXPECT_FALSE(wizard->btnSetp4Next->isEnabled());
    QTest::mouseClick(view, Qt::LeftButton, {}, second);
    Click(wizard->btnSetp4Next);
    EXPECT_EQ(wizard->labSumTempletName->text(), secondName);
}

// The disc page speaks of the chosen disc, and offers 16:9 only where the disc carries
// it: a Video CD is 4:3 by its standard.
TEST_F(ExportWizardTest, DiscPageFitsTheChosenDisc) {
    const QString dvdText =
        "To create a DVD disk for your album, you must have a DVD-R/W on your computer. Otherwise, during the "
        "disk has been created we need more than 4G free space for temp file. You can chang the temp directory "
        "to a appropriate hard disk.";
    const struct {
        Choice type;
        bool dvdText, wideOffered;
        const char* summary; // after choosing PAL and, where offered, 16:9
    } cases[] = {
        {&TfrmExport::rdbDVD, true, true, "DVD disk with AC3-compatible audio, PAL, 16:9"},
        {&TfrmExport::rdbSVCD, false, true, "Super Video CD, PAL, 16:9"},
        {&TfrmExport::rdbVCD, false, false, "Video CD, PAL, 4:3"},
    };
    for (const auto& c : cases) {
        Open();
        // 16:9 chosen on an earlier pass through the disc page.
        Click(wizard->btnStep0Next);
        Click(wizard->btnStep1Next);
        Click(wizard->btnSetp2Next);
        Click(wizard->rdbDVDWide);
        Click(wizard->btnSetp3DVDBack);
        Click(wizard.get()->*c.type);
        Click(wizard->btnSetp2Next);
        SCOPED_TRACE((wizard.get()->*c.type)->objectName().toStdString());
        EXPECT_EQ(wizard->labDvdNote->isVisible(), c.dvdText);
        EXPECT_EQ(wizard->labDvdNote->text(), dvdText);
        EXPECT_EQ(wizard->labCdNote->isVisible(), !c.dvdText);
        EXPECT_EQ(wizard->rdbDVDWide->isEnabled(), c.wideOffered);
        EXPECT_EQ(wizard->labVcdAspect->isVisible(), !c.wideOffered);
        Click(wizard->rdbPAL);
        if (c.wideOffered)
            Click(wizard->rdbDVDWide);
        else
            QTest::mouseClick(wizard->rdbDVDWide, Qt::LeftButton, {}, QPoint(8, wizard->rdbDVDWide->height() / 2));
        Click(wizard->btnStep3DVDNext);
        Click(wizard->btnSetp4Next);
        EXPECT_EQ(wizard->labSumExportType->text(), c.summary);
    }
}

// The album's information is shown, not edited: its fields look it.
TEST_F(ExportWizardTest, AlbumInformationLooksReadOnly) {
    Click(wizard->btnStep0Next);
    QLineEdit editable(wizard->palSetp1);
    for (QWidget* field : {static_cast<QWidget*>(wizard->edtAlbumName), static_cast<QWidget*>(wizard->edtCreator),
                           static_cast<QWidget*>(wizard->edtCreateDate),
                           static_cast<QWidget*>(wizard->edtDescription)}) {
        SCOPED_TRACE(field->objectName().toStdString());
        EXPECT_NE(field->palette().color(QPalette::Base), editable.palette().color(QPalette::Base));
        EXPECT_EQ(field->palette().color(QPalette::Base), field->palette().color(QPalette::Window));
    }
    const QString before = wizard->edtAlbumName->text();
    wizard->edtAlbumName->setFocus();
    QTest::keyClicks(Focused(wizard.get()), "xyz");
    EXPECT_EQ(wizard->edtAlbumName->text(), before);
}

// While the templates are searched the window refuses to close.
TEST_F(ExportWizardTest, ClosingIsRefusedWhileTemplatesLoad) {
    bool tried = false;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (!wizard->grpLoadTemplet->isVisible())
            return;
        closer.stop();
        tried = true;
        wizard->close();
        QTest::keyClick(Focused(wizard.get()), Qt::Key_Escape);
    });
    closer.start();
    ToTemplates(wizard->rdbVCD);
    closer.stop();
    ASSERT_TRUE(tried) << "the search never handed the window a turn";
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(wizard->CurrentPanel(), wizard->palSetp4);
    EXPECT_EQ(wizard->lstTemplets->count(), 2);
}

// The file page has its own Cancel.
TEST_F(ExportWizardTest, CancelOnTheMovieFilePageCloses) {
    Click(wizard->btnStep0Next);
    Click(wizard->btnStep1Next);
    Click(wizard->rdbMPEG);
    Click(wizard->btnSetp2Next);
    Click(wizard->btnMpegFileCancel);
    EXPECT_FALSE(wizard->isVisible());
}

} // namespace
