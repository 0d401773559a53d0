#pragma once
// A movie's pictures for a player, composed by the movie creator's own timeline and
// effects, one after the other, handed to a frame sink instead of the encoder. The
// pictures have the movie's frame size; they are numbered by movie frame as in the file
// an export writes, so frame N here is frame N there.
#include "movie/mpeg_creater.h"
#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TAlbum;
class TTemplet;

// What a movie is made of, as the wizard chooses it.
struct MovieChoice {
    int preset = MclPresetDvd;
    int tvStandard = MclTvNtsc;
    int aspectRatio = MclAspect4x3;
    bool computerSize = false;
};

class TMovieFrames {
public:
    // One picture of the movie: it stands from movie frame First for Count frames.
    struct Picture {
        QImage image;
        long long first = 0;
        long long count = 1;
        int photo = 0; // the album's photo shown (1..), 0 for the cover and the ending
    };
    // The course of the movie: its length and where each photo first appears.
    struct Course {
        long long frames = 0;
        std::vector<long long> photoStarts; // [k - 1] for photo k: its transition begins
        std::vector<long long> photoShown;  // [k - 1] for photo k: its transition is over
    };

    // Takes the template's library and folder from `templet` now; Open loads a copy of its
    // own, so that the movie may be composed on another thread than the one that owns
    // `templet`.
    TMovieFrames(TAlbum* album, TTemplet* templet, const MovieChoice& choice, std::uint32_t seed);
    ~TMovieFrames();
    TMovieFrames(const TMovieFrames&) = delete;
    TMovieFrames& operator=(const TMovieFrames&) = delete;

    // Music in place of the album's own, as an export may be given (before Open).
    void UseMusic(const QStringList& files);

    // Loads the template and sets the movie's format up, then follows the movie's course
    // once without drawing. False with LastError when the movie cannot be made.
    bool Open();
    QString LastError() const { return lastError_; }
    const Course& MovieCourse() const { return course_; }
    double FrameRate() const { return creater_.FrameRate(); }
    QSize FrameSize() const { return QSize(creater_.Format().width, creater_.Format().height); }
    // The shape the movie is shown in (width / height of the picture on a screen).
    double DisplayAspect() const;
    std::uint32_t Seed() const { return seed_; }
    // Notes of the frames composed so far (photos shown as a placeholder).
    QStringList Notes() const { return creater_.Notes(); }
    // The movie's sound track, as the export plays it (after Open).
    TSoundtrack Soundtrack() const { return creater_.Soundtrack(); }

    // The next picture; false at the end of the movie (or after a failure, LastError).
    bool Next(Picture* picture);
    // Starts again so that the next picture is the one on screen at movie frame `frame`.
    // The pictures before it are composed only as far as it needs them: from the last
    // still it does not depend on, so a seek costs about the same anywhere in the movie.
    void SeekTo(long long frame);
    // The same without starting again, for a player that has fallen behind: the
    // pictures up to `frame` are passed over. Nothing happens for a frame already passed.
    void AdvanceTo(long long frame);
    // The movie frame the next picture starts at (after the pictures handed out).
    long long Position() const;

private:
    void Restart();
    // Changes the creator's settings for the frames to come.
    template <typename Change> void Reconfigure(Change change) {
        MovieRequest settings = creater_.Request();
        change(settings);
        creater_.Configure(settings);
    }
    // One call of the creator's video source; false when the video has ended.
    bool Step(Picture* picture);

    TAlbum* album_;
    std::unique_ptr<TTemplet> templet_; // which template: its library and folder
    std::uint32_t seed_;
    TMpegCreater creater_;
    HMCLSOURCE sink_ = nullptr;
    int sourceFrame_ = 0;
    double position_ = 0.0; // movie frames so far, held pictures at their length
    QImage last_;
    Picture pending_; // found by SeekTo, handed out next
    bool hasPending_ = false;
    bool opened_ = false;
    bool ended_ = false;
    QString lastError_;
    Course course_;
    // Each still of the movie, where a seek can start from.
    struct Resume {
        TMovieTimeline::StillMark still;
        int sourceFrame = 0;
        double position = 0.0;
        long long rightFrom = -1; // the first frame composed right when starting from it
    };
    std::vector<Resume> resumes_;
};
