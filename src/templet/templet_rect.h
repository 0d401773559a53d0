#pragma once

// A rectangle as templates give it: left, top, right, bottom in pixels of the page's
// own picture. Kept apart from QRect on purpose: QRect's right and bottom are
// inclusive, and the effects do their arithmetic on these edges as they stand.
struct TTempletRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const TTempletRect&) const = default;
};
