#pragma once
#include "templet/templet_rect.h"

// One photo box of a photo page: which frame picture and mask to draw where, and
// the area that receives the photo.
struct TPhotoBox {
    int FrameIndex = -1; // into the template's BoxPictures
    int MaskIndex = -1;  // into the template's BoxMasks
    int FrameLeft = 0;
    int FrameTop = 0;
    TTempletRect PhotoRect;
    int Fill = 0; // 0 black, 1 white, 2 grey, 3 white at opacity 100; others: none
    bool operator==(const TPhotoBox&) const = default;
};
