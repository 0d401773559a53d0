#include "model/photo.h"
#include "model/pic_file_proc.h"
#include "picture_fixtures.h"
#include "platform/picture/picture_reader.h"
#include "temp_dir.h"
#include <QTransform>
#include <gtest/gtest.h>

namespace {
using namespace fixtures;

// Turns the photo's file through TPhoto::Rotate and reports how many times the photo
// said its picture was rotated.
int RotatePhoto(const QString& file, int direction, int quality, TPicFileProc& processor) {
    TPhoto photo(file, 0);
    photo.ClearModified();
    int rotated = 0;
    photo.OnChange = [&](TPhoto*, int code, int) { rotated += code == TPhoto::ChangeRotated; };
    photo.Rotate(direction, quality, processor);
    EXPECT_FALSE(photo.Modified);
    return rotated;
}

// The colours at the centres of the four quadrants, reading order.
std::vector<QRgb> QuadrantColours(const QImage& image) {
    const int w = image.width(), h = image.height();
    return {image.pixel(w / 4, h / 4), image.pixel(3 * w / 4, h / 4), image.pixel(w / 4, 3 * h / 4),
            image.pixel(3 * w / 4, 3 * h / 4)};
}

void ExpectSameQuadrants(const QImage& actual, const QImage& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    const auto a = QuadrantColours(actual), e = QuadrantColours(expected);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Near(a[i], e[i])) << "quadrant " << i << ": " << std::hex << a[i] << " vs " << e[i];
}

TEST(PicFileProc, PngTurnsMoveEveryPixelExactly) {
    QImage source(3, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            source.setPixel(x, y, qRgb(40 * x, 100 * y, 7 * (x + 3 * y)));
    const struct { int direction, quality; } cases[] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}};
    TestDir dir;
    TPicFileProc processor;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction << " quality " << c.quality);
        const QString file = dir.File("p.png");
        ASSERT_TRUE(WriteFile(file, Encode(source, "png")));
        EXPECT_EQ(RotatePhoto(file, c.direction, c.quality, processor), 1);
        const QImage turned = ReadPicture(file);
        ASSERT_EQ(turned.size(), QSize(2, 3));
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 2; ++x) {
                // Clockwise, the left column becomes the top row read upwards.
                const QRgb expected = c.direction == 1 ? source.pixel(y, 1 - x) : source.pixel(2 - y, x);
                EXPECT_EQ(turned.pixel(x, y), expected) << x << "," << y;
            }
        }
    }
}

TEST(PicFileProc, JpegQuarterTurnsAreLosslessAndKeepTheExifBlock) {
    TestDir dir;
    const QString file = dir.File("camera.JPG");
    const QByteArray original = WithSegment(Encode(Quadrants(64, 32), "jpeg"), ExifSegment(1, "PictavoCam"));
    ASSERT_TRUE(WriteFile(file, original));
    const QImage before = ReadPicture(file);

    TPicFileProc processor;
    EXPECT_EQ(RotatePhoto(file, 1, TPicFileProc::ierBicubic, processor), 1);
    EXPECT_TRUE(processor.LastSaveWasLossless());
    const QByteArray once = ReadFile(file);
    EXPECT_TRUE(once.contains("PictavoCam"));
    EXPECT_EQ(ExifOrientation(once), 1);
    ExpectSameQuadrants(ReadPicture(file), before.transformed(QTransform().rotate(90)));

    // Three more turns bring back the very same DCT blocks: the decoded pixels match
    // exactly, which no decode-and-encode cycle would achieve.
    for (int i = 0; i < 3; ++i)
        RotatePhoto(file, 1, TPicFileProc::ierFast, processor);
    EXPECT_EQ(ReadPicture(file), before);
    EXPECT_TRUE(ReadFile(file).contains("PictavoCam"));
}

TEST(PicFileProc, TurnsStartFromThePictureAsTheUserSeesIt) {
    // Stored pixels with an EXIF orientation, turned either way. Sizes that are whole
    // blocks turn losslessly; others are encoded again, keeping the EXIF block.
    const struct {
        int orientation, direction;
        QSize stored;
        bool lossless;
    } cases[] = {
        {1, 1, {64, 32}, true}, {6, 1, {64, 32}, true},  {6, 0, {64, 32}, true},  {3, 0, {64, 32}, true},
        {8, 1, {64, 32}, true}, {6, 1, {60, 30}, false}, {1, 0, {30, 20}, false},
    };
    TestDir dir;
    TPicFileProc processor;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "orientation " << c.orientation << " direction " << c.direction
                                        << " size " << c.stored.width() << "x" << c.stored.height());
        const QString file = dir.File("o.jpeg");
        ASSERT_TRUE(
            WriteFile(file, WithSegment(Encode(Quadrants(c.stored.width(), c.stored.height()), "jpeg", 95),
                                        ExifSegment(c.orientation, "PictavoCam"))));
        const QImage upright = ReadPicture(file);
        EXPECT_EQ(RotatePhoto(file, c.direction, TPicFileProc::ierBilinear, processor), 1);
        EXPECT_EQ(processor.LastSaveWasLossless(), c.lossless);
        const QByteArray turned = ReadFile(file);
        EXPECT_EQ(ExifOrientation(turned), 1);
        EXPECT_TRUE(turned.contains("PictavoCam"));
        ExpectSameQuadrants(ReadPicture(file),
                            upright.transformed(QTransform().rotate(c.direction == 1 ? 90 : -90)));
    }
}

TEST(PicFileProc, PicturesThatCannotBeReadOrWrittenStayAsTheyWere) {
    TestDir dir;
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"broken.jpg", "\xFF\xD8\xFF garbage, not a picture"},
        {"empty.png", ""},
        {"picture.unknownformat", Encode(Quadrants(8, 4), "png")}, // readable, but no writer for the name
    };
    TPicFileProc processor;
    for (const auto& c : cases) {
        const QString file = dir.File(c.name);
        ASSERT_TRUE(WriteFile(file, c.bytes));
        EXPECT_EQ(RotatePhoto(file, 1, TPicFileProc::ierBilinear, processor), 0) << c.name;
        EXPECT_EQ(ReadFile(file), c.bytes) << c.name;
    }
    // A direction that is not a turn writes nothing, lossy or not, and the photo still
    // reports the rotate it was asked for once (the file is what it was, so the shown
    // picture stays right). A file that cannot be read reports nothing, as above.
    const struct {
        const char* name;
        int direction;
    } noTurns[] = {{"same.jpg", 2}, {"same.jpg", -1}, {"same.png", 2}, {"same.png", 7}};
    for (const auto& c : noTurns) {
        SCOPED_TRACE(testing::Message() << c.name << " direction " << c.direction);
        const QString file = dir.File(c.name);
        const QByteArray bytes = Encode(Quadrants(30, 20), QString(c.name).endsWith("jpg") ? "jpeg" : "png");
        ASSERT_TRUE(WriteFile(file, bytes));
        EXPECT_EQ(RotatePhoto(file, c.direction, TPicFileProc::ierBilinear, processor), 1);
        EXPECT_FALSE(processor.LastSaveWasLossless());
        EXPECT_EQ(ReadFile(file), bytes);
    }
    EXPECT_EQ(RotatePhoto(dir.File("broken.jpg"), 2, TPicFileProc::ierBilinear, processor), 0);
}
} // namespace
