#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

// Decodes one JPEG picture held in memory into a 24-bit bitmap (QImage::Format_RGB32).
// A corrupt, truncated or unsupported picture gives a null image and the decoder's
// reason in *error; it never ends the program.
QImage DecodeJpegPicture(const QByteArray& bytes, QString* error);
