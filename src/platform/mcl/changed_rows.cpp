/*
 * Finds the band of rows in which two same-sized 32-bit pictures differ by comparing whole rows
 * with memcmp from each end, and rounds such a band out to whole blocks of rows.
 */
#include "platform/mcl/changed_rows.h"
#include <algorithm>
#include <cstring>

RowBand DifferingRows(const QImage& a, const QImage& b) {
    const int height = a.height();
    const size_t rowBytes = static_cast<size_t>(a.width()) * 4;
    const auto same = [&](int y) { return std::memcmp(a.constScanLine(y), b.constScanLine(y), rowBytes) == 0; };
    RowBand band;
    while (band.top < height && same(band.top))
        ++band.top;
    if (band.top == height)
        return {};
    band.bottom = height;
    while (band.bottom > band.top && same(band.bottom - 1))
        --band.bottom;
    return band;
}

RowBand WidenedToBlocks(RowBand band, int block, int height) {
    // Top rounds down and bottom rounds up to a multiple of block. For example, band 5..17 with
    // block 8 and height 20 gives 0..min(20, 24) = 0..20.
    return {band.top / block * block, std::min(height, (band.bottom + block - 1) / block * block)};
}
