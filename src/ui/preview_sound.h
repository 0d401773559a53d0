#pragma once
// The sound of a preview: the movie's music as the movie creator names it (looped, and
// faded out over the movie's last seconds as in the movie), decoded on a thread of its
// own and played through the default sound device. What the device has played is the
// preview's clock. Without a sound device (or one that refuses the format) nothing
// plays and Available() is false: the preview then keeps time by the system clock.
#include <QHash>
#include <QObject>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QAudioSink;
class QIODevice;
class TAlbum;
class TTemplet;
class TMpegCreater;

class TPreviewSound : public QObject {
public:
    static constexpr int SampleRate = 48000;

    // totalFrames and frameRate: the movie's length, where the music ends.
    TPreviewSound(TAlbum* album, TTemplet* templet, long long totalFrames, double frameRate,
                  QObject* parent = nullptr);
    ~TPreviewSound() override;

    bool Available() const { return sink_ != nullptr; }
    // Plays from movie frame `frame` on (paused when `paused`).
    void Start(long long frame, bool paused);
    void Pause();
    void Resume();
    // Stops the sound and its thread.
    void Stop();
    // Where the sound is, in movie frames.
    long long Frame() const;
    // Hands the device what it can take; called often by the player.
    void Pump();

private:
    void Produce(long long startSample, long long generation);
    void StopProducer();

    TAlbum* album_;
    TTemplet* templet_;
    long long totalSamples_;
    double frameRate_;
    std::unique_ptr<QAudioSink> sink_;
    QIODevice* device_ = nullptr;
    long long startFrame_ = 0;
    bool paused_ = false;

    std::thread producer_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<float> ready_;
    bool stop_ = false;
    // The music files' lengths, learnt by the producers one after another.
    QHash<QString, long long> musicLengths_;
};
