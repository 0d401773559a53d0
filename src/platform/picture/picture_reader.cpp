#include "platform/picture/picture_reader.h"
#include <QImageIOHandler>
#include <QImageReader>
#include <cmath>

namespace {
bool SwapsSides(QImageIOHandler::Transformations t) { return t & QImageIOHandler::TransformationRotate90; }
} // namespace

PictureInfo ReadPictureInfo(const QString& fileName) {
    PictureInfo info;
    QImageReader reader(fileName);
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
    if (SwapsSides(reader.transformation()))
        size.transpose();
    info.ok = true;
    info.size = size;
    info.format = reader.format();
    return info;
}

QImage ReadPicture(const QString& fileName, QSize coverHint, QString* error) {
    QImageReader reader(fileName);
    reader.setAutoTransform(true);
    if (coverHint.isValid() && !coverHint.isEmpty()) {
        QSize stored = reader.size(); // before orientation
        if (stored.isValid() && !stored.isEmpty()) {
            QSize hint = coverHint;
            if (SwapsSides(reader.transformation()))
                hint.transpose();
            const double scale = std::max(double(hint.width()) / stored.width(),
                                          double(hint.height()) / stored.height());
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
