#include "platform/mcl/video_feed.h"
#include <cstring>
#include <stdexcept>

VideoFeed::VideoFeed(QSize frameSize, AVColorSpace colorSpace)
    : size_(frameSize), colorSpace_(colorSpace), frame_(av_frame_alloc()) {
    if (!frame_)
        throw std::runtime_error("Out of memory.");
}

void VideoFeed::MakeWritable() {
    // The encoder may still hold the previous picture; a fresh buffer is cheaper than the
    // copy av_frame_make_writable would make of pixels about to be overwritten.
    if (frame_->buf[0] && av_frame_is_writable(frame_.get()))
        return;
    av_frame_unref(frame_.get());
    frame_->format = AV_PIX_FMT_YUV420P;
    frame_->width = size_.width();
    frame_->height = size_.height();
    frame_->colorspace = colorSpace_;
    if (av_frame_get_buffer(frame_.get(), 0) < 0)
        throw std::runtime_error("Out of memory.");
}

void VideoFeed::ConvertInto(ffmpeg::Scaler& scaler, const QImage& picture, AVFrame* frame) {
    QImage rgb;
    const QImage* source = &picture;
    if (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32) {
        rgb = picture.convertToFormat(QImage::Format_RGB32);
        source = &rgb;
    }
    scaler.reset(sws_getCachedContext(scaler.release(), source->width(), source->height(), AV_PIX_FMT_RGB32,
                                      frame->width, frame->height, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr,
                                      nullptr, nullptr));
    if (!scaler)
        throw std::runtime_error("Cannot convert the pictures of the movie.");
    // The scaler's own matrix is BT.601; HD frames take BT.709's, into the video range.
    if (frame->colorspace == AVCOL_SPC_BT709) {
        const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
        sws_setColorspaceDetails(scaler.get(), bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
    }
    const uint8_t* src[1] = {source->constBits()};
    const int srcStride[1] = {static_cast<int>(source->bytesPerLine())};
    sws_scale(scaler.get(), src, srcStride, 0, source->height(), frame->data, frame->linesize);
}

ffmpeg::Frame VideoFeed::Converted(ffmpeg::Scaler& scaler, const QImage& picture, QSize frameSize,
                                   AVColorSpace colorSpace) {
    ffmpeg::Frame frame(av_frame_alloc());
    if (!frame)
        throw std::runtime_error("Out of memory.");
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = frameSize.width();
    frame->height = frameSize.height();
    frame->colorspace = colorSpace;
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        throw std::runtime_error("Out of memory.");
    ConvertInto(scaler, picture, frame.get());
    return frame;
}

void VideoFeed::Take(const QImage& picture) {
    // A QImage's key changes with every change of its pixels, so an equal key means the
    // very picture converted last time.
    if (has_ && !black_ && picture.cacheKey() == lastKey_)
        return;
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) {
        TakeBlack();
        return;
    }
    MakeWritable();
    ConvertInto(scaler_, picture, frame_.get());
    lastKey_ = picture.cacheKey();
    has_ = true;
    black_ = false;
    ++conversions_;
}

void VideoFeed::TakeConverted(const QImage& picture, ffmpeg::Frame frame) {
    frame_ = std::move(frame);
    lastKey_ = picture.cacheKey();
    has_ = true;
    black_ = false;
    ++conversions_;
}

void VideoFeed::TakeBlack() {
    if (has_ && black_)
        return;
    MakeWritable();
    for (int plane = 0; plane < 3; ++plane) {
        const int h = plane == 0 ? size_.height() : (size_.height() + 1) / 2;
        std::memset(frame_->data[plane], plane == 0 ? 16 : 128,
                    static_cast<size_t>(frame_->linesize[plane]) * h);
    }
    lastKey_ = 0;
    has_ = true;
    black_ = true;
}
