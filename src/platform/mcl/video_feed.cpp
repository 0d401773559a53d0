#include "platform/mcl/video_feed.h"
#include "platform/mcl/yuv_conversion.h"
#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {
// Bands are converted in whole macroblock rows, with this many rows more on either side:
// the conversion's vertical chroma filter reaches a few rows beyond the band, and beyond
// the window's edges it would see other rows than a whole conversion does.
constexpr int MacroblockRows = 16;
constexpr int WindowMargin = 16;

bool Converts(const QImage& picture) {
    return picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32;
}

// Scales rows of a picture in 4-byte pixels into the frame's planes.
void Scale(ffmpeg::Scaler& scaler, const uchar* bits, int bytesPerLine, int width, int height, AVFrame* frame) {
    if (width == frame->width && height == frame->height) {
        // The same size: several times quicker than the scaler (see yuv_conversion.h).
        if (!Rgb32ToYuv420(bits, bytesPerLine, width, height, frame->colorspace, frame->data, frame->linesize))
            throw std::runtime_error("Cannot convert the pictures of the movie.");
        return;
    }
    scaler.reset(sws_getCachedContext(scaler.release(), width, height, AV_PIX_FMT_RGB32, frame->width,
                                      frame->height, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr,
                                      nullptr));
    if (!scaler)
        throw std::runtime_error("Cannot convert the pictures of the movie.");
    // The scaler's own matrix is BT.601; HD frames take BT.709's, into the video range.
    if (frame->colorspace == AVCOL_SPC_BT709) {
        const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
        sws_setColorspaceDetails(scaler.get(), bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
    }
    const uint8_t* src[1] = {bits};
    const int srcStride[1] = {bytesPerLine};
    sws_scale(scaler.get(), src, srcStride, 0, height, frame->data, frame->linesize);
}

ffmpeg::Frame NewFrame(int width, int height, AVColorSpace colorSpace) {
    ffmpeg::Frame frame(av_frame_alloc());
    if (!frame)
        throw std::runtime_error("Out of memory.");
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    frame->colorspace = colorSpace;
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        throw std::runtime_error("Out of memory.");
    return frame;
}

} // namespace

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
    Scale(scaler, source->constBits(), static_cast<int>(source->bytesPerLine()), source->width(),
          source->height(), frame);
}

ffmpeg::Frame VideoFeed::Converted(ffmpeg::Scaler& scaler, const QImage& picture, QSize frameSize,
                                   AVColorSpace colorSpace) {
    ffmpeg::Frame frame = NewFrame(frameSize.width(), frameSize.height(), colorSpace);
    ConvertInto(scaler, picture, frame.get());
    return frame;
}

std::optional<RowBand> VideoFeed::RowsToConvert(const QImage& before, const QImage& picture, QSize frameSize) {
    if (before.isNull() || picture.isNull() || picture.size() != frameSize || before.size() != frameSize ||
        before.format() != picture.format() || !Converts(picture) || picture.height() % 2 != 0)
        return std::nullopt;
    const RowBand changed = DifferingRows(before, picture);
    if (changed.Empty())
        return RowBand{};
    const RowBand band = WidenedToBlocks(changed, MacroblockRows, picture.height());
    // A band of most of the picture costs about as much as the whole, and more to piece in.
    if (band.Height() * 4 > picture.height() * 3)
        return std::nullopt;
    return band;
}

ConvertedRows VideoFeed::ConvertedBand(ffmpeg::Scaler& scaler, const QImage& picture, RowBand band,
                                       AVColorSpace colorSpace) {
    ConvertedRows rows;
    rows.band = band;
    if (band.Empty())
        return rows;
    rows.windowTop = std::max(0, band.top - WindowMargin);
    const int bottom = std::min(picture.height(), band.bottom + WindowMargin);
    rows.window = NewFrame(picture.width(), bottom - rows.windowTop, colorSpace);
    Scale(scaler, picture.constScanLine(rows.windowTop), static_cast<int>(picture.bytesPerLine()),
          picture.width(), bottom - rows.windowTop, rows.window.get());
    return rows;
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

void VideoFeed::TakeConverted(qint64 key, ffmpeg::Frame frame) {
    frame_ = std::move(frame);
    lastKey_ = key;
    has_ = true;
    black_ = false;
    ++conversions_;
}

bool VideoFeed::TakeRows(qint64 key, qint64 before, const ConvertedRows& rows) {
    if (!Follows(before))
        return false;
    lastKey_ = key;
    // The same pixels as the picture before: the very frame again.
    if (rows.band.Empty())
        return true;
    // The encoder may still hold the frame before: then this copies it to a buffer of our own.
    if (av_frame_make_writable(frame_.get()) < 0)
        throw std::runtime_error("Out of memory.");
    const AVFrame* window = rows.window.get();
    for (int plane = 0; plane < 3; ++plane) {
        const int shift = plane == 0 ? 0 : 1;
        const int first = rows.band.top >> shift, end = rows.band.bottom >> shift;
        const int from = first - (rows.windowTop >> shift);
        const size_t bytes = static_cast<size_t>(plane == 0 ? size_.width() : (size_.width() + 1) / 2);
        for (int y = first; y < end; ++y)
            std::memcpy(frame_->data[plane] + static_cast<ptrdiff_t>(y) * frame_->linesize[plane],
                        window->data[plane] + static_cast<ptrdiff_t>(from + y - first) * window->linesize[plane],
                        bytes);
    }
    ++conversions_;
    ++bandConversions_;
    return true;
}

void VideoFeed::TakeBand(const QImage& picture, qint64 before, RowBand band) {
    if (!Follows(before)) {
        Take(picture);
        return;
    }
    TakeRows(picture.cacheKey(), before, ConvertedBand(scaler_, picture, band, colorSpace_));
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
