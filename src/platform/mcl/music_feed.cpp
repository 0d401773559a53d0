/*
 * Turns a series of sound files, named one at a time by a callback, into one unbroken stream of
 * interleaved stereo float samples at a fixed rate. Read takes samples from a FIFO and refills it
 * by opening the next file or decoding one more packet. Each decoded frame goes through a
 * resampler, which is rebuilt whenever the input format changes, and then into the FIFO. A file
 * that fails or holds no sound is reported once per path, and after MaxEmptyInARow such files in a
 * row the feed stays silent. SeekTo moves forward by skipping files whose length is known, seeking
 * inside a file, or reading and throwing samples away.
 */
#include "platform/mcl/music_feed.h"
extern "C" {
#include <libavutil/intreadwrite.h>
}
#include <algorithm>
#include <stdexcept>

namespace {
// Every sample written to or read from the FIFO is interleaved with this many channels.
constexpr int Channels = 2;
// After this many named files in a row that give no sound, the rest of the movie is
// silent; a source that keeps naming broken files must not stall the conversion.
constexpr int MaxEmptyInARow = 8;
} // namespace

// The FIFO starts with room for one second at the output rate and grows as it is written.
MusicFeed::MusicFeed(int sampleRate, NextFile nextFile, Note note)
    : sampleRate_(sampleRate), nextFile_(std::move(nextFile)), note_(std::move(note)),
      fifo_(av_audio_fifo_alloc(AV_SAMPLE_FMT_FLT, Channels, sampleRate)), packet_(av_packet_alloc()),
      frame_(av_frame_alloc()) {
    if (!fifo_ || !packet_ || !frame_)
        throw std::runtime_error("Out of memory.");
}

// Clamped at zero, so a movie shorter than the fade fades from its very first sample.
long long MusicFeed::FadeStart(long long total, int sampleRate) {
    return std::max<long long>(0, total - static_cast<long long>(FadeSeconds * sampleRate));
}

// The gain falls linearly from 1 at fadeStart to 0 at total, and samples at or after total become
// silent. For example, with fadeStart 100 and total 200, frame 150 gets gain 0.5. The divisor is
// at least 1, so fadeStart equal to total does not divide by zero.
void MusicFeed::FadeOut(float* samples, int frames, long long first, long long fadeStart, long long total) {
    const double fade = static_cast<double>(std::max<long long>(1, total - fadeStart));
    for (int i = 0; i < frames; ++i) {
        const long long at = first + i;
        const double gain = at >= total ? 0.0 : at < fadeStart ? 1.0 : (total - at) / fade;
        samples[2 * i] = static_cast<float>(samples[2 * i] * gain);
        samples[2 * i + 1] = static_cast<float>(samples[2 * i + 1] * gain);
    }
}

// Calling this more than once does nothing while a file is open or after the feed has turned
// silent.
void MusicFeed::Start() {
    if (!input_ && !silent_)
        OpenNext();
}

void MusicFeed::Read(float* out, int frames) {
    // Each pass either decodes one packet or tries one file, until the FIFO holds enough or the
    // music has run out.
    while (av_audio_fifo_size(fifo_.get()) < frames && !silent_) {
        if (input_)
            DecodeSome();
        else
            OpenNext();
    }
    void* data[1] = {out};
    // A failed read counts as zero frames, and the whole request is then padded with silence.
    const int got = std::max(0, av_audio_fifo_read(fifo_.get(), data, frames));
    std::fill(out + static_cast<size_t>(got) * Channels, out + static_cast<size_t>(frames) * Channels, 0.0f);
}

void MusicFeed::OpenNext() {
    // Without a callback the music ends at once.
    OpenNamed(nextFile_ ? nextFile_() : QString());
}

void MusicFeed::OpenNamed(const QString& path) {
    // An empty name ends the music for good, unlike a file that cannot be read.
    if (path.isEmpty()) {
        silent_ = true;
        return;
    }
    QString why;
    if (Open(path, &why))
        return;
    // Each broken path is reported only once, but every failure still counts toward the run of
    // empty files.
    if (!reported_.contains(path)) {
        reported_.insert(path);
        note_(QStringLiteral("The music file \"%1\" cannot be read and is skipped: %2").arg(path, why));
    }
    if (++emptyInARow_ >= MaxEmptyInARow)
        silent_ = true;
}

// Uses a throwaway feed with no next file. Decoding stops at the first samples, or when the file
// ends and EndCurrent clears input_. The length comes from the stream's duration, then from the
// container's, and is otherwise left at 0.
bool MusicFeed::Probe(const QString& path, double* seconds, QString* why) {
    MusicFeed feed(48000, {}, [](const QString&) {});
    if (!feed.Open(path, why))
        return false;
    // A file that opens may still hold nothing that decodes: the first sound must come.
    while (feed.input_ && av_audio_fifo_size(feed.fifo_.get()) == 0)
        feed.DecodeSome();
    if (av_audio_fifo_size(feed.fifo_.get()) == 0) {
        *why = QStringLiteral("it holds no sound that can be decoded");
        return false;
    }
    *seconds = 0;
    const AVFormatContext* input = feed.input_.get();
    const AVStream* stream = input ? input->streams[feed.streamIndex_] : nullptr;
    if (stream && stream->duration > 0 && stream->duration != AV_NOPTS_VALUE)
        *seconds = stream->duration * av_q2d(stream->time_base);
    else if (input && input->duration > 0)
        *seconds = static_cast<double>(input->duration) / AV_TIME_BASE;
    return true;
}

// Every handle stays local until all the steps succeed, so a failure leaves the feed's current
// file as it was. The local handles release whatever had been opened.
bool MusicFeed::Open(const QString& path, QString* why) {
    const QByteArray name = path.toUtf8();
    AVFormatContext* raw = nullptr;
    int rc = avformat_open_input(&raw, name.constData(), nullptr, nullptr);
    if (rc < 0) {
        *why = ffmpeg::ErrorText(rc);
        return false;
    }
    ffmpeg::Input input(raw);
    rc = avformat_find_stream_info(raw, nullptr);
    if (rc < 0) {
        *why = ffmpeg::ErrorText(rc);
        return false;
    }
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(raw, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (index < 0 || !codec) {
        *why = QStringLiteral("it holds no sound that can be decoded");
        return false;
    }
    ffmpeg::CodecContext decoder(avcodec_alloc_context3(codec));
    if (!decoder) {
        *why = QStringLiteral("out of memory");
        return false;
    }
    rc = avcodec_parameters_to_context(decoder.get(), raw->streams[index]->codecpar);
    // The decoder moves the times of the sound it leaves out (an encoder's delay) by this.
    decoder->pkt_timebase = raw->streams[index]->time_base;
    if (rc >= 0)
        rc = avcodec_open2(decoder.get(), codec, nullptr);
    if (rc < 0) {
        *why = ffmpeg::ErrorText(rc);
        return false;
    }
    // Discarding the other streams lets the demuxer skip them, and DecodeSome still drops any
    // packet they give.
    for (unsigned i = 0; i < raw->nb_streams; ++i)
        raw->streams[i]->discard = static_cast<int>(i) == index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    input_ = std::move(input);
    decoder_ = std::move(decoder);
    streamIndex_ = index;
    currentPath_ = path;
    currentFrames_ = 0;
    // Only a file decoded from start to end without a seek stores its length.
    wholeFile_ = true;
    return true;
}

void MusicFeed::DecodeSome() {
    // A read error is treated like the end of the file.
    int rc = av_read_frame(input_.get(), packet_.get());
    const bool ended = rc < 0;
    if (!ended && packet_->stream_index != streamIndex_) {
        av_packet_unref(packet_.get());
        return;
    }
    // A damaged packet is dropped; the music goes on with the next one.
    avcodec_send_packet(decoder_.get(), ended ? nullptr : packet_.get());
    av_packet_unref(packet_.get());
    while (avcodec_receive_frame(decoder_.get(), frame_.get()) >= 0) {
        // For example, with seekFrame_ at 1000 and the first frame at 900, 900 frames are counted
        // as passed and drop_ becomes 100. If the first frame is at 1100 instead, 1000 frames are
        // counted and 100 frames of silence are written.
        if (seekFrame_ >= 0) {
            // The first sound after a seek: where in the file it lies says how much of
            // it comes before the point sought (or how much silence stands for what the
            // seek went past).
            const AVStream* stream = input_->streams[streamIndex_];
            const long long pts = frame_->best_effort_timestamp;
            long long at = seekFrame_;
            if (pts != AV_NOPTS_VALUE && frame_->sample_rate > 0) {
                const long long origin = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
                at = av_rescale_q(pts - origin, stream->time_base, AVRational{1, sampleRate_});
            }
            at = std::max(at, 0LL);
            const long long before = std::min(at, seekFrame_);
            currentFrames_ += before;
            musicFrames_ += before;
            drop_ = seekFrame_ - before;
            if (at > seekFrame_) {
                std::vector<float> silence(static_cast<size_t>(at - seekFrame_) * Channels, 0.0f);
                Write(silence.data(), static_cast<int>(at - seekFrame_));
            }
            seekFrame_ = -1;
        }
        Resample(frame_.get());
        av_frame_unref(frame_.get());
    }
    if (!ended)
        return;
    if (resampler_)
        Resample(nullptr); // what the resampler still holds
    // Runs once the last frames have been taken out of the decoder and the resampler.
    EndCurrent();
}

void MusicFeed::EndCurrent() {
    // A file decoded whole tells its length exactly.
    if (lengths_ && wholeFile_ && !currentPath_.isEmpty())
        lengths_->insert(currentPath_, currentFrames_);
    if (currentFrames_ > 0) {
        emptyInARow_ = 0;
    } else {
        if (!reported_.contains(currentPath_)) {
            reported_.insert(currentPath_);
            note_(QStringLiteral("The music file \"%1\" cannot be read and is skipped: it holds no sound")
                      .arg(currentPath_));
        }
        if (++emptyInARow_ >= MaxEmptyInARow)
            silent_ = true;
    }
    CloseCurrent();
}

void MusicFeed::Resample(const AVFrame* frame) {
    // The resampler is rebuilt when the sample format, rate or channel count changes. A layout
    // with no channel order gets the default layout for its channel count.
    if (frame && (!resampler_ || frame->format != resamplerFormat_ || frame->sample_rate != resamplerRate_ ||
                  frame->ch_layout.nb_channels != resamplerChannels_)) {
        AVChannelLayout in{};
        if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&in, frame->ch_layout.nb_channels);
        else if (av_channel_layout_copy(&in, &frame->ch_layout) < 0)
            return;
        AVChannelLayout out{};
        av_channel_layout_default(&out, Channels);
        SwrContext* swr = nullptr;
        int rc =
            swr_alloc_set_opts2(&swr, &out, AV_SAMPLE_FMT_FLT, sampleRate_, &in,
                                static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&in);
        av_channel_layout_uninit(&out);
        resampler_.reset(swr);
        // After a failure no resampler is kept, and frames give no output until a later frame
        // rebuilds it.
        if (rc < 0 || swr_init(swr) < 0) {
            resampler_.reset();
            return;
        }
        resamplerFormat_ = frame->format;
        resamplerRate_ = frame->sample_rate;
        resamplerChannels_ = frame->ch_layout.nb_channels;
    }
    if (!resampler_)
        return;
    // A null frame flushes the samples the resampler still buffers. swr_get_out_samples gives an
    // upper bound on its output.
    const int inFrames = frame ? frame->nb_samples : 0;
    const int room = swr_get_out_samples(resampler_.get(), inFrames);
    if (room <= 0)
        return;
    scratch_.resize(static_cast<size_t>(room) * Channels);
    uint8_t* out[1] = {reinterpret_cast<uint8_t*>(scratch_.data())};
    const int got =
        swr_convert(resampler_.get(), out, room,
                    frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr, inFrames);
    if (got <= 0)
        return;
    // Frames that lie before the point sought are counted as played but are not written.
    const int dropped = static_cast<int>(std::min<long long>(drop_, got));
    drop_ -= dropped;
    currentFrames_ += dropped;
    musicFrames_ += dropped;
    Write(scratch_.data() + static_cast<size_t>(dropped) * Channels, got - dropped);
}

void MusicFeed::Write(const float* samples, int frames) {
    void* data[1] = {const_cast<float*>(samples)};
    // Counts move only when the whole block fits into the FIFO.
    if (frames > 0 && av_audio_fifo_write(fifo_.get(), data, frames) == frames) {
        currentFrames_ += frames;
        musicFrames_ += frames;
    }
}

void MusicFeed::SeekTo(long long frame, Lengths* lengths, const std::function<bool()>& stopped) {
    // Kept so that EndCurrent can record the lengths of files decoded whole later on.
    lengths_ = lengths;
    const auto stop = [&] { return stopped && stopped(); };
    Start();
    long long left = frame;
    while (left > 0 && !silent_ && !stop()) {
        if (!input_) {
            const QString path = nextFile_ ? nextFile_() : QString();
            // A file whose length is known is passed over without opening it.
            const long long known = lengths && !path.isEmpty() ? lengths->value(path, 0) : 0;
            if (known > 0 && known <= left) {
                musicFrames_ += known;
                left -= known;
                emptyInARow_ = 0;
                continue;
            }
            OpenNamed(path);
            continue;
        }
        // For example, with 10000 frames left and a 4000-frame file, the file is passed whole and
        // 6000 frames remain. A following 9000-frame file is then sought into at frame 6000.
        long long length = lengths ? lengths->value(currentPath_, -1) : -1;
        if (length < 0) {
            length = MeasureCurrent();
            if (lengths && length >= 0)
                lengths->insert(currentPath_, length);
        }
        // If the length cannot be measured, the seek falls back to reading what remains.
        if (length < 0)
            break;
        if (length <= left) {
            // Passed over whole, as reading would have.
            currentFrames_ = length;
            musicFrames_ += length;
            left -= length;
            // The length is already stored, and a skipped file must not overwrite it.
            wholeFile_ = false;
            EndCurrent();
            continue;
        }
        if (SeekInCurrent(left))
            left = 0;
        break;
    }
    // Whatever could not be sought is read and passed over.
    std::vector<float> pass(4096 * Channels);
    // Reads in blocks of 4096 frames and checks the stop request between blocks.
    while (left > 0 && !stop()) {
        const int n = static_cast<int>(std::min<long long>(left, 4096));
        Read(pass.data(), n);
        left -= n;
    }
}

// Opens its own context, so the position of the open file is left alone. Returns -1 on any
// failure, and otherwise a count of output-rate frames. For example, 441000 samples at 44100 give
// 480000 frames at 48000.
long long MusicFeed::MeasureCurrent() const {
    // A second look at the file, by its packets only: what they hold less what the
    // decoder is told to leave out at the start and end (an encoder's delay and padding).
    const QByteArray name = currentPath_.toUtf8();
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, name.constData(), nullptr, nullptr) < 0)
        return -1;
    ffmpeg::Input input(raw);
    if (avformat_find_stream_info(raw, nullptr) < 0 || streamIndex_ >= static_cast<int>(raw->nb_streams))
        return -1;
    const AVStream* stream = raw->streams[streamIndex_];
    const int rate = stream->codecpar->sample_rate;
    if (rate <= 0)
        return -1;
    ffmpeg::Packet packet(av_packet_alloc());
    if (!packet)
        return -1;
    // From the first sound to the end of the last packet, less what the decoder is told
    // to leave out at the end (an encoder's padding); the start's delay is already out of
    // the stream's start time.
    long long end = AV_NOPTS_VALUE, endSkip = 0;
    while (av_read_frame(raw, packet.get()) >= 0) {
        if (packet->stream_index == streamIndex_ && packet->pts != AV_NOPTS_VALUE) {
            end = std::max<long long>(end, packet->pts + packet->duration);
            size_t size = 0;
            // The second little-endian 32-bit field of this side data is the count of samples to
            // skip at the end.
            if (const uint8_t* skip = av_packet_get_side_data(packet.get(), AV_PKT_DATA_SKIP_SAMPLES, &size);
                skip && size >= 8)
                endSkip += AV_RL32(skip + 4);
        }
        av_packet_unref(packet.get());
    }
    if (end == AV_NOPTS_VALUE)
        return -1;
    const long long origin = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    const long long samples = av_rescale_q(end - origin, stream->time_base, AVRational{1, rate}) - endSkip;
    return std::max<long long>(0, av_rescale_rnd(samples, sampleRate_, rate, AV_ROUND_NEAR_INF));
}

// A seek with a maximum of ts lands on a point at or before the frame. The decoder and the
// resampler are reset, and seekFrame_ lets DecodeSome place the first decoded sound exactly.
bool MusicFeed::SeekInCurrent(long long frame) {
    const AVStream* stream = input_->streams[streamIndex_];
    const int rate = stream->codecpar->sample_rate;
    if (rate <= 0)
        return false;
    const long long origin = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    const long long ts = origin + av_rescale_q(frame, AVRational{1, sampleRate_}, stream->time_base);
    if (avformat_seek_file(input_.get(), streamIndex_, INT64_MIN, ts, ts, 0) < 0)
        return false;
    avcodec_flush_buffers(decoder_.get());
    resampler_.reset();
    resamplerFormat_ = -1;
    seekFrame_ = frame;
    wholeFile_ = false;
    return true;
}

void MusicFeed::CloseCurrent() {
    // Clears the seek and drop state so that nothing carries into the next file, while
    // currentPath_ and currentFrames_ stay until Open replaces them.
    seekFrame_ = -1;
    drop_ = 0;
    resampler_.reset();
    resamplerFormat_ = -1;
    decoder_.reset();
    input_.reset();
    streamIndex_ = -1;
}
