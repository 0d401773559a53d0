// What the wizard tells of a movie it made: the notes pictavo-export prints stay on the
// wizard's last page.
#include "export_wizard_fixture.h"
#include "ui/widgets/enquire_script.h"
#include "ui/widgets/frm_enquire.h"
#include <QFile>
#include <QLabel>

using namespace wizardfx;

namespace {

// The album's music breaks between opening the album and the export: the movie is made
// without it, and the last page names the file and says what plays instead (this
// template has no music of its own: nothing).
TEST_F(ExportWizardTest, MusicThatBrokeIsNamedOnTheLastPage) {
    const QString broken = dir.File("song.wav");
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("this is no sound at all");
    }
    album->SetMusicFiles({broken});
    const QString movie = dir.File("Output/summer.mpg");
    ChooseVcdFile(*wizard, movie);
    ASSERT_EQ(wizard->CurrentPanel(), wizard->palSetp5);
    EXPECT_FALSE(wizard->labNotes->isVisible()) << "nothing to tell before the export";

    EnquireScript script{AnswerOK};
    ASSERT_TRUE(PressByKeys(wizard.get(), wizard->btnExport));
    ASSERT_EQ(script.asked.size(), 1);
    EXPECT_TRUE(script.asked[0].message.startsWith("The album: Summer has been exported to"));
    EXPECT_TRUE(QFile::exists(movie));
    ASSERT_TRUE(wizard->labNotes->isVisible());
    const QString notes = wizard->labNotes->text();
    EXPECT_TRUE(notes.contains(broken)) << notes.toStdString();
    EXPECT_TRUE(notes.contains("cannot be played; the movie has no music from there on")) << notes.toStdString();
}

// Without anything to tell, the line stays hidden after the export.
TEST_F(ExportWizardTest, AMovieWithoutNotesShowsNone) {
    ChooseVcdFile(*wizard, dir.File("Output/summer.mpg"));
    EnquireScript script{AnswerOK};
    ASSERT_TRUE(PressByKeys(wizard.get(), wizard->btnExport));
    ASSERT_EQ(script.asked.size(), 1);
    EXPECT_TRUE(wizard->labNotes->text().isEmpty());
    EXPECT_FALSE(wizard->labNotes->isVisible());
}

} // namespace
