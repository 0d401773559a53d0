/*
 * Gives each FFmpeg object the encoder uses a unique_ptr type whose deleter calls FFmpeg's
 * matching release function, and turns an FFmpeg error code into readable text.
 */
#pragma once
// Owning pointers for the FFmpeg objects the encoder uses, and the text of an FFmpeg
// error code.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}
#include <QString>
#include <memory>

namespace ffmpeg {

// avcodec_free_context and the other pointer-to-pointer release functions clear only the deleter's
// own copy of the pointer. The unique_ptr clears its own pointer separately.
struct CodecContextFree {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwrFree {
    void operator()(SwrContext* s) const { swr_free(&s); }
};
struct SwsFree {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};
struct AudioFifoFree {
    void operator()(AVAudioFifo* f) const { av_audio_fifo_free(f); }
};
// A demuxer opened with avformat_open_input.
struct InputClose {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};

using CodecContext = std::unique_ptr<AVCodecContext, CodecContextFree>;
using Frame = std::unique_ptr<AVFrame, FrameFree>;
using Packet = std::unique_ptr<AVPacket, PacketFree>;
using Resampler = std::unique_ptr<SwrContext, SwrFree>;
using Scaler = std::unique_ptr<SwsContext, SwsFree>;
using AudioFifo = std::unique_ptr<AVAudioFifo, AudioFifoFree>;
using Input = std::unique_ptr<AVFormatContext, InputClose>;

inline QString ErrorText(int code) {
    // The buffer is zero-filled first, so it is still a terminated string if av_strerror writes
    // nothing into it.
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

} // namespace ffmpeg
