#pragma once
// Turns one album and one template into one MPEG movie: sets up the media library's
// encoder, feeds it frame by frame from the timeline (VideoSource) and with the
// template's music, and reports progress through the UI ports it is given.
#include "movie/photo_picture.h"
#include "movie/soundtrack.h"
#include "platform/mcl/mcl_encoder.h"
#include "platform/ui_ports.h"
#include <QSize>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <vector>

class TAlbum;
class TPhoto;
class TTemplet;
class TPhotoTemplet;
class TTransition;
class TNameTransition;
class TDesTransition;
class TPhotoTransition;
class TBackcoverTransition;

// How a question reaches the user: (message, button set, icon) -> answer code. The
// desktop program plugs its confirmation dialog in here; the command-line exporter
// answers on the user's behalf. Without a handler every question is answered Yes.
using MovieEnquireHandler = std::function<int(const QString& message, int buttonSet, int icon)>;
// Installs a handler for every creator and returns the previous one.
MovieEnquireHandler SetMovieEnquireHandler(MovieEnquireHandler handler);

// The chapter file written beside a DVD movie: the movie's name + ".chapters", one line
// per chapter with its start in seconds from the movie's start ("19.000"), ascending,
// the first 0. The DVD authoring library reads it to give the disc a chapter per photo.
QString ChapterFileFor(const QString& movieFile);

class TMpegCreater {
public:
    // Timing of the movie's stages, in seconds.
    static constexpr int StartHoldSeconds = 2;
    static constexpr int TransitionSeconds = 2;
    static constexpr int TitleSeconds = 2;
    static constexpr int DescriptionSeconds = 10;
    static constexpr int StillHoldSeconds = 3;
    static constexpr int FramingSeconds = 4;
    static constexpr int BackCoverStageSeconds = 20;
    // Black frames at the very end.
    static constexpr int TailFrames = 14;
    // Inside most animated stages only every third frame number is drawn.
    static constexpr int RenderStep = 3;
    // The photo's distance from the edges of its box.
    static constexpr int PhotoMargin = 3;
    static constexpr MclColor PhotoBorderColor = MclRGB(51, 102, 153);

    // Answer codes and the question's look, as the confirmation dialog knows them.
    static constexpr int EnquireYesNo = 2;
    static constexpr int EnquireQuestionIcon = 1;
    static constexpr int AnswerYes = 3;

    // Timeline states.
    enum : std::uint8_t {
        StateStart = 0,
        StateTitle = 1,
        StateDescription = 2,
        StateFraming = 3,
        StateStill = 4,
        StateBackCover = 5,
        StateTail = 6,
        StateTransition = 7,
        StateFinished = 8,
    };

    TMpegCreater();
    ~TMpegCreater();
    TMpegCreater(const TMpegCreater&) = delete;
    TMpegCreater& operator=(const TMpegCreater&) = delete;

    HMCLENC Encoder = nullptr;
    TAlbum* Album = nullptr;
    // The template chosen. Prepare loads a copy of its own from the same plug-in, and the
    // movie is made from that copy alone: the caller's object (a window's list, say) is
    // neither read nor changed while the frames are composed, on whatever thread.
    TTemplet* Templet = nullptr;
    QString OutputFile;
    IProgressBarPort* TotalBar = nullptr;
    int TotalStart = 0;
    IProgressBarPort* StepBar = nullptr;
    int StepPercent = 0;
    ILabelPort* TotalLabel = nullptr;
    ILabelPort* StepLabel = nullptr;
    IPictureSurfacePort* PreviewPicture = nullptr;
    IButtonPort* AbortButton = nullptr;
    ILabelPort* TotalFramesLabel = nullptr;
    ILabelPort* CurrentFrameLabel = nullptr;
    ILabelPort* StageLabel = nullptr;
    int Preset = MclPresetDvd;
    int TvStandard = MclTvNtsc;
    int AspectRatio = MclAspect4x3;
    bool ComputerSize = false; // a file for computers: 800x600, or 1024x768 for the MP4 preset
    // Music for this export in place of the album's own (MusicFiles of the album); empty
    // for the album's. With neither, the template's music plays.
    QStringList MusicFiles;
    // Set from any thread to stop the conversion: it is polled on the converting thread
    // with every frame and every report, and stops it as a Yes to AskAbort does.
    const std::atomic<bool>* StopFlag = nullptr;
    int StageStart = 0;
    int PhotoSlot = 0;
    std::unique_ptr<TTransition> Transition;
    std::unique_ptr<TNameTransition> NameTransition;
    std::unique_ptr<TDesTransition> DesTransition;
    std::unique_ptr<TPhotoTransition> PhotoTransition;
    std::unique_ptr<TBackcoverTransition> BackcoverTransition;
    double FrameRate = 0;
    double TotalFrames = 0;
    int FrameWidth = 0;
    int FrameHeight = 0;
    int FrameDepth = 0;
    // How much wider than its stored width a photo or letter is drawn on the frames being
    // composed, so that it keeps its shape as shown: above 1 where the frame's pixels are
    // shown narrower than they are high (a DVD's), 1 for square pixels.
    double PixelStretch = 1.0;
    int PreviewCount = 0;
    // The seed of the movie's random choices (effects picked at random). Unset, a new one
    // is drawn from the program's generator when the frames begin; either way Seed then
    // holds the one in use, so the same movie can be made again.
    std::optional<std::uint32_t> Seed;
    // Frames before this frame number are composed only as far as later frames need
    // them: a player that starts at a later frame discards them unseen. 0 composes all.
    int SkipTo = 0;
    // Only the timeline's course is followed (stage lengths, which photo comes when):
    // nothing is drawn and no photo is decoded. The frames handed over are meaningless.
    bool CourseOnly = false;
    // The frames go to a player, not into a file: no movie file is named.
    bool ForPlayer = false;
    HMCLIMG WorkA = nullptr;
    HMCLIMG WorkB = nullptr;
    HMCLIMG Frame = nullptr;
    std::uint8_t PrevState = 0;
    std::uint8_t State = 0;
    std::uint8_t NextStep = 0;
    int PhotoNumber = 0;
    std::uint8_t PendingTransition = 0;

    // Set-up of the controls, the encoder and the template. A template or encoder
    // setting that cannot be used is remembered; Check then fails with its reason.
    void Prepare();
    // Whether every photo file exists, and every music file of the template when no
    // music of the album's (or of this export) plays in its place, and Prepare
    // succeeded; estimates the photos' share of TotalFrames.
    bool Check();
    // The frame plan at a frame rate: each photo's stages (transition, framing, and its
    // title and description when it has them), and the cover's and back cover's
    // stages. A picture held on screen counts as one frame here.
    static double PhotoFrames(const TPhoto& photo, double frameRate);
    static double CoverFrames(double frameRate);
    static double PlannedFrames(const TAlbum& album, double frameRate);
    // Runs the conversion; true when the movie was written completely to OutputFile.
    bool MakeMovie();
    // The frame composition without the encoder, for a player: BeginFrames sets up the
    // timeline at its start (after Prepare), then each VideoSource call with a frame sink
    // (MclSinkCreate) composes the next picture; EndFrames frees the work pictures.
    void BeginFrames();
    void EndFrames();
    // Where the timeline stands as a still begins (the cover's, photo 0, or a photo's):
    // its picture is handed over next. Marked while following the course, it lets a
    // player carry on from there without composing the movie up to it. The still's own
    // picture and the transition after it are then drawn from pictures never composed;
    // every picture from the end of that transition on is the movie's.
    struct StillMark {
        std::uint8_t prevState = 0;
        std::uint8_t nextStep = 0;
        std::uint8_t pendingTransition = 0;
        int photo = 0;
        int slot = 0;
        int templetPhoto = -1;
        int stageStart = 0;
        double movieFrames = 0;
        std::vector<double> chapters;
    };
    // The mark of the still about to be handed over; none unless State is StateStill.
    std::optional<StillMark> AtStill() const;
    // After BeginFrames: the timeline goes on from the still marked.
    void ResumeAt(const StillMark& mark);
    // The abort button's handler: asks, and on Yes stops the conversion; a Yes before the
    // conversion starts keeps it from starting. Answers whether the user chose to stop.
    bool AskAbort();
    // Whether the user chose to stop this export.
    bool AbortAsked() const { return abortAsked_; }
    // Whether StopFlag is raised; the first time it is seen, the conversion is stopped.
    bool StopRequested();

    // Encoder callbacks (reached through CurrentCreater).
    void VideoSource(HMCLSOURCE source, int frameNumber);
    void AudioSource(int request, int usedMilliseconds);
    void AudioFunction(float* samples, int frames, int channels);
    void ProgressReport(int reserved, int kind, int number, int writtenFrames);

    // The frame composition steps of the timeline.
    void LoadCover(HMCLIMG image, bool scaleToFrame);
    void LoadBackCover(HMCLIMG image, bool keepSize);
    void ComposePhotoPage(HMCLIMG target, int slot, bool scaleToTarget, const QString& photoFile);
    void ClearToBlack(HMCLIMG image);

    // Where the cover and each photo begin in the movie written last, in seconds: 0 for
    // the cover, then the first frame of each photo's transition.
    const std::vector<double>& ChapterSeconds() const { return chapters_; }

    // The frames of the movie written last, each held picture at its length: what a
    // player counts, unlike the progress reports' frame numbers.
    long long MovieFrames() const { return std::llround(movieFrames_); }

    // Why Check or MakeMovie failed, beyond the missing file or the encoder's answer;
    // empty when nothing is known.
    QString LastError() const { return lastError_; }
    // Notes of the last conversion that the user may want to read: photos shown as a
    // placeholder, music the encoder skipped.
    QStringList Notes() const { return notes_; }
    // The movie's music as it starts (after Prepare): the album's, or the export's own
    // MusicFiles, and the loaded template's. A preview plays it as the movie does.
    TSoundtrack Soundtrack() const;
    // The template the movie is made from: the copy Prepare loaded; null before.
    const TTemplet* LoadedTemplet() const { return templet_; }

private:
    // The stage lengths in frames at the encoder's rate.
    int Frames(int seconds) const;
    // Whether frame i (1..n) of a stage at frame number is drawn.
    bool Drawn(int i, int n, int frameNumber) const;
    // Whether a frame that the stage would draw (drawn) is drawn now: every frame, unless
    // frames before SkipTo are skipped; of those only the first of a stage (it fixes the
    // effect) and the last few (later stages build on them) are drawn.
    bool Due(bool drawn, int i, int n, int frameNumber) const;
    void EndStage(int frameNumber, std::uint8_t state, const QString& label);
    // The next picture handed over stays on screen this long, yet counts as one frame.
    void HoldNextPicture(int seconds);
    void HandOver(HMCLSOURCE source);
    // A chapter begins with the next picture handed over.
    void MarkChapter();
    // After a DVD movie is written: its chapter file (see ChapterFileFor).
    void WriteChapterFile();

    // The photo template of a slot; a blank page of frame size when the template has
    // no such page.
    const TPhotoTemplet& PageOf(int slot) const;
    const TPhotoTemplet& BlankPage() const;
    const TPhotoTemplet& CurrentPage() const { return PageOf(PhotoSlot); }
    QString PhotoFile(int number) const;
    QString PhotoName(int number) const;
    QString PhotoDescription(int number) const;
    void UsePhoto(const QString& file, const TPhotoTemplet& page);
    // Starts reading the photo after the current one, on the page it will get.
    void ReadNextPhotoAhead();
    void ShowScaled(HMCLIMG source); // Frame becomes source scaled to the frame size
    void EnterPhoto(int frameNumber);

    void Stage1Start(HMCLSOURCE source, int n);
    void StageTransition(HMCLSOURCE source, int n);
    void StageTitle(HMCLSOURCE source, int n);
    void StageDescription(HMCLSOURCE source, int n);
    void StageFraming(HMCLSOURCE source, int n);
    void StageStill(HMCLSOURCE source, int n);
    void StageBackCover(HMCLSOURCE source, int n);
    void StageTail(HMCLSOURCE source, int n);
    // Each still starts the random choices afresh from the seed and the photo's number,
    // so that a timeline carried on from a still makes the movie's choices.
    void SeedStill();

    void SetLabel(ILabelPort* label, const QString& text);
    void SetBar(IProgressBarPort* bar, int position);
    void AddToStepBar(int amount);
    void AddToTotalBar(double fraction);
    void ShowInPreview(HMCLIMG image);
    void FreeWork();

    // The movie's own copy of the template (see Templet) and the music handed to the encoder.
    std::unique_ptr<TTemplet> ownTemplet_;
    TTemplet* templet_ = nullptr;
    TSoundtrack soundtrack_;

    bool prepared_ = false;
    std::mt19937 random_;
    bool abortAsked_ = false;
    double movieFrames_ = 0; // frames of the movie so far, held pictures at their length
    int heldSeconds_ = 0;    // hold of the next picture handed over, 0 for one frame
    std::vector<double> chapters_;
    QString lastError_;
    QStringList notes_;
    PhotoPicture photo_;
    mutable std::unique_ptr<TPhotoTemplet> blankPage_;
};

// The creator that converts now. The encoder's callbacks carry no context value and
// reach their creator through it.
extern TMpegCreater* CurrentCreater;
