#pragma once
// The picture file processor: turns a picture file by quarter turns in place.
//
// A picture is turned as the user sees it: its EXIF orientation is applied first and
// the file is written upright, with the orientation tag reset. JPEG files are turned
// losslessly by moving their DCT blocks, metadata kept, whenever the picture's size
// allows it; otherwise, and for every other format, the picture is encoded again
// (lossy formats at high quality). A file is replaced only once its new content is
// completely written.
#include "model/jpeg_file.h"
#include <QByteArray>
#include <QImage>
#include <QString>

class TPicFileProc {
public:
    // Rotation qualities, named after the options' "Rotate Mode" texts.
    enum : int { ierFast = 0, ierBilinear = 1, ierBicubic = 2 };
    // Quality used when a lossy picture has to be encoded again.
    static constexpr int kReencodeQuality = 95;

    TPicFileProc() = default;
    TPicFileProc(const TPicFileProc&) = delete;
    TPicFileProc& operator=(const TPicFileProc&) = delete;

    QString FileName;

    // Reads the file; false (and nothing held) when it cannot be read as a picture.
    bool LoadFile(const QString& fileName);
    // Direction 0: a quarter turn counter-clockwise; 1: clockwise; anything else:
    // nothing. Quality is 0, 1 or 2 (ierFast, ierBilinear, ierBicubic).
    void Rotate(int direction, int quality);
    // Writes the turned picture back to FileName in the format its extension names.
    // True when the file now holds the turned picture (or nothing was turned); false
    // when it could not be written, the file then being as it was.
    bool SaveFile();
    void Release();

    // The picture as it will be saved: upright and turned. Null when nothing is loaded.
    QImage Picture() const;
    // Whether the last successful SaveFile moved JPEG blocks rather than encoding again.
    bool LastSaveWasLossless() const { return lastLossless_; }

private:
    QByteArray data_;
    QImage upright_;          // decoded on demand: a lossless JPEG turn needs no pixels
    PictureTurn orientation_; // what the stored pixels need to be seen upright
    PictureTurn turn_;        // the quarter turns asked for since loading
    int quality_ = ierBilinear;
    bool loaded_ = false;
    bool lastLossless_ = false;

    bool EnsureUpright();
    std::optional<QByteArray> Encode(const QByteArray& format);
};
