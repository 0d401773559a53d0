#pragma once
// Picture adjustments of the adjust dialog, on plain QImages.
#include <QImage>
#include <QRect>

// Brightness is added to every channel (-255 to 255); contrast -100 to 100 spreads the
// channels around mid grey (0 leaves them); saturation -100 to 100 (0 leaves them).
QImage AdjustBrightnessContrast(const QImage& picture, int brightness, int contrast, int saturation = 0);

// Removes red eyes inside the area (picture pixels): strongly red pixels lose their red
// excess. Answers the number of pixels changed.
int RemoveRedEyes(QImage& picture, const QRect& area);

// Finds areas that look like red pupils: small, compact, roughly round blobs of
// strongly red pixels. Conservative: anything large or spread out is left alone.
QList<QRect> FindRedEyes(const QImage& picture);
