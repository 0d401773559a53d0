// A picture that differs from the one before in a band of rows has only those rows
// converted to the encoder's colours: the frame must be the very one a whole conversion
// gives, wherever the band lies, whichever thread converted it.
#include "platform/mcl/video_feed.h"
#include "grain_picture.h"
#include <gtest/gtest.h>

namespace {

void Redraw(QImage& image, int top, int bottom, quint32 seed) {
    const QImage fresh = GrainPicture(image.size(), seed);
    for (int y = top; y < bottom; ++y)
        std::memcpy(image.scanLine(y), fresh.constScanLine(y), static_cast<size_t>(image.width()) * 4);
}

// Byte by byte over the visible part of the three planes.
bool SamePixels(const AVFrame* a, const AVFrame* b) {
    for (int plane = 0; plane < 3; ++plane) {
        const int w = plane == 0 ? a->width : (a->width + 1) / 2;
        const int h = plane == 0 ? a->height : (a->height + 1) / 2;
        for (int y = 0; y < h; ++y) {
            if (std::memcmp(a->data[plane] + y * a->linesize[plane], b->data[plane] + y * b->linesize[plane],
                            static_cast<size_t>(w)) != 0)
                return false;
        }
    }
    return true;
}

struct BandCase {
    const char* name;
    QSize size;
    int top, bottom; // the rows drawn anew
    AVColorSpace space = AVCOL_SPC_UNSPECIFIED;
};

TEST(VideoFeed, ABandOfRowsGivesTheFrameAWholeConversionGives) {
    const BandCase cases[] = {
        {"DVD, a description line", {720, 480}, 300, 340},
        {"DVD, one row inside a macroblock row", {720, 480}, 37, 38},
        {"DVD, the top rows", {720, 480}, 0, 5},
        {"DVD, the bottom rows", {720, 480}, 470, 480},
        {"a height that is no multiple of 16", {1090, 246}, 200, 241},
        {"1080p in BT.709, a title", {1920, 1080}, 860, 1000, AVCOL_SPC_BT709},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage before = GrainPicture(c.size, 1);
        QImage after = before;
        Redraw(after, c.top, c.bottom, 2);
        const std::optional<RowBand> band = VideoFeed::RowsToConvert(before, after, c.size);
        ASSERT_TRUE(band.has_value());
        EXPECT_LE(band->top, c.top);
        EXPECT_GE(band->bottom, c.bottom);
        EXPECT_LE(band->bottom - band->top, c.bottom - c.top + 30) << "whole macroblock rows, no more";

        ffmpeg::Scaler scaler;
        const ffmpeg::Frame whole = VideoFeed::Converted(scaler, after, c.size, c.space);
        // On the feed's own thread, and converted on another one beforehand.
        VideoFeed here(c.size, c.space);
        here.Take(before);
        here.TakeBand(after, before.cacheKey(), *band);
        EXPECT_EQ(here.BandConversions(), 1);
        EXPECT_TRUE(SamePixels(here.Current(), whole.get()));
        VideoFeed elsewhere(c.size, c.space);
        elsewhere.Take(before);
        ffmpeg::Scaler other;
        EXPECT_TRUE(elsewhere.TakeRows(after.cacheKey(), before.cacheKey(),
                                       VideoFeed::ConvertedBand(other, after, *band, c.space)));
        EXPECT_EQ(elsewhere.BandConversions(), 1);
        EXPECT_TRUE(SamePixels(elsewhere.Current(), whole.get()));
    }
}

TEST(VideoFeed, OnlyAPictureThatFollowsItsFrameIsPiecedTogether) {
    const QSize size(720, 480);
    const QImage before = GrainPicture(size, 1);
    QImage after = before;
    Redraw(after, 100, 120, 2);
    const RowBand band = *VideoFeed::RowsToConvert(before, after, size);
    ffmpeg::Scaler scaler;
    const ffmpeg::Frame whole = VideoFeed::Converted(scaler, after, size);

    // The feed shows another picture than the band was found against: converted whole.
    VideoFeed feed(size);
    feed.Take(GrainPicture(size, 3));
    feed.TakeBand(after, before.cacheKey(), band);
    EXPECT_EQ(feed.BandConversions(), 0);
    EXPECT_TRUE(SamePixels(feed.Current(), whole.get()));
    // Rows converted elsewhere, without the picture's pixels, are refused there.
    VideoFeed other(size);
    other.Take(GrainPicture(size, 3));
    const ffmpeg::Frame shown = VideoFeed::Converted(scaler, GrainPicture(size, 3), size);
    EXPECT_FALSE(other.TakeRows(after.cacheKey(), before.cacheKey(), VideoFeed::ConvertedBand(scaler, after, band)));
    EXPECT_TRUE(SamePixels(other.Current(), shown.get()));

    // Equal pixels under a new key: the very frame again, which the writer codes as held.
    VideoFeed same(size);
    same.Take(before);
    const AVBufferRef* buffer = same.Current()->buf[0];
    QImage redrawn = before.copy();
    const std::optional<RowBand> none = VideoFeed::RowsToConvert(before, redrawn, size);
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->Empty());
    same.TakeBand(redrawn, before.cacheKey(), *none);
    EXPECT_EQ(same.Current()->buf[0], buffer);

    // Most rows, another size or format, a picture scaled to the frame: whole conversions.
    QImage most = before;
    Redraw(most, 0, 400, 2);
    EXPECT_FALSE(VideoFeed::RowsToConvert(before, most, size).has_value());
    EXPECT_FALSE(VideoFeed::RowsToConvert(before, after.convertToFormat(QImage::Format_ARGB32), size));
    EXPECT_FALSE(VideoFeed::RowsToConvert(before.scaled(640, 480), after.scaled(640, 480), size));
    EXPECT_FALSE(VideoFeed::RowsToConvert(QImage(), after, size));
}

} // namespace
