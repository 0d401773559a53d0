/*
 * Runs one movie export through an encoder. Prepare sets the encoder and the template copy up and
 * collects any refusals. Check verifies that the album's files exist and sums the expected photo
 * frames. MakeMovie runs the conversion. During MclConvert the encoder calls free functions that
 * find the creator through the global CurrentCreater and forward to VideoSource (the timeline),
 * AudioSource (the sound feed) and ProgressReport (bars, labels, preview). The abort button's
 * question, the settings' stop flag, and an exception in a callback each end in MclAbort.
 */
#include "movie/mpeg_creater.h"
#include "app/random.h"
#include "model/album.h"
#include "movie/frame_plan.h"
#include "movie/movie_output.h"
#include "templet/templet.h"
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <algorithm>

// Only the creator this points to receives encoder callbacks. MakeMovie sets it around MclConvert
// and then restores the earlier value.
TMpegCreater* CurrentCreater = nullptr;

namespace {

MovieEnquireHandler& EnquireHandler() {
    // A function-local static is built on first use, so a handler set from any file's start-up
    // code still finds it constructed.
    static MovieEnquireHandler handler;
    return handler;
}

// The encoder's callbacks. They must not let an exception out into the encoder: a
// failure stops the conversion instead, with its reason kept for the caller.
template <typename Call> void Guard(Call call) {
    // Callbacks that arrive while no creator is set do nothing.
    TMpegCreater* creater = CurrentCreater;
    if (!creater)
        return;
    try {
        call(creater);
    } catch (...) {
        // An exception of any type becomes an abort of that creator's encoder.
        MclAbort(creater->Encoder());
    }
}

void OnVideoSource(HMCLSOURCE source, int frameNumber) {
    Guard([&](TMpegCreater* c) { c->VideoSource(source, frameNumber); });
}
void OnAudioSource(int request, int usedMilliseconds) {
    Guard([&](TMpegCreater* c) { c->AudioSource(request, usedMilliseconds); });
}
void OnAudioFunction(float* samples, int frames, int channels) {
    Guard([&](TMpegCreater* c) { c->AudioFunction(samples, frames, channels); });
}
void OnProgress(int reserved, int kind, int number, int writtenFrames) {
    Guard([&](TMpegCreater* c) { c->ProgressReport(reserved, kind, number, writtenFrames); });
}

} // namespace

MovieEnquireHandler SetMovieEnquireHandler(MovieEnquireHandler handler) {
    // Swaps in a new handler and returns the old one so a caller can restore it. With an empty
    // handler, AskAbort treats every press as Yes.
    MovieEnquireHandler previous = std::move(EnquireHandler());
    EnquireHandler() = std::move(handler);
    return previous;
}

// The timeline keeps references to settings_, format_ and notes_, so it sees every later change
// the creator makes to them.
TMpegCreater::TMpegCreater() : encoder_(MclCreate()), timeline_(encoder_, settings_, format_, notes_) {}

TMpegCreater::~TMpegCreater() {
    // The timeline is ended before the encoder is freed. The abort button's handler is cleared
    // because its lambda captures this.
    timeline_.End();
    if (settings_.ports.abortButton)
        settings_.ports.abortButton->SetOnClick({});
    MclFree(encoder_);
    // A reference left to a creator that is gone would reach freed memory from the
    // next conversion's callbacks.
    if (CurrentCreater == this)
        CurrentCreater = nullptr;
}

void TMpegCreater::Configure(const MovieRequest& settings) {
    settings_ = settings;
}

void TMpegCreater::SetLabel(ILabelPort* label, const QString& text) {
    if (!label)
        return;
    label->SetText(text);
    label->Repaint();
}

void TMpegCreater::SetBar(IProgressBarPort* bar, int position) {
    if (!bar)
        return;
    // Clamps into Min..max(Min, Max), so an inverted range still gives Min. For example, 120 on a
    // 0..100 bar shows 100.
    bar->SetPosition(std::clamp(position, bar->Min(), std::max(bar->Min(), bar->Max())));
    bar->Repaint();
}

void TMpegCreater::AddToStepBar(int amount) {
    if (IProgressBarPort* bar = settings_.ports.stepBar)
        SetBar(bar, bar->Position() + amount);
}

void TMpegCreater::AddToTotalBar(double fraction) {
    if (IProgressBarPort* bar = settings_.ports.totalBar)
        SetBar(bar, bar->Position() + static_cast<int>(bar->Max() * fraction));
}

void TMpegCreater::ShowInPreview(HMCLIMG image) {
    IPictureSurfacePort* picture = settings_.ports.picture;
    if (!picture)
        return;
    const QSize size = picture->Size();
    MclImgShowInRect(image, picture, 0, 0, size.width(), size.height());
}

void TMpegCreater::Prepare() {
    const MoviePorts& ports = settings_.ports;
    // Each step fills the step bar and adds a slice to the total bar. Refusals from every step are
    // gathered in one list, which becomes lastError_ joined by spaces.
    prepared_ = false;
    abortAsked_ = false;
    lastError_.clear();
    if (ports.abortButton) {
        ports.abortButton->SetEnabled(false);
        ports.abortButton->SetOnClick([this] { AskAbort(); });
        ports.abortButton->Repaint();
    }
    SetLabel(ports.stepLabel, QStringLiteral("Pripering to export..."));
    SetLabel(ports.totalLabel, QStringLiteral("Totil Schedule:"));
    for (IProgressBarPort* bar : {ports.totalBar, ports.stepBar}) {
        if (!bar)
            continue;
        bar->SetMax(100);
        SetBar(bar, bar->Min());
    }

    if (ports.picture) {
        const QSize size = ports.picture->Size();
        HMCLIMG black = MclImgCreate();
        MclImgRedim(black, size.width(), size.height(), 16);
        MclImgClear(black, MclRGB(0, 0, 0));
        ShowInPreview(black);
        MclImgFree(black);
    }
    SetBar(ports.stepBar, 100);
    AddToTotalBar(0.01);

    SetLabel(ports.stepLabel, QStringLiteral("Set the output file settings..."));
    SetBar(ports.stepBar, 0);
    QStringList refused;
    // Refusals of the encoder settings do not stop preparing; they only keep prepared_ false
    // below.
    SetUpEncoder(encoder_, settings_, &refused);
    SetBar(ports.stepBar, 50);
    // format_ takes the size and rate the encoder ended up with, which LoadTemplet then fits the
    // template to.
    format_ = EncoderFormat(encoder_);

    // The callbacks are assigned here, but they reach this creator only while CurrentCreater
    // points to it.
    MclAssignVideoSource(encoder_, OnVideoSource);
    MclAssignAudioSource(encoder_, OnAudioSource);
    MclAssignAudioFunc(encoder_, OnAudioFunction);
    MclAssignProgress(encoder_, OnProgress);
    SetBar(ports.stepBar, 100);
    AddToTotalBar(0.01);

    SetLabel(ports.stepLabel, QStringLiteral("Loading detailed information of templet..."));
    SetBar(ports.stepBar, 0);
    LoadTemplet(&refused);
    if (IProgressBarPort* bar = ports.stepBar) {
        bar->SetPosition(bar->Min());
        bar->SetMax(100);
        bar->SetVisible(true);
        bar->Repaint();
    }
    AddToTotalBar(0.03);

    // A player target needs no output file name. prepared_ also needs no refusals, a positive rate
    // and a non-empty size.
    const bool named = settings_.forPlayer || !settings_.outputFile.isEmpty();
    if (named && refused.isEmpty() && format_.frameRate > 0 && format_.width > 0 && format_.height > 0)
        prepared_ = true;
    else if (!named)
        refused.append(QStringLiteral("No movie file is named."));
    lastError_ = refused.join(QLatin1Char(' '));
}

void TMpegCreater::LoadTemplet(QStringList* refused) {
    // The stretch falls back to 1 whenever the template is not scaled below.
    format_.pixelStretch = 1.0;
    ownTemplet_.reset();
    templet_ = nullptr;
    timeline_.UseTemplet(nullptr);
    const TTemplet* chosen = settings_.templet;
    if (!chosen) {
        refused->append(QStringLiteral("No template is chosen."));
        return;
    }
    // The creator loads its own copy from the chosen template's folder, library path and name, so
    // the template in the settings is not changed by loading or scaling.
    ownTemplet_ = std::make_unique<TTemplet>(chosen->TempFolder);
    ownTemplet_->LibraryPath = chosen->LibraryPath;
    ownTemplet_->Name = chosen->Name;
    templet_ = ownTemplet_.get();
    timeline_.UseTemplet(templet_);
    if (!templet_->Load(settings_.ports.stepBar))
        refused->append(QStringLiteral("The template cannot be loaded: ") + templet_->LastError());
    else if (DrawnAtFrameSize(settings_.preset) && format_.width > 0 && format_.height > 0) {
        format_.pixelStretch = PixelStretchFor(encoder_, settings_.preset);
        templet_->ScaleTo(QSize(format_.width, format_.height), format_.pixelStretch);
    }
}

bool TMpegCreater::Check() {
    const MoviePorts& ports = settings_.ports;
    const TAlbum* album = settings_.album;
    // The pixel stretch stays as the template was fitted for.
    const double stretch = format_.pixelStretch;
    // The format is read again, but the stretch stays the one the template was scaled with.
    format_ = EncoderFormat(encoder_);
    format_.pixelStretch = stretch;
    const int photos = album ? album->PhotoCount() : 0;
    const int music = templet_ ? templet_->MusicCount() : 0;
    // The step bar counts one step per photo and one per template music file.
    if (ports.stepBar) {
        ports.stepBar->SetMax(photos + music);
        SetBar(ports.stepBar, 0);
    }
    SetLabel(ports.stepLabel, QStringLiteral("Check the album data..."));
    totalFrames_ = 0;
    if (!album) {
        lastError_ = QStringLiteral("No album is given.");
        return false;
    }
    if (!prepared_) {
        if (lastError_.isEmpty())
            lastError_ = QStringLiteral("The export is not prepared.");
        return false;
    }

    // Stops at the first missing photo. totalFrames_ sums each photo's frames from the frame plan
    // at the encoder's rate.
    for (const auto& photo : album->Photos) {
        if (!QFileInfo(photo->FileName).isFile()) {
            lastError_ = QStringLiteral("The photo file %1 does not exist.").arg(photo->FileName);
            return false;
        }
        AddToStepBar(1);
        totalFrames_ += FramePlan::PhotoFrames(*photo, format_.frameRate);
    }
    AddToTotalBar(0.01);
    SetLabel(ports.stepLabel, QStringLiteral("Check the templet data.."));

    // The template's music must be there only when it is the music that plays: the
    // album's own, or that chosen for this export, plays in its place, and the template's
    // files that are gone are then left out (see Soundtrack).
    const bool templetMusicPlays = settings_.musicFiles.isEmpty() && album->MusicFiles.isEmpty();
    for (int i = 0; i < music; ++i) {
        if (templetMusicPlays && !QFileInfo(templet_->MusicFile(i)).isFile()) {
            lastError_ = QStringLiteral("The music file %1 of the template does not exist.")
                             .arg(templet_->MusicFile(i));
            return false;
        }
        AddToStepBar(1);
    }
    AddToTotalBar(0.01);
    return true;
}

bool TMpegCreater::MakeMovie() {
    const MoviePorts& ports = settings_.ports;
    notes_.clear();
    if (!prepared_ || !settings_.album || !templet_) {
        if (lastError_.isEmpty())
            lastError_ = QStringLiteral("The export is not prepared.");
        return false;
    }
    // Qt draws a large letter a shade differently once its font cache holds the engines
    // of texts drawn before, so every movie starts from an empty cache on the thread
    // that composes it (a preview composes on a fresh thread of its own): the same album
    // and seed then give the same bytes however many movies came before.
    QFont::cleanup();
    SetLabel(ports.stageLabel, QStringLiteral("Prepering"));
    // Adds the cover's frames to the photo frames that Check summed.
    totalFrames_ += FramePlan::CoverFrames(format_.frameRate);
    SetLabel(ports.totalFramesLabel, QString::number(static_cast<long long>(totalFrames_)));

    if (ports.stepBar) {
        SetBar(ports.stepBar, ports.stepBar->Min());
        ports.stepBar->SetMax(100);
        stepPercent_ = ports.stepBar->Position();
    } else {
        stepPercent_ = 0;
    }
    totalStart_ = ports.totalBar ? ports.totalBar->Position() : 0;

    previewCount_ = 0;
    // Whatever happens, no chapter file is left that belongs to another movie than the
    // one at the output file.
    if (!settings_.outputFile.isEmpty())
        QFile::remove(ChapterFileFor(settings_.outputFile));

    // Seeds, starts the sound and begins the timeline before the encoder can ask for its first
    // frame.
    BeginFrames();

    SetLabel(ports.stageLabel, QStringLiteral("Create the head of the movie..."));

    // The callbacks find this creator through CurrentCreater; a caller that forgot to
    // set it would otherwise get a conversion that never ends.
    TMpegCreater* const previous = CurrentCreater;
    CurrentCreater = this;
    if (ports.abortButton) {
        ports.abortButton->SetEnabled(true);
        ports.abortButton->Repaint();
    }
    // A Yes to the abort question while the export was being prepared counts too: the
    // encoder forgets an abort asked before its conversion begins.
    const int result = abortAsked_ || StopRequested() ? -1 : MclConvert(encoder_);
    if (ports.abortButton) {
        ports.abortButton->SetEnabled(false);
        ports.abortButton->Repaint();
    }
    // The previous creator is restored before the frames end, so later callbacks no longer reach
    // this one.
    CurrentCreater = previous;

    EndFrames();
    notes_.append(MclGetMessages(encoder_));
    if (result != 0) {
        // An abort by the user or the stop flag is reported as such; otherwise the encoder's own
        // error is used. An error kept earlier takes precedence over both.
        const QString why =
            abortAsked_ ? QStringLiteral("The conversion was aborted.") : MclGetLastError(encoder_);
        if (lastError_.isEmpty())
            lastError_ = why;
        return false;
    }
    // Chapters are written only for the DVD preset, from the timeline's chapter seconds. Any note
    // the writer returns is added to the notes and does not fail the export.
    if (settings_.preset == MclPresetDvd) {
        if (const QString note = WriteChapterFile(settings_.outputFile, timeline_.ChapterSeconds());
            !note.isEmpty())
            notes_.append(note);
    }
    return true;
}

void TMpegCreater::BeginFrames() {
    notes_.clear();
    // A seed chosen here stays in settings_, where timeline_.Begin dereferences it.
    if (!settings_.seed)
        settings_.seed = NewRandomSeed();
    sound_.Start(Soundtrack());
    timeline_.Begin();
}

void TMpegCreater::EndFrames() {
    timeline_.End();
}

TSoundtrack TMpegCreater::Soundtrack() const {
    return TMovieSound::Choose(settings_.musicFiles, settings_.album, templet_);
}

void TMpegCreater::VideoSource(HMCLSOURCE source, int frameNumber) {
    // Ends the video when the frames are not set up, there is no album, or a stop is requested.
    if (!timeline_.Begun() || !settings_.album || StopRequested()) {
        MclSourceFinished(encoder_);
        return;
    }
    timeline_.Next(source, frameNumber);
}

void TMpegCreater::AudioSource(int /*request*/, int usedMilliseconds) {
    sound_.Feed(encoder_, usedMilliseconds, &notes_);
}

void TMpegCreater::AudioFunction(float* /*samples*/, int /*frames*/, int /*channels*/) {}

void TMpegCreater::ProgressReport(int /*reserved*/, int kind, int number, int /*writtenFrames*/) {
    const MoviePorts& ports = settings_.ports;
    // The start report only sets the label. After a stop request, every later report is ignored.
    if (kind == MclProgressStart) {
        const int preset = settings_.preset;
        const bool mp4 =
            preset == MclPresetMp4 || preset == MclPresetMp4Hd720 || preset == MclPresetMp4Hd1080;
        SetLabel(ports.stepLabel, mp4 ? QStringLiteral("Converting the MP4 file for export...")
                                      : QStringLiteral("Converting the MPEG file for export..."));
        return;
    }
    if (StopRequested())
        return;
    if (kind == MclProgressWorking) {
        // The frames of a still are being written: nothing new to show, but a press of
        // Abort must still come through.
        if (ports.abortButton)
            ports.abortButton->Poll();
        return;
    }
    if (kind != MclProgressFrames)
        return;
    const double frameRate = format_.frameRate;
    // About one preview per second of output: at 25 fps, previews show at frames 1, 26, 51 and so
    // on.
    if (frameRate > 0 && previewCount_ < number / frameRate) {
        ShowInPreview(timeline_.Picture());
        ++previewCount_;
    }
    // The step bar climbs at most one percent per report. The total bar maps that percent onto 77%
    // of its maximum, above where it stood when the movie began.
    if (totalFrames_ > 0 && stepPercent_ < number / totalFrames_ * 100) {
        ++stepPercent_;
        SetBar(ports.stepBar, stepPercent_);
        if (ports.totalBar)
            SetBar(ports.totalBar,
                   totalStart_ + static_cast<int>(stepPercent_ / 100.0 * 0.77 * ports.totalBar->Max()));
    }
    SetLabel(ports.currentFrameLabel, QString::number(number));
    // When the estimate falls short, the total grows to one more than the last reported frame
    // number.
    if (number > totalFrames_ - 1) {
        totalFrames_ = number + 1;
        SetLabel(ports.totalFramesLabel, QString::number(static_cast<long long>(totalFrames_)));
    }
}

bool TMpegCreater::StopRequested() {
    const std::atomic<bool>* flag = settings_.stopFlag;
    // The shared flag is read without ordering. The first time it is seen set, the encoder is
    // aborted once, and abortAsked_ makes later checks only report the stop.
    if (!flag || !flag->load(std::memory_order_relaxed))
        return false;
    if (!abortAsked_) {
        abortAsked_ = true;
        MclAbort(encoder_);
    }
    return true;
}

bool TMpegCreater::AskAbort() {
    const MovieEnquireHandler& ask = EnquireHandler();
    const int answer =
        ask ? ask(QStringLiteral("Do you want abort export your album?"), EnquireYesNo, EnquireQuestionIcon)
            : AnswerYes;
    // Any answer but Yes leaves the conversion running.
    if (answer != AnswerYes)
        return false;
    abortAsked_ = true;
    MclAbort(encoder_);
    return true;
}
