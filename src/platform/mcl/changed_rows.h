#pragma once
// Where two pictures of a slideshow differ, by rows: most new frames differ from the one
// before in a band only (a title sliding in, a description fading), and the work that
// follows (scaling, conversion to the encoder's colours) can then be done for that band.
#include <QImage>

// Rows of a picture from top up to, not including, bottom.
struct RowBand {
    int top = 0;
    int bottom = 0;
    bool Empty() const { return bottom <= top; }
    int Height() const { return bottom - top; }
};

// The rows from the first to the last in which a and b differ; empty when none does.
// Both must have the same size and the same 4-byte-per-pixel format.
RowBand DifferingRows(const QImage& a, const QImage& b);

// The band widened to whole blocks of rows (block > 0), at most to the picture's height.
RowBand WidenedToBlocks(RowBand band, int block, int height);
