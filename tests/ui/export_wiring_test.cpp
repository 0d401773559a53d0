// One export asked for three ways, as the wizard, pictavo-export and the preview ask for
// it: each fills in a request, and the one export job makes the same movie of all three.
#include "export/export_job.h"
#include "export_command.h"
#include "export_command_line.h"
#include "../platform/encoder_fixture.h"
#include "export_wizard_fixture.h"
#include "movie/movie_frames.h"
#include "ui/export_wizard/frm_export_run.h"
#include "ui/preview/frm_preview.h"
#include "ui/widgets/enquire_script.h"
#include "ui/widgets/frm_enquire.h"
#include <QFile>

using namespace wizardfx;

namespace {

QByteArray Bytes(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ExportWiringTest : public ExportWizardTest {};

TEST_F(ExportWiringTest, TheWizardTheCommandLineAndThePreviewMakeOneMovie) {
    album->Photos[0]->Name = QStringLiteral("Beach");
    album->Photos[1]->Description = QStringLiteral("The harbour at dusk");
    // The album's own music: the movie plays it, and so must the preview.
    const QString song = dir.File("song.wav");
    WriteToneWav(song, 2.0, 660.0);
    album->SetMusicFiles({song});
    const QString wizardMovie = dir.File("Output/wizard.mpg");
    const QString commandMovie = dir.File("Output/command.mpg");

    // The wizard: a DVD's movie as a file, made by its Export button.
    Click(wizard->btnStep0Next);
    Click(wizard->btnStep1Next);
    Click(wizard->rdbMPEG);
    Click(wizard->btnSetp2Next);
    Click(wizard->rdbMpegDisk);
    Click(wizard->rdbMpegDiskDVD);
    wizard->AskMpegFile = [&](const QString&, const QString&) { return wizardMovie; };
    Click(wizard->btnMpegFile);
    Click(wizard->btnMpegFileNext);
    Click(wizard->btnSetp4Next);
    const ExportRequest byWizard = WizardExportRequest(*wizard);
    {
        EnquireScript script{AnswerOK};
        Click(wizard->btnExport);
        ASSERT_EQ(script.asked.size(), 1);
        ASSERT_TRUE(script.asked[0].message.startsWith("The album: Summer has been exported to"))
            << script.asked[0].message.toStdString();
    }
    const std::uint32_t seed = wizard->LastMovieSeed();

    // pictavo-export: the same type and seed on its command line.
    const ExportCommandLine line = ParseExportCommandLine(
        {"pictavo-export", "--type", "mpeg-dvd", "--seed", QString::number(seed), dir.File("Summer.abm"), commandMovie});
    ASSERT_TRUE(line.error.isEmpty()) << line.error.toStdString();
    const ExportRequest byCommand = CommandLineRequest(line, album.get(), wizard->SelectedTemplet(), options.TempPath);

    // The preview from the main window, after that export.
    TfrmPreview::RememberExport(byWizard);
    const ExportRequest byPreview = TfrmPreview::LastRequest(album.get(), wizard->SelectedTemplet());

    for (const ExportRequest* request : {&byWizard, &byCommand, &byPreview}) {
        EXPECT_EQ(request->type, OutputType::MpegDvd);
        const MovieChoice movie = request->Movie();
        EXPECT_EQ(movie.preset, byWizard.Movie().preset);
        EXPECT_EQ(movie.tvStandard, byWizard.Movie().tvStandard);
        EXPECT_EQ(movie.aspectRatio, byWizard.Movie().aspectRatio);
        EXPECT_EQ(movie.computerSize, byWizard.Movie().computerSize);
        EXPECT_EQ(request->templet.libraryPath, byWizard.templet.libraryPath);
        EXPECT_EQ(request->music, byWizard.music);
    }

    TExportJob job(byCommand);
    ASSERT_EQ(job.Check(), QString());
    job.Run(ExportPorts{});
    ASSERT_EQ(job.Outcome().result, ExportOutcome::Result::Made) << job.Outcome().error.toStdString();
    // Frames and sound: the same bytes; chapters: the same list.
    const QByteArray made = Bytes(wizardMovie);
    ASSERT_FALSE(made.isEmpty());
    EXPECT_TRUE(made == Bytes(commandMovie)) << "the wizard's and the command line's movies differ";
    const QByteArray chapters = Bytes(ChapterFileFor(wizardMovie));
    ASSERT_FALSE(chapters.isEmpty());
    EXPECT_EQ(chapters, Bytes(ChapterFileFor(commandMovie)));

    // The preview's frames follow the same course, and its sound the same music.
    const std::unique_ptr<TMovieFrames> frames = TExportJob::PlayerFramesFor(byPreview, seed);
    ASSERT_TRUE(frames->Open()) << frames->LastError().toStdString();
    EXPECT_EQ(frames->MovieCourse().frames, job.Outcome().movieFrames);
    const std::vector<double>& starts = job.Outcome().chapters;
    ASSERT_EQ(starts.size(), album->Photos.size() + 1);
    ASSERT_EQ(frames->MovieCourse().photoStarts.size(), album->Photos.size());
    for (std::size_t k = 0; k < album->Photos.size(); ++k)
        EXPECT_NEAR(double(frames->MovieCourse().photoStarts[k]) / frames->FrameRate(), starts[k + 1], 0.001)
            << "photo " << k + 1;
    EXPECT_EQ(frames->Soundtrack().AlbumMusic(), QStringList{song});
    TMovieFrames::Picture first;
    ASSERT_TRUE(frames->Next(&first));
    EXPECT_EQ(first.image.size(), frames->FrameSize());
}

} // namespace
