#pragma once
// Smooth scaling that reuses its last result. A slideshow scales page after page of the
// same size to the frame, and most differ from the page before in a band of rows only.
#include <QImage>

// source scaled smoothly to width x height: the very pixels QImage::scaled gives with
// Qt::SmoothTransformation. The last Format_RGB32 source scaled on this thread is kept with
// its result when it had the sizes of the scaling before it; when the next one has the same size, goes to the same size and differs from
// it in a band of rows only, only the rows of the result that the band reaches are scaled
// again (where whole blocks of a few source rows map onto whole blocks of result rows), and
// a source with the same pixels gets a copy of the last result, not scaled again.
QImage SmoothScaled(const QImage& source, int width, int height);

// How many scalings on this thread were done for a band of rows only, or not at all.
long long SmoothScaledBands();
