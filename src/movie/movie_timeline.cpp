// The timeline of TMpegCreater: what the movie shows, frame by frame. The encoder calls
// VideoSource once per frame; each call hands one picture over and moves through the
// stages: black start, cover, the photos, back cover and black end.
#include "effects/backcover_transition.h"
#include "effects/des_transition.h"
#include "effects/name_transition.h"
#include "effects/photo_transition.h"
#include "effects/transition.h"
#include "app/heap_tuning.h"
#include "app/random.h"
#include "model/album.h"
#include "movie/mpeg_creater.h"
#include "templet/templet.h"
#include <algorithm>
#include <cmath>

namespace {

QSize SizeOf(HMCLIMG image) {
    int w = 0, h = 0;
    MclImgGetInfo(image, &w, &h, nullptr);
    return QSize(w, h);
}

QSize AreaOf(const TTempletRect& r) {
    return QSize(r.Width(), r.Height());
}

struct ImageFree {
    void operator()(MclImage* image) const { MclImgFree(image); }
};
using Image = std::unique_ptr<MclImage, ImageFree>;

Image NewImage() {
    return Image(MclImgCreate());
}

// Where the photo stands in its box: the box's area less the margin, keeping the
// photo's shape. Sizes may come out empty for a box too small for the photo.
struct Fit {
    long long x = 0, y = 0, w = 0, h = 0;
};

Fit FitIntoBox(const TTempletRect& r, int pw, int ph, bool landscape, int margin) {
    Fit f;
    if (pw <= 0 || ph <= 0)
        return f;
    if (landscape) {
        f.w = static_cast<long long>(r.Right) - r.Left - 2 * margin;
        f.h = f.w * ph / pw;
        f.x = r.Left + margin;
        f.y = r.Top + (static_cast<long long>(r.Bottom) - r.Top - f.h) / 2;
    } else {
        f.h = static_cast<long long>(r.Bottom) - r.Top - 2 * margin;
        f.w = f.h * pw / ph;
        f.x = r.Left + (static_cast<long long>(r.Right) - r.Left - f.w) / 2;
        f.y = r.Top + margin;
    }
    return f;
}

} // namespace

int TMpegCreater::Frames(int seconds) const {
    return std::max(1, static_cast<int>(seconds * FrameRate));
}

bool TMpegCreater::Drawn(int i, int n, int frameNumber) const {
    return Due(i == 1 || i == n || frameNumber % RenderStep == 0, i, n, frameNumber);
}

bool TMpegCreater::Due(bool drawn, int i, int n, int frameNumber) const {
    if (!drawn || CourseOnly)
        return false;
    return frameNumber + RenderStep > SkipTo || i == 1 || i > n - RenderStep;
}

void TMpegCreater::HoldNextPicture(int seconds) {
    MclSourceSetFrameRate(Encoder, 1.0 / seconds);
    heldSeconds_ = seconds;
}

void TMpegCreater::HandOver(HMCLSOURCE source) {
    MclSourceSetImage(source, Frame);
    // The encoder keeps its held pictures on the same running position.
    movieFrames_ += heldSeconds_ > 0 ? heldSeconds_ * FrameRate : 1.0;
    heldSeconds_ = 0;
}

void TMpegCreater::MarkChapter() {
    if (FrameRate > 0)
        chapters_.push_back(static_cast<double>(std::llround(movieFrames_)) / FrameRate);
}

void TMpegCreater::EndStage(int frameNumber, std::uint8_t state, const QString& label) {
    State = state;
    StageStart = frameNumber;
    SetLabel(StageLabel, label);
}

const TPhotoTemplet& TMpegCreater::PageOf(int slot) const {
    if (templet_) {
        if (const TPhotoTemplet* page = templet_->Photo(slot))
            return *page;
    }
    return BlankPage();
}

// A page for a template without photo pages: black, the photo in the middle.
const TPhotoTemplet& TMpegCreater::BlankPage() const {
    const int w = std::max(FrameWidth, 16), h = std::max(FrameHeight, 16);
    if (blankPage_ && blankPage_->Background.size() == QSize(w, h) &&
        blankPage_->TitleFont.Stretch == StretchPercent(PixelStretch))
        return *blankPage_;
    blankPage_ = std::make_unique<TPhotoTemplet>();
    blankPage_->Background = QImage(w, h, QImage::Format_RGB32);
    blankPage_->Background.fill(Qt::black);
    const TTempletRect middle{w / 8, h / 8, w - w / 8, h - h / 8};
    blankPage_->LandscapeBox.PhotoRect = middle;
    blankPage_->PortraitBox.PhotoRect = middle;
    blankPage_->FrameEffect = 1;
    blankPage_->TitleRect = {w / 8, 0, w - w / 8, h / 8};
    blankPage_->DescRect = {w / 8, h - h / 8, w - w / 8, h};
    for (TTempletFont* font : {&blankPage_->TitleFont, &blankPage_->DescFont}) {
        font->Name = QStringLiteral("Arial");
        font->Height = -std::max(8, h / 24);
        font->Stretch = StretchPercent(PixelStretch);
        font->Color = MclRGB(255, 255, 255);
    }
    return *blankPage_;
}

QString TMpegCreater::PhotoFile(int number) const {
    if (!Album || number < 1 || number > Album->PhotoCount())
        return QString();
    return Album->Photos[static_cast<std::size_t>(number - 1)]->FileName;
}

QString TMpegCreater::PhotoName(int number) const {
    if (!Album || number < 1 || number > Album->PhotoCount())
        return QString();
    return Album->Photos[static_cast<std::size_t>(number - 1)]->Name;
}

QString TMpegCreater::PhotoDescription(int number) const {
    if (!Album || number < 1 || number > Album->PhotoCount())
        return QString();
    return Album->Photos[static_cast<std::size_t>(number - 1)]->Description;
}

void TMpegCreater::UsePhoto(const QString& file, const TPhotoTemplet& page) {
    const bool fresh = photo_.File() != file || !photo_.Image();
    photo_.Use(file, page.Background.size(), AreaOf(page.LandscapeBox.PhotoRect),
               AreaOf(page.PortraitBox.PhotoRect));
    if (fresh && !photo_.Readable())
        notes_.append(QStringLiteral("The photo %1 cannot be read (%2); a placeholder is shown.")
                          .arg(file, photo_.Error()));
}

void TMpegCreater::ReadNextPhotoAhead() {
    if (CourseOnly)
        return;
    const int next = PhotoNumber + 1;
    if (!Album || next > Album->PhotoCount())
        return;
    // The page the next photo will get, as FirstPhoto and NextPhoto of the template give it.
    const int pages = templet_ ? templet_->PhotoCount() : 0;
    const int slot = pages <= 0 ? -1 : PhotoNumber == 0 ? 0 : (PhotoSlot + 1) % pages;
    const TPhotoTemplet& page = PageOf(slot);
    photo_.ReadAhead(PhotoFile(next), page.Background.size(), AreaOf(page.LandscapeBox.PhotoRect),
                     AreaOf(page.PortraitBox.PhotoRect));
}

void TMpegCreater::ClearToBlack(HMCLIMG image) {
    if (SizeOf(image).isEmpty())
        MclImgRedim(image, FrameWidth, FrameHeight, 24);
    MclImgClear(image, MclRGB(0, 0, 0));
}

void TMpegCreater::ShowScaled(HMCLIMG source) {
    MclImgCopy(Frame, source);
    if (SizeOf(Frame) != QSize(FrameWidth, FrameHeight))
        MclImgResize(Frame, FrameWidth, FrameHeight);
}

void TMpegCreater::LoadCover(HMCLIMG image, bool scaleToFrame) {
    if (templet_ && templet_->HasCover && !templet_->CoverPicture.isNull()) {
        MclDIBToImg(image, templet_->CoverPicture);
        if (scaleToFrame)
            MclImgResize(image, FrameWidth, FrameHeight);
    } else {
        ClearToBlack(image);
    }
}

void TMpegCreater::LoadBackCover(HMCLIMG image, bool keepSize) {
    const QSize size = SizeOf(image);
    if (templet_ && templet_->HasBackCover && !templet_->BackCoverPicture.isNull())
        MclDIBToImg(image, templet_->BackCoverPicture);
    else
        ClearToBlack(image);
    if (keepSize && !size.isEmpty() && SizeOf(image) != size)
        MclImgResize(image, size.width(), size.height());
}

void TMpegCreater::ComposePhotoPage(HMCLIMG target, int slot, bool scaleToTarget, const QString& photoFile) {
    if (CourseOnly)
        return;
    const TPhotoTemplet& page = PageOf(slot);
    Image picture = NewImage();
    MclDIBToImg(picture.get(), page.Background);
    if (SizeOf(picture.get()).isEmpty()) {
        MclImgRedim(picture.get(), FrameWidth, FrameHeight, 24);
        MclImgClear(picture.get(), MclRGB(0, 0, 0));
    }
    UsePhoto(photoFile, page);
    const int pw = photo_.StoredSize().width(), ph = photo_.StoredSize().height();
    const bool landscape = pw > ph;
    const TPhotoBox& box = landscape ? page.LandscapeBox : page.PortraitBox;

    // The box frame, its mask as alpha.
    if (templet_ && box.FrameIndex >= 0 && box.FrameIndex < static_cast<int>(templet_->BoxPictures.size())) {
        Image frame = NewImage();
        MclDIBToImg(frame.get(), templet_->BoxPicture(box.FrameIndex));
        if (box.MaskIndex >= 0 && box.MaskIndex < static_cast<int>(templet_->BoxMasks.size())) {
            Image mask = NewImage();
            MclDIBToImg(mask.get(), templet_->BoxMask(box.MaskIndex));
            MclImgAddAlpha(frame.get(), mask.get());
        }
        MclImgInsert(picture.get(), frame.get(), box.FrameLeft, box.FrameTop);
    }

    // The photo area's fill.
    const TTempletRect& r = box.PhotoRect;
    if (box.Fill >= 0 && box.Fill <= 3 && r.Width() > 0 && r.Height() > 0 &&
        static_cast<long long>(r.Width()) * r.Height() <= 4LL * FrameWidth * FrameHeight + (1 << 22)) {
        static constexpr MclColor fills[] = {MclRGB(0, 0, 0), MclRGB(255, 255, 255), MclRGB(127, 127, 127),
                                             MclRGB(255, 255, 255)};
        Image fill = NewImage();
        MclImgRedim(fill.get(), r.Width(), r.Height(), 24);
        MclImgClear(fill.get(), fills[box.Fill]);
        if (box.Fill == 3) {
            Image mask = NewImage();
            MclImgRedim(mask.get(), r.Width(), r.Height(), 8);
            MclImgClear(mask.get(), MclRGB(100, 100, 100));
            MclImgAddAlpha(fill.get(), mask.get());
        }
        MclImgInsert(picture.get(), fill.get(), r.Left, r.Top);
    }

    // The photo, fitted into the area with its border.
    const Fit fit = FitIntoBox(r, TPhotoTransition::ShownWidth(pw, PixelStretch), ph, landscape, PhotoMargin);
    const QSize pageSize = SizeOf(picture.get());
    if (fit.w > 0 && fit.h > 0 && fit.w <= 4LL * pageSize.width() + 64 &&
        fit.h <= 4LL * pageSize.height() + 64) {
        Image scaled = NewImage();
        MclImgCopy(scaled.get(), photo_.Image());
        MclImgResize(scaled.get(), static_cast<int>(fit.w), static_cast<int>(fit.h));
        MclImgBorder(scaled.get(), 1, 1, 1, 1, PhotoBorderColor);
        MclImgInsert(picture.get(), scaled.get(),
                     static_cast<int>(std::clamp(fit.x, -(1LL << 30), 1LL << 30)),
                     static_cast<int>(std::clamp(fit.y, -(1LL << 30), 1LL << 30)));
    }

    if (scaleToTarget) {
        const QSize size = SizeOf(target);
        if (!size.isEmpty())
            MclImgResize(picture.get(), size.width(), size.height());
    }
    MclImgCopy(target, picture.get());
}

void TMpegCreater::VideoSource(HMCLSOURCE source, int frameNumber) {
    if (!Frame || !Album || StopRequested()) {
        MclSourceFinished(Encoder);
        return;
    }
    // The movie's random choices come from its own seed, whichever thread composes.
    const ProgramRandomScope ownRandom(random_);
    switch (State) {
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
        MclSourceFinished(Encoder);
        break;
    }
}

void TMpegCreater::Stage1Start(HMCLSOURCE source, int n) {
    HoldNextPicture(StartHoldSeconds);
    HandOver(source);
    ClearToBlack(WorkA);
    LoadCover(WorkB, true);
    ReadNextPhotoAhead();
    PrevState = StateStart;
    NextStep = StateTransition;
    EndStage(n, StateTransition, QStringLiteral("Cover transition..."));
}

void TMpegCreater::StageTransition(HMCLSOURCE source, int n) {
    const int i = n - StageStart;
    const int count = Frames(TransitionSeconds);
    if (PrevState == StateStart) {
        // The cover comes in from black.
        if (Drawn(i, count, n))
            Transition->Animate(WorkA, WorkB, static_cast<std::uint8_t>(templet_->CoverInTransition), i, count,
                                Frame);
        HandOver(source);
        if (i >= count) {
            LoadCover(WorkA, false);
            PrevState = StateTransition;
            NextStep = StateStill;
            EndStage(n, StateTitle, QStringLiteral("Transition of cover name..."));
        }
        return;
    }
    if (NextStep == StateBackCover) {
        // Every frame: the back cover's first picture must not jump.
        if (Due(true, i, count, n))
            Transition->Animate(WorkA, WorkB, PendingTransition, i, count, Frame);
        HandOver(source);
        if (i >= count) {
            LoadBackCover(WorkA, false);
            PrevState = StateTransition;
            NextStep = StateTransition;
            EndStage(n, StateBackCover, QStringLiteral("Backcover of album..."));
        }
        return;
    }
    if (NextStep == StateTail) {
        if (Due(i == 1 || n % RenderStep == 0, i, count, n))
            Transition->Animate(WorkA, WorkB, 2, i, count, Frame);
        HandOver(source);
        if (i >= count) {
            ClearToBlack(Frame);
            PrevState = StateTransition;
            EndStage(n, StateTail, QStringLiteral("Save the MPEG file..."));
        }
        return;
    }
    // Into the page of photo PhotoNumber.
    const std::uint8_t effect =
        PhotoNumber == 1 ? static_cast<std::uint8_t>(templet_->CoverOutTransition) : PendingTransition;
    if (Drawn(i, count, n))
        Transition->Animate(WorkA, WorkB, effect, i, count, Frame);
    HandOver(source);
    if (i >= count)
        EnterPhoto(n);
}

void TMpegCreater::EnterPhoto(int n) {
    const int k = PhotoNumber;
    const QString file = PhotoFile(k);
    const QString name = PhotoName(k);
    // The first photo's title counts only with something in it; a later photo's title
    // counts unless it is empty.
    const bool hasTitle = k == 1 ? !name.trimmed().isEmpty() : !name.isEmpty();
    const bool hasDescription = !PhotoDescription(k).isEmpty();
    PrevState = StateTransition;
    NextStep = StateDescription;
    ComposePhotoPage(WorkA, PhotoSlot, false, file);
    ReadNextPhotoAhead();
    ReturnFreeHeapPages();
    const QString number = QString::number(k);
    if (hasTitle) {
        EndStage(n, StateTitle, QStringLiteral("Transition of photo ") + number + QStringLiteral(" name..."));
    } else if (hasDescription) {
        EndStage(n, StateDescription,
                 QStringLiteral("Transition of photo ") + number + QStringLiteral(" description..."));
    } else {
        MclDIBToImg(WorkB, CurrentPage().Background);
        EndStage(n, StateFraming, QStringLiteral("Transition of photo ") + number + QStringLiteral("..."));
    }
}

void TMpegCreater::StageTitle(HMCLSOURCE source, int n) {
    const int i = n - StageStart;
    const int count = Frames(TitleSeconds);
    if (PhotoNumber == 0) {
        const auto& font = templet_->CoverTitleFont;
        if (Drawn(i, count, n)) {
            if (font)
                NameTransition->Animate(WorkA, Frame, Album->Name, templet_->CoverTitleRect, *font,
                                        templet_->CoverTitleShadow, templet_->CoverTitleEffect, count, i);
            else
                ShowScaled(WorkA);
        }
        HandOver(source);
        if (i >= count) {
            LoadCover(WorkB, false);
            if (font)
                NameTransition->DrawStatic(WorkB, WorkA, Album->Name, templet_->CoverTitleRect, *font,
                                           templet_->CoverTitleShadow, false);
            else
                MclImgCopy(WorkA, WorkB);
            PrevState = StateTitle;
            NextStep = StateStill;
            EndStage(n, StateDescription, QStringLiteral("Transition of cover descrition..."));
        }
        return;
    }
    const TPhotoTemplet& page = CurrentPage();
    const QString name = PhotoName(PhotoNumber);
    if (Drawn(i, count, n))
        NameTransition->Animate(WorkA, Frame, name, page.TitleRect, page.TitleFont, page.TitleShadow,
                                page.TitleEffect, count, i);
    HandOver(source);
    if (i >= count) {
        ComposePhotoPage(WorkB, PhotoSlot, false, PhotoFile(PhotoNumber));
        NameTransition->DrawStatic(WorkB, WorkA, name, page.TitleRect, page.TitleFont, page.TitleShadow,
                                   false);
        PrevState = StateTitle;
        const QString number = QString::number(PhotoNumber);
        if (!PhotoDescription(PhotoNumber).isEmpty()) {
            EndStage(n, StateDescription,
                     QStringLiteral("Transition of photo ") + number + QStringLiteral(" descrition..."));
        } else {
            MclDIBToImg(WorkB, page.Background);
            EndStage(n, StateFraming,
                     QStringLiteral("Transition of photo ") + number + QStringLiteral("..."));
        }
    }
}

void TMpegCreater::StageDescription(HMCLSOURCE source, int n) {
    const int i = n - StageStart;
    const int count = Frames(DescriptionSeconds);
    if (PhotoNumber == 0) {
        const auto& font = templet_->CoverDescFont;
        if (Drawn(i, count, n)) {
            if (font)
                DesTransition->Animate(WorkA, Frame, Album->Description, *font, templet_->CoverDescRect,
                                       templet_->CoverDescShadow, templet_->CoverDescEffect, count, i);
            else
                ShowScaled(WorkA);
        }
        HandOver(source);
        if (i >= count) {
            // The still shows the cover with its title and without its description.
            LoadCover(WorkA, false);
            if (templet_->CoverTitleFont)
                NameTransition->DrawStatic(WorkA, WorkB, Album->Name, templet_->CoverTitleRect,
                                           *templet_->CoverTitleFont, templet_->CoverTitleShadow, false);
            else
                MclImgCopy(WorkB, WorkA);
            DesTransition->CopyBackground(WorkB, Frame, true);
            PrevState = StateDescription;
            NextStep = StateStill;
            EndStage(n, StateStill, QStringLiteral("Static picture for cover..."));
        }
        return;
    }
    const TPhotoTemplet& page = CurrentPage();
    if (Drawn(i, count, n))
        DesTransition->Animate(WorkA, Frame, PhotoDescription(PhotoNumber), page.DescFont, page.DescRect,
                               page.DescShadow, page.DescEffect, count, i);
    HandOver(source);
    if (i >= count) {
        ComposePhotoPage(WorkB, PhotoSlot, false, PhotoFile(PhotoNumber));
        NameTransition->DrawStatic(WorkB, WorkA, PhotoName(PhotoNumber), page.TitleRect, page.TitleFont,
                                   page.TitleShadow, false);
        MclDIBToImg(WorkB, page.Background);
        PrevState = StateDescription;
        NextStep = StateStill;
        EndStage(n, StateFraming,
                 QStringLiteral("Transition of photo ") + QString::number(PhotoNumber) +
                     QStringLiteral("..."));
    }
}

void TMpegCreater::StageFraming(HMCLSOURCE source, int n) {
    const int i = n - StageStart;
    const int count = Frames(FramingSeconds);
    const TPhotoTemplet& page = CurrentPage();
    const QString file = PhotoFile(PhotoNumber);
    if (Drawn(i, count, n))
        PhotoTransition->Animate(Frame, WorkA, i, count, static_cast<std::uint8_t>(page.FrameEffect),
                                 page.LandscapeBox.PhotoRect, page.PortraitBox.PhotoRect, file, WorkB);
    HandOver(source);
    if (i >= count) {
        if (!CourseOnly)
            PhotoTransition->ShowFramed(Frame, WorkB, true, file);
        PrevState = StateFraming;
        NextStep = StateTransition;
        EndStage(n, StateStill,
                 QStringLiteral("Static image of photo ") + QString::number(PhotoNumber) +
                     QStringLiteral("..."));
    }
}

void TMpegCreater::StageStill(HMCLSOURCE source, int n) {
    SeedStill();
    HoldNextPicture(StillHoldSeconds);
    HandOver(source);
    PrevState = StateStill;
    const int photos = Album->PhotoCount();
    const int k = PhotoNumber;
    // Each photo's chapter begins as it comes in.
    if (k < photos)
        MarkChapter();
    if (k == 0 && photos > 0) {
        NextStep = StateTitle;
        PhotoNumber = 1;
        PhotoSlot = templet_->FirstPhoto();
        EndStage(n, StateTransition, QStringLiteral("Transition from cover to photo..."));
        MclImgCopy(WorkA, Frame);
        ComposePhotoPage(WorkB, PhotoSlot, false, PhotoFile(1));
    } else if (k > 0 && k < photos) {
        NextStep = StateTitle;
        MclImgCopy(WorkA, Frame);
        PendingTransition = static_cast<std::uint8_t>(CurrentPage().NextTransition);
        PhotoSlot = templet_->NextPhoto();
        PhotoNumber = k + 1;
        MclImgCopy(WorkB, Frame);
        ComposePhotoPage(WorkB, PhotoSlot, true, PhotoFile(PhotoNumber));
        EndStage(n, StateTransition,
                 QStringLiteral("Transition from photo %1 to %2...").arg(PhotoNumber - 1).arg(PhotoNumber));
    } else {
        NextStep = StateBackCover;
        MclImgCopy(WorkA, Frame);
        MclImgCopy(WorkB, Frame);
        LoadBackCover(WorkB, true);
        // Without photos the first page's transition leads to the back cover.
        PendingTransition =
            static_cast<std::uint8_t>(photos == 0 ? PageOf(0).NextTransition : CurrentPage().NextTransition);
        photo_.Release();
        EndStage(n, StateTransition, QStringLiteral("Transition from photo to Backcover..."));
    }
}

void TMpegCreater::StageBackCover(HMCLSOURCE source, int n) {
    const int i = n - StageStart;
    const int stageFrames = Frames(BackCoverStageSeconds);
    // The text pages run for the template's own time; the stage lasts its full length.
    const int textFrames = std::max(1, static_cast<int>(templet_->BackCoverSeconds * FrameRate));
    if (i == 1 || !BackcoverTransition)
        BackcoverTransition = std::make_unique<TBackcoverTransition>();
    if (Due(i == 1 || n % RenderStep == 0, i, stageFrames, n)) {
        if (templet_->HasBackCover && templet_->BackCoverFont)
            BackcoverTransition->Animate(WorkA, Frame, templet_->BackCoverEffect, i, textFrames,
                                         templet_->BackCoverRect, templet_->BackCoverShadow,
                                         *templet_->BackCoverFont, Album->Date, Album->Creator, Album->Name);
        else
            ShowScaled(WorkA);
    }
    HandOver(source);
    if (i >= stageFrames) {
        MclImgCopy(WorkA, Frame);
        BackcoverTransition.reset();
        ClearToBlack(WorkB);
        PrevState = StateBackCover;
        NextStep = StateTail;
        EndStage(n, StateTransition, QStringLiteral("Transition from backcover to end..."));
    }
}

void TMpegCreater::StageTail(HMCLSOURCE source, int n) {
    HandOver(source);
    if (n - StageStart >= TailFrames)
        State = StateFinished;
}
