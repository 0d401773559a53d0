#include "platform/mcl/mpeg_writer.h"
extern "C" {
#include <libavutil/opt.h>
}
#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

const AVCodec* FindEncoder(AVCodecID id) {
    const AVCodec* codec = avcodec_find_encoder(id);
    if (!codec)
        throw std::runtime_error(
            QStringLiteral("The encoder for %1 is not available.").arg(avcodec_get_name(id)).toStdString());
    return codec;
}

const AVCodec* FindVideoEncoder(const EncoderPreset& preset) {
    if (!preset.videoEncoder)
        return FindEncoder(preset.videoCodec);
    const QString missing = MissingVideoEncoder(preset);
    if (!missing.isEmpty())
        throw std::runtime_error(missing.toStdString());
    return avcodec_find_encoder_by_name(preset.videoEncoder);
}

// The first sample format of the codec, or the codec's only one.
AVSampleFormat AudioSampleFormat(const AVCodec* codec) {
    return codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
}

} // namespace

void MpegWriter::Fail(const QString& what, int code) {
    throw std::runtime_error(
        QStringLiteral("%1 (%2): %3").arg(what, path_, ffmpeg::ErrorText(code)).toStdString());
}

MpegWriter::MpegWriter(const EncoderPreset& preset, QSize frameSize, AVRational sampleAspect,
                       const QString& path)
    : path_(path), packet_(av_packet_alloc()), audioFrame_(av_frame_alloc()) {
    if (!packet_ || !audioFrame_)
        throw std::runtime_error("Out of memory.");
    const QByteArray file = path.toUtf8();
    int rc = avformat_alloc_output_context2(&output_, nullptr, preset.muxer, file.constData());
    if (rc < 0 || !output_)
        Fail(QStringLiteral("Cannot prepare the MPEG file"), rc);
    try {
        AddStreams(preset, frameSize, sampleAspect);
        output_->packet_size = preset.packetSize > 0 ? preset.packetSize : output_->packet_size;
        output_->max_delay = preset.maxDelayMicros;
        rc = avio_open(&output_->pb, file.constData(), AVIO_FLAG_WRITE);
        if (rc < 0)
            Fail(QStringLiteral("Cannot write the movie file"), rc);
        AVDictionary* options = nullptr;
        // The index is moved to the front when the file is complete; the multiplexer
        // reads the file back for that under its own name.
        if (preset.indexFirst)
            av_dict_set(&options, "movflags", "+faststart", 0);
        if (preset.muxRate > 0)
            av_dict_set_int(&options, "muxrate", preset.muxRate, 0);
        if (preset.preloadMicros >= 0)
            av_dict_set_int(&options, "preload", preset.preloadMicros, 0);
        rc = avformat_write_header(output_, &options);
        av_dict_free(&options);
        if (rc < 0)
            Fail(QStringLiteral("Cannot start the movie file"), rc);
        headerWritten_ = true;
    } catch (...) {
        if (output_->pb)
            avio_closep(&output_->pb);
        avformat_free_context(output_);
        output_ = nullptr;
        throw;
    }
}

MpegWriter::~MpegWriter() {
    if (!output_)
        return;
    if (output_->pb)
        avio_closep(&output_->pb);
    avformat_free_context(output_);
}

void MpegWriter::AddStreams(const EncoderPreset& preset, QSize frameSize, AVRational sampleAspect) {
    // Video.
    const AVCodec* vcodec = FindVideoEncoder(preset);
    // Formats that keep the codec set-up in their header want it apart from the stream.
    const bool globalHeader = (output_->oformat->flags & AVFMT_GLOBALHEADER) != 0;
    video_.reset(avcodec_alloc_context3(vcodec));
    if (!video_)
        throw std::runtime_error("Out of memory.");
    video_->width = frameSize.width();
    video_->height = frameSize.height();
    video_->pix_fmt = AV_PIX_FMT_YUV420P;
    video_->framerate = preset.frameRate;
    video_->time_base = av_inv_q(preset.frameRate);
    video_->gop_size = preset.gopSize;
    video_->bit_rate = preset.bitRate;
    video_->rc_max_rate = preset.maxRate;
    video_->rc_min_rate = preset.minRate;
    video_->rc_buffer_size = preset.bufferSize;
    video_->sample_aspect_ratio = sampleAspect;
    if (preset.scanOffset)
        av_opt_set_int(video_->priv_data, "scan_offset", 1, 0);
    // One encoding thread whatever the machine: the frames are composed on the caller's
    // thread and encoded on the writer's, which already keeps two cores busy; slice
    // threads on top cost a fifth more processor and wall time (bench/export), and a
    // fixed count keeps the file the same on every machine.
    video_->thread_count = 1;
    // The H.264 encoder codes far fewer pictures but spends long on each: two threads of
    // its own (a fixed count, so the same pictures give the same file on every machine).
    if (preset.videoEncoder)
        video_->thread_count = 2;
    // Pictures that last have their decoding times equal to their showing times only
    // without B-pictures; otherwise the times of the last pictures trail far behind.
    if (preset.lastingPictures)
        video_->max_b_frames = 0;
    if (preset.videoProfile)
        av_opt_set(video_->priv_data, "profile", preset.videoProfile, 0);
    if (preset.videoSpeed)
        av_opt_set(video_->priv_data, "preset", preset.videoSpeed, 0);
    if (preset.videoOptions)
        av_opt_set(video_->priv_data, "x264-params", preset.videoOptions, 0);
    if (preset.videoLevel)
        av_opt_set(video_->priv_data, "level", preset.videoLevel, 0);
    if (preset.constantQuality > 0)
        av_opt_set_int(video_->priv_data, "crf", preset.constantQuality, 0);
    if (preset.tagBt601) {
        video_->color_primaries = AVCOL_PRI_SMPTE170M;
        video_->color_trc = AVCOL_TRC_SMPTE170M;
        video_->colorspace = AVCOL_SPC_SMPTE170M;
        video_->color_range = AVCOL_RANGE_MPEG;
    }
    if (preset.bt709) {
        video_->color_primaries = AVCOL_PRI_BT709;
        video_->color_trc = AVCOL_TRC_BT709;
        video_->colorspace = AVCOL_SPC_BT709;
        video_->color_range = AVCOL_RANGE_MPEG;
    }
    if (globalHeader)
        video_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int rc = avcodec_open2(video_.get(), vcodec, nullptr);
    if (rc < 0)
        Fail(QStringLiteral("Cannot start the video encoder"), rc);
    lastingPictures_ = preset.lastingPictures;
    if (lastingPictures_) {
        heldBack_.reset(av_packet_alloc());
        if (!heldBack_)
            throw std::runtime_error("Out of memory.");
    }
    // Repeats are coded by hand where the stream allows it: MPEG-1 or MPEG-2 with I and P
    // pictures only, at a variable rate (a constant rate would need the encoder's buffer
    // model to pad each repeat to its share of the rate).
    const bool mpeg = preset.videoCodec == AV_CODEC_ID_MPEG1VIDEO || preset.videoCodec == AV_CODEC_ID_MPEG2VIDEO;
    const bool constantRate = video_->rc_min_rate > 0 && video_->rc_min_rate == video_->rc_max_rate;
    // Slices are numbered 1 to 175 without the extension that taller pictures need.
    const bool sliceNumbers = frameSize.height() <= 175 * 16;
    if (mpeg && !preset.videoEncoder && !constantRate && video_->max_b_frames == 0 && video_->gop_size > 0 &&
        sliceNumbers) {
        repeat_.emplace(preset.videoCodec == AV_CODEC_ID_MPEG2VIDEO, frameSize.width(), frameSize.height());
        repeatPacket_.reset(av_packet_alloc());
        if (!repeatPacket_)
            throw std::runtime_error("Out of memory.");
        timeCodeRate_ = (preset.frameRate.num + preset.frameRate.den / 2) / preset.frameRate.den;
    }
    videoStream_ = avformat_new_stream(output_, nullptr);
    if (!videoStream_)
        throw std::runtime_error("Out of memory.");
    videoStream_->time_base = video_->time_base;
    videoStream_->sample_aspect_ratio = sampleAspect;
    rc = avcodec_parameters_from_context(videoStream_->codecpar, video_.get());
    if (rc < 0)
        Fail(QStringLiteral("Cannot describe the video stream"), rc);
    // The multiplexer sizes its buffers and the mux rate from the encoder's VBV figures.
    for (int i = 0; i < video_->nb_coded_side_data; ++i) {
        const AVPacketSideData& side = video_->coded_side_data[i];
        uint8_t* copy = av_stream_new_side_data(videoStream_, side.type, side.size);
        if (!copy)
            throw std::runtime_error("Out of memory.");
        memcpy(copy, side.data, side.size);
    }

    // Audio.
    const AVCodec* acodec = FindEncoder(preset.audioCodec);
    audio_.reset(avcodec_alloc_context3(acodec));
    if (!audio_)
        throw std::runtime_error("Out of memory.");
    audio_->sample_fmt = AudioSampleFormat(acodec);
    audio_->sample_rate = preset.sampleRate;
    av_channel_layout_default(&audio_->ch_layout, preset.channels);
    audio_->bit_rate = preset.audioBitRate;
    audio_->time_base = AVRational{1, preset.sampleRate};
    if (globalHeader)
        audio_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    rc = avcodec_open2(audio_.get(), acodec, nullptr);
    if (rc < 0)
        Fail(QStringLiteral("Cannot start the audio encoder"), rc);
    audioStream_ = avformat_new_stream(output_, nullptr);
    if (!audioStream_)
        throw std::runtime_error("Out of memory.");
    audioStream_->time_base = audio_->time_base;
    rc = avcodec_parameters_from_context(audioStream_->codecpar, audio_.get());
    if (rc < 0)
        Fail(QStringLiteral("Cannot describe the audio stream"), rc);

    audioFrame_->format = audio_->sample_fmt;
    audioFrame_->sample_rate = audio_->sample_rate;
    audioFrame_->nb_samples = audio_->frame_size;
    rc = av_channel_layout_copy(&audioFrame_->ch_layout, &audio_->ch_layout);
    if (rc >= 0)
        rc = av_frame_get_buffer(audioFrame_.get(), 0);
    if (rc < 0)
        Fail(QStringLiteral("Cannot prepare the audio encoder"), rc);
    SwrContext* swr = nullptr;
    rc = swr_alloc_set_opts2(&swr, &audio_->ch_layout, audio_->sample_fmt, audio_->sample_rate,
                             &audio_->ch_layout, AV_SAMPLE_FMT_FLT, audio_->sample_rate, 0, nullptr);
    audioFormat_.reset(swr);
    if (rc >= 0)
        rc = swr_init(swr);
    if (rc < 0)
        Fail(QStringLiteral("Cannot prepare the audio encoder"), rc);
}

void MpegWriter::WritePacket(AVPacket* packet) {
    const int rc = av_interleaved_write_frame(output_, packet);
    if (rc < 0)
        Fail(QStringLiteral("Cannot write the movie file"), rc);
}

void MpegWriter::Drain(AVCodecContext* codec, AVStream* stream) {
    for (;;) {
        int rc = avcodec_receive_packet(codec, packet_.get());
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
            return;
        if (rc < 0)
            Fail(QStringLiteral("Encoding failed"), rc);
        // Each picture lasts one frame. Some encoders leave the packet's duration open,
        // and a container that keeps sample durations would then cut the last picture.
        if (codec == video_.get() && packet_->duration == 0)
            packet_->duration = 1;
        if (codec == video_.get() && repeat_)
            PlaceVideoPacket(packet_.get());
        const long long frame = packet_->pts;
        av_packet_rescale_ts(packet_.get(), codec->time_base, stream->time_base);
        packet_->stream_index = stream->index;
        if (codec == video_.get() && lastingPictures_) {
            // Each picture's duration comes from the next one's; the last one's is only
            // known at the end, so one picture is kept back.
            if (heldBack_->data)
                WritePacket(heldBack_.get());
            av_packet_move_ref(heldBack_.get(), packet_.get());
            continue;
        }
        WritePacket(packet_.get());
        if (codec == video_.get() && repeat_)
            WriteRepeatsAfter(frame);
    }
}

// The temporal reference of a frame written now: its place in the group of pictures.
int MpegWriter::InGroup(long long frame) const {
    return static_cast<int>(frame - std::max(0LL, lastIntraWritten_));
}

// One of the encoder's pictures, numbered by its pts (the stream's frame number): its
// positions are set to the stream's, which counts the repeats too, and what it tells of
// the stream is learnt for the next repeat.
void MpegWriter::PlaceVideoPacket(AVPacket* packet) {
    --encoderPending_;
    int rc = av_packet_make_writable(packet);
    if (rc < 0)
        Fail(QStringLiteral("Video encoding failed"), rc);
    const long long frame = packet->pts;
    if (repeat_->Learn(packet->data, packet->size) == MpegPictureType::Intra) {
        lastIntraWritten_ = frame;
        lastIntraPlanned_ = std::max(lastIntraPlanned_, frame);
    }
    RepeatedPicture::Stamp(packet->data, packet->size, InGroup(frame), frame, timeCodeRate_);
    // Decoded one picture ahead of its showing, as the encoder itself stamps I and P
    // pictures that follow each other.
    packet->dts = frame - 1;
}

void MpegWriter::WriteRepeat(long long frame) {
    // Never with the encoder's settings here (frame pictures, frame prediction), but a
    // stream the repeat cannot follow must not be written as if it could.
    if (!repeat_->Ready())
        throw std::runtime_error("The video encoder's pictures cannot be repeated.");
    const std::vector<uint8_t>& coded = repeat_->Code(InGroup(frame));
    AVPacket* packet = repeatPacket_.get();
    av_packet_unref(packet);
    int rc = av_new_packet(packet, static_cast<int>(coded.size()));
    if (rc < 0)
        Fail(QStringLiteral("Video encoding failed"), rc);
    memcpy(packet->data, coded.data(), coded.size());
    packet->pts = frame;
    packet->dts = frame - 1;
    packet->duration = 1;
    av_packet_rescale_ts(packet, video_->time_base, videoStream_->time_base);
    packet->stream_index = videoStream_->index;
    WritePacket(packet);
}

void MpegWriter::WriteRepeatsAfter(long long encoderFrame) {
    while (!waitingRepeats_.empty() && waitingRepeats_.front().after <= encoderFrame) {
        const long long frame = waitingRepeats_.front().frame;
        waitingRepeats_.pop_front();
        WriteRepeat(frame);
    }
}

void MpegWriter::WriteVideo(AVFrame* picture) {
    const bool held = lastPicture_ && picture->buf[0] && lastPicture_->buf[0] &&
                      lastPicture_->buf[0]->buffer == picture->buf[0]->buffer;
    if (lastingPictures_) {
        const long long frame = videoFrames_;
        // A still is coded again every second, so that no picture lasts long (players
        // and the encoder's look-ahead both like it short).
        if (held && frame - lastCoded_ < std::max(1, video_->gop_size / 2)) {
            ++videoFrames_;
            return;
        }
        const bool keyDue = lastKeyAsked_ < 0 || frame - lastKeyAsked_ >= video_->gop_size;
        picture->pict_type = keyDue ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
        if (keyDue)
            lastKeyAsked_ = frame;
        lastCoded_ = frame;
    }
    if (repeat_) {
        // A group of pictures starts with an intra picture at most every gop_size frames,
        // repeats included; within a group a held picture is a repeat.
        const long long frame = videoFrames_;
        const bool groupDue = lastIntraPlanned_ < 0 || frame - lastIntraPlanned_ >= video_->gop_size;
        // The first repeats wait for the encoder's first picture, which shows how to code them.
        if (held && !groupDue && (repeat_->Ready() || encoderPending_ > 0)) {
            ++videoFrames_;
            if (encoderPending_ == 0)
                WriteRepeat(frame);
            else
                waitingRepeats_.push_back({frame, lastEncoderFrame_});
            return;
        }
        picture->pict_type = groupDue ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
        if (groupDue)
            lastIntraPlanned_ = frame;
        lastEncoderFrame_ = frame;
        ++encoderPending_;
    }
    if (held == searchingMotion_) {
        // The encoder reads its motion search method afresh for every picture.
        av_opt_set(video_->priv_data, "motion_est", held ? "zero" : "epzs", 0);
        searchingMotion_ = !held;
    }
    if (!held) {
        if (!lastPicture_)
            lastPicture_.reset(av_frame_alloc());
        else
            av_frame_unref(lastPicture_.get());
        if (!lastPicture_ || av_frame_ref(lastPicture_.get(), picture) < 0)
            throw std::runtime_error("Out of memory.");
    }
    picture->pts = videoFrames_++;
    Encode(picture);
}

void MpegWriter::Encode(AVFrame* picture) {
    const int rc = avcodec_send_frame(video_.get(), picture);
    if (rc < 0)
        Fail(QStringLiteral("Video encoding failed"), rc);
    Drain(video_.get(), videoStream_);
}

void MpegWriter::WriteAudio(const float* samples) {
    CodedAudio packets = CodeAudio(samples);
    WriteCodedAudio(packets);
}

MpegWriter::CodedAudio MpegWriter::CodeAudio(const float* samples) {
    int rc = av_frame_make_writable(audioFrame_.get());
    if (rc < 0)
        Fail(QStringLiteral("Audio encoding failed"), rc);
    const uint8_t* in[1] = {reinterpret_cast<const uint8_t*>(samples)};
    rc = swr_convert(audioFormat_.get(), audioFrame_->data, audio_->frame_size, in, audio_->frame_size);
    if (rc < 0)
        Fail(QStringLiteral("Audio encoding failed"), rc);
    audioFrame_->pts = audioFrames_;
    audioFrames_ += audio_->frame_size;
    rc = avcodec_send_frame(audio_.get(), audioFrame_.get());
    if (rc < 0)
        Fail(QStringLiteral("Audio encoding failed"), rc);
    return ReceiveAudio();
}

MpegWriter::CodedAudio MpegWriter::CodeAudioEnd() {
    avcodec_send_frame(audio_.get(), nullptr);
    return ReceiveAudio();
}

// The packets the audio encoder has ready, timed for the file's audio stream. The stream
// and its time base are fixed once the header is written, which the constructor does.
MpegWriter::CodedAudio MpegWriter::ReceiveAudio() {
    CodedAudio packets;
    for (;;) {
        ffmpeg::Packet packet(av_packet_alloc());
        if (!packet)
            throw std::runtime_error("Out of memory.");
        const int rc = avcodec_receive_packet(audio_.get(), packet.get());
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
            return packets;
        if (rc < 0)
            Fail(QStringLiteral("Encoding failed"), rc);
        av_packet_rescale_ts(packet.get(), audio_->time_base, audioStream_->time_base);
        packet->stream_index = audioStream_->index;
        packets.push_back(std::move(packet));
    }
}

void MpegWriter::WriteCodedAudio(CodedAudio& packets) {
    for (ffmpeg::Packet& packet : packets)
        WritePacket(packet.get());
}

void MpegWriter::KeepAudioEnd(CodedAudio packets) {
    audioEnd_ = std::move(packets);
}

void MpegWriter::Finish() {
    if (finished_)
        return;
    // A held picture at the end is coded once more on the last frame, so that the movie
    // lasts to its end.
    if (lastingPictures_ && lastPicture_ && lastCoded_ < videoFrames_ - 1) {
        ffmpeg::Frame last(av_frame_alloc());
        if (!last || av_frame_ref(last.get(), lastPicture_.get()) < 0)
            throw std::runtime_error("Out of memory.");
        last->pict_type = AV_PICTURE_TYPE_NONE;
        last->pts = videoFrames_ - 1;
        lastCoded_ = videoFrames_ - 1;
        Encode(last.get());
    }
    avcodec_send_frame(video_.get(), nullptr);
    Drain(video_.get(), videoStream_);
    if (lastingPictures_ && heldBack_->data) {
        // The last picture in decoding order lasts to the end of the movie.
        const int64_t end = av_rescale_q(videoFrames_, video_->time_base, videoStream_->time_base);
        const int64_t frame = av_rescale_q(1, video_->time_base, videoStream_->time_base);
        heldBack_->duration = std::max(frame, end - heldBack_->dts);
        WritePacket(heldBack_.get());
    }
    if (audioEnd_) {
        WriteCodedAudio(*audioEnd_);
    } else {
        avcodec_send_frame(audio_.get(), nullptr);
        Drain(audio_.get(), audioStream_);
    }
    int rc = av_write_trailer(output_);
    if (rc < 0)
        Fail(QStringLiteral("Cannot complete the movie file"), rc);
    // The last buffered bytes go out now: a full disk shows up here.
    avio_flush(output_->pb);
    if (output_->pb->error < 0)
        Fail(QStringLiteral("Cannot write the movie file"), output_->pb->error);
    rc = avio_closep(&output_->pb);
    if (rc < 0)
        Fail(QStringLiteral("Cannot write the movie file"), rc);
    finished_ = true;
}
