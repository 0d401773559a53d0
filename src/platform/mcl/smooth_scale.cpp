#include "platform/mcl/smooth_scale.h"
#include "platform/mcl/changed_rows.h"
#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

struct LastScaling {
    // The pixels are kept only for a scaling of the same sizes as the one before it (a
    // page after page), not for a photo scaled once to its place.
    QSize sourceSize, resultSize;
    QImage source;
    QImage result;
    long long bands = 0;
};
thread_local LastScaling last;

// Scales whose blocks of rows (source rows that give a whole number of result rows) are
// larger gain too little to be worth it.
constexpr int MaxBlock = 32;

// Qt steps through the source rows in 16.16 fixed point: a part gives the rows of the whole
// only when its steps are the whole's, without rounding. Enlarging starts each part with
// another rounding, so only a reduction is done in parts.
bool ScalesInParts(int sourceHeight, int height) {
    return height < sourceHeight && (static_cast<long long>(sourceHeight) << 16) % height == 0;
}

QImage Whole(const QImage& source, int width, int height) {
    return source.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The result for source when it differs from the last one in changed, or a null image when
// a band will not do.
QImage FromBand(const QImage& source, RowBand changed, int width, int height) {
    const int g = std::gcd(source.height(), height);
    const int from = source.height() / g, to = height / g; // from source rows give to result rows
    if (from > MaxBlock || to > MaxBlock || !ScalesInParts(source.height(), height))
        return {};
    const RowBand band = WidenedToBlocks(changed, from, source.height());
    if (band.Height() * 4 > source.height() * 3)
        return {};
    // In a reduction each result row averages the source rows of its own block only.
    const QImage part(source.constScanLine(band.top), source.width(), band.Height(),
                      static_cast<qsizetype>(source.bytesPerLine()), source.format());
    const QImage scaled = Whole(part, width, band.Height() / from * to);
    if (scaled.format() != last.result.format() || scaled.height() != band.Height() / from * to)
        return {};
    QImage result = last.result;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int y = band.top / from * to; y < band.bottom / from * to; ++y)
        std::memcpy(result.scanLine(y), scaled.constScanLine(y - band.top / from * to), rowBytes);
    return result;
}

} // namespace

QImage SmoothScaled(const QImage& source, int width, int height) {
    if (source.format() != QImage::Format_RGB32 || source.isNull())
        return Whole(source, width, height);
    QImage result;
    if (last.source.size() == source.size() && last.source.format() == source.format() &&
        last.result.size() == QSize(width, height)) {
        const RowBand changed = DifferingRows(last.source, source);
        if (changed.Empty()) {
            // A picture of its own all the same: a drawn frame is a new picture to its
            // callers, whatever its pixels (the encoder finds them equal by itself).
            result = last.result.copy();
            ++last.bands;
        } else {
            result = FromBand(source, changed, width, height);
            if (!result.isNull())
                ++last.bands;
        }
    }
    if (result.isNull())
        result = Whole(source, width, height);
    const bool again = last.sourceSize == source.size() && last.resultSize == QSize(width, height);
    last.sourceSize = source.size();
    last.resultSize = QSize(width, height);
    last.source = again ? source : QImage();
    last.result = again ? result : QImage();
    return result;
}

long long SmoothScaledBands() {
    return last.bands;
}
