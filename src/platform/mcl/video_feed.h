#pragma once
// Turns the pictures of the video source into encoder frames. A picture handed over again
// unchanged (the same image, not drawn on since), or black again, is not converted a
// second time: the frame is the very one of before. A picture of another size than the
// frame is scaled to it. A picture that differs from the one before only in a band of
// rows (a title sliding in, a description fading) has only those rows converted, and the
// rest of the frame is taken from the frame before: the pixels are the same a whole
// conversion gives.
#include "platform/mcl/changed_rows.h"
#include "platform/mcl/ffmpeg_handles.h"
#include <QImage>
#include <QSize>
#include <optional>

// Rows of a frame converted on their own: the band, and the rows around it that the
// conversion needed to give the band's rows exactly as a whole conversion does.
struct ConvertedRows {
    ffmpeg::Frame window;
    int windowTop = 0; // the picture row of the window's first row
    RowBand band;      // empty when the picture equals the one before
};

class VideoFeed {
public:
    // colorSpace: the matrix of the frames, AVCOL_SPC_BT709 for HD; anything else BT.601.
    explicit VideoFeed(QSize frameSize, AVColorSpace colorSpace = AVCOL_SPC_UNSPECIFIED);

    void Take(const QImage& picture);
    // Takes a frame that Converted() made elsewhere of the picture whose cache key is key.
    void TakeConverted(qint64 key, ffmpeg::Frame frame);
    // A new frame of frameSize holding picture (not null), converted with scaler (made or
    // reused as needed); the same pixels Take() would give.
    static ffmpeg::Frame Converted(ffmpeg::Scaler& scaler, const QImage& picture, QSize frameSize,
                                   AVColorSpace colorSpace = AVCOL_SPC_UNSPECIFIED);

    // The rows to convert of picture when before was handed over just before it, widened
    // to whole macroblock rows (an empty band: no pixel differs); none when only a whole
    // conversion will do (another size or format, not the frame's size, most rows changed).
    static std::optional<RowBand> RowsToConvert(const QImage& before, const QImage& picture, QSize frameSize);
    // Those rows of picture converted, with scaler (made or reused as needed).
    static ConvertedRows ConvertedBand(ffmpeg::Scaler& scaler, const QImage& picture, RowBand band,
                                       AVColorSpace colorSpace = AVCOL_SPC_UNSPECIFIED);
    // Takes the picture whose cache key is key, which follows the picture whose cache key
    // is before and differs from it in the rows converted elsewhere (the picture's pixels
    // are not needed). False, taking nothing, when the current frame is not before's.
    bool TakeRows(qint64 key, qint64 before, const ConvertedRows& rows);
    // Takes picture the same way, converting the rows here; should the current frame not
    // be before's, picture is converted whole instead.
    void TakeBand(const QImage& picture, qint64 before, RowBand band);

    // Black, for a video source that repeats a picture before it has handed any over.
    void TakeBlack();
    bool HasPicture() const { return has_; }
    // Whether the current frame is that of the picture whose cache key is key.
    bool Shows(qint64 key) const { return has_ && !black_ && lastKey_ == key; }
    // The current frame; the encoder takes its own reference when it is written.
    AVFrame* Current() const { return frame_.get(); }
    // How many pictures were actually converted (the rest were reused), and how many of
    // those in a band of rows only.
    long long Conversions() const { return conversions_; }
    long long BandConversions() const { return bandConversions_; }

private:
    void MakeWritable();
    bool Follows(qint64 before) const { return Shows(before); }
    static void ConvertInto(ffmpeg::Scaler& scaler, const QImage& picture, AVFrame* frame);

    QSize size_;
    AVColorSpace colorSpace_;
    ffmpeg::Frame frame_;
    ffmpeg::Scaler scaler_;
    qint64 lastKey_ = 0;
    bool has_ = false;
    bool black_ = false;
    long long conversions_ = 0;
    long long bandConversions_ = 0;
};
