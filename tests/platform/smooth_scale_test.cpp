// Scaling a page that differs from the one before in a band of rows scales that band
// only: the result must be the very one a whole scaling gives.
#include "platform/mcl/smooth_scale.h"
#include "grain_picture.h"
#include <gtest/gtest.h>

namespace {

struct ScaleCase {
    const char* name;
    QSize from, to;
    int top, bottom; // the rows drawn anew
    bool band;       // scaled as a band
};

TEST(SmoothScale, ABandOfRowsGivesTheResultAWholeScalingGives) {
    const ScaleCase cases[] = {
        {"a DVD page, a description line", {800, 600}, {720, 480}, 452, 497, true},
        {"a DVD page, one row", {800, 600}, {720, 480}, 301, 302, true},
        {"a DVD page, the top rows", {800, 600}, {720, 480}, 0, 7, true},
        {"a DVD page, the bottom rows", {800, 600}, {720, 480}, 590, 600, true},
        {"a page halved", {1600, 1200}, {800, 600}, 700, 760, true},
        {"a page enlarged by 3:2", {600, 400}, {900, 600}, 150, 170, false},
        {"rows that map onto no small block", {701, 467}, {434, 289}, 100, 120, false},
        {"most rows", {800, 600}, {720, 480}, 10, 590, false},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage before = GrainPicture(c.from, 1);
        QImage after = before.copy();
        const QImage fresh = GrainPicture(c.from, 2);
        for (int y = c.top; y < c.bottom; ++y)
            std::memcpy(after.scanLine(y), fresh.constScanLine(y), static_cast<size_t>(c.from.width()) * 4);
        const QImage expected = after.scaled(c.to, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

        // A page after a page of the same sizes, as a slideshow scales them.
        SmoothScaled(GrainPicture(c.from, 5), c.to.width(), c.to.height());
        EXPECT_EQ(SmoothScaled(before, c.to.width(), c.to.height()),
                  before.scaled(c.to, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        const long long bands = SmoothScaledBands();
        const QImage result = SmoothScaled(after, c.to.width(), c.to.height());
        EXPECT_EQ(SmoothScaledBands() - bands, c.band ? 1 : 0);
        ASSERT_EQ(result.size(), c.to);
        EXPECT_EQ(result.format(), expected.format());
        EXPECT_TRUE(result == expected) << "the pieced result differs from a whole scaling";
    }
}

TEST(SmoothScale, EqualPixelsGiveTheResultBeforeAndOtherPicturesAWholeScaling) {
    const QImage page = GrainPicture({800, 600}, 1);
    SmoothScaled(GrainPicture({800, 600}, 5), 720, 480);
    const QImage first = SmoothScaled(page, 720, 480);
    // Equal pixels under a new key: a copy of the result of before, not scaled again.
    const long long bands = SmoothScaledBands();
    const QImage again = SmoothScaled(page.copy(), 720, 480);
    EXPECT_EQ(again, first);
    EXPECT_NE(again.cacheKey(), first.cacheKey());
    EXPECT_EQ(SmoothScaledBands() - bands, 1);
    // Another target size, another source size, alpha: scaled whole, as Qt does.
    const QImage other = GrainPicture({800, 600}, 3);
    EXPECT_EQ(SmoothScaled(other, 640, 480), other.scaled(640, 480, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    // Scaled once, as a photo to its place: not kept, so not reused either.
    const QImage photo = GrainPicture({900, 600}, 6);
    SmoothScaled(photo, 450, 300);
    const long long kept = SmoothScaledBands();
    EXPECT_EQ(SmoothScaled(photo.copy(), 450, 300), photo.scaled(450, 300, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    EXPECT_EQ(SmoothScaledBands(), kept);
    const QImage alpha = GrainPicture({400, 300}, 4).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(SmoothScaled(alpha, 360, 240), alpha.scaled(360, 240, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

} // namespace
