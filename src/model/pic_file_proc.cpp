/*
 * Holds one picture file's bytes between LoadFile and Release and turns the file in place.
 * LoadFile reads and checks the bytes and records their orientation. Rotate only composes quarter
 * turns into turn_. SaveFile then tries a lossless JPEG turn and otherwise falls back to Encode,
 * which applies turn_ through Picture and writes the extension's format. The methods that read the
 * picture act only while loaded_ is set, and Release returns every field to its default.
 */
#include "model/pic_file_proc.h"
#include "platform/picture/picture_reader.h"
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <QTransform>

namespace {
PictureTurn FromTransformations(QImageIOHandler::Transformations t) {
    // The reader mirrors and flips first, then turns clockwise.
    PictureTurn turn;
    if (t & QImageIOHandler::TransformationMirror)
        turn = PictureTurn::Mirror().After(turn);
    if (t & QImageIOHandler::TransformationFlip)
        turn = PictureTurn::Flip().After(turn);
    if (t & QImageIOHandler::TransformationRotate90)
        turn = PictureTurn::Clockwise().After(turn);
    return turn;
}

// Only the extension decides the format: "photo.JPG" gives "jpeg" and "scan.tif" gives "tiff". Any
// other suffix passes through lower-cased.
QByteArray FormatOf(const QString& fileName) {
    QByteArray suffix = QFileInfo(fileName).suffix().toLower().toLatin1();
    if (suffix == "jpg" || suffix == "jpe" || suffix == "jfif")
        suffix = "jpeg";
    if (suffix == "tif")
        suffix = "tiff";
    return suffix;
}

bool IsLossy(const QByteArray& format) {
    return format == "jpeg" || format == "webp" || format == "heic" || format == "avif" || format == "jp2";
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed open, a
// short write or a failed commit leaves the old file as it was.
bool WriteWhole(const QString& fileName, const QByteArray& bytes) {
    QSaveFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}
} // namespace

bool TPicFileProc::LoadFile(const QString& fileName) {
    Release();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    const PictureInfo info = ReadPictureInfoFromData(data);
    if (!info.ok)
        return false;
    FileName = fileName;
    data_ = std::move(data);
    orientation_ = FromTransformations(info.transformation);
    loaded_ = true;
    // A JPEG is checked now but decoded only if it has to be encoded again; anything
    // else is decoded now so that a broken file is found before it is touched.
    if (!IsJpeg(data_) && !EnsureUpright()) {
        Release();
        return false;
    }
    return true;
}

bool TPicFileProc::EnsureUpright() {
    if (!upright_.isNull())
        return true;
    if (!loaded_)
        return false;
    upright_ = ReadPictureFromData(data_);
    return !upright_.isNull();
}

void TPicFileProc::Rotate(int direction, int quality) {
    if (!loaded_ || (direction != 0 && direction != 1))
        return;
    turn_ = (direction == 1 ? PictureTurn::Clockwise() : PictureTurn::CounterClockwise()).After(turn_);
    quality_ = quality;
}

QImage TPicFileProc::Picture() const {
    if (!loaded_)
        return QImage();
    // Picture is const, so an undecoded JPEG is decoded here on every call without being kept.
    QImage picture = upright_.isNull() ? ReadPictureFromData(data_) : upright_;
    if (picture.isNull() || turn_.IsIdentity())
        return picture;
    // A quarter turn maps pixels onto pixels: every quality gives the same exact result.
    int degrees = 0;
    // Counts clockwise quarter turns from the identity until they equal turn_. One
    // counter-clockwise turn matches three clockwise ones and gives 270. The 360 bound ends the
    // loop if nothing matches.
    for (PictureTurn t; !(t == turn_) && degrees < 360; t = PictureTurn::Clockwise().After(t))
        degrees += 90;
    const Qt::TransformationMode mode =
        quality_ == ierFast ? Qt::FastTransformation : Qt::SmoothTransformation;
    return picture.transformed(QTransform().rotate(degrees), mode);
}

std::optional<QByteArray> TPicFileProc::Encode(const QByteArray& format) {
    if (!EnsureUpright())
        return std::nullopt;
    const QImage picture = Picture();
    if (picture.isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (IsLossy(format))
        writer.setQuality(kReencodeQuality);
    if (!writer.write(picture))
        return std::nullopt;
    if (format == "jpeg" && IsJpeg(data_)) {
        // Keep the camera's metadata; the pixels are upright now.
        if (auto withMetadata = CopyJpegMetadata(data_, bytes)) {
            bytes = std::move(*withMetadata);
            ResetJpegOrientation(bytes);
        }
    }
    return bytes;
}

bool TPicFileProc::SaveFile() {
    // Cleared first, so a failed save, or one that had nothing to write, never reports a lossless
    // save.
    lastLossless_ = false;
    if (!loaded_)
        return false;
    if (turn_.IsIdentity())
        return true; // nothing to write: encoding again would only lose quality
    const QByteArray format = FormatOf(FileName);
    std::optional<QByteArray> bytes;
    if (format == "jpeg" && IsJpeg(data_)) {
        // The stored blocks are turned by the file's own orientation and the asked turn together,
        // so the written pixels are upright before the tag is reset. When this gives nothing, the
        // picture is encoded again.
        bytes = TurnJpegLossless(data_, turn_.After(orientation_));
        if (bytes) {
            ResetJpegOrientation(*bytes);
            lastLossless_ = true;
        }
    }
    if (!bytes)
        bytes = Encode(format);
    if (!bytes || !WriteWhole(FileName, *bytes)) {
        // A lossless turn that could not be written is not a successful save.
        lastLossless_ = false;
        return false;
    }
    return true;
}

void TPicFileProc::Release() {
    FileName.clear();
    data_.clear();
    upright_ = QImage();
    orientation_ = PictureTurn();
    turn_ = PictureTurn();
    quality_ = ierBilinear;
    loaded_ = false;
}
