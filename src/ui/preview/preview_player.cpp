/*
 * Plays a movie for the preview: a worker thread opens the movie and composes its pictures a few
 * ahead of a playback clock, and the user-interface thread takes the one due now. Start builds the
 * movie on the calling thread and hands it to the worker; the worker posts its opening result,
 * which a 5 ms timer picks up in CheckOpened before emitting Opened. The clock follows the sound
 * when a device plays it, otherwise elapsed time from clockBase_; it stands still while paused or
 * while waiting for the first picture after a start or a seek. The queue of pictures, the seek
 * request, the generation count and the stop flag are shared under mutex_, and a condition
 * variable wakes the worker when any of them changes.
 */
#include "ui/preview/preview_player.h"
#include "ui/preview/preview_sound.h"
#include "export/export_job.h"
#include <QTimer>
#include <algorithm>
#include <cmath>

TPreviewPlayer::TPreviewPlayer(ExportRequest request, std::uint32_t seed, QObject* parent)
    : QObject(parent), album_(request.album), request_(std::move(request)), seed_(seed) {}

TPreviewPlayer::~TPreviewPlayer() {
    Stop();
}

void TPreviewPlayer::Stop() {
    // stopped_ also keeps a later Start or a late opening result from doing anything.
    stopped_ = true;
    if (openPoll_)
        openPoll_->stop();
    if (sound_)
        sound_->Stop();
    {
        std::lock_guard lock(mutex_);
        // Set under the lock before notify_all, so the worker's wait predicate sees it and leaves
        // the loop before the join.
        stop_ = true;
        ahead_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
    open_ = false;
    playing_ = false;
}

void TPreviewPlayer::Start() {
    if (thread_.joinable() || stopped_)
        return;
    // Made here, handed to the thread whole: the movie takes what it needs of the album
    // and the template now, on this side.
    auto frames = TExportJob::PlayerFramesFor(request_, seed_);
    thread_ = std::thread([this, movie = std::move(frames)]() mutable { Compose(std::move(movie)); });
    openPoll_ = new QTimer(this);
    openPoll_->setInterval(5);
    // The result is polled rather than signalled so that nothing of Qt's is touched from the
    // worker thread.
    connect(openPoll_, &QTimer::timeout, this, &TPreviewPlayer::CheckOpened);
    openPoll_->start();
}

void TPreviewPlayer::CheckOpened() {
    std::optional<OpenResult> result;
    {
        std::lock_guard lock(mutex_);
        // Swapping takes the result out and leaves opened_ empty, so Opened is emitted once.
        result.swap(opened_);
    }
    if (!result || stopped_)
        return;
    openPoll_->stop();
    open_ = result->ok;
    course_ = result->course;
    // A rate that is not positive falls back to 25 frames per second, so later clock and time
    // arithmetic never divides by zero.
    frameRate_ = result->rate > 0 ? result->rate : 25;
    aspect_ = result->aspect;
    if (open_)
        sound_ = std::make_unique<TPreviewSound>(result->soundtrack, course_.frames, frameRate_);
    emit Opened(open_, result->error);
}

void TPreviewPlayer::Compose(std::unique_ptr<TMovieFrames> frames) {
    const bool ok = frames->Open();
    {
        OpenResult result;
        result.ok = ok;
        result.error = frames->LastError();
        result.course = frames->MovieCourse();
        result.rate = frames->FrameRate();
        result.aspect = frames->DisplayAspect();
        result.soundtrack = frames->Soundtrack();
        std::lock_guard lock(mutex_);
        opened_ = std::move(result);
    }
    if (!ok)
        return;

    // Once Next fails, ended stops the wait from waking for room in the queue; only a seek or a
    // stop wakes it again.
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
                // The lock is released while seeking, so Current and Seek on the other thread are
                // not held up by the movie's work.
                lock.unlock();
                frames->SeekTo(to);
                lock.lock();
                ended = false;
            }
            // A picture composed under an older generation was started before a seek and is
            // dropped below instead of being queued.
            generation = generation_;
            // Behind the clock: the pictures already due are passed over.
            const long long due = clockFrame_;
            // Only with an empty queue and the movie more than one frame behind the clock: at
            // position 100 with the clock at 140, it advances to 141, and passedOver_ grows by how
            // far the position moved.
            if (ahead_.empty() && frames->Position() + 1 < due) {
                lock.unlock();
                const long long from = frames->Position();
                frames->AdvanceTo(due + 1);
                passedOver_ += std::max<long long>(0, frames->Position() - from);
                lock.lock();
            }
        }
        TMovieFrames::Picture picture;
        if (!frames->Next(&picture)) {
            ended = true;
            continue;
        }
        std::lock_guard lock(mutex_);
        if (generation == generation_ && !seekWanted_)
            ahead_.push_back(std::move(picture));
    }
    // The movie and its work pictures go with the thread that used them.
    frames.reset();
}

bool TPreviewPlayer::Sounding() const {
    return sound_ && sound_->Available();
}

// With a clockBase_ of 250 after two seconds at 25 frames per second, the system clock gives 300;
// paused or waiting, it stays at 250.
long long TPreviewPlayer::ClockFrame() const {
    if (!playing_ || waiting_)
        return clockBase_;
    if (Sounding())
        return sound_->Frame();
    return clockBase_ + static_cast<long long>(std::floor(clock_.nsecsElapsed() * 1e-9 * frameRate_));
}

long long TPreviewPlayer::Position() const {
    return std::clamp<long long>(ClockFrame(), 0, std::max<long long>(0, course_.frames - 1));
}

void TPreviewPlayer::Play() {
    if (!open_ || playing_)
        return;
    // Playing from the last frame starts again from the beginning.
    if (Position() >= course_.frames - 1)
        Seek(0);
    playing_ = true;
    RunClock();
}

void TPreviewPlayer::RunClock() {
    // After a start or a seek the clock waits for its first picture.
    if (waiting_ || !playing_)
        return;
    // The elapsed time restarts from clockBase_, which Pause or Seek left at the current frame.
    clock_.start();
    if (Sounding()) {
        if (soundStarted_)
            sound_->Resume();
        else
            sound_->Start(clockBase_, false); // without a device that starts, the system clock runs
        soundStarted_ = true;
    }
}

// Called when pumping the sound fails: the system clock goes on from the frame the sound had
// reached, so playback does not jump.
void TPreviewPlayer::LoseSound(long long at) {
    if (playing_ && !waiting_) {
        clockBase_ = at;
        clock_.start();
    }
}

void TPreviewPlayer::Pause() {
    if (!playing_)
        return;
    // The position is read while playing_ is still true, so it includes the time run since the
    // clock last started.
    clockBase_ = Position();
    playing_ = false;
    if (Sounding())
        sound_->Pause();
}

void TPreviewPlayer::Seek(long long frame) {
    frame = std::clamp<long long>(frame, 0, std::max<long long>(0, course_.frames - 1));
    // The clock stands at the target until Current finds its first picture there; waiting_ holds
    // RunClock back until then.
    clockBase_ = frame;
    waiting_ = true;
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
        clockFrame_ = frame;
        // The new generation lets the worker drop any picture it was composing for the old
        // position.
        ++generation_;
        ahead_.clear();
    }
    wake_.notify_all();
}

bool TPreviewPlayer::Current(TMovieFrames::Picture* picture) {
    if (Sounding()) {
        // The sound's frame is read before pumping, so if the sound is lost the system clock takes
        // over from this frame.
        const long long at = ClockFrame();
        if (!sound_->Pump())
            LoseSound(at);
    }
    const long long now = Position();
    // At the last frame playback pauses and the clock is pinned there.
    if (playing_ && now >= course_.frames - 1) {
        Pause();
        clockBase_ = course_.frames - 1;
    }
    bool found = false;
    {
        std::lock_guard lock(mutex_);
        clockFrame_ = now;
        while (!ahead_.empty()) {
            TMovieFrames::Picture& front = ahead_.front();
            if (front.first > now)
                break;
            // A picture covers frames first to first + count - 1: with first 100 and count 4 it is
            // dropped once the clock reaches 104, and shown at 102; it counts as skipped only if
            // it was never shown.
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
    // Always wakes the worker, since dropped pictures or a new clock frame may let it compose
    // more.
    wake_.notify_all();
    if (found) {
        lastShown_ = picture->first;
        // The first picture after a start or a seek releases the clock, so sound and time start
        // from a picture that is on screen.
        if (waiting_) {
            waiting_ = false;
            RunClock();
        }
    }
    return found;
}
