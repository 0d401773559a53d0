#include "platform/mcl/encode_queue.h"
#include <algorithm>
#include <stdexcept>

EncodeQueue::EncodeQueue(MpegWriter& writer, QSize frameSize, int maxPictures)
    : writer_(writer), feed_(frameSize), maxPictures_(std::max(1, maxPictures)) {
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

void EncodeQueue::PushVideo(const QImage& picture) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return failure_ || queuedPictures_ < maxPictures_; });
    RethrowLocked(lock);
    jobs_.push_back(Job{true, picture, {}});
    ++queuedPictures_;
    lock.unlock();
    changed_.notify_all();
}

void EncodeQueue::PushAudio(const float* samples, int count) {
    std::unique_lock<std::mutex> lock(mutex_);
    RethrowLocked(lock);
    std::vector<float> block;
    if (!spareBlocks_.empty()) {
        block = std::move(spareBlocks_.back());
        spareBlocks_.pop_back();
    }
    block.assign(samples, samples + count);
    jobs_.push_back(Job{false, QImage(), std::move(block)});
    lock.unlock();
    changed_.notify_all();
}

bool EncodeQueue::Finish(const std::function<bool()>& whileWaiting) {
    std::unique_lock<std::mutex> lock(mutex_);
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

void EncodeQueue::WriteVideo(const QImage& picture) {
    if (picture.isNull())
        feed_.TakeBlack();
    else
        feed_.Take(picture);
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
            job = std::move(jobs_.front());
            jobs_.pop_front();
            if (job.video)
                --queuedPictures_;
            ++taken_;
            changed_.notify_all();
        }
        lock.unlock();
        // Nothing may leave this thread by an exception: it goes to the producer instead.
        try {
            if (last)
                writer_.Finish();
            else if (job.video)
                WriteVideo(job.picture);
            else
                writer_.WriteAudio(job.samples.data());
        } catch (...) {
            lock.lock();
            failure_ = std::current_exception();
            jobs_.clear();
            changed_.notify_all();
            return;
        }
        job.picture = QImage();
        lock.lock();
        if (last) {
            finished_ = true;
            changed_.notify_all();
            return;
        }
        if (!job.samples.empty())
            spareBlocks_.push_back(std::move(job.samples));
    }
}
