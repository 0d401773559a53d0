/*
 * Tests the byte-level JPEG metadata helpers. ResetJpegOrientation rewrites the orientation in
 * place, and CopyJpegMetadata carries a camera file's metadata into a freshly encoded picture.
 * Inputs are fixture pictures with EXIF or XMP segments spliced in, plus broken and non-JPEG bytes
 * that must be left alone.
 */
#include "model/jpeg_file.h"
#include "picture_fixtures.h"
#include <gtest/gtest.h>

namespace {
using namespace fixtures;

TEST(JpegFile, OrientationResetFindsTheTagInEitherByteOrderAndSurvivesBrokenSegments) {
    const QByteArray jpeg = Encode(Quadrants(16, 16), "jpeg");
    // The explicit length 29 keeps the NUL that ends the XMP identifier. The payload holds the
    // orientation both as an attribute and as an element.
    const QByteArray xmpPayload = QByteArray("http://ns.adobe.com/xap/1.0/\0", 29) +
                                  "<x tiff:Orientation=\"8\"/><tiff:Orientation>6</tiff:Orientation>";
    // APP1 marker, then a big-endian length that counts its own two bytes: a 92-byte payload gives
    // 94, written as bytes 0 and 94.
    const QByteArray xmp = QByteArray("\xFF\xE1", 2) + char((xmpPayload.size() + 2) >> 8) +
                           char((xmpPayload.size() + 2) & 0xFF) + xmpPayload;
    const struct {
        const char* what;
        QByteArray bytes;
        bool changed;
        int orientation; // after the reset; -1 when there is no EXIF block
    } cases[] = {
        {"little-endian", WithSegment(jpeg, ExifSegment(6, "Cam")), true, 1},
        {"big-endian", WithSegment(jpeg, ExifSegment(3, "Cam", true)), true, 1},
        {"already upright", WithSegment(jpeg, ExifSegment(1, "Cam")), false, 1},
        {"XMP only", WithSegment(jpeg, xmp), true, -1},
        {"no metadata", jpeg, false, -1},
        {"segment longer than the file", WithSegment(jpeg, ExifSegment(6, "Cam")).left(30), false, -1},
        {"segment length below two", jpeg.left(2) + QByteArray("\xFF\xE1\x00\x01", 4) + jpeg.mid(2), false,
         -1},
        {"IFD offset outside",
         WithSegment(jpeg, ExifSegment(6, "Cam").left(14) + QByteArray("\xFF\xFF\x00\x00", 4) +
                               ExifSegment(6, "Cam").mid(18)),
         false, 6},
        {"not a JPEG", "\x89PNG\r\n", false, -1},
        {"empty", "", false, -1},
    };
    for (const auto& c : cases) {
        QByteArray bytes = c.bytes;
        EXPECT_EQ(ResetJpegOrientation(bytes), c.changed) << c.what;
        // The reset never changes the size, even where it rewrites the value.
        EXPECT_EQ(bytes.size(), c.bytes.size()) << c.what;
        EXPECT_EQ(ExifOrientation(bytes), c.orientation) << c.what;
    }
    QByteArray withXmp = WithSegment(jpeg, xmp);
    ResetJpegOrientation(withXmp);
    // Both XMP forms are set to 1, one digit replacing one digit, so the length stays the same.
    EXPECT_TRUE(withXmp.contains("tiff:Orientation=\"1\"/><tiff:Orientation>1<"));
}

TEST(JpegFile, MetadataMovesToAnEncodedPictureAfterItsJfifHeader) {
    const QByteArray camera = WithSegment(Encode(Quadrants(16, 16), "jpeg"), ExifSegment(6, "PictavoCam"));
    const QByteArray encoded = Encode(Quadrants(16, 16), "jpeg", 50);
    const auto merged = CopyJpegMetadata(camera, encoded);
    ASSERT_TRUE(merged.has_value());
    EXPECT_TRUE(merged->startsWith("\xFF\xD8\xFF\xE0")); // JFIF stays first
    EXPECT_TRUE(merged->contains("PictavoCam"));
    EXPECT_EQ(ExifOrientation(*merged), 6);
    EXPECT_TRUE(merged->endsWith(encoded.right(64))); // the encoded scan is untouched
    EXPECT_TRUE(IsJpeg(*merged));
    // No result when either input is not a whole JPEG, including a truncated encoded one.
    EXPECT_FALSE(CopyJpegMetadata("not a jpeg", encoded).has_value());
    EXPECT_FALSE(CopyJpegMetadata(camera, encoded.left(10)).has_value());
}
} // namespace
