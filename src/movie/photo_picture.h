#pragma once
// The photo of the page in progress, decoded once for all its uses in a movie: its box
// on the page, the framing animation and the framed still. It is decoded at the size
// its largest use needs (the framed view on the page), which lets large JPEGs be
// scaled down by the DCT while decoding, and only one photo is held at a time.
#include "platform/mcl/mcl_image.h"
#include <QSize>
#include <QString>
#include <memory>

class PhotoPicture {
public:
    PhotoPicture();
    ~PhotoPicture();
    PhotoPicture(const PhotoPicture&) = delete;
    PhotoPicture& operator=(const PhotoPicture&) = delete;

    // Makes the photo in `file` the held one, decoded large enough for a page of
    // pageSize with its two photo areas. The photo held before is released, unless it
    // is the same file and already large enough. A file that cannot be read gives a
    // neutral placeholder that shows the file name; Readable() then answers false.
    void Use(const QString& file, QSize pageSize, QSize landscapeArea, QSize portraitArea);
    // Starts decoding `file` on a worker for a later Use with the same page, so that the
    // decoding overlaps the frames made until then. Changes nothing that Use gives.
    void ReadAhead(const QString& file, QSize pageSize, QSize landscapeArea, QSize portraitArea) const;
    // Frees the held photo.
    void Release();

    const QString& File() const { return file_; }
    // The photo's upright size as stored in its file (the placeholder's own size for a
    // file that cannot be read). Geometry is computed from it, so a scaled decoding
    // never moves the photo on the page.
    QSize StoredSize() const { return storedSize_; }
    HMCLIMG Image() const { return image_.get(); }
    bool Readable() const { return readable_; }
    // Why the last file could not be read; empty when it could.
    const QString& Error() const { return error_; }

    // How large a pw x ph photo must be decoded to serve a page of pageSize: its framed
    // view and its place in the box area of its shape.
    // stretch is the page's pixel stretch (TPhotoTransition::ShownWidth).
    static QSize NeededSize(QSize stored, QSize pageSize, QSize landscapeArea, QSize portraitArea,
                            double stretch = 1.0);
    // The pixel stretch of the pages the photos are drawn on: 1 for square pixels.
    void SetPixelStretch(double stretch) { pixelStretch_ = stretch; }

private:
    struct ImageFree {
        void operator()(MclImage* image) const { MclImgFree(image); }
    };
    void MakePlaceholder(const QString& file);

    std::unique_ptr<MclImage, ImageFree> image_;
    QString file_;
    QSize storedSize_;
    QSize decodedFor_; // the size the decoding covers
    bool readable_ = false;
    QString error_;
    double pixelStretch_ = 1.0;
};
