/*
 * Encodes a list of pictures into one multiplexed file, with silent audio alongside, by driving
 * FFmpeg directly, and measures the work in processor seconds. BareEncode opens the muxer and both
 * encoders from the preset and writes the header. Then, for each entry of order, it scales a
 * picture to YUV, encodes it and adds enough silence to keep audio level with video, while Drain
 * passes finished packets to the muxer. Check turns negative FFmpeg codes into exceptions, and
 * Muxed frees the output context on any exit.
 */
#include "common/bare_encode.h"
#include "common/cpu_seconds.h"
#include "platform/mcl/ffmpeg_handles.h"
#include <cstring>
#include <stdexcept>
#include <string>
extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

namespace {

// FFmpeg reports failure as a negative code, so zero and positive values pass.
void Check(int rc, const char* what) {
    if (rc < 0)
        throw std::runtime_error(std::string(what) + ": " + ffmpeg::ErrorText(rc).toStdString());
}

struct Muxed {
    AVFormatContext* oc = nullptr;
    // Closes the file only if it was opened, then frees the context; this also runs while a Check
    // exception unwinds.
    ~Muxed() {
        if (oc && oc->pb)
            avio_closep(&oc->pb);
        avformat_free_context(oc);
    }
};

// Pulls packets until the encoder needs more input or has finished. Writing the header may change
// a stream's time base, so stamps are rescaled: pts 50 at 1/25 becomes 180000 at 1/90000.
void Drain(AVFormatContext* oc, AVCodecContext* c, AVStream* st, AVPacket* pkt) {
    while (avcodec_receive_packet(c, pkt) >= 0) {
        av_packet_rescale_ts(pkt, c->time_base, st->time_base);
        pkt->stream_index = st->index;
        Check(av_interleaved_write_frame(oc, pkt), "write");
    }
}

} // namespace

BareEncodeTimes BareEncode(const EncoderPreset& p, QSize source, QSize frame, AVRational sar,
                           const std::vector<QImage>& images, const std::vector<int>& order,
                           const QString& path) {
    const double start = CpuSeconds();
    Muxed m;
    const QByteArray file = path.toUtf8();
    Check(avformat_alloc_output_context2(&m.oc, nullptr, p.muxer, file.constData()), "muxer");

    const AVCodec* vcodec = avcodec_find_encoder(p.videoCodec);
    ffmpeg::CodecContext v(avcodec_alloc_context3(vcodec));
    v->width = frame.width();
    v->height = frame.height();
    v->pix_fmt = AV_PIX_FMT_YUV420P;
    v->framerate = p.frameRate;
    // The time base is the inverse of the frame rate, so frame n carries pts n: 25 fps gives 1/25.
    v->time_base = av_inv_q(p.frameRate);
    v->gop_size = p.gopSize;
    v->bit_rate = p.bitRate;
    v->rc_max_rate = p.maxRate;
    v->rc_min_rate = p.minRate;
    v->rc_buffer_size = p.bufferSize;
    v->sample_aspect_ratio = sar;
    if (p.scanOffset)
        av_opt_set_int(v->priv_data, "scan_offset", 1, 0);
    Check(avcodec_open2(v.get(), vcodec, nullptr), "video encoder");
    AVStream* vs = avformat_new_stream(m.oc, nullptr);
    vs->time_base = v->time_base;
    vs->sample_aspect_ratio = sar;
    avcodec_parameters_from_context(vs->codecpar, v.get());
    // Gives the stream the encoder's coded side data so the muxer sees it.
    for (int i = 0; i < v->nb_coded_side_data; ++i) {
        uint8_t* d = av_stream_new_side_data(vs, v->coded_side_data[i].type, v->coded_side_data[i].size);
        memcpy(d, v->coded_side_data[i].data, v->coded_side_data[i].size);
    }

    const AVCodec* acodec = avcodec_find_encoder(p.audioCodec);
    ffmpeg::CodecContext a(avcodec_alloc_context3(acodec));
    a->sample_fmt = acodec->sample_fmts[0];
    a->sample_rate = p.sampleRate;
    av_channel_layout_default(&a->ch_layout, p.channels);
    a->bit_rate = p.audioBitRate;
    // One tick per sample, so audio pts counts samples.
    a->time_base = AVRational{1, p.sampleRate};
    Check(avcodec_open2(a.get(), acodec, nullptr), "audio encoder");
    AVStream* as = avformat_new_stream(m.oc, nullptr);
    as->time_base = a->time_base;
    avcodec_parameters_from_context(as->codecpar, a.get());

    m.oc->packet_size = p.packetSize > 0 ? p.packetSize : m.oc->packet_size;
    m.oc->max_delay = p.maxDelayMicros;
    Check(avio_open(&m.oc->pb, file.constData(), AVIO_FLAG_WRITE), "open");
    AVDictionary* opts = nullptr;
    if (p.muxRate > 0)
        av_dict_set_int(&opts, "muxrate", p.muxRate, 0);
    if (p.preloadMicros >= 0)
        av_dict_set_int(&opts, "preload", p.preloadMicros, 0);
    Check(avformat_write_header(m.oc, &opts), "header");
    av_dict_free(&opts);

    ffmpeg::Scaler sws(sws_getContext(source.width(), source.height(), AV_PIX_FMT_RGB32, frame.width(),
                                      frame.height(), AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr,
                                      nullptr));
    ffmpeg::Frame yuv(av_frame_alloc());
    ffmpeg::Frame silence(av_frame_alloc());
    silence->format = a->sample_fmt;
    silence->sample_rate = a->sample_rate;
    silence->nb_samples = a->frame_size;
    av_channel_layout_copy(&silence->ch_layout, &a->ch_layout);
    Check(av_frame_get_buffer(silence.get(), 0), "audio frame");
    ffmpeg::Packet pkt(av_packet_alloc());

    long long audioSamples = 0;
    // Taken after the header, so the frames time leaves out encoder and muxer setup.
    const double loopStart = CpuSeconds();
    for (size_t n = 0; n < order.size(); ++n) {
        // Allocates a new buffer when there is none yet or the encoder still holds a reference to
        // the last one, so scaling never overwrites a frame that is being encoded.
        if (!yuv->buf[0] || !av_frame_is_writable(yuv.get())) {
            av_frame_unref(yuv.get());
            yuv->format = AV_PIX_FMT_YUV420P;
            yuv->width = frame.width();
            yuv->height = frame.height();
            Check(av_frame_get_buffer(yuv.get(), 0), "video frame");
        }
        const QImage& image = images[static_cast<size_t>(order[n])];
        const uint8_t* src[1] = {image.constBits()};
        const int stride[1] = {static_cast<int>(image.bytesPerLine())};
        sws_scale(sws.get(), src, stride, 0, image.height(), yuv->data, yuv->linesize);
        yuv->pts = static_cast<long long>(n);
        Check(avcodec_send_frame(v.get(), yuv.get()), "encode video");
        Drain(m.oc, v.get(), vs, pkt.get());
        // The number of samples that should exist once frame n is shown, rounded. At 48000 Hz and
        // 25 fps, due is 1920 after frame 0; with 1152-sample frames, two are sent, reaching 2304,
        // so audio stays at most one frame ahead.
        const long long due =
            av_rescale(static_cast<long long>(n + 1), p.sampleRate * 1LL * p.frameRate.den, p.frameRate.num);
        while (audioSamples < due) {
            Check(av_frame_make_writable(silence.get()), "audio frame");
            av_samples_set_silence(silence->data, 0, silence->nb_samples, p.channels, a->sample_fmt);
            silence->pts = audioSamples;
            audioSamples += silence->nb_samples;
            Check(avcodec_send_frame(a.get(), silence.get()), "encode audio");
            Drain(m.oc, a.get(), as, pkt.get());
        }
    }
    // A null frame starts flushing; draining then writes the delayed video packets, then the audio
    // ones, before the trailer.
    avcodec_send_frame(v.get(), nullptr);
    Drain(m.oc, v.get(), vs, pkt.get());
    avcodec_send_frame(a.get(), nullptr);
    Drain(m.oc, a.get(), as, pkt.get());
    Check(av_write_trailer(m.oc), "trailer");
    avio_closep(&m.oc->pb);
    const double end = CpuSeconds();
    return {end - start, end - loopStart};
}
