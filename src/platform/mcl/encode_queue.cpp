#include "platform/mcl/encode_queue.h"
#include <algorithm>
#include <stdexcept>

EncodeQueue::EncodeQueue(MpegWriter& writer, QSize frameSize, int maxPictures)
    : writer_(writer), feed_(frameSize, writer.ColorSpace()), frameSize_(frameSize),
      colorSpace_(writer.ColorSpace()),
      convertEarly_(static_cast<qint64>(frameSize.width()) * frameSize.height() >= EarlyConversionPixels),
      maxPictures_(std::max(1, maxPictures)) {
    thread_ = std::thread([this] { Work(); });
}

EncodeQueue::~EncodeQueue() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void EncodeQueue::RethrowLocked(std::unique_lock<std::mutex>& lock) {
    if (!failure_)
        return;
    const std::exception_ptr failure = failure_;
    lock.unlock();
    std::rethrow_exception(failure);
}

void EncodeQueue::CheckFailure() {
    std::unique_lock<std::mutex> lock(mutex_);
    RethrowLocked(lock);
}

// Converts the first waiting picture nobody converts yet, unlocked meanwhile; false when
// there is none. The job stays in the queue: the writer waits for an underway conversion
// before it takes the job, and a deque keeps its other elements in place. Only a failure
// of the writer drops it meanwhile.
bool EncodeQueue::ConvertOneWaiting(std::unique_lock<std::mutex>& lock) {
    if (!callerConverts_)
        return false;
    Job* job = nullptr;
    for (Job& j : jobs_) {
        if (j.fresh && j.conversion == Conversion::Open) {
            job = &j;
            break;
        }
    }
    if (!job)
        return false;
    job->conversion = Conversion::Underway;
    const QImage picture = job->picture;
    const std::optional<RowBand> band = job->band;
    lock.unlock();
    ffmpeg::Frame frame;
    ConvertedRows rows;
    try {
        if (band)
            rows = VideoFeed::ConvertedBand(callerScaler_, picture, *band, colorSpace_);
        else
            frame = VideoFeed::Converted(callerScaler_, picture, frameSize_, colorSpace_);
    } catch (...) {
        // The writer converts it then, and reports what fails; this thread stops helping.
        lock.lock();
        callerConverts_ = false;
        if (!failure_)
            job->conversion = Conversion::Open;
        changed_.notify_all();
        return false;
    }
    lock.lock();
    // A failed writer has dropped every job, this one too.
    if (failure_)
        return false;
    job->converted = std::move(frame);
    job->convertedRows = std::move(rows);
    job->conversion = Conversion::Done;
    job->picture = QImage();
    changed_.notify_all();
    return true;
}

void EncodeQueue::PushVideo(const QImage& picture) {
    const qint64 key = picture.isNull() ? 0 : picture.cacheKey();
    const bool fresh = !picture.isNull() && !(pushedAny_ && key == lastPushedKey_);
    // Comparing the rows costs a small part of converting them.
    std::optional<RowBand> band;
    if (fresh)
        band = VideoFeed::RowsToConvert(lastPushed_, picture, frameSize_);
    const qint64 before = lastPushedKey_;
    lastPushed_ = picture;
    lastPushedKey_ = key;
    pushedAny_ = true;
    // A picture shown again costs the queue nothing but a place in line; new ones hold
    // their pixels until written.
    const auto room = [&] {
        return queuedFrames_ < MaxFrames && (!fresh || queuedPictures_ < maxPictures_);
    };
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        RethrowLocked(lock);
        if (room())
            break;
        if (!ConvertOneWaiting(lock))
            changed_.wait(lock, [&] { return failure_ || room(); });
    }
    Job job;
    job.video = true;
    // A picture shown again is the frame before again: its pixels are not needed.
    if (fresh)
        job.picture = picture;
    job.key = key;
    job.fresh = fresh;
    job.band = band;
    job.before = before;
    jobs_.push_back(std::move(job));
    ++queuedFrames_;
    if (fresh)
        ++queuedPictures_;
    changed_.notify_all();
    // Large pictures wait as frames of YUV, under half their size: of those still waiting
    // unconverted, the calling thread converts all but the newest before it goes on.
    if (fresh && convertEarly_) {
        while (OpenPictures() > 1 && ConvertOneWaiting(lock)) {
        }
    }
}

int EncodeQueue::OpenPictures() const {
    int open = 0;
    for (const Job& j : jobs_)
        open += j.fresh && j.conversion == Conversion::Open ? 1 : 0;
    return open;
}

void EncodeQueue::PushAudio(const float* samples, int count) {
    if (count < writer_.AudioBlockSize() * 2)
        throw std::logic_error("A block of sound is shorter than the audio encoder's.");
    CheckFailure();
    Job job;
    job.audio = writer_.CodeAudio(samples);
    std::unique_lock<std::mutex> lock(mutex_);
    RethrowLocked(lock);
    jobs_.push_back(std::move(job));
    lock.unlock();
    changed_.notify_all();
}

bool EncodeQueue::Finish(const std::function<bool()>& whileWaiting) {
    Job end;
    end.audioEnd = true;
    if (!finishing_) {
        CheckFailure();
        end.audio = writer_.CodeAudioEnd();
    }
    std::unique_lock<std::mutex> lock(mutex_);
    if (!finishing_)
        jobs_.push_back(std::move(end));
    finishing_ = true;
    changed_.notify_all();
    while (whileWaiting) {
        const long long seen = taken_;
        changed_.wait(lock, [&] { return finished_ || failure_ || taken_ != seen; });
        if (finished_ || failure_)
            break;
        lock.unlock();
        const bool goOn = whileWaiting();
        lock.lock();
        if (!goOn)
            return false;
    }
    changed_.wait(lock, [&] { return finished_ || failure_; });
    RethrowLocked(lock);
    return true;
}

void EncodeQueue::WriteConverted(Job& job) {
    // Pictures are written in the order they came, so the frame before a band is always
    // the one the band was found against.
    if (job.band && !feed_.TakeRows(job.key, job.before, job.convertedRows))
        throw std::logic_error("The pictures of the movie were written out of order.");
    if (!job.band)
        feed_.TakeConverted(job.key, std::move(job.converted));
    writer_.WriteVideo(feed_.Current());
}

void EncodeQueue::WriteVideo(const Job& job) {
    if (job.key == 0) {
        feed_.TakeBlack();
    } else if (!job.fresh) {
        // The picture before, shown again: its frame is still the current one.
        if (!feed_.Shows(job.key))
            throw std::logic_error("The pictures of the movie were written out of order.");
    } else if (job.band) {
        feed_.TakeBand(job.picture, job.before, *job.band);
    } else {
        feed_.Take(job.picture);
    }
    writer_.WriteVideo(feed_.Current());
}

void EncodeQueue::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || finishing_ || !jobs_.empty(); });
        if (stopping_)
            return;
        const bool last = jobs_.empty();
        Job job;
        if (!last) {
            // A picture the calling thread converts is taken once it is done.
            changed_.wait(lock, [&] { return stopping_ || jobs_.front().conversion != Conversion::Underway; });
            if (stopping_)
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            if (job.video) {
                --queuedFrames_;
                if (job.fresh)
                    --queuedPictures_;
            }
            ++taken_;
            changed_.notify_all();
        }
        lock.unlock();
        // Nothing may leave this thread by an exception: it goes to the producer instead.
        try {
            if (last)
                writer_.Finish();
            else if (job.video && job.conversion == Conversion::Done)
                WriteConverted(job);
            else if (job.video)
                WriteVideo(job);
            else if (job.audioEnd)
                writer_.KeepAudioEnd(std::move(job.audio));
            else
                writer_.WriteCodedAudio(job.audio);
        } catch (...) {
            lock.lock();
            failure_ = std::current_exception();
            jobs_.clear();
            changed_.notify_all();
            return;
        }
        job.picture = QImage();
        job.convertedRows = ConvertedRows();
        lock.lock();
        if (last) {
            finished_ = true;
            changed_.notify_all();
            return;
        }
    }
}
