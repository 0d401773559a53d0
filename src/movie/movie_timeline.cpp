// The timeline's course: its stages frame by frame, where it stands at a still, and
// what it hands over (the pictures the stages start from: timeline_pictures.cpp).
#include "effects/backcover_transition.h"
#include "effects/des_transition.h"
#include "effects/name_transition.h"
#include "effects/photo_transition.h"
#include "effects/transition.h"
#include "app/heap_tuning.h"
#include "app/random.h"
#include "model/album.h"
#include "movie/frame_plan.h"
#include "movie/movie_timeline.h"
#include "platform/picture/picture_reader.h"
#include "templet/templet.h"
#include <algorithm>
#include <cmath>

// The timeline keeps references to the creator's settings, format and notes, so those must outlive
// it. Nothing is allocated here; Begin makes the pictures and effects.
TMovieTimeline::TMovieTimeline(HMCLENC encoder, const MovieRequest& settings, const MovieFormat& format,
                               QStringList& notes)
    : encoder_(encoder), settings_(settings), format_(format), notes_(notes) {}

TMovieTimeline::~TMovieTimeline() {
    // The creator ends the frames before it goes; a timeline left begun ends them here.
    if (Begun())
        End();
}

void TMovieTimeline::Begin() {
    // Dereferencing the optional needs a seed, and BeginFrames in the creator sets one before it
    // calls this.
    random_.seed(*settings_.seed);
    prevState_ = StateStart;
    state_ = StateStart;
    nextStep_ = StateTransition;
    photoNumber_ = 0;
    stageStart_ = 0;
    photoSlot_ = 0;
    movieFrames_ = 0;
    heldSeconds_ = 0;
    chapters_.assign(1, 0.0); // the cover

    // Frees the pictures and effects of an earlier Begin before new handles replace them.
    End();
    frame_ = MclImgCreate();
    workA_ = MclImgCreate();
    workB_ = MclImgCreate();
    for (HMCLIMG image : {frame_, workA_, workB_})
        MclImgRedim(image, format_.width, format_.height, format_.depth);
    transition_ = std::make_unique<TTransition>();
    nameTransition_ = std::make_unique<TNameTransition>();
    desTransition_ = std::make_unique<TDesTransition>();
    photoTransition_ = std::make_unique<TPhotoTransition>();
    photoTransition_->PixelStretch = format_.pixelStretch;
    photo_.SetPixelStretch(format_.pixelStretch);
    // The framing effect reads its photo through this callback. The photo is fitted against the
    // current page's landscape and portrait photo boxes, copied into the effect's image, and its
    // stored size is returned. The callback captures this, so End resets the effect that holds it.
    photoTransition_->ReadPhoto = [this](const QString& file, HMCLIMG image, QSize pageSize) {
        const TPhotoTemplet& page = CurrentPage();
        photo_.Use(file, pageSize,
                   QSize(page.LandscapeBox.PhotoRect.Width(), page.LandscapeBox.PhotoRect.Height()),
                   QSize(page.PortraitBox.PhotoRect.Width(), page.PortraitBox.PhotoRect.Height()));
        MclImgCopy(image, photo_.Image());
        return photo_.StoredSize();
    };
    // A blank page cached for an earlier movie's format is dropped.
    blankPage_.reset();
    // Stage1Start hands this black frame over as the movie's first picture.
    ClearToBlack(frame_);
}

void TMovieTimeline::End() {
    MclImgFree(workB_);
    MclImgFree(workA_);
    MclImgFree(frame_);
    // Nulling the handles makes Begun false, so the destructor does not end a second time.
    workB_ = workA_ = frame_ = nullptr;
    transition_.reset();
    nameTransition_.reset();
    desTransition_.reset();
    photoTransition_.reset();
    // Also when the conversion stopped during the back cover stage.
    backcoverTransition_.reset();
    photo_.Release();
    // A photo read ahead for a conversion that stopped early is not kept.
    ForgetPictureAhead();
}

std::optional<TMovieTimeline::StillMark> TMovieTimeline::AtStill() const {
    if (state_ != StateStill)
        return std::nullopt;
    // The template's own photo cursor is recorded too, because StageStill moves it with NextPhoto
    // and a resume must put it back. The pictures themselves are not saved.
    StillMark mark;
    mark.prevState = prevState_;
    mark.nextStep = nextStep_;
    mark.pendingTransition = pendingTransition_;
    mark.photo = photoNumber_;
    mark.slot = photoSlot_;
    mark.templetPhoto = templet_ ? templet_->CurrentPhoto : -1;
    mark.stageStart = stageStart_;
    mark.movieFrames = movieFrames_;
    mark.chapters = chapters_;
    return mark;
}

// Call this after Begin, which reseeds and rebuilds the pictures. heldSeconds_ is cleared because
// StageStill sets the still's hold again when it runs.
void TMovieTimeline::ResumeAt(const StillMark& mark) {
    state_ = StateStill;
    prevState_ = mark.prevState;
    nextStep_ = mark.nextStep;
    pendingTransition_ = mark.pendingTransition;
    photoNumber_ = mark.photo;
    photoSlot_ = mark.slot;
    // Without a template the mark's cursor has nowhere to go and is ignored.
    if (templet_)
        templet_->CurrentPhoto = mark.templetPhoto;
    stageStart_ = mark.stageStart;
    movieFrames_ = mark.movieFrames;
    heldSeconds_ = 0;
    chapters_ = mark.chapters;
}

void TMovieTimeline::SeedStill() {
    // Mixes the seed (0 when unset) with the photo number through seed_seq. For the same seed,
    // photo 3's still restarts the generator at the same point whatever came before it.
    std::seed_seq seeds{settings_.seed.value_or(0u), static_cast<std::uint32_t>(photoNumber_)};
    random_.seed(seeds);
}

int TMovieTimeline::Frames(int seconds) const {
    // Truncates seconds times rate and never returns less than 1, so every stage has at least one
    // frame. For example, 2 seconds at 29.97 fps gives 59, and a zero rate gives 1.
    return std::max(1, static_cast<int>(seconds * format_.frameRate));
}

bool TMovieTimeline::Drawn(int i, int n, int frameNumber) const {
    // A stage draws its first and last frames and, between them, only frame numbers that are
    // multiples of RenderStep. On the other calls frame_ is left as it was, and HandOver hands
    // that same picture over again.
    return Due(i == 1 || i == n || frameNumber % FramePlan::RenderStep == 0, i, n, frameNumber);
}

bool TMovieTimeline::Due(bool drawn, int i, int n, int frameNumber) const {
    // In courseOnly mode nothing is drawn, but the stages still advance and hand frame_ over. With
    // skipTo at 1000, frame 990 is drawn only if 990 + RenderStep > 1000, if it opens its stage,
    // or if it lies within the stage's last RenderStep frames.
    if (!drawn || settings_.courseOnly)
        return false;
    return frameNumber + FramePlan::RenderStep > settings_.skipTo || i == 1 || i > n - FramePlan::RenderStep;
}

void TMovieTimeline::HoldNextPicture(int seconds) {
    // Asks the encoder for one picture per `seconds`, e.g. 0.25 fps for a 4-second hold, so the
    // one picture fills that time. heldSeconds_ lets HandOver count it at full length.
    MclSourceSetFrameRate(encoder_, 1.0 / seconds);
    heldSeconds_ = seconds;
}

void TMovieTimeline::HandOver(HMCLSOURCE source) {
    // Each call hands frame_ over as it stands, whether or not it was drawn this call. A 4-second
    // hold at 25 fps adds 100 to movieFrames_; an ordinary frame adds 1.
    MclSourceSetImage(source, frame_);
    // The encoder keeps its held pictures on the same running position.
    movieFrames_ += heldSeconds_ > 0 ? heldSeconds_ * format_.frameRate : 1.0;
    // A hold applies to a single picture only.
    heldSeconds_ = 0;
}

void TMovieTimeline::MarkChapter() {
    // Rounds the running count to a whole frame before turning it into seconds: 250.4 frames at 25
    // fps gives 10.0 s. Without a rate no chapter is recorded.
    if (format_.frameRate > 0)
        chapters_.push_back(static_cast<double>(std::llround(movieFrames_)) / format_.frameRate);
}

void TMovieTimeline::EndStage(int frameNumber, std::uint8_t state, const QString& label) {
    state_ = state;
    // stageStart_ becomes this frame number, so the next stage's first call, one frame later, sees
    // i = 1.
    stageStart_ = frameNumber;
    ShowStage(label);
}

void TMovieTimeline::ShowStage(const QString& label) {
    ILabelPort* port = settings_.ports.stageLabel;
    // Without a stage label port the label is not shown, and the stage still changes.
    if (!port)
        return;
    port->SetText(label);
    port->Repaint();
}

void TMovieTimeline::Next(HMCLSOURCE source, int frameNumber) {
    // The movie's random choices come from its own seed, whichever thread composes.
    const ProgramRandomScope ownRandom(random_);
    // Every stage hands exactly one picture over per call. StateFinished, or any unknown value,
    // tells the encoder the video is done instead of handing a picture over.
    switch (state_) {
    case StateStart:
        Stage1Start(source, frameNumber);
        break;
    case StateTransition:
        StageTransition(source, frameNumber);
        break;
    case StateTitle:
        StageTitle(source, frameNumber);
        break;
    case StateDescription:
        StageDescription(source, frameNumber);
        break;
    case StateFraming:
        StageFraming(source, frameNumber);
        break;
    case StateStill:
        StageStill(source, frameNumber);
        break;
    case StateBackCover:
        StageBackCover(source, frameNumber);
        break;
    case StateTail:
        StageTail(source, frameNumber);
        break;
    default:
        MclSourceFinished(encoder_);
        break;
    }
}

void TMovieTimeline::Stage1Start(HMCLSOURCE source, int n) {
    // Hands the black picture over, held for StartHoldSeconds, then sets up the cover's fade-in:
    // workA_ is black and workB_ is the cover scaled to the frame. The next photo starts reading
    // ahead meanwhile.
    HoldNextPicture(FramePlan::StartHoldSeconds);
    HandOver(source);
    ClearToBlack(workA_);
    LoadCover(workB_, true);
    ReadNextPhotoAhead();
    prevState_ = StateStart;
    nextStep_ = StateTransition;
    EndStage(n, StateTransition, QStringLiteral("Cover transition..."));
}

void TMovieTimeline::StageTransition(HMCLSOURCE source, int n) {
    // One stage serves four transitions, told apart by prevState_ and nextStep_: black to cover,
    // into the back cover, back cover to black, and otherwise into the current photo's page. i
    // runs from 1 to count.
    const int i = n - stageStart_;
    const int count = Frames(FramePlan::TransitionSeconds);
    if (prevState_ == StateStart) {
        // The cover comes in from black.
        if (Drawn(i, count, n))
            transition_->Animate(workA_, workB_, static_cast<std::uint8_t>(templet_->CoverInTransition), i, count,
                                frame_);
        HandOver(source);
        if (i >= count) {
            // workA_ becomes the cover, not scaled to the frame, as the base the title effect
            // draws on.
            LoadCover(workA_, false);
            prevState_ = StateTransition;
            nextStep_ = StateStill;
            EndStage(n, StateTitle, QStringLiteral("Transition of cover name..."));
        }
        return;
    }
    if (nextStep_ == StateBackCover) {
        // Every frame: the back cover's first picture must not jump.
        if (Due(true, i, count, n))
            transition_->Animate(workA_, workB_, pendingTransition_, i, count, frame_);
        HandOver(source);
        if (i >= count) {
            LoadBackCover(workA_, false);
            prevState_ = StateTransition;
            nextStep_ = StateTransition;
            EndStage(n, StateBackCover, QStringLiteral("Backcover of album..."));
        }
        return;
    }
    // Back cover to black: the back cover stage left workB_ cleared to black.
    if (nextStep_ == StateTail) {
        if (Due(i == 1 || n % FramePlan::RenderStep == 0, i, count, n))
            transition_->Animate(workA_, workB_, 2, i, count, frame_);
        HandOver(source);
        if (i >= count) {
            // The tail hands frame_ over without drawing, so clearing it here makes every tail
            // picture black.
            ClearToBlack(frame_);
            prevState_ = StateTransition;
            EndStage(n, StateTail, QStringLiteral("Save the MPEG file..."));
        }
        return;
    }
    // Into the page of the photo in progress.
    const std::uint8_t effect =
        photoNumber_ == 1 ? static_cast<std::uint8_t>(templet_->CoverOutTransition) : pendingTransition_;
    // Leaving the cover uses the template's cover-out effect. Between photos, the effect is the
    // outgoing page's NextTransition, which StageStill saved in pendingTransition_.
    if (Drawn(i, count, n))
        transition_->Animate(workA_, workB_, effect, i, count, frame_);
    HandOver(source);
    if (i >= count)
        EnterPhoto(n);
}

void TMovieTimeline::EnterPhoto(int n) {
    const int k = photoNumber_;
    const QString file = PhotoFile(k);
    const QString name = PhotoName(k);
    // The first photo's title counts only with something in it; a later photo's title
    // counts unless it is empty.
    const bool hasTitle = k == 1 ? !name.trimmed().isEmpty() : !name.isEmpty();
    const bool hasDescription = !PhotoDescription(k).isEmpty();
    prevState_ = StateTransition;
    nextStep_ = StateDescription;
    // workA_ is composed again as the base the title, description or framing effect draws over.
    ComposePhotoPage(workA_, photoSlot_, false, file);
    ReadNextPhotoAhead();
    ReturnFreeHeapPages();
    const QString number = QString::number(k);
    if (hasTitle) {
        EndStage(n, StateTitle, QStringLiteral("Transition of photo ") + number + QStringLiteral(" name..."));
    } else if (hasDescription) {
        EndStage(n, StateDescription,
                 QStringLiteral("Transition of photo ") + number + QStringLiteral(" description..."));
    } else {
        // Going straight to framing: the framing effect takes workB_ as the page's plain
        // background, so it must hold that background.
        MclDIBToImg(workB_, CurrentPage().Background);
        EndStage(n, StateFraming, QStringLiteral("Transition of photo ") + number + QStringLiteral("..."));
    }
}

void TMovieTimeline::StageTitle(HMCLSOURCE source, int n) {
    const int i = n - stageStart_;
    const int count = Frames(FramePlan::TitleSeconds);
    // Photo 0 is the cover, and its title is the album's name. Without a cover title font, the
    // cover is just shown scaled for the whole stage.
    if (photoNumber_ == 0) {
        const auto& font = templet_->CoverTitleFont;
        if (Drawn(i, count, n)) {
            if (font)
                nameTransition_->Animate(workA_, frame_, settings_.album->Name, templet_->CoverTitleRect, *font,
                                        templet_->CoverTitleShadow, templet_->CoverTitleEffect, count, i);
            else
                ShowScaled(workA_);
        }
        HandOver(source);
        if (i >= count) {
            // workB_ serves as scratch here: the cover, with the title drawn fixed on it, ends up
            // in workA_ as the base the description effect draws on.
            LoadCover(workB_, false);
            if (font)
                nameTransition_->DrawStatic(workB_, workA_, settings_.album->Name, templet_->CoverTitleRect, *font,
                                           templet_->CoverTitleShadow, false);
            else
                MclImgCopy(workA_, workB_);
            prevState_ = StateTitle;
            nextStep_ = StateStill;
            EndStage(n, StateDescription, QStringLiteral("Transition of cover descrition..."));
        }
        return;
    }
    const TPhotoTemplet& page = CurrentPage();
    const QString name = PhotoName(photoNumber_);
    if (Drawn(i, count, n))
        nameTransition_->Animate(workA_, frame_, name, page.TitleRect, page.TitleFont, page.TitleShadow,
                                page.TitleEffect, count, i);
    HandOver(source);
    // As on the cover, workA_ becomes the page with its title fixed on it. The photo then goes to
    // its description, or, when there is none, straight to framing with workB_ holding the page's
    // background.
    if (i >= count) {
        ComposePhotoPage(workB_, photoSlot_, false, PhotoFile(photoNumber_));
        nameTransition_->DrawStatic(workB_, workA_, name, page.TitleRect, page.TitleFont, page.TitleShadow,
                                   false);
        prevState_ = StateTitle;
        const QString number = QString::number(photoNumber_);
        if (!PhotoDescription(photoNumber_).isEmpty()) {
            EndStage(n, StateDescription,
                     QStringLiteral("Transition of photo ") + number + QStringLiteral(" descrition..."));
        } else {
            MclDIBToImg(workB_, page.Background);
            EndStage(n, StateFraming,
                     QStringLiteral("Transition of photo ") + number + QStringLiteral("..."));
        }
    }
}

void TMovieTimeline::StageDescription(HMCLSOURCE source, int n) {
    const int i = n - stageStart_;
    const int count = Frames(FramePlan::DescriptionSeconds);
    if (photoNumber_ == 0) {
        // The cover's description is the album's. Without a description font the scaled cover is
        // shown instead.
        const auto& font = templet_->CoverDescFont;
        if (Drawn(i, count, n)) {
            if (font)
                desTransition_->Animate(workA_, frame_, settings_.album->Description, *font, templet_->CoverDescRect,
                                       templet_->CoverDescShadow, templet_->CoverDescEffect, count, i);
            else
                ShowScaled(workA_);
        }
        HandOver(source);
        if (i >= count) {
            // The still shows the cover with its title and without its description.
            LoadCover(workA_, false);
            if (templet_->CoverTitleFont)
                nameTransition_->DrawStatic(workA_, workB_, settings_.album->Name, templet_->CoverTitleRect,
                                           *templet_->CoverTitleFont, templet_->CoverTitleShadow, false);
            else
                MclImgCopy(workB_, workA_);
            // The still that follows hands frame_ over without drawing, so whatever this leaves in
            // frame_ is the cover's still picture.
            desTransition_->CopyBackground(workB_, frame_, true);
            prevState_ = StateDescription;
            nextStep_ = StateStill;
            EndStage(n, StateStill, QStringLiteral("Static picture for cover..."));
        }
        return;
    }
    const TPhotoTemplet& page = CurrentPage();
    if (Drawn(i, count, n))
        desTransition_->Animate(workA_, frame_, PhotoDescription(photoNumber_), page.DescFont, page.DescRect,
                               page.DescShadow, page.DescEffect, count, i);
    HandOver(source);
    if (i >= count) {
        // workA_ becomes the page with the photo and its title, the base the framing draws over.
        // workB_ then takes the page's plain background.
        ComposePhotoPage(workB_, photoSlot_, false, PhotoFile(photoNumber_));
        nameTransition_->DrawStatic(workB_, workA_, PhotoName(photoNumber_), page.TitleRect, page.TitleFont,
                                   page.TitleShadow, false);
        MclDIBToImg(workB_, page.Background);
        prevState_ = StateDescription;
        nextStep_ = StateStill;
        EndStage(n, StateFraming,
                 QStringLiteral("Transition of photo ") + QString::number(photoNumber_) +
                     QStringLiteral("..."));
    }
}

void TMovieTimeline::StageFraming(HMCLSOURCE source, int n) {
    const int i = n - stageStart_;
    const int count = Frames(FramePlan::FramingSeconds);
    const TPhotoTemplet& page = CurrentPage();
    const QString file = PhotoFile(photoNumber_);
    // Animates the photo into its page's landscape or portrait box over workA_, with workB_ as the
    // plain background.
    if (Drawn(i, count, n))
        photoTransition_->Animate(frame_, workA_, i, count, static_cast<std::uint8_t>(page.FrameEffect),
                                 page.LandscapeBox.PhotoRect, page.PortraitBox.PhotoRect, file, workB_);
    HandOver(source);
    if (i >= count) {
        // Like every drawing in courseOnly mode (see Due), the framed end picture is skipped.
        if (!settings_.courseOnly)
            photoTransition_->ShowFramed(frame_, workB_, true, file);
        prevState_ = StateFraming;
        nextStep_ = StateTransition;
        EndStage(n, StateStill,
                 QStringLiteral("Static image of photo ") + QString::number(photoNumber_) +
                     QStringLiteral("..."));
    }
}

void TMovieTimeline::StageStill(HMCLSOURCE source, int n) {
    // Reseeding comes first, so a timeline resumed here makes the same random choices as the full
    // run. The picture handed over is frame_ as the previous stage left it, held for
    // StillHoldSeconds.
    SeedStill();
    HoldNextPicture(FramePlan::StillHoldSeconds);
    HandOver(source);
    prevState_ = StateStill;
    const int photos = settings_.album->PhotoCount();
    const int k = photoNumber_;
    // Each photo's chapter begins as it comes in.
    if (k < photos)
        MarkChapter();
    // From the cover to photo 1: the template's slot cursor restarts at its first photo page.
    if (k == 0 && photos > 0) {
        nextStep_ = StateTitle;
        photoNumber_ = 1;
        photoSlot_ = templet_->FirstPhoto();
        EndStage(n, StateTransition, QStringLiteral("Transition from cover to photo..."));
        MclImgCopy(workA_, frame_);
        ComposePhotoPage(workB_, photoSlot_, false, PhotoFile(1));
    } else if (k > 0 && k < photos) {
        // Between photos: pendingTransition_ must be read before NextPhoto moves the slot, because
        // the outgoing page's transition leads out of it. workA_ keeps the still, and workB_ is
        // the next page scaled over a copy of it.
        nextStep_ = StateTitle;
        MclImgCopy(workA_, frame_);
        pendingTransition_ = static_cast<std::uint8_t>(CurrentPage().NextTransition);
        photoSlot_ = templet_->NextPhoto();
        photoNumber_ = k + 1;
        MclImgCopy(workB_, frame_);
        ComposePhotoPage(workB_, photoSlot_, true, PhotoFile(photoNumber_));
        EndStage(n, StateTransition,
                 QStringLiteral("Transition from photo %1 to %2...").arg(photoNumber_ - 1).arg(photoNumber_));
    } else {
        // After the last photo, or with no photos, the back cover follows. photo_ is released
        // because no more photos will be read.
        nextStep_ = StateBackCover;
        MclImgCopy(workA_, frame_);
        MclImgCopy(workB_, frame_);
        LoadBackCover(workB_, true);
        // Without photos the first page's transition leads to the back cover.
        pendingTransition_ =
            static_cast<std::uint8_t>(photos == 0 ? PageOf(0).NextTransition : CurrentPage().NextTransition);
        photo_.Release();
        EndStage(n, StateTransition, QStringLiteral("Transition from photo to Backcover..."));
    }
}

void TMovieTimeline::StageBackCover(HMCLSOURCE source, int n) {
    const int i = n - stageStart_;
    const int stageFrames = Frames(FramePlan::BackCoverStageSeconds);
    // The text pages run for the template's own time; the stage lasts its full length.
    const int textFrames = std::max(1, static_cast<int>(templet_->BackCoverSeconds * format_.frameRate));
    // The effect is made fresh on the stage's first frame, or when a timeline resumed mid-stage
    // has none.
    if (i == 1 || !backcoverTransition_)
        backcoverTransition_ = std::make_unique<TBackcoverTransition>();
    if (Due(i == 1 || n % FramePlan::RenderStep == 0, i, stageFrames, n)) {
        if (templet_->HasBackCover && templet_->BackCoverFont)
            backcoverTransition_->Animate(workA_, frame_, templet_->BackCoverEffect, i, textFrames,
                                         templet_->BackCoverRect, templet_->BackCoverShadow,
                                         *templet_->BackCoverFont, settings_.album->Date, settings_.album->Creator, settings_.album->Name);
        else
            ShowScaled(workA_);
    }
    HandOver(source);
    if (i >= stageFrames) {
        // The last back cover picture becomes workA_ for the fade to black, and workB_, cleared to
        // black, is the fade's target.
        MclImgCopy(workA_, frame_);
        backcoverTransition_.reset();
        ClearToBlack(workB_);
        prevState_ = StateBackCover;
        nextStep_ = StateTail;
        EndStage(n, StateTransition, QStringLiteral("Transition from backcover to end..."));
    }
}

void TMovieTimeline::StageTail(HMCLSOURCE source, int n) {
    HandOver(source);
    // After TailFrames black pictures past the stage start, Finished makes the next call end the
    // video.
    if (n - stageStart_ >= FramePlan::TailFrames)
        state_ = StateFinished;
}
