#pragma once
// One MPEG file being written: the video and audio encoders of a preset and the
// multiplexer, fed with ready YUV pictures and blocks of interleaved float stereo sound.
// Every failure throws std::runtime_error with a message meant for the user.
#include "platform/mcl/encoder_preset.h"
#include "platform/mcl/ffmpeg_handles.h"
#include "platform/mcl/repeated_picture.h"
#include <QSize>
#include <QString>
#include <deque>
#include <optional>
#include <vector>

class MpegWriter {
public:
    MpegWriter(const EncoderPreset& preset, QSize frameSize, AVRational sampleAspect, const QString& path);
    ~MpegWriter();
    MpegWriter(const MpegWriter&) = delete;
    MpegWriter& operator=(const MpegWriter&) = delete;

    // A picture in the encoder's pixel format and frame size, shown for one frame. The
    // same frame may be handed in again: the encoder keeps its own reference. A picture
    // handed in again (the very buffer of the frame before) is, in a variable-rate MPEG-1
    // or MPEG-2 stream, coded by hand as a repeat of the reference picture unless a group
    // of pictures starts there; otherwise it is coded without a motion search: nothing in
    // it moved. Where the container keeps durations, a picture handed in again is coded
    // only once a second: the one before lasts longer.
    void WriteVideo(AVFrame* picture);
    long long VideoFrames() const { return videoFrames_; }
    AVPixelFormat PixelFormat() const { return video_->pix_fmt; }

    // Exactly AudioBlockSize() frames of interleaved stereo float samples.
    void WriteAudio(const float* samples);
    // The same in two halves, which may run on two threads: CodeAudio codes a block into
    // packets ready for the file, WriteCodedAudio writes them. Coded in order and written
    // in that order between the same pictures, the blocks give the file WriteAudio would.
    // Only one thread at a time may code, and none once Finish has begun.
    using CodedAudio = std::vector<ffmpeg::Packet>;
    CodedAudio CodeAudio(const float* samples);
    void WriteCodedAudio(CodedAudio& packets);
    // The sound is complete: the audio encoder's last packets, which Finish then writes
    // (handed back with KeepAudioEnd) where it would drain the encoder itself.
    CodedAudio CodeAudioEnd();
    void KeepAudioEnd(CodedAudio packets);
    int AudioBlockSize() const { return audio_->frame_size; }
    int SampleRate() const { return audio_->sample_rate; }
    // The colour matrix the pictures must be converted with (BT.709 for HD, else BT.601).
    AVColorSpace ColorSpace() const { return video_->colorspace; }
    long long AudioFrames() const { return audioFrames_; }

    // Drains the encoders, completes the file and closes it.
    void Finish();

private:
    void AddStreams(const EncoderPreset& preset, QSize frameSize, AVRational sampleAspect);
    void Drain(AVCodecContext* codec, AVStream* stream);
    CodedAudio ReceiveAudio();
    void WritePacket(AVPacket* packet);
    void Encode(AVFrame* picture);
    int InGroup(long long frame) const;
    void WriteRepeat(long long frame);
    void PlaceVideoPacket(AVPacket* packet);
    void WriteRepeatsAfter(long long encoderFrame);
    void Fail(const QString& what, int code);

    QString path_;
    AVFormatContext* output_ = nullptr;
    ffmpeg::CodecContext video_;
    ffmpeg::CodecContext audio_;
    AVStream* videoStream_ = nullptr;
    AVStream* audioStream_ = nullptr;
    ffmpeg::Packet packet_;
    ffmpeg::Frame audioFrame_;
    ffmpeg::Frame lastPicture_; // holds the buffer, so its address cannot come back for another
    bool searchingMotion_ = true;
    // Repeats coded by hand. The encoder gives a picture out one picture late, so a repeat
    // waits until the encoder's picture before it is written.
    struct WaitingRepeat {
        long long frame;
        long long after; // the encoder's picture it follows
    };
    std::optional<RepeatedPicture> repeat_;
    ffmpeg::Packet repeatPacket_;
    std::deque<WaitingRepeat> waitingRepeats_;
    long long lastIntraWritten_ = -1; // the last intra picture in the file
    long long lastIntraPlanned_ = -1; // ... or asked of the encoder
    long long lastEncoderFrame_ = -1;
    long long encoderPending_ = 0;
    int timeCodeRate_ = 30;
    // Pictures that last: the last frame given to the encoder, and the last asked to be
    // a key picture (one at least every gop_size frames of the movie's time).
    bool lastingPictures_ = false;
    long long lastCoded_ = -1;
    long long lastKeyAsked_ = -1;
    ffmpeg::Packet heldBack_; // the last coded picture, not yet written
    ffmpeg::Resampler audioFormat_;
    std::optional<CodedAudio> audioEnd_; // coded by CodeAudioEnd, written by Finish
    long long videoFrames_ = 0;
    long long audioFrames_ = 0;
    bool headerWritten_ = false;
    bool finished_ = false;
};
