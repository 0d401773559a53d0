/*
 * These tests check DecodeJpegPicture against bytes written by Qt's own JPEG writer. A clean
 * picture must come back as RGB32 with its size and colours intact. Damaged input must give a null
 * image together with a non-empty error. Input that libjpeg only warns about must still give the
 * picture. Each damaged case is made by editing a copy of one encoded two-colour picture.
 */
#include "templet/jpeg_picture.h"
#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// If the write fails, the failure is recorded in the test and the bytes, possibly empty, are still
// returned.
QByteArray EncodeJpeg(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(95);
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

// The left half is blue and the right half, from x = 32, is yellow. The sample points x = 8 and x
// = 56 lie well inside each half, away from the seam where JPEG blurs the colours.
QImage TwoColourPicture() {
    QImage image(64, 32, QImage::Format_RGB32);
    image.fill(QColor(20, 60, 200));
    QPainter p(&image);
    p.fillRect(32, 0, 32, 32, QColor(230, 210, 30));
    return image;
}

TEST(DecodeJpegPicture, DecodesWhatAnotherEncoderWrote) {
    QString error;
    const QImage image = DecodeJpegPicture(EncodeJpeg(TwoColourPicture()), &error);
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    EXPECT_EQ(image.size(), QSize(64, 32));
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    const QColor left = image.pixelColor(8, 16), right = image.pixelColor(56, 16);
    EXPECT_NEAR(left.blue(), 200, 6);
    EXPECT_NEAR(left.red(), 20, 6);
    EXPECT_NEAR(right.red(), 230, 6);
    EXPECT_NEAR(right.green(), 210, 6);
}

TEST(DecodeJpegPicture, DamagedPicturesAreErrorsNotCrashes) {
    const QByteArray good = EncodeJpeg(TwoColourPicture());
    QByteArray noFrame = good;
    // Requiring a position above 0 makes sure the marker was found; indexOf gives -1 when it is
    // missing.
    const qsizetype frame = good.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(frame, 0);
    noFrame[frame + 1] = '\xC8'; // the frame header's marker becomes a reserved one
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"not a picture", QByteArray("just some text, certainly not a JPEG")},
        {"header only", good.left(200)},
        {"a PNG", QByteArray::fromHex("89504e470d0a1a0a0000000d49484452")},
        {"no frame header", noFrame},
    };
    for (const auto& c : cases) {
        QString error;
        // Both checks are needed: each damaged input must give a null image and also leave a
        // reason in the error text.
        EXPECT_TRUE(DecodeJpegPicture(c.bytes, &error).isNull()) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
}

// What libjpeg only warns about still gives a picture: stray bytes between two markers
// (also where the first marker after the start was damaged), and data that ends before
// the last rows (those come out grey).
TEST(DecodeJpegPicture, WarningsStillGiveThePicture) {
    const QByteArray good = EncodeJpeg(TwoColourPicture());
    const qsizetype scan = good.indexOf(QByteArray("\xFF\xDA", 2));
    ASSERT_GT(scan, 0);
    QByteArray junk = good;
    junk.insert(scan, QByteArray("stray bytes"));
    // Dropping the last 40 bytes loses the end of the scan, so only the bottom rows are affected.
    QByteArray cut = good.left(good.size() - 40);
    QByteArray firstMarker = good;
    // Byte 2 is the first byte of the marker that follows the two-byte start marker.
    firstMarker[2] = 0;
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"junk before the scan", junk}, {"cut in the scan", cut}, {"first marker damaged", firstMarker}};
    for (const auto& c : cases) {
        QString error;
        const QImage image = DecodeJpegPicture(c.bytes, &error);
        ASSERT_FALSE(image.isNull()) << c.name << ": " << error.toStdString();
        EXPECT_EQ(image.size(), QSize(64, 32)) << c.name;
        // The sample is taken at row 4, near the top, so the grey rows left by the cut case do not
        // reach it.
        const QColor left = image.pixelColor(8, 4);
        EXPECT_NEAR(left.blue(), 200, 6) << c.name;
        EXPECT_NEAR(left.red(), 20, 6) << c.name;
    }
}

} // namespace
