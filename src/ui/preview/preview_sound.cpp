#include "ui/preview/preview_sound.h"
#include "platform/mcl/music_feed.h"
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <QtDebug>
#include <algorithm>
#include <cmath>

namespace {
constexpr int Channels = 2;
constexpr int BlockFrames = 1024;
// Sound decoded ahead of the device, in sample frames.
constexpr std::size_t AheadFrames = TPreviewSound::SampleRate / 2;
// The device's buffer: a fifth of a second, so that a slow turn of the event loop does
// not starve it.
constexpr int BufferBytes = TPreviewSound::SampleRate / 5 * Channels * static_cast<int>(sizeof(float));
} // namespace

TPreviewSound::TPreviewSound(const TSoundtrack& soundtrack, long long totalFrames, double frameRate,
                             QObject* parent)
    : QObject(parent), soundtrack_(soundtrack),
      totalSamples_(frameRate > 0 ? static_cast<long long>(totalFrames / frameRate * SampleRate) : 0),
      frameRate_(frameRate > 0 ? frameRate : 25) {
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull())
        return;
    QAudioFormat format;
    format.setSampleRate(SampleRate);
    format.setChannelCount(Channels);
    format.setSampleFormat(QAudioFormat::Float);
    if (!output.isFormatSupported(format))
        return;
    sink_ = std::make_unique<QAudioSink>(output, format);
}

TPreviewSound::~TPreviewSound() {
    Stop();
    // The device's sink turns the event loop while it is destroyed, and so may deliver a
    // deletion already under way (the window closed and then deleted with its parent):
    // it goes later, from the event loop, on its own.
    if (sink_)
        sink_.release()->deleteLater();
}

void TPreviewSound::StopProducer() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (producer_.joinable())
        producer_.join();
    std::lock_guard lock(mutex_);
    stop_ = false;
    ready_.clear();
}

void TPreviewSound::Stop() {
    if (sink_)
        sink_->stop();
    device_ = nullptr;
    StopProducer();
}

bool TPreviewSound::Start(long long frame, bool paused) {
    if (!sink_)
        return false;
    sink_->stop();
    device_ = nullptr;
    StopProducer();
    startFrame_ = std::max<long long>(0, frame);
    paused_ = paused;
    const long long startSample = static_cast<long long>(startFrame_ / frameRate_ * SampleRate);
    producer_ = std::thread([this, startSample] { Produce(startSample, 0); });
    // Asked again at every start: the device otherwise keeps a buffer of whatever little
    // it last had room for (a few milliseconds after a restart or two), the sound then
    // runs dry between two pumps and the clock that follows it crawls.
    sink_->setBufferSize(BufferBytes);
    device_ = sink_->start();
    if (!device_ || sink_->error() == QAudio::OpenError || sink_->error() == QAudio::FatalError) {
        // The device is there but does not play: the preview goes on without sound.
        qWarning().noquote() << "The preview plays without sound: the sound device does not start.";
        Drop();
        return false;
    }
    if (paused_)
        sink_->suspend();
    Pump();
    return true;
}

void TPreviewSound::Pause() {
    paused_ = true;
    if (sink_)
        sink_->suspend();
}

void TPreviewSound::Resume() {
    paused_ = false;
    if (sink_)
        sink_->resume();
}

long long TPreviewSound::Frame() const {
    if (!sink_)
        return startFrame_;
    return startFrame_ + static_cast<long long>(std::floor(sink_->processedUSecs() * 1e-6 * frameRate_));
}

void TPreviewSound::Drop() {
    Stop();
    if (sink_)
        sink_.release()->deleteLater();
}

bool TPreviewSound::Pump() {
    if (!sink_)
        return false;
    if (sink_->error() == QAudio::OpenError || sink_->error() == QAudio::FatalError) {
        qWarning().noquote() << "The preview goes on without sound: the sound device stopped.";
        Drop();
        return false;
    }
    if (!device_ || paused_)
        return true;
    const qint64 room = sink_->bytesFree() / static_cast<qint64>(sizeof(float));
    std::vector<float> out;
    {
        std::lock_guard lock(mutex_);
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(room), ready_.size()) &
                              ~static_cast<std::size_t>(Channels - 1);
        out.assign(ready_.begin(), ready_.begin() + static_cast<std::ptrdiff_t>(n));
        ready_.erase(ready_.begin(), ready_.begin() + static_cast<std::ptrdiff_t>(n));
    }
    wake_.notify_all();
    if (!out.empty())
        device_->write(reinterpret_cast<const char*>(out.data()),
                       static_cast<qint64>(out.size() * sizeof(float)));
    return true;
}

void TPreviewSound::Produce(long long startSample, long long) {
    // The movie's own sound track names the files, as it does for the encoder.
    TSoundtrack track = soundtrack_;
    MusicFeed* feedPointer = nullptr;
    MusicFeed feed(
        SampleRate,
        [&] {
            const int used = feedPointer ? static_cast<int>(feedPointer->MusicFrames() * 1000 / SampleRate) : 0;
            return track.Next(used);
        },
        [](const QString& note) { qWarning().noquote() << note; });
    feedPointer = &feed;
    std::vector<float> block(static_cast<std::size_t>(BlockFrames) * Channels);
    const long long fadeStart = MusicFeed::FadeStart(totalSamples_, SampleRate);
    // Straight to the starting point: the files before it are passed over by their
    // lengths, the one it falls in is sought.
    feed.SeekTo(startSample, &musicLengths_, [this] {
        std::lock_guard lock(mutex_);
        return stop_;
    });
    long long at = startSample;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stop_ || ready_.size() < AheadFrames * Channels; });
            if (stop_)
                return;
        }
        feed.Read(block.data(), BlockFrames);
        MusicFeed::FadeOut(block.data(), BlockFrames, at, fadeStart, totalSamples_);
        at += BlockFrames;
        std::lock_guard lock(mutex_);
        ready_.insert(ready_.end(), block.begin(), block.end());
    }
}
