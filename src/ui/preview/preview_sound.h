#pragma once
// The sound of a preview: the movie's sound track as the movie creator names it (the
// album's music or the template's, looped, and faded out over the movie's last seconds as
// in the movie), decoded on a thread of its own and played through the default sound
// device. What the device has played is the preview's clock. Without a sound device, or
// with one that refuses the format or fails to start, nothing plays and Available() is
// false: the preview then keeps time by the system clock.
#include "movie/soundtrack.h"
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

class TPreviewSound : public QObject {
public:
    static constexpr int SampleRate = 48000;

    // totalFrames and frameRate: the movie's length, where the music ends.
    TPreviewSound(const TSoundtrack& soundtrack, long long totalFrames, double frameRate,
                  QObject* parent = nullptr);
    ~TPreviewSound() override;

    bool Available() const { return sink_ != nullptr; }
    // Plays from movie frame `frame` on (paused when `paused`). False, and the sound is
    // then no longer Available, when the device does not start (no server, a busy device).
    bool Start(long long frame, bool paused);
    void Pause();
    void Resume();
    // Stops the sound and its thread.
    void Stop();
    // Where the sound is, in movie frames.
    long long Frame() const;
    // Hands the device what it can take; called often by the player. False when the
    // device has stopped working: the sound is then no longer Available.
    bool Pump();

private:
    void Produce(long long startSample, long long generation);
    void StopProducer();
    // Gives the device up for good.
    void Drop();

    TSoundtrack soundtrack_;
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
