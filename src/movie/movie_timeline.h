#pragma once
// What the movie shows, frame by frame: the timeline's stages (black start, cover, each
// photo's page, back cover, black end) and the effects that draw them. Each call of
// Next hands one picture over to the encoder's source (or a player's sink) and moves
// through the stages; the stage lengths are the frame plan's (frame_plan.h).
#include "movie/movie_request.h"
#include "movie/photo_picture.h"
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <vector>

class TAlbum;
class TTemplet;
class TPhotoTemplet;
class TTransition;
class TNameTransition;
class TDesTransition;
class TPhotoTransition;
class TBackcoverTransition;

class TMovieTimeline {
public:
    // The photo's distance from the edges of its box.
    static constexpr int PhotoMargin = 3;
    static constexpr MclColor PhotoBorderColor = MclRGB(51, 102, 153);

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

    // The timeline of one movie creator: it reads the creator's encoder, settings and
    // format as they stand at each call, and adds its notes (photos shown as a
    // placeholder) to `notes`.
    TMovieTimeline(HMCLENC encoder, const MovieRequest& settings, const MovieFormat& format,
                   QStringList& notes);
    ~TMovieTimeline();
    TMovieTimeline(const TMovieTimeline&) = delete;
    TMovieTimeline& operator=(const TMovieTimeline&) = delete;

    // The template the frames are composed from (the creator's loaded copy); may be null.
    void UseTemplet(TTemplet* templet) { templet_ = templet; }

    // Sets the timeline up at its start, its random choices from the settings' seed
    // (which must be set by now), with work pictures of the format's size.
    void Begin();
    // Frees the work pictures and the photos read.
    void End();
    // Whether Begin has set the work pictures up.
    bool Begun() const { return frame_ != nullptr; }
    // Composes the next picture and hands it to source (an encoder's or a sink's).
    void Next(HMCLSOURCE source, int frameNumber);
    // The picture handed over last.
    HMCLIMG Picture() const { return frame_; }
    // The picture the stage in progress leads to (while a photo is framed, its page's
    // plain background).
    HMCLIMG NextPicture() const { return workB_; }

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
    // After Begin: the timeline goes on from the still marked.
    void ResumeAt(const StillMark& mark);

    // The photo page of a template slot with the photo in its box, into target (scaled
    // to target's size when asked).
    void ComposePhotoPage(HMCLIMG target, int slot, bool scaleToTarget, const QString& photoFile);

    std::uint8_t State() const { return state_; }
    // What follows the transition or still in progress.
    std::uint8_t NextStep() const { return nextStep_; }
    // The photo in progress (1..), 0 for the cover.
    int PhotoNumber() const { return photoNumber_; }
    // The template's photo page in use.
    int PhotoSlot() const { return photoSlot_; }
    // The frame number at which the stage before the current one ended.
    int StageStart() const { return stageStart_; }
    // Whether the back cover's text effect is still held (it is let go at the stage's end
    // and when the frames end).
    bool HoldsBackCoverEffect() const { return backcoverTransition_ != nullptr; }

    // Where the cover and each photo begin, in seconds: 0 for the cover, then the first
    // frame of each photo's transition.
    const std::vector<double>& ChapterSeconds() const { return chapters_; }
    // The frames handed over so far, each held picture at its length.
    double MovieFrames() const { return movieFrames_; }

private:
    // The stage lengths in frames at the encoder's rate.
    int Frames(int seconds) const;
    // Whether frame i (1..n) of a stage at frame number is drawn.
    bool Drawn(int i, int n, int frameNumber) const;
    // Whether a frame that the stage would draw (drawn) is drawn now: every frame, unless
    // frames before the settings' skipTo are skipped; of those only the first of a stage
    // (it fixes the effect) and the last few (later stages build on them) are drawn.
    bool Due(bool drawn, int i, int n, int frameNumber) const;
    void EndStage(int frameNumber, std::uint8_t state, const QString& label);
    void ShowStage(const QString& label);
    // The next picture handed over stays on screen this long, yet counts as one frame.
    void HoldNextPicture(int seconds);
    void HandOver(HMCLSOURCE source);
    // A chapter begins with the next picture handed over.
    void MarkChapter();

    // The photo template of a slot; a blank page of frame size when the template has
    // no such page.
    const TPhotoTemplet& PageOf(int slot) const;
    const TPhotoTemplet& BlankPage() const;
    const TPhotoTemplet& CurrentPage() const { return PageOf(photoSlot_); }
    QString PhotoFile(int number) const;
    QString PhotoName(int number) const;
    QString PhotoDescription(int number) const;
    void UsePhoto(const QString& file, const TPhotoTemplet& page);
    // Starts reading the photo after the current one, on the page it will get.
    void ReadNextPhotoAhead();
    void ShowScaled(HMCLIMG source); // the frame becomes source scaled to the frame size
    void EnterPhoto(int frameNumber);
    void LoadCover(HMCLIMG image, bool scaleToFrame);
    void LoadBackCover(HMCLIMG image, bool keepSize);
    void ClearToBlack(HMCLIMG image);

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

    HMCLENC encoder_;
    const MovieRequest& settings_;
    const MovieFormat& format_;
    QStringList& notes_;
    TTemplet* templet_ = nullptr;

    HMCLIMG workA_ = nullptr;
    HMCLIMG workB_ = nullptr;
    HMCLIMG frame_ = nullptr;
    std::unique_ptr<TTransition> transition_;
    std::unique_ptr<TNameTransition> nameTransition_;
    std::unique_ptr<TDesTransition> desTransition_;
    std::unique_ptr<TPhotoTransition> photoTransition_;
    std::unique_ptr<TBackcoverTransition> backcoverTransition_;
    std::uint8_t prevState_ = 0;
    std::uint8_t state_ = 0;
    std::uint8_t nextStep_ = 0;
    int photoNumber_ = 0;
    std::uint8_t pendingTransition_ = 0;
    int stageStart_ = 0;
    int photoSlot_ = 0;

    std::mt19937 random_;
    double movieFrames_ = 0; // frames of the movie so far, held pictures at their length
    int heldSeconds_ = 0;    // hold of the next picture handed over, 0 for one frame
    std::vector<double> chapters_;
    PhotoPicture photo_;
    mutable std::unique_ptr<TPhotoTemplet> blankPage_;
};
