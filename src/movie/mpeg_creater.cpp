#include "movie/mpeg_creater.h"
#include "effects/backcover_transition.h"
#include "effects/des_transition.h"
#include "effects/name_transition.h"
#include "effects/photo_transition.h"
#include "effects/transition.h"
#include "app/random.h"
#include "model/album.h"
#include "platform/picture/picture_reader.h"
#include "templet/templet.h"
#include <QFile>
#include <QFont>
#include <QFileInfo>
#include <QSaveFile>
#include <QtDebug>
#include <algorithm>
#include <cmath>

TMpegCreater* CurrentCreater = nullptr;

namespace {

MovieEnquireHandler& EnquireHandler() {
    static MovieEnquireHandler handler;
    return handler;
}

// The encoder's callbacks. They must not let an exception out into the encoder: a
// failure stops the conversion instead, with its reason kept for the caller.
template <typename Call> void Guard(Call call) {
    TMpegCreater* creater = CurrentCreater;
    if (!creater)
        return;
    try {
        call(creater);
    } catch (...) {
        MclAbort(creater->Encoder);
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

// The frame size of a file for computers: the MP4s for today's screens are larger than
// the two MPEG files.
QSize ComputerFrameSize(int preset) {
    switch (preset) {
    case MclPresetMp4:
        return QSize(1024, 768);
    case MclPresetMp4Hd720:
        return QSize(1280, 720);
    case MclPresetMp4Hd1080:
        return QSize(1920, 1080);
    default:
        return QSize(800, 600);
    }
}

// The HD movies are composed at their full size: the template is redrawn for the frame,
// so that texts, boxes and photos are drawn sharp rather than enlarged afterwards. The
// disc formats are composed at their own smaller size too, which spares scaling every
// changed frame down; their pixels are not shown square, which the letters and photos
// are drawn for.
bool DrawnAtFrameSize(int preset) {
    return preset == MclPresetMp4Hd720 || preset == MclPresetMp4Hd1080 || preset == MclPresetDvd ||
           preset == MclPresetSvcd || preset == MclPresetVcd;
}

bool HasText(const QString& text) {
    return !text.trimmed().isEmpty();
}

} // namespace

QString ChapterFileFor(const QString& movieFile) {
    return movieFile + QStringLiteral(".chapters");
}

MovieEnquireHandler SetMovieEnquireHandler(MovieEnquireHandler handler) {
    MovieEnquireHandler previous = std::move(EnquireHandler());
    EnquireHandler() = std::move(handler);
    return previous;
}

TMpegCreater::TMpegCreater() : Encoder(MclCreate()) {}

TMpegCreater::~TMpegCreater() {
    FreeWork();
    if (AbortButton)
        AbortButton->SetOnClick({});
    MclFree(Encoder);
    // A reference left to a creator that is gone would reach freed memory from the
    // next conversion's callbacks.
    if (CurrentCreater == this)
        CurrentCreater = nullptr;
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
    bar->SetPosition(std::clamp(position, bar->Min(), std::max(bar->Min(), bar->Max())));
    bar->Repaint();
}

void TMpegCreater::AddToStepBar(int amount) {
    if (StepBar)
        SetBar(StepBar, StepBar->Position() + amount);
}

void TMpegCreater::AddToTotalBar(double fraction) {
    if (TotalBar)
        SetBar(TotalBar, TotalBar->Position() + static_cast<int>(TotalBar->Max() * fraction));
}

void TMpegCreater::ShowInPreview(HMCLIMG image) {
    if (!PreviewPicture)
        return;
    const QSize size = PreviewPicture->Size();
    MclImgShowInRect(image, PreviewPicture, 0, 0, size.width(), size.height());
}

void TMpegCreater::Prepare() {
    prepared_ = false;
    abortAsked_ = false;
    lastError_.clear();
    if (AbortButton) {
        AbortButton->SetEnabled(false);
        AbortButton->SetOnClick([this] { AskAbort(); });
        AbortButton->Repaint();
    }
    SetLabel(StepLabel, QStringLiteral("Pripering to export..."));
    SetLabel(TotalLabel, QStringLiteral("Totil Schedule:"));
    for (IProgressBarPort* bar : {TotalBar, StepBar}) {
        if (!bar)
            continue;
        bar->SetMax(100);
        SetBar(bar, bar->Min());
    }

    if (PreviewPicture) {
        const QSize size = PreviewPicture->Size();
        HMCLIMG black = MclImgCreate();
        MclImgRedim(black, size.width(), size.height(), 16);
        MclImgClear(black, MclRGB(0, 0, 0));
        ShowInPreview(black);
        MclImgFree(black);
    }
    SetBar(StepBar, 100);
    AddToTotalBar(0.01);

    SetLabel(StepLabel, QStringLiteral("Set the output file settings..."));
    SetBar(StepBar, 0);
    QStringList refused;
    const auto check = [&](int result) {
        if (result != 0)
            refused.append(MclGetLastError(Encoder));
    };
    MclVideoSetFileName(Encoder, OutputFile);
    MclAudioSetFileName(Encoder, OutputFile);
    check(MclSetFormatPreset(Encoder, Preset, TvStandard));
    check(MclVideoSetAspectRatio(Encoder, AspectRatio));
    if (ComputerSize) {
        const QSize size = ComputerFrameSize(Preset);
        check(MclVideoSetFormat(Encoder, size.width(), size.height(), 16));
    } else if (Preset == MclPresetDvd && AspectRatio == MclAspect16x9)
        check(MclVideoSetFormat(Encoder, 720, 400, 16));
    SetBar(StepBar, 50);
    FrameRate = MclVideoGetFrameRate(Encoder);
    MclVideoGetFormat(Encoder, &FrameWidth, &FrameHeight, &FrameDepth);

    MclAssignVideoSource(Encoder, OnVideoSource);
    MclAssignAudioSource(Encoder, OnAudioSource);
    MclAssignAudioFunc(Encoder, OnAudioFunction);
    MclAssignProgress(Encoder, OnProgress);
    SetBar(StepBar, 100);
    AddToTotalBar(0.01);

    SetLabel(StepLabel, QStringLiteral("Loading detailed information of templet..."));
    SetBar(StepBar, 0);
    bool templetLoaded = false;
    PixelStretch = 1.0;
    ownTemplet_.reset();
    templet_ = nullptr;
    if (Templet) {
        ownTemplet_ = std::make_unique<TTemplet>(Templet->TempFolder);
        ownTemplet_->LibraryPath = Templet->LibraryPath;
        ownTemplet_->Name = Templet->Name;
        templet_ = ownTemplet_.get();
        templetLoaded = templet_->Load(StepBar);
        if (!templetLoaded)
            refused.append(QStringLiteral("The template cannot be loaded: ") + templet_->LastError());
        else if (DrawnAtFrameSize(Preset) && FrameWidth > 0 && FrameHeight > 0) {
            // Files for computers are shown with square pixels whatever shape they are
            // tagged with; a disc's pixels take the television's shape.
            const bool disc = Preset == MclPresetDvd || Preset == MclPresetSvcd || Preset == MclPresetVcd;
            const double aspect = MclVideoGetPixelAspect(Encoder);
            PixelStretch = disc && aspect > 0.0 ? 1.0 / aspect : 1.0;
            templet_->ScaleTo(QSize(FrameWidth, FrameHeight), PixelStretch);
        }
    } else {
        refused.append(QStringLiteral("No template is chosen."));
    }
    if (StepBar) {
        StepBar->SetPosition(StepBar->Min());
        StepBar->SetMax(100);
        StepBar->SetVisible(true);
        StepBar->Repaint();
    }
    AddToTotalBar(0.03);

    const bool named = ForPlayer || !OutputFile.isEmpty();
    if (named && refused.isEmpty() && FrameRate > 0 && FrameWidth > 0 && FrameHeight > 0)
        prepared_ = true;
    else if (!named)
        refused.append(QStringLiteral("No movie file is named."));
    lastError_ = refused.join(QLatin1Char(' '));
}

double TMpegCreater::PhotoFrames(const TPhoto& photo, double frameRate) {
    double frames = (TransitionSeconds + FramingSeconds) * frameRate + 1;
    if (HasText(photo.Name))
        frames += TitleSeconds * frameRate;
    if (HasText(photo.Description))
        frames += DescriptionSeconds * frameRate;
    return frames;
}

double TMpegCreater::CoverFrames(double frameRate) {
    return (TransitionSeconds + TitleSeconds + DescriptionSeconds) * frameRate + 2 +
           (BackCoverStageSeconds + TransitionSeconds) * frameRate + 2;
}

double TMpegCreater::PlannedFrames(const TAlbum& album, double frameRate) {
    double frames = CoverFrames(frameRate);
    for (const auto& photo : album.Photos)
        frames += PhotoFrames(*photo, frameRate);
    return frames;
}

bool TMpegCreater::Check() {
    FrameRate = MclVideoGetFrameRate(Encoder);
    MclVideoGetFormat(Encoder, &FrameWidth, &FrameHeight, &FrameDepth);
    const int photos = Album ? Album->PhotoCount() : 0;
    const int music = templet_ ? templet_->MusicCount() : 0;
    if (StepBar) {
        StepBar->SetMax(photos + music);
        SetBar(StepBar, 0);
    }
    SetLabel(StepLabel, QStringLiteral("Check the album data..."));
    TotalFrames = 0;
    if (!Album) {
        lastError_ = QStringLiteral("No album is given.");
        return false;
    }
    if (!prepared_) {
        if (lastError_.isEmpty())
            lastError_ = QStringLiteral("The export is not prepared.");
        return false;
    }

    for (const auto& photo : Album->Photos) {
        if (!QFileInfo(photo->FileName).isFile()) {
            lastError_ = QStringLiteral("The photo file %1 does not exist.").arg(photo->FileName);
            return false;
        }
        AddToStepBar(1);
        TotalFrames += PhotoFrames(*photo, FrameRate);
    }
    AddToTotalBar(0.01);
    SetLabel(StepLabel, QStringLiteral("Check the templet data.."));

    // The template's music must be there only when it is the music that plays: the
    // album's own, or that chosen for this export, plays in its place, and the template's
    // files that are gone are then left out (see Soundtrack).
    const bool templetMusicPlays = MusicFiles.isEmpty() && Album->MusicFiles.isEmpty();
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
    notes_.clear();
    if (!prepared_ || !Album || !templet_) {
        if (lastError_.isEmpty())
            lastError_ = QStringLiteral("The export is not prepared.");
        return false;
    }
    // Qt draws a large letter a shade differently once its font cache holds the engines
    // of texts drawn before, so every movie starts from an empty cache on the thread
    // that composes it (a preview composes on a fresh thread of its own): the same album
    // and seed then give the same bytes however many movies came before.
    QFont::cleanup();
    SetLabel(StageLabel, QStringLiteral("Prepering"));
    TotalFrames += CoverFrames(FrameRate);
    SetLabel(TotalFramesLabel, QString::number(static_cast<long long>(TotalFrames)));

    if (StepBar) {
        SetBar(StepBar, StepBar->Min());
        StepBar->SetMax(100);
        StepPercent = StepBar->Position();
    } else {
        StepPercent = 0;
    }
    TotalStart = TotalBar ? TotalBar->Position() : 0;

    PreviewCount = 0;
    // Whatever happens, no chapter file is left that belongs to another movie than the
    // one at OutputFile.
    if (!OutputFile.isEmpty())
        QFile::remove(ChapterFileFor(OutputFile));

    BeginFrames();

    SetLabel(StageLabel, QStringLiteral("Create the head of the movie..."));

    // The callbacks find this creator through CurrentCreater; a caller that forgot to
    // set it would otherwise get a conversion that never ends.
    TMpegCreater* const previous = CurrentCreater;
    CurrentCreater = this;
    if (AbortButton) {
        AbortButton->SetEnabled(true);
        AbortButton->Repaint();
    }
    // A Yes to the abort question while the export was being prepared counts too: the
    // encoder forgets an abort asked before its conversion begins.
    const int result = abortAsked_ || StopRequested() ? -1 : MclConvert(Encoder);
    if (AbortButton) {
        AbortButton->SetEnabled(false);
        AbortButton->Repaint();
    }
    CurrentCreater = previous;

    EndFrames();
    notes_.append(MclGetMessages(Encoder));
    if (result != 0) {
        const QString why = abortAsked_ ? QStringLiteral("The conversion was aborted.") : MclGetLastError(Encoder);
        if (lastError_.isEmpty())
            lastError_ = why;
        return false;
    }
    if (Preset == MclPresetDvd)
        WriteChapterFile();
    return true;
}

void TMpegCreater::BeginFrames() {
    notes_.clear();
    if (!Seed)
        Seed = NewRandomSeed();
    random_.seed(*Seed);
    soundtrack_ = Soundtrack();
    PrevState = StateStart;
    State = StateStart;
    NextStep = StateTransition;
    PhotoNumber = 0;
    StageStart = 0;
    PhotoSlot = 0;
    movieFrames_ = 0;
    heldSeconds_ = 0;
    chapters_.assign(1, 0.0); // the cover

    FreeWork();
    Frame = MclImgCreate();
    WorkA = MclImgCreate();
    WorkB = MclImgCreate();
    for (HMCLIMG image : {Frame, WorkA, WorkB})
        MclImgRedim(image, FrameWidth, FrameHeight, FrameDepth);
    Transition = std::make_unique<TTransition>();
    NameTransition = std::make_unique<TNameTransition>();
    DesTransition = std::make_unique<TDesTransition>();
    PhotoTransition = std::make_unique<TPhotoTransition>();
    PhotoTransition->PixelStretch = PixelStretch;
    photo_.SetPixelStretch(PixelStretch);
    PhotoTransition->ReadPhoto = [this](const QString& file, HMCLIMG image, QSize pageSize) {
        const TPhotoTemplet& page = CurrentPage();
        photo_.Use(file, pageSize,
                   QSize(page.LandscapeBox.PhotoRect.Width(), page.LandscapeBox.PhotoRect.Height()),
                   QSize(page.PortraitBox.PhotoRect.Width(), page.PortraitBox.PhotoRect.Height()));
        MclImgCopy(image, photo_.Image());
        return photo_.StoredSize();
    };
    blankPage_.reset();
    ClearToBlack(Frame);
}

void TMpegCreater::EndFrames() {
    FreeWork();
}

std::optional<TMpegCreater::StillMark> TMpegCreater::AtStill() const {
    if (State != StateStill)
        return std::nullopt;
    StillMark mark;
    mark.prevState = PrevState;
    mark.nextStep = NextStep;
    mark.pendingTransition = PendingTransition;
    mark.photo = PhotoNumber;
    mark.slot = PhotoSlot;
    mark.templetPhoto = templet_ ? templet_->CurrentPhoto : -1;
    mark.stageStart = StageStart;
    mark.movieFrames = movieFrames_;
    mark.chapters = chapters_;
    return mark;
}

void TMpegCreater::ResumeAt(const StillMark& mark) {
    State = StateStill;
    PrevState = mark.prevState;
    NextStep = mark.nextStep;
    PendingTransition = mark.pendingTransition;
    PhotoNumber = mark.photo;
    PhotoSlot = mark.slot;
    if (templet_)
        templet_->CurrentPhoto = mark.templetPhoto;
    StageStart = mark.stageStart;
    movieFrames_ = mark.movieFrames;
    heldSeconds_ = 0;
    chapters_ = mark.chapters;
}

void TMpegCreater::SeedStill() {
    std::seed_seq seeds{Seed.value_or(0u), static_cast<std::uint32_t>(PhotoNumber)};
    random_.seed(seeds);
}

void TMpegCreater::WriteChapterFile() {
    QByteArray text;
    for (double seconds : chapters_)
        text += QByteArray::number(seconds, 'f', 3) + '\n';
    QSaveFile file(ChapterFileFor(OutputFile));
    if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit())
        return;
    // The movie is fine; the disc then simply has one chapter.
    notes_.append(
        QStringLiteral("The chapter list %1 could not be written (%2); the DVD will have one chapter.")
            .arg(ChapterFileFor(OutputFile), file.errorString()));
}

void TMpegCreater::FreeWork() {
    MclImgFree(WorkB);
    MclImgFree(WorkA);
    MclImgFree(Frame);
    WorkB = WorkA = Frame = nullptr;
    Transition.reset();
    NameTransition.reset();
    DesTransition.reset();
    PhotoTransition.reset();
    // Also when the conversion stopped during the back cover stage.
    BackcoverTransition.reset();
    photo_.Release();
    // A photo read ahead for a conversion that stopped early is not kept.
    ForgetPictureAhead();
}

TSoundtrack TMpegCreater::Soundtrack() const {
    // Only the template's files that are there stand in for music of the album's that breaks.
    QStringList templetMusic;
    if (templet_)
        for (const QString& file : templet_->MusicFiles)
            if (QFileInfo(file).isFile())
                templetMusic.append(file);
    return TSoundtrack(!MusicFiles.isEmpty() ? MusicFiles
                       : Album               ? Album->MusicFiles
                                             : QStringList(),
                       templetMusic);
}

void TMpegCreater::AudioSource(int /*request*/, int usedMilliseconds) {
    QString note;
    const QString file = soundtrack_.Next(usedMilliseconds, &note);
    if (!note.isEmpty()) {
        notes_.append(note);
        qWarning().noquote() << note;
    }
    if (!file.isEmpty())
        MclSourceSetFile(Encoder, file);
}

void TMpegCreater::AudioFunction(float* /*samples*/, int /*frames*/, int /*channels*/) {}

void TMpegCreater::ProgressReport(int /*reserved*/, int kind, int number, int /*writtenFrames*/) {
    if (kind == MclProgressStart) {
        const bool mp4 =
            Preset == MclPresetMp4 || Preset == MclPresetMp4Hd720 || Preset == MclPresetMp4Hd1080;
        SetLabel(StepLabel, mp4 ? QStringLiteral("Converting the MP4 file for export...")
                                : QStringLiteral("Converting the MPEG file for export..."));
        return;
    }
    if (StopRequested())
        return;
    if (kind == MclProgressWorking) {
        // The frames of a still are being written: nothing new to show, but a press of
        // Abort must still come through.
        if (AbortButton)
            AbortButton->Poll();
        return;
    }
    if (kind != MclProgressFrames)
        return;
    if (FrameRate > 0 && PreviewCount < number / FrameRate) {
        ShowInPreview(Frame);
        ++PreviewCount;
    }
    if (TotalFrames > 0 && StepPercent < number / TotalFrames * 100) {
        ++StepPercent;
        SetBar(StepBar, StepPercent);
        if (TotalBar)
            SetBar(TotalBar, TotalStart + static_cast<int>(StepPercent / 100.0 * 0.77 * TotalBar->Max()));
    }
    SetLabel(CurrentFrameLabel, QString::number(number));
    if (number > TotalFrames - 1) {
        TotalFrames = number + 1;
        SetLabel(TotalFramesLabel, QString::number(static_cast<long long>(TotalFrames)));
    }
}

bool TMpegCreater::StopRequested() {
    if (!StopFlag || !StopFlag->load(std::memory_order_relaxed))
        return false;
    if (!abortAsked_) {
        abortAsked_ = true;
        MclAbort(Encoder);
    }
    return true;
}

bool TMpegCreater::AskAbort() {
    const MovieEnquireHandler& ask = EnquireHandler();
    const int answer =
        ask ? ask(QStringLiteral("Do you want abort export your album?"), EnquireYesNo, EnquireQuestionIcon)
            : AnswerYes;
    if (answer != AnswerYes)
        return false;
    abortAsked_ = true;
    MclAbort(Encoder);
    return true;
}
