#include "ui/export_wizard/frm_export_run.h"
#include "export/output_format.h"
#include "app/options.h"
#include "app/paths.h"
#include "app/random.h"
#include "burn/burn_devices.h"
#include "model/album.h"
#include "movie/movie_estimate.h"
#include "movie/movie_frames.h"
#include "movie/mpeg_creater.h"
#include "export/export_job.h"
#include "ui/ports/event_pacer.h"
#include "ui/ports/queued_ports.h"
#include <QEventLoop>
#include <QTimer>
#include "templet/templet.h"
#include "platform/mcl/mcl_encoder.h"
#include "ui/widgets/artwork.h"
#include "ui/widgets/frm_enquire.h"
#include "ui/export_wizard/frm_export.h"
#include "ui/preview/frm_preview.h"
#include "ui/ports/qt_button_port.h"
#include "ui/ports/qt_label_port.h"
#include "ui/ports/qt_picture_surface_port.h"
#include "ui/ports/qt_progress_bar_port.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

OutputType WizardOutputType(const TfrmExport& f) {
    if (f.rdbDVD->isChecked())
        return OutputType::Dvd;
    if (f.rdbSVCD->isChecked())
        return OutputType::Svcd;
    if (f.rdbVCD->isChecked())
        return OutputType::Vcd;
    if (f.rdbMpegDisk->isChecked()) {
        if (f.rdbMpegDiskSVCD->isChecked())
            return OutputType::MpegSvcd;
        if (f.rdbMpegDiskVCD->isChecked())
            return OutputType::MpegVcd;
        return OutputType::MpegDvd;
    }
    if (f.rdbMpegFile1->isChecked())
        return OutputType::Mpeg1File;
    if (f.rdbMpegFile3->isChecked())
        return OutputType::Mp4;
    if (f.rdbMpegFile4->isChecked())
        return OutputType::Mp4Hd720;
    if (f.rdbMpegFile5->isChecked())
        return OutputType::Mp4Hd1080;
    return OutputType::Mpeg2File;
}

MovieSettings ExportMovieSettings(const TfrmExport& f) {
    const OutputFormat& format = FormatOf(WizardOutputType(f));
    // The wizard has no TV page for movie files: the widescreen MP4s take the rate of
    // the user's country, the others NTSC's.
    int tv = f.rdbNTSC->isChecked() ? MclTvNtsc : MclTvPal;
    if (!format.IsDisc())
        tv = format.preset == MclPresetMp4Hd720 || format.preset == MclPresetMp4Hd1080
                 ? TfrmExport::HdTvStandardFor(QLocale())
                 : MclTvNtsc;
    const int aspect = f.rdbDVD43->isChecked() ? MclAspect4x3 : MclAspect16x9;
    return {format.preset, format.TvStandard(tv), format.AspectRatio(aspect), format.computerSize};
}

int ExportDiscKind(const TfrmExport& f) {
    return FormatOf(WizardOutputType(f)).BurnKind();
}

TExportRun::TExportRun(TfrmExport& form) : f_(form) {
    abort_ = std::make_unique<QtButtonPort>(f_.btnAbort);
}

TExportRun::~TExportRun() = default;

MovieChoice WizardMovieChoice(const TfrmExport& form) {
    const MovieSettings settings = ExportMovieSettings(form);
    return {settings.preset, settings.tvStandard, settings.aspectRatio, settings.computerSize};
}

void TExportRun::AskAbort(bool toClose) {
    if (!job_ || job_->AbortAsked())
        return;
    // Enter answers No, so a double click on Export and an Enter cannot stop the export.
    const int answer = ShowEnquire(QStringLiteral("Do you want abort export your album?"),
                                   TMpegCreater::EnquireYesNo, TMpegCreater::EnquireQuestionIcon, AnswerNo);
    // The job may have ended while the question was open.
    if (answer != TMpegCreater::AnswerYes || !job_)
        return;
    job_->Abort();
    // A Yes asked by closing the window closes it once the export has stopped.
    if (toClose)
        closeWhenStopped_ = true;
}

void TExportRun::ShowNotes() {
    // What the user should know of the movie made (music that broke and was replaced,
    // photos shown as a placeholder) stays on the last page, as pictavo-export prints it.
    f_.labNotes->setText(lastNotes_.join(QLatin1Char('\n')));
    f_.labNotes->setToolTip(f_.labNotes->text());
    f_.labNotes->setVisible(!lastNotes_.isEmpty());
}

void TExportRun::SetDone(const QString& caption, int action) {
    f_.btnDone->setText(caption);
    f_.doneAction_ = action;
}

void TExportRun::Finished(bool stopped) {
    // The warning not to close the window holds only while work runs.
    f_.labDescription->setText(stopped ? QString::fromLatin1(TfrmExport::StoppedDescription)
                                       : QString::fromLatin1(TfrmExport::FinishedDescription));
}

namespace {
// The check's message, followed by the photo files that are missing: the first ten,
// then how many more. A missing music file of the template is named by its reason.
QString CheckFailureText(const TAlbum* album, const QString& reason) {
    QString text = QStringLiteral("Error find in the progress, please check your photo file(s).");
    QStringList missing;
    if (album)
        for (const auto& photo : album->Photos)
            if (!QFileInfo(photo->FileName).isFile())
                missing.append(photo->FileName);
    constexpr int kListed = 10;
    if (!missing.isEmpty()) {
        text += missing.size() == 1 ? QStringLiteral("\r\nThis photo file is missing:\r\n")
                                    : QStringLiteral("\r\nThese %1 photo files are missing:\r\n")
                                          .arg(missing.size());
        for (qsizetype i = 0; i < missing.size() && i < kListed; ++i)
            text += MissingFileText(missing[i]) + QStringLiteral("\r\n");
        if (missing.size() > kListed)
            text += QStringLiteral("and %1 more.\r\n").arg(missing.size() - kListed);
        text.chop(2);
    } else if (!reason.isEmpty()) {
        text += QStringLiteral("\r\n") + reason;
    }
    return text;
}
} // namespace

ExportRequest WizardExportRequest(const TfrmExport& f) {
    ExportRequest request;
    request.album = f.Album;
    request.templet = TempletChoice::Of(f.SelectedTemplet());
    request.type = WizardOutputType(f);
    const MovieSettings settings = ExportMovieSettings(f);
    request.tvStandard = settings.tvStandard;
    request.aspectRatio = settings.aspectRatio;
    const QString tempPath = f.options_ ? f.options_->TempPath : f.TempFolder;
    request.movieFile = f.FileChosen() ? f.edtMpegFile->text() : JoinPath(tempPath, QStringLiteral("Temp.mpg"));
    request.workFolder = tempPath;
    // Every disc choice of the wizard ends at a burner (or a disc image).
    request.forDisc = request.Format().IsDisc();
    // What the user watched in the preview is what the movie shows.
    request.seed = TfrmPreview::SeedFor(f.Album, f.SelectedTemplet());
    return request;
}

void TExportRun::RunExport() {
    f_.btnDone->setEnabled(false);
    f_.doneAction_ = 0;
    closeWhenStopped_ = false;
    f_.repaint();

    ExportRequest request = WizardExportRequest(f_);
    if (!request.seed)
        request.seed = NewRandomSeed();
    lastSeed_ = *request.seed;
    TExportJob job(request);
    bool made = false;
    if (!f_.Album) {
        ShowEnquire(QStringLiteral("Error find in the progress, please check your photo file(s)."), 1,
                    EnquireIconError);
    } else if (!request.templet.IsSet()) {
        ShowEnquire(QString::fromLatin1(TfrmExport::NoTempletText), 1, EnquireIconError);
    } else if (const QString refusal = job.Check(); !refusal.isEmpty()) {
        // The same text pictavo-export prints, with what to do.
        ShowEnquire(refusal, 1, EnquireIconError);
    } else {
        // The movie is made on the job's thread. The window meanwhile runs its own event
        // loop: it paints, takes the Abort button and shows the job's reports as they are
        // handed over.
        TQueuedPorts queued;
        ExportPorts ports;
        ports.totalLabel = queued.Label(f_.LabM);
        ports.stepLabel = queued.Label(f_.labS);
        ports.stageLabel = queued.Label(f_.labStatus);
        ports.totalFramesLabel = queued.Label(f_.labOutInfTotal);
        ports.currentFrameLabel = queued.Label(f_.labOutInfCurrent);
        ports.totalBar = queued.Bar(f_.pgbM);
        ports.stepBar = queued.Bar(f_.pgbS);
        ports.picture = queued.Picture(f_.ImgPreview);
        QEventLoop wait;
        job_ = &job;
        abort_->SetOnClick([this] { AskAbort(); });
        f_.btnAbort->setEnabled(true);
        // The window asks the job whether it has ended; nothing of Qt's crosses threads.
        QTimer ended;
        ended.setInterval(10);
        QObject::connect(&ended, &QTimer::timeout, &wait, [&] {
            if (job.Finished())
                wait.quit();
        });
        ended.start();
        job.Start(ports);
        wait.exec();
        job.Wait();
        job_ = nullptr;
        abort_->SetOnClick({});
        f_.btnAbort->setEnabled(false);
        queued.Flush();

        const ExportOutcome& outcome = job.Outcome();
        lastNotes_ = outcome.notes;
        // The preview from the main window follows the last export that was started,
        // not one refused or a wizard cancelled before it made anything.
        if (outcome.result != ExportOutcome::Result::Refused)
            TfrmPreview::RememberExport(request);
        if (outcome.result == ExportOutcome::Result::Refused) {
            ShowEnquire(CheckFailureText(f_.Album, outcome.error), 1, EnquireIconError);
        } else if (outcome.result != ExportOutcome::Result::Made) {
            ShowEnquire(QStringLiteral("Can not export album to file: ") + request.movieFile, 1, EnquireIconError);
        } else {
            made = true;
            // The reports count a held picture once; the totals show the movie's frames.
            const QString frames = QString::number(outcome.movieFrames);
            f_.labOutInfCurrent->setText(frames);
            f_.labOutInfTotal->setText(frames);
        }
    }
    ShowNotes();
    if (!made) {
        Finished(true);
        // Done stays disabled; the title bar's close button leaves, unless the user
        // already asked for that.
        if (closeWhenStopped_) {
            closeWhenStopped_ = false;
            f_.close();
        }
        return;
    }

    const int kind = request.Format().BurnKind();
    if (kind < 0) {
        ShowEnquire(QStringLiteral("The album: ") + f_.Album->Name +
                        QStringLiteral(" has been exported to ") + request.movieFile,
                    1, EnquireIconInformation);
        f_.pgbS->setValue(f_.pgbS->maximum());
        f_.pgbM->setValue(f_.pgbM->maximum());
        f_.labOutInfTotal->setText(f_.labOutInfCurrent->text());
        SetDone(QStringLiteral("Done"), 1);
        f_.btnDone->setEnabled(true);
        Finished(false);
        return;
    }
    Probe(kind, request.movieFile);
}
