#pragma once
// Plays a movie's pictures as the movie will show them: a thread of its own composes
// them ahead with the movie creator (TMovieFrames) while the clock says which one is on
// screen now. A picture whose time has passed before it was shown is skipped, never
// shown late; when the composition falls behind, it passes over the pictures already
// due. The clock is the sound device's when the movie's music plays, the system's
// otherwise.
//
// The composing thread works from a movie and a template of its own (TMovieFrames loads
// its own copy of the template), never from the objects the windows use. Everything it
// hands to this side passes under mutex_: the window side polls for it, so no Qt signal
// crosses between the threads.
#include "export/export_request.h"
#include "movie/movie_frames.h"
#include "movie/soundtrack.h"
#include <QElapsedTimer>
#include <QObject>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class QTimer;
class TPreviewSound;

class TPreviewPlayer : public QObject {
    Q_OBJECT
public:
    // Pictures composed ahead of the clock at most.
    static constexpr int PicturesAhead = 6;

    // Plays what the export of `request` makes with this seed: the same frames and sound.
    TPreviewPlayer(ExportRequest request, std::uint32_t seed, QObject* parent = nullptr);
    // Stops the composition and waits for its thread.
    ~TPreviewPlayer() override;

    // Opens the movie on the composing thread; Opened reports the outcome. Playback
    // starts paused at the first frame.
    void Start();
    bool IsOpen() const { return open_; }
    std::uint32_t Seed() const { return seed_; }
    const TMovieFrames::Course& Course() const { return course_; }
    double FrameRate() const { return frameRate_; }
    double DisplayAspect() const { return aspect_; }

    void Play();
    void Pause();
    bool Playing() const { return playing_; }
    // Goes to movie frame `frame`: the clock continues from there as soon as its picture is
    // composed (or waits there, paused), so a seek always shows the picture it went to.
    void Seek(long long frame);
    // The clock's movie frame.
    long long Position() const;
    // The picture that is on screen at the clock's frame, when it is composed; the ones
    // passed over before it count as skipped. False when there is none yet.
    bool Current(TMovieFrames::Picture* picture);
    // Movie frames whose pictures were never shown because their time had passed.
    long long Skipped() const { return skipped_ + passedOver_.load(); }
    // Whether the composing thread is running (false once the player is stopped).
    bool Composing() const { return thread_.joinable(); }
    // Whether the movie's sound plays (and keeps the time).
    bool Sounding() const;
    // Whether the movie has music that cannot be heard: no sound device, or one that
    // failed to start. The pictures then keep time by the system clock.
    bool Silent() const { return open_ && !Sounding(); }
    // Stops the composition and frees the movie; the player shows nothing more.
    void Stop();

signals:
    void Opened(bool ok, const QString& error);

private:
    // What the composing thread found on opening the movie.
    struct OpenResult {
        bool ok = false;
        QString error;
        TMovieFrames::Course course;
        double rate = 25;
        double aspect = 4.0 / 3.0;
        TSoundtrack soundtrack;
    };
    void Compose(std::unique_ptr<TMovieFrames> frames);
    // Takes the opening's result once the composing thread has it.
    void CheckOpened();
    // The sound device stopped playing: the system clock goes on from where it was.
    void LoseSound(long long at);
    long long ClockFrame() const;
    // Starts the clock from clockBase_ once a picture is there to show.
    void RunClock();

    TAlbum* album_;
    ExportRequest request_;
    std::uint32_t seed_;
    std::thread thread_;
    QTimer* openPoll_ = nullptr;

    // Shared with the composing thread.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<TMovieFrames::Picture> ahead_;
    bool stop_ = false;
    bool seekWanted_ = false;
    long long seekTo_ = 0;
    long long generation_ = 0;
    long long clockFrame_ = 0; // the clock's frame, as the composing thread last heard
    std::optional<OpenResult> opened_;
    std::atomic<long long> passedOver_{0};

    // The user-interface side.
    bool open_ = false;
    bool stopped_ = false;
    TMovieFrames::Course course_;
    double frameRate_ = 25;
    double aspect_ = 4.0 / 3.0;
    bool playing_ = false;
    bool waiting_ = true; // for the first picture after the start or a seek
    QElapsedTimer clock_;
    long long clockBase_ = 0;
    long long lastShown_ = -1; // first frame of the picture shown last
    long long skipped_ = 0;
    std::unique_ptr<TPreviewSound> sound_;
    bool soundStarted_ = false;
};
