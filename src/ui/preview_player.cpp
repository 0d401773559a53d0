/*
 * Plays a movie preview on two threads: a composing thread opens the movie with TMovieFrames,
 * reports the outcome through a queued call on the window thread, then keeps up to PicturesAhead
 * composed pictures in ahead_. The window side polls Current, which pumps the sound, reads the
 * clock, drops pictures whose time has passed, returns the one due and tells the composer the
 * clock's frame so it can jump ahead. A Seek raises generation_ and sets seekWanted_, so pictures
 * composed for the old place never reach ahead_. The clock is the sound's frame while Sounding,
 * otherwise an elapsed timer counted from clockBase_.
 */
#include "ui/preview_player.h"
#include "ui/preview_sound.h"
#include <QMetaObject>
#include <algorithm>
#include <cmath>

TPreviewPlayer::TPreviewPlayer(TAlbum* album, TTemplet* templet, const MovieChoice& choice, std::uint32_t seed,
                               QObject* parent)
    : QObject(parent), album_(album), templet_(templet), choice_(choice), seed_(seed) {}

TPreviewPlayer::~TPreviewPlayer() {
    Stop();
}

// The sound goes first; stop_ is set and ahead_ emptied under the lock, then the notify wakes a
// composer waiting on wake_ so it sees stop_ and leaves its loop before join returns.
void TPreviewPlayer::Stop() {
    if (sound_)
        sound_->Stop();
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        ahead_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
    open_ = false;
    playing_ = false;
}

// Only one composing thread runs at a time: a second call while it runs does nothing.
void TPreviewPlayer::Start() {
    if (thread_.joinable())
        return;
    thread_ = std::thread([this] { Compose(); });
}

// Runs on the composing thread, which alone creates, uses and destroys the TMovieFrames.
void TPreviewPlayer::Compose() {
    auto frames = std::make_unique<TMovieFrames>(album_, templet_, choice_, seed_);
    const bool ok = frames->Open();
    const QString error = frames->LastError();
    const TMovieFrames::Course course = frames->MovieCourse();
    const double rate = frames->FrameRate();
    const double aspect = frames->DisplayAspect();
    // Queued, so open_, course_, frameRate_ and sound_ are written only on the window thread; a
    // rate of zero or less becomes 25, and the sound exists only after a successful opening.
    QMetaObject::invokeMethod(
        this,
        [this, ok, error, course, rate, aspect] {
            if (stop_)
                return;
            open_ = ok;
            course_ = course;
            frameRate_ = rate > 0 ? rate : 25;
            aspect_ = aspect;
            if (ok)
                sound_ = std::make_unique<TPreviewSound>(album_, templet_, course.frames, frameRate_);
            emit Opened(ok, error);
        },
        Qt::QueuedConnection);
    // On failure the thread ends right after queuing the report.
    if (!ok)
        return;

    // Once set, the wait no longer wakes for room in ahead_, only for a stop or a seek, which
    // clears it.
    bool ended = false;
    for (;;) {
        long long generation = 0;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] {
                return stop_ || seekWanted_ || (!ended && static_cast<int>(ahead_.size()) < PicturesAhead);
            });
            if (stop_)
                break;
            if (seekWanted_) {
                seekWanted_ = false;
                ahead_.clear();
                const long long to = seekTo_;
                // The seek runs without the lock so the window side is not held up; seekWanted_
                // was cleared first, so a Seek arriving meanwhile sets it again and is taken on
                // the next turn.
                lock.unlock();
                frames->SeekTo(to);
                lock.lock();
                ended = false;
            }
            // Kept so that a picture finished after a later Seek is thrown away below instead of
            // being queued for the wrong place.
            generation = generation_;
            // Behind the clock: the pictures already due are passed over.
            const long long due = clockFrame_;
            // Catch-up happens only when nothing waits in ahead_. Example: position 10, clock at
            // 15: 11 < 15, so it advances to 16 and passedOver_ grows by however far the position
            // moved.
            if (ahead_.empty() && frames->Position() + 1 < due) {
                lock.unlock();
                const long long from = frames->Position();
                frames->AdvanceTo(due + 1);
                passedOver_ += std::max<long long>(0, frames->Position() - from);
                lock.lock();
            }
        }
        TMovieFrames::Picture picture;
        // No picture means the movie's end: the loop goes back to waiting for a stop or a seek.
        if (!frames->Next(&picture)) {
            ended = true;
            continue;
        }
        std::lock_guard lock(mutex_);
        // Refused when a Seek came in since the generation was read.
        if (generation == generation_ && !seekWanted_)
            ahead_.push_back(std::move(picture));
    }
    // The movie and its work pictures go with the thread that used them.
    frames.reset();
}

bool TPreviewPlayer::Sounding() const {
    return sound_ && sound_->Available();
}

// Paused or waiting for the first picture, the clock stands at clockBase_. Without sound, e.g.
// base 100 after 2.5 s at 25 frames a second gives 100 + 62 = 162.
long long TPreviewPlayer::ClockFrame() const {
    if (!playing_ || waiting_)
        return clockBase_;
    if (Sounding())
        return sound_->Frame();
    return clockBase_ + static_cast<long long>(std::floor(clock_.nsecsElapsed() * 1e-9 * frameRate_));
}

// With an empty course the range collapses to frame 0.
long long TPreviewPlayer::Position() const {
    return std::clamp<long long>(ClockFrame(), 0, std::max<long long>(0, course_.frames - 1));
}

void TPreviewPlayer::Play() {
    if (!open_ || playing_)
        return;
    // At the end, playback restarts from the first frame; the Seek leaves waiting_ set, so
    // RunClock below returns until Current finds that picture.
    if (Position() >= course_.frames - 1)
        Seek(0);
    playing_ = true;
    RunClock();
}

void TPreviewPlayer::RunClock() {
    // After a start or a seek the clock waits for its first picture.
    if (waiting_ || !playing_)
        return;
    // Elapsed time is measured afresh from clockBase_.
    clock_.start();
    if (Sounding()) {
        // After a Seek the sound was already started paused at the new frame, so it only resumes.
        if (soundStarted_)
            sound_->Resume();
        else
            sound_->Start(clockBase_, false);
        soundStarted_ = true;
    }
}

void TPreviewPlayer::Pause() {
    if (!playing_)
        return;
    // Taken before playing_ is cleared, since ClockFrame then returns clockBase_ and would lose
    // the time played.
    clockBase_ = Position();
    playing_ = false;
    if (Sounding())
        sound_->Pause();
}

void TPreviewPlayer::Seek(long long frame) {
    frame = std::clamp<long long>(frame, 0, std::max<long long>(0, course_.frames - 1));
    clockBase_ = frame;
    waiting_ = true;
    // The first picture after the seek is then never taken for the one shown last, so skip
    // counting starts over.
    lastShown_ = -1;
    if (Sounding()) {
        // Ready to go on from there, once the picture is.
        sound_->Start(frame, true);
        soundStarted_ = true;
    }
    {
        std::lock_guard lock(mutex_);
        seekWanted_ = true;
        seekTo_ = frame;
        // The composer hears the new frame at once and does not catch up from the old clock.
        clockFrame_ = frame;
        ++generation_;
        ahead_.clear();
    }
    wake_.notify_all();
}

bool TPreviewPlayer::Current(TMovieFrames::Picture* picture) {
    if (Sounding())
        sound_->Pump();
    const long long now = Position();
    if (playing_ && now >= course_.frames - 1) {
        Pause();
        clockBase_ = course_.frames - 1;
    }
    bool found = false;
    {
        std::lock_guard lock(mutex_);
        clockFrame_ = now;
        // A picture covers frames first to first + count - 1. With now 12, one at 8 with count 4
        // has passed and is dropped; one at 10 with count 4 is returned. The returned picture
        // stays at the front, so later calls return it again until its time passes, and lastShown_
        // then keeps it out of the skipped count.
        while (!ahead_.empty()) {
            TMovieFrames::Picture& front = ahead_.front();
            if (front.first > now)
                break;
            if (front.first + front.count <= now) {
                // Its time has passed.
                if (front.first != lastShown_)
                    skipped_ += front.count;
                ahead_.pop_front();
                continue;
            }
            *picture = front;
            found = true;
            break;
        }
    }
    // Pops may have made room and clockFrame_ has moved, both of which the composer waits on.
    wake_.notify_all();
    if (found) {
        lastShown_ = picture->first;
        // The first picture after a start or seek lets the clock run.
        if (waiting_) {
            waiting_ = false;
            RunClock();
        }
    }
    return found;
}
