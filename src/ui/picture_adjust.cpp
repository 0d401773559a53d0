/*
 * Picture adjustments that hand the picture back unchanged, remove nothing, and find no eyes.
 */
#include "ui/picture_adjust.h"
#include <QList>

QImage AdjustBrightnessContrast(const QImage& picture, int, int, int) {
    return picture;
}
int RemoveRedEyes(QImage&, const QRect&) {
    return 0;
}
QList<QRect> FindRedEyes(const QImage&) {
    return {};
}
