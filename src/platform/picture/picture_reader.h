#pragma once
// The one way the program reads picture files: thumbnails, previews, rotation and
// movie frames all come through here, so every picture is seen upright as its EXIF
// orientation says.
#include <QByteArray>
#include <QImage>
#include <QImageIOHandler>
#include <QSize>
#include <QString>

struct PictureInfo {
    bool ok = false;
    QSize size;        // as seen upright (orientation applied)
    QByteArray format; // "jpeg", "png", ...
    QString error;     // why it could not be read
    // What the stored pixels need to be seen upright (from the EXIF orientation).
    QImageIOHandler::Transformations transformation = QImageIOHandler::TransformationNone;
};

// Size and format without decoding the pixels.
PictureInfo ReadPictureInfo(const QString& fileName);
PictureInfo ReadPictureInfoFromData(const QByteArray& data);

// Decodes the first picture of the file, upright. With a non-empty hint the picture
// is decoded at the smallest size that still covers the hint (keeping its shape);
// JPEGs are then scaled down by the DCT while decoding, which is much faster and
// lighter for camera photos. Never enlarges. A null image on failure, with the reason
// in *error when given.
QImage ReadPicture(const QString& fileName, QSize coverHint = QSize(), QString* error = nullptr);
QImage ReadPictureFromData(const QByteArray& data, QSize coverHint = QSize(), QString* error = nullptr);

// Starts decoding the file on a worker thread, as ReadPicture(fileName, coverHint) would.
// The next ReadPicture of that file with that hint takes the result (waiting for it if
// need be) instead of decoding again, unless the file has changed since; any other call
// decodes as usual. One picture is read ahead at a time: a new call drops the one before
// when it was not taken.
void ReadPictureAhead(const QString& fileName, QSize coverHint = QSize());
// Drops a picture read ahead and not taken (a decoding under way still ends on its own).
void ForgetPictureAhead();
