/*
 * Checks the picture reader's four entry points against pictures built in memory: the read from a
 * path, the read from bytes, the size and format probe, and the read-ahead. Each test writes
 * encoded fixtures into a temporary folder and reads them back. It compares sizes, and pixels
 * sampled with the tolerant Near check against pictures that Qt turned or mirrored, since JPEG is
 * lossy. The read-ahead test instead demands exact equality with a plain read.
 */
#include "picture_fixtures.h"
#include "platform/picture/picture_reader.h"
#include "temp_dir.h"
#include <QTransform>
#include <gtest/gtest.h>

namespace {
using namespace fixtures;

// Each orientation tag must be undone on reading. Tags 6 and 8 turn the stored 64x32 picture into
// a 32x64 upright one, and ReadPictureInfo must already report that turned size.
TEST(PictureReader, ReadsExifOrientedJpegsUpright) {
    const QImage stored = Quadrants(64, 32);
    const struct {
        int orientation;
        QImage upright;
    } cases[] = {
        {1, stored},
        {2, stored.mirrored(true, false)},
        {3, stored.transformed(QTransform().rotate(180))},
        {6, stored.transformed(QTransform().rotate(90))},
        {8, stored.transformed(QTransform().rotate(-90))},
    };
    TestDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "orientation " << c.orientation);
        const QString file = dir.File(QString("o%1.jpg").arg(c.orientation));
        ASSERT_TRUE(
            WriteFile(file, WithSegment(Encode(stored, "jpeg", 95), ExifSegment(c.orientation, "Cam"))));

        const PictureInfo info = ReadPictureInfo(file);
        ASSERT_TRUE(info.ok);
        EXPECT_EQ(info.size, c.upright.size());
        EXPECT_EQ(info.format, "jpeg");

        // Both the path reader and the bytes reader are held to the same upright result. The four
        // samples sit at quadrant centres, away from the borders between the quadrants.
        for (const QImage& image : {ReadPicture(file), ReadPictureFromData(ReadFile(file))}) {
            ASSERT_EQ(image.size(), c.upright.size());
            const int w = image.width(), h = image.height();
            for (const QPoint p : {QPoint(w / 4, h / 4), QPoint(3 * w / 4, h / 4), QPoint(w / 4, 3 * h / 4),
                                   QPoint(3 * w / 4, 3 * h / 4)})
                EXPECT_TRUE(Near(image.pixel(p), c.upright.pixel(p))) << p.x() << "," << p.y();
        }
    }
}

TEST(PictureReader, ScaledDecodingCoversTheHintAndNeverEnlarges) {
    TestDir dir;
    const QString landscape = dir.File("big.jpg");
    ASSERT_TRUE(WriteFile(landscape, Encode(Quadrants(640, 480), "jpeg")));
    const QString turned = dir.File("turned.jpg");
    ASSERT_TRUE(WriteFile(turned, WithSegment(Encode(Quadrants(640, 480), "jpeg"), ExifSegment(6, "Cam"))));
    const QString png = dir.File("big.png");
    ASSERT_TRUE(WriteFile(png, Encode(Quadrants(300, 200), "png")));
    const struct {
        QString file;
        // The scale is the larger of the two hint ratios, so both sides of the hint are reached,
        // and the size is rounded up. For 640x480 with hint 100x100 the scale is 100/480, giving
        // 133.3 wide, hence 134. The PNG of 300x200 with hint 30x30 scales by 30/200 to 45x30. A
        // hint larger than the picture, or an empty one, leaves the full size.
        QSize hint, expected;
    } cases[] = {
        {landscape, {100, 100}, {134, 100}}, // the shape is kept, the hint covered
        {landscape, {160, 60}, {160, 120}},
        {turned, {100, 100}, {100, 134}}, // the hint applies to the
                                          // upright picture
        {landscape, {2000, 2000}, {640, 480}},
        {landscape, QSize(), {640, 480}},
        {png, {30, 30}, {45, 30}},
    };
    for (const auto& c : cases) {
        const QImage image = ReadPicture(c.file, c.hint);
        EXPECT_EQ(image.size(), c.expected)
            << c.file.toStdString() << " hint " << c.hint.width() << "x" << c.hint.height();
        // The top-left sample shows that the turned file is rotated as well as scaled: turning
        // brings a different quadrant into that corner.
        EXPECT_TRUE(Near(image.pixel(image.width() / 4, image.height() / 4),
                         c.file == turned ? qRgb(0, 0, 255) : qRgb(255, 0, 0)));
    }
}

// A picture read ahead on the worker is exactly what a plain read gives, and only for the
// same file, unchanged, with the same hint.
TEST(PictureReader, ReadingAheadNeverChangesWhatIsRead) {
    TestDir dir;
    const QString photo = dir.File("photo.jpg");
    const QString other = dir.File("other.jpg");
    const QString broken = dir.File("broken.jpg");
    ASSERT_TRUE(WriteFile(photo, Encode(Quadrants(640, 480), "jpeg")));
    ASSERT_TRUE(WriteFile(other, Encode(Quadrants(320, 240).mirrored(true, false), "jpeg")));
    ASSERT_TRUE(WriteFile(broken, "\xFF\xD8\xFF\xE0 nothing more"));
    // Plain reads are taken before any read-ahead, so they serve as the reference results.
    const QImage plain = ReadPicture(photo, QSize(200, 150));
    const QImage plainOther = ReadPicture(other, QSize(200, 150));
    ASSERT_FALSE(plain.isNull());
    ASSERT_FALSE(plainOther.isNull());

    // The same file and hint: the result read ahead, pixel for pixel.
    ReadPictureAhead(photo, QSize(200, 150));
    EXPECT_EQ(ReadPicture(photo, QSize(200, 150)), plain);
    // Another hint or another file: read as usual.
    ReadPictureAhead(photo, QSize(100, 75));
    EXPECT_EQ(ReadPicture(photo, QSize(200, 150)), plain);
    EXPECT_EQ(ReadPicture(other, QSize(200, 150)), plainOther);
    // A file replaced after it was read ahead is read again.
    const QString moving = dir.File("moving.jpg");
    ASSERT_TRUE(WriteFile(moving, Encode(Quadrants(640, 480), "jpeg")));
    ReadPictureAhead(moving, QSize(200, 150));
    // The file's contents change on disk after it was read ahead, so the picture read ahead from
    // the old contents must not be handed back.
    ASSERT_TRUE(WriteFile(moving, ReadFile(other)));
    EXPECT_EQ(ReadPicture(moving, QSize(200, 150)), plainOther);
    // A broken file read ahead still gives its reason.
    ReadPictureAhead(broken, QSize(10, 10));
    QString error;
    EXPECT_TRUE(ReadPicture(broken, QSize(10, 10), &error).isNull());
    EXPECT_FALSE(error.isEmpty());
}

// Each broken input must give a null image and a reason from the path reader, and a null image
// from the bytes reader, which takes no error argument.
TEST(PictureReader, BrokenFilesGiveAReasonNotAPicture) {
    TestDir dir;
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"garbage.jpg", "\xFF\xD8\xFF\xE0 nothing more"}, {"empty.png", ""}, {"text.png", "hello"}};
    for (const auto& c : cases) {
        const QString file = dir.File(c.name);
        ASSERT_TRUE(WriteFile(file, c.bytes));
        QString error;
        EXPECT_TRUE(ReadPicture(file, QSize(10, 10), &error).isNull()) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        EXPECT_TRUE(ReadPictureFromData(c.bytes).isNull()) << c.name;
    }
    // A missing file is a failed probe, not an empty success.
    EXPECT_FALSE(ReadPictureInfo(dir.File("missing.jpg")).ok);
}
} // namespace
