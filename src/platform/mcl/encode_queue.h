#pragma once
// The encoding half of a conversion, on a thread of its own: pictures and blocks of sound
// are queued in the order the calling thread produces them, and the thread converts the
// pictures to the encoder's frames and hands everything to the MPEG writer in that same
// order, so the file is the same as if the calling thread had written it. Only a few new
// pictures (and under a second of frames) wait at a time; a full queue makes the producer
// wait, or convert waiting pictures itself. A failure of the writer stops the thread and
// comes back to the producer as the writer's own exception at its next call.
#include "platform/mcl/mpeg_writer.h"
#include "platform/mcl/video_feed.h"
#include <QImage>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class EncodeQueue {
public:
    // The writer must outlive the queue; from now on only the queue's thread uses it, but
    // for the coding of the sound, which stays with the calling thread.
    // Pictures are converted to frames of frameSize.
    EncodeQueue(MpegWriter& writer, QSize frameSize, int maxPictures = 3);
    // Stops the thread without finishing the file: whatever still waits is dropped.
    ~EncodeQueue();
    EncodeQueue(const EncodeQueue&) = delete;
    EncodeQueue& operator=(const EncodeQueue&) = delete;

    // Queues one frame of the picture (a null image for black). The queue keeps a shared
    // copy, so the caller may draw on its image at once: the image then detaches. The
    // picture queued before, unchanged (the same cache key), is not converted again.
    // While the queue is full, the caller converts waiting pictures itself instead of
    // waiting idle; either thread gives the same frame. A picture that differs from the
    // one before in a band of rows only has only those rows converted.
    void PushVideo(const QImage& picture);
    // Codes AudioBlockSize() frames of interleaved stereo samples on the calling thread,
    // which has time to spare while the queue's thread encodes the pictures, and queues
    // the packets to be written in their place among the pictures.
    void PushAudio(const float* samples, int count);
    // Waits until everything queued is written, then completes the file. Rethrows a failure
    // of the writer. While it waits, whileWaiting (when given) runs on the calling thread
    // each time the writer has taken another piece; when it returns false the waiting
    // stops and Finish returns false with the file left incomplete (the destructor then
    // drops the rest). True once the file is complete.
    bool Finish(const std::function<bool()>& whileWaiting = {});
    // Rethrows a failure of the writer, if there was one; otherwise does nothing.
    void CheckFailure();

private:
    enum class Conversion { Open, Underway, Done };
    struct Job {
        bool video = false;
        // Null for black. Dropped once the calling thread has converted it: a frame of
        // YUV is well under half the size of its picture, and large frames add up.
        QImage picture;
        qint64 key = 0; // the picture's cache key
        MpegWriter::CodedAudio audio;
        bool audioEnd = false; // the audio encoder's last packets
        bool fresh = false; // a picture to convert: not black, not the one of the job before
        // For a picture that differs from the one of the job before (whose key is
        // before) in a band of rows only: those rows.
        std::optional<RowBand> band;
        qint64 before = 0;
        Conversion conversion = Conversion::Open; // by the calling thread
        ffmpeg::Frame converted;
        ConvertedRows convertedRows;
    };
    bool ConvertOneWaiting(std::unique_lock<std::mutex>& lock);
    int OpenPictures() const; // with the lock held
    void WriteConverted(Job& job);
    void Work();
    void WriteVideo(const Job& job);
    void RethrowLocked(std::unique_lock<std::mutex>& lock);

    MpegWriter& writer_;
    VideoFeed feed_; // the queue's thread's alone
    const QSize frameSize_;
    const AVColorSpace colorSpace_;
    ffmpeg::Scaler callerScaler_; // the calling thread's alone
    QImage lastPushed_; // null for black
    qint64 lastPushedKey_ = 0;
    bool pushedAny_ = false;
    bool callerConverts_ = true;
    // From HD sizes on (1280x720), see PushVideo.
    static constexpr qint64 EarlyConversionPixels = 1280 * 720;
    const bool convertEarly_;
    const int maxPictures_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> jobs_;
    static constexpr int MaxFrames = 24;
    int queuedFrames_ = 0;   // video jobs waiting
    int queuedPictures_ = 0; // ... of them new pictures
    long long taken_ = 0;    // pieces the writer has taken so far
    bool finishing_ = false;
    bool finished_ = false;
    bool stopping_ = false;
    std::exception_ptr failure_;
    std::thread thread_;
};
