// The wizard before it makes a movie: the summary says when the movie will not fit the
// chosen disc, and a movie that cannot fit its disc or folder is not started.
#include "export_wizard_fixture.h"
#include "small_folder.h"
#include "ui/widgets/artwork.h"
#include "ui/widgets/enquire_script.h"
#include "ui/widgets/frm_enquire.h"
#include <QFile>
#include <QLabel>

using namespace wizardfx;

namespace {

// 400 photos with a title and a description: too long for a Super Video CD of 80
// minutes, not for a DVD; 150 of them still fit a Video CD. The summary says so, and
// Export refuses with the same words before any movie is started.
TEST_F(ExportWizardTest, SummarySaysWhenTheMovieWillNotFitTheDisc) {
    const QString photo = album->Photos[0]->FileName;
    const auto addPhotos = [&](int count) {
        for (int i = 0; i < count; ++i) {
            album->AddPhoto(photo);
            album->Photos.back()->Name = QStringLiteral("Hill %1").arg(i);
            album->Photos.back()->Description = QStringLiteral("The view from the hill");
        }
    };
    addPhotos(150);
    const struct {
        int morePhotos;
        QRadioButton* TfrmExport::*type;
        bool refused;
    } cases[] = {
        {0, &TfrmExport::rdbVCD, false}, {250, &TfrmExport::rdbSVCD, true}, {0, &TfrmExport::rdbDVD, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE((wizard.get()->*c.type)->objectName().toStdString());
        addPhotos(c.morePhotos);
        Open();
        ChooseDisc(*wizard, wizard.get()->*c.type);
        ASSERT_EQ(wizard->CurrentPanel(), wizard->palSetp5);
        EXPECT_EQ(wizard->labSumWarning->isVisible(), c.refused);
        EXPECT_TRUE(wizard->btnExport->isEnabled());
        if (!c.refused)
            continue;
        const QString text = wizard->labSumWarning->text();
        EXPECT_TRUE(text.startsWith("The movie will need about ")) << text.toStdString();
        EXPECT_TRUE(
            text.endsWith("but a Super Video CD of 80 minutes holds 797 MB. It will not fit on the disc: "
                          "choose fewer photos, or make a Video CD or an MP4 instead."))
            << text.toStdString();
        EnquireScript script{AnswerClose};
        Click(wizard->btnExport);
        ASSERT_EQ(script.asked.size(), 1);
        EXPECT_EQ(script.asked[0].message, text);
        EXPECT_EQ(script.asked[0].icon, EnquireIconError);
        EXPECT_FALSE(QFileInfo::exists(options.TempPath + "Temp.mpg"));
    }
}

// 300 photos make nearly two hours of Video CD, whose size is known before it is made:
// the summary says it will not fit, and Export refuses with the same words before any
// movie is started.
TEST_F(ExportWizardTest, AVideoCdThatCannotFitIsRefusedBeforeTheMovie) {
    const QString photo = album->Photos[0]->FileName;
    for (int i = 0; i < 300; ++i) {
        album->AddPhoto(photo);
        album->Photos.back()->Name = QStringLiteral("Hill %1").arg(i);
        album->Photos.back()->Description = QStringLiteral("The view from the hill");
    }
    ChooseDisc(*wizard, wizard->rdbVCD);
    ASSERT_EQ(wizard->CurrentPanel(), wizard->palSetp5);
    const QString fit = wizard->labSumWarning->text();
    EXPECT_TRUE(wizard->labSumWarning->isVisible());
    EXPECT_TRUE(fit.startsWith("The movie will need about ")) << fit.toStdString();
    EXPECT_TRUE(fit.endsWith("but a Video CD of 80 minutes holds 797 MB. It will not fit on the disc: choose "
                             "fewer photos, or make a DVD or an MP4 instead."))
        << fit.toStdString();
    EnquireScript script{AnswerClose};
    Click(wizard->btnExport);
    ASSERT_EQ(script.asked.size(), 1);
    EXPECT_EQ(script.asked[0].message, fit);
    EXPECT_EQ(script.asked[0].icon, EnquireIconError);
    EXPECT_FALSE(QFileInfo::exists(options.TempPath + "Temp.mpg"));
    EXPECT_FALSE(wizard->btnDone->isEnabled());
}

// A movie file in a folder of 1 MB: the message names the folder and both sizes, and
// no movie is started.
TEST_F(ExportWizardTest, AFolderWithoutRoomStopsTheExportBeforeTheMovie) {
    SmallFolder small(dir.File("small"), 1 << 20);
    if (!small.Mounted())
        GTEST_SKIP() << "no file system of 1 MB can be mounted here";
    const QString photo = album->Photos[0]->FileName;
    for (int i = 0; i < 20; ++i)
        album->AddPhoto(photo);
    const QString file = small.File("film.mpg");
    ChooseVcdFile(*wizard, file);
    EnquireScript script{AnswerClose};
    Click(wizard->btnExport);
    ASSERT_EQ(script.asked.size(), 1);
    const QString message = script.asked[0].message;
    EXPECT_TRUE(message.startsWith("There is not enough free space in " + dir.File("small") +
                                   ": the movie needs about "))
        << message.toStdString();
    EXPECT_TRUE(message.contains("MB there, but only 1 MB are free.")) << message.toStdString();
    EXPECT_EQ(script.asked[0].icon, 0);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(wizard->btnDone->isEnabled());
}

// A Video CD is burned from an image that the burner makes in the temporary folder
// ($TMPDIR): when that folder has no room for it, the export stops before the movie and
// names it. A movie file needs no image, so the same folder does not stop it.
TEST_F(ExportWizardTest, ATemporaryFolderWithoutRoomForTheVideoCdImageStopsTheBurn) {
    SmallFolder small(dir.File("tmp"), 1 << 20);
    if (!small.Mounted())
        GTEST_SKIP() << "no file system of 1 MB can be mounted here";
    struct TemporaryFolder {
        QByteArray before = qgetenv("TMPDIR");
        explicit TemporaryFolder(const QString& folder) { qputenv("TMPDIR", QFile::encodeName(folder)); }
        ~TemporaryFolder() { before.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", before); }
    } tmp(dir.File("tmp"));
    ChooseDisc(*wizard, wizard->rdbVCD);
    {
        EnquireScript script{AnswerClose};
        Click(wizard->btnExport);
        ASSERT_EQ(script.asked.size(), 1);
        const QString message = script.asked[0].message;
        EXPECT_TRUE(message.startsWith("There is not enough free space in " + dir.File("tmp") +
                                       ": the movie needs about "))
            << message.toStdString();
        EXPECT_TRUE(message.contains("MB there, but only 1 MB are free.")) << message.toStdString();
        EXPECT_FALSE(QFileInfo::exists(options.TempPath + "Temp.mpg"));
    }

    wizard->hide();
    Open();
    const QString file = dir.File("Output/film.mpg");
    ChooseVcdFile(*wizard, file);
    EnquireScript script{AnswerOK};
    Click(wizard->btnExport);
    ASSERT_EQ(script.asked.size(), 1);
    EXPECT_TRUE(script.asked[0].message.startsWith("The album: Summer has been exported to "))
        << script.asked[0].message.toStdString();
    EXPECT_TRUE(QFileInfo(file).size() > 0);
}

} // namespace
