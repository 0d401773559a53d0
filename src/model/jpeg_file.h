#pragma once
// Lossless work on JPEG files: quarter turns and flips of the stored DCT blocks
// (libturbojpeg), and the metadata segments around them. Malformed input gives an
// empty result or is left alone; nothing here reads past the bytes it is given.
#include <QByteArray>
#include <optional>

// An element of the symmetry group of the rectangle, acting on picture coordinates
// centred on the picture with y pointing down: (x, y) -> (xx*x + xy*y, yx*x + yy*y).
struct PictureTurn {
    int xx = 1, xy = 0, yx = 0, yy = 1;

    static PictureTurn Clockwise() { return {0, -1, 1, 0}; }
    static PictureTurn CounterClockwise() { return {0, 1, -1, 0}; }
    static PictureTurn Mirror() { return {-1, 0, 0, 1}; }
    static PictureTurn Flip() { return {1, 0, 0, -1}; }
    // This turn applied after the other.
    PictureTurn After(const PictureTurn& first) const {
        return {xx * first.xx + xy * first.yx, xx * first.xy + xy * first.yy, yx * first.xx + yy * first.yx,
                yx * first.xy + yy * first.yy};
    }
    bool IsIdentity() const { return xx == 1 && xy == 0 && yx == 0 && yy == 1; }
    bool operator==(const PictureTurn&) const = default;
};

// True when the bytes are a JPEG libturbojpeg can read the header of.
bool IsJpeg(const QByteArray& data);
// The JPEG with its DCT blocks moved by the turn, every marker copied. Empty when the
// turn would leave partial blocks at an edge untransformed (the picture's size is not
// a multiple of the block size where it matters) or the data cannot be transformed.
std::optional<QByteArray> TurnJpegLossless(const QByteArray& jpeg, const PictureTurn& turn);
// Sets the EXIF orientation (and an XMP tiff:Orientation) to "upright as stored".
// Returns whether a tag was found and changed.
bool ResetJpegOrientation(QByteArray& jpeg);
// target with source's metadata segments (APP1..APP15 and comments) in place of its
// own; target's APP0 (JFIF) header stays first. Empty when either is not a JPEG.
std::optional<QByteArray> CopyJpegMetadata(const QByteArray& source, const QByteArray& target);
