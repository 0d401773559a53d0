#pragma once
// Turns the pictures of the video source into encoder frames. A picture handed over again
// unchanged (the same image, not drawn on since), or black again, is not converted a
// second time: the frame is the very one of before. A picture of another size than the
// frame is scaled to it.
#include "platform/mcl/ffmpeg_handles.h"
#include <QImage>
#include <QSize>

class VideoFeed {
public:
    // colorSpace: the matrix of the frames, AVCOL_SPC_BT709 for HD; anything else BT.601.
    explicit VideoFeed(QSize frameSize, AVColorSpace colorSpace = AVCOL_SPC_UNSPECIFIED);

    void Take(const QImage& picture);
    // Takes a frame that Converted() made of picture elsewhere.
    void TakeConverted(const QImage& picture, ffmpeg::Frame frame);
    // A new frame of frameSize holding picture (not null), converted with scaler (made or
    // reused as needed); the same pixels Take() would give.
    static ffmpeg::Frame Converted(ffmpeg::Scaler& scaler, const QImage& picture, QSize frameSize,
                                   AVColorSpace colorSpace = AVCOL_SPC_UNSPECIFIED);
    // Black, for a video source that repeats a picture before it has handed any over.
    void TakeBlack();
    bool HasPicture() const { return has_; }
    // The current frame; the encoder takes its own reference when it is written.
    AVFrame* Current() const { return frame_.get(); }
    // How many pictures were actually converted (the rest were reused).
    long long Conversions() const { return conversions_; }

private:
    void MakeWritable();
    static void ConvertInto(ffmpeg::Scaler& scaler, const QImage& picture, AVFrame* frame);

    QSize size_;
    AVColorSpace colorSpace_;
    ffmpeg::Frame frame_;
    ffmpeg::Scaler scaler_;
    qint64 lastKey_ = 0;
    bool has_ = false;
    bool black_ = false;
    long long conversions_ = 0;
};
