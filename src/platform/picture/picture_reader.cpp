#include "platform/picture/picture_reader.h"
#include <QBuffer>
#include <QImageReader>
#include <cmath>

namespace {
bool SwapsSides(QImageIOHandler::Transformations t) {
    return t & QImageIOHandler::TransformationRotate90;
}

PictureInfo Info(QImageReader& reader) {
    PictureInfo info;
    reader.setAutoTransform(true);
    if (!reader.canRead()) {
        info.error = reader.errorString();
        return info;
    }
    QSize size = reader.size();
    if (!size.isValid()) {
        info.error = QStringLiteral("unknown picture size");
        return info;
    }
    info.transformation = reader.transformation();
    if (SwapsSides(info.transformation))
        size.transpose();
    info.ok = true;
    info.size = size;
    info.format = reader.format();
    return info;
}

QImage Read(QImageReader& reader, QSize coverHint, QString* error) {
    reader.setAutoTransform(true);
    if (coverHint.isValid() && !coverHint.isEmpty()) {
        QSize stored = reader.size(); // before orientation
        if (stored.isValid() && !stored.isEmpty()) {
            QSize hint = coverHint;
            if (SwapsSides(reader.transformation()))
                hint.transpose();
            const double scale =
                std::max(double(hint.width()) / stored.width(), double(hint.height()) / stored.height());
            if (scale < 1.0) {
                const int w = std::max(1, int(std::ceil(stored.width() * scale)));
                const int h = std::max(1, int(std::ceil(stored.height() * scale)));
                reader.setScaledSize(QSize(w, h));
            }
        }
    }
    QImage image = reader.read();
    if (image.isNull() && error)
        *error = reader.errorString();
    return image;
}
} // namespace

PictureInfo ReadPictureInfo(const QString& fileName) {
    QImageReader reader(fileName);
    return Info(reader);
}

PictureInfo ReadPictureInfoFromData(const QByteArray& data) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return Info(reader);
}

QImage ReadPicture(const QString& fileName, QSize coverHint, QString* error) {
    QImageReader reader(fileName);
    return Read(reader, coverHint, error);
}

QImage ReadPictureFromData(const QByteArray& data, QSize coverHint, QString* error) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return Read(reader, coverHint, error);
}
