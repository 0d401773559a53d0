#include "ui/frm_export_run.h"
#include "export/output_format.h"
#include "app/options.h"
#include "app/paths.h"
#include "app/random.h"
#include "burn/burn_devices.h"
#include "model/album.h"
#include "movie/movie_estimate.h"
#include "movie/movie_frames.h"
#include "movie/mpeg_creater.h"
#include "templet/templet.h"
#include "platform/mcl/mcl_encoder.h"
#include "ui/artwork.h"
#include "ui/frm_enquire.h"
#include "ui/frm_export.h"
#include "ui/frm_preview.h"
#include "ui/qt_button_port.h"
#include "ui/qt_label_port.h"
#include "ui/qt_picture_surface_port.h"
#include "ui/qt_progress_bar_port.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

TEventPump::TEventPump() {
    since_.start();
}

void TEventPump::Pump() {
    if (since_.elapsed() < IntervalMs)
        return;
    QCoreApplication::processEvents();
    since_.restart();
    if (OnPumped)
        OnPumped();
}

namespace {
// Ports that hand the event loop a turn after each change.
class LiveLabel : public QtLabelPort {
public:
    LiveLabel(QLabel* label, TEventPump& pump) : QtLabelPort(label), pump_(pump) {}
    void SetText(const QString& text) override {
        QtLabelPort::SetText(text);
        pump_.Pump();
    }

private:
    TEventPump& pump_;
};

class LiveBar : public QtProgressBarPort {
public:
    LiveBar(QProgressBar* bar, TEventPump& pump) : QtProgressBarPort(bar), pump_(pump) {}
    void SetPosition(int value) override {
        QtProgressBarPort::SetPosition(value);
        pump_.Pump();
    }

private:
    TEventPump& pump_;
};

class LivePicture : public QtPictureSurfacePort {
public:
    LivePicture(QLabel* label, TEventPump& pump) : QtPictureSurfacePort(label), pump_(pump) {}
    void Paint(const QImage& image, const QRect& target) override {
        QtPictureSurfacePort::Paint(image, target);
        pump_.Pump();
    }

private:
    TEventPump& pump_;
};

class LiveButton : public QtButtonPort {
public:
    LiveButton(QAbstractButton* button, TEventPump& pump) : QtButtonPort(button), pump_(pump) {}
    void Poll() override { pump_.Pump(); }

private:
    TEventPump& pump_;
};

} // namespace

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
    labS_ = std::make_unique<LiveLabel>(f_.labS, Pump);
    labM_ = std::make_unique<LiveLabel>(f_.LabM, Pump);
    labStatus_ = std::make_unique<LiveLabel>(f_.labStatus, Pump);
    labTotal_ = std::make_unique<LiveLabel>(f_.labOutInfTotal, Pump);
    labCurrent_ = std::make_unique<LiveLabel>(f_.labOutInfCurrent, Pump);
    pgbS_ = std::make_unique<LiveBar>(f_.pgbS, Pump);
    pgbM_ = std::make_unique<LiveBar>(f_.pgbM, Pump);
    preview_ = std::make_unique<LivePicture>(f_.ImgPreview, Pump);
    abort_ = std::make_unique<LiveButton>(f_.btnAbort, Pump);
}

TExportRun::~TExportRun() = default;

MovieChoice WizardMovieChoice(const TfrmExport& form) {
    const MovieSettings settings = ExportMovieSettings(form);
    return {settings.preset, settings.tvStandard, settings.aspectRatio, settings.computerSize};
}

void TExportRun::AskAbort(bool toClose) {
    // A Yes asked by closing the window closes it once the export has stopped.
    if (creater_ && creater_->AskAbort() && toClose)
        closeWhenStopped_ = true;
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

void TExportRun::RunExport() {
    f_.btnDone->setEnabled(false);
    f_.doneAction_ = 0;
    closeWhenStopped_ = false;
    f_.repaint();

    TMpegCreater creater;
    // The creator's questions (the abort question) go to the program's confirmation
    // dialog while this export runs; Enter answers No, so a double click on Export and
    // an Enter cannot stop the export.
    const MovieEnquireHandler previousHandler =
        SetMovieEnquireHandler([](const QString& message, int buttonSet, int icon) {
            return ShowEnquire(message, buttonSet, icon, AnswerNo);
        });
    creater_ = &creater;
    creater.Album = f_.Album;
    creater.Templet = f_.SelectedTemplet();
    creater.TotalLabel = labM_.get();
    creater.StepLabel = labS_.get();
    creater.TotalBar = pgbM_.get();
    creater.StepBar = pgbS_.get();
    creater.PreviewPicture = preview_.get();
    creater.AbortButton = abort_.get();
    creater.StageLabel = labStatus_.get();
    creater.TotalFramesLabel = labTotal_.get();
    creater.CurrentFrameLabel = labCurrent_.get();

    const bool toFile = f_.FileChosen();
    const QString tempPath = f_.options_ ? f_.options_->TempPath : f_.TempFolder;
    creater.OutputFile = toFile ? f_.edtMpegFile->text() : JoinPath(tempPath, QStringLiteral("Temp.mpg"));
    const MovieSettings settings = ExportMovieSettings(f_);
    creater.Preset = settings.preset;
    creater.TvStandard = settings.tvStandard;
    creater.AspectRatio = settings.aspectRatio;
    creater.ComputerSize = settings.computerSize;
    // What the user watched in the preview is what the movie shows.
    creater.Seed = TfrmPreview::SeedFor(f_.Album, creater.Templet);
    if (!creater.Seed)
        creater.Seed = NewRandomSeed();
    lastSeed_ = *creater.Seed;

    // No movie is started that its folders cannot hold: a DVD is authored in the temp
    // folder, and a Video CD's image is made in the burner's temporary folder.
    // Nor one whose estimate does not fit its disc.
    const int disc = ExportDiscKind(f_);
    const std::int64_t estimate =
        f_.Album ? EstimatedMovieBytes(*f_.Album, settings.preset, settings.tvStandard) : 0;
    QString spaceProblem = disc >= 0 ? DiscSizeRefusal(estimate, settings.preset) : QString();
    if (spaceProblem.isEmpty() && f_.Album)
        spaceProblem = MovieSpaceProblem(estimate, creater.OutputFile, disc == 2 ? tempPath : QString(),
                                         disc == 0 || disc == 1 ? TBurnDevices::CdImageFolder() : QString());
    bool made = false;
    if (!f_.Album) {
        ShowEnquire(QStringLiteral("Error find in the progress, please check your photo file(s)."), 1,
                    EnquireIconError);
    } else if (!creater.Templet) {
        ShowEnquire(QString::fromLatin1(TfrmExport::NoTempletText), 1, EnquireIconError);
    } else if (!spaceProblem.isEmpty()) {
        ShowEnquire(spaceProblem, 1, EnquireIconError);
    } else {
        creater.Prepare();
        const bool checked = creater.Check();
        // The preview from the main window follows the last export that was started,
        // not one refused or a wizard cancelled before it made anything.
        if (checked)
            TfrmPreview::RememberExport(creater.Templet->LibraryPath, WizardMovieChoice(f_));
        if (!checked) {
            ShowEnquire(CheckFailureText(f_.Album, creater.LastError()), 1, EnquireIconError);
        } else if (!creater.MakeMovie()) {
            ShowEnquire(QStringLiteral("Can not export album to file: ") + creater.OutputFile, 1,
                        EnquireIconError);
        } else {
            made = true;
            // The reports count a held picture once; the totals show the movie's frames.
            const QString frames = QString::number(creater.MovieFrames());
            f_.labOutInfCurrent->setText(frames);
            f_.labOutInfTotal->setText(frames);
        }
    }
    // Nothing reaches the creator after this point.
    creater_ = nullptr;
    SetMovieEnquireHandler(previousHandler);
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

    const int kind = ExportDiscKind(f_);
    if (kind < 0) {
        ShowEnquire(QStringLiteral("The album: ") + f_.Album->Name +
                        QStringLiteral(" has been exported to ") + creater.OutputFile,
                    1, EnquireIconInformation);
        f_.pgbS->setValue(f_.pgbS->maximum());
        f_.pgbM->setValue(f_.pgbM->maximum());
        f_.labOutInfTotal->setText(f_.labOutInfCurrent->text());
        SetDone(QStringLiteral("Done"), 1);
        f_.btnDone->setEnabled(true);
        Finished(false);
        return;
    }
    Probe(kind, creater.OutputFile);
}
