#pragma once
// Composed pictures (Qt's RGB32, 0xffRRGGBB) into the encoders' YUV 4:2:0 in the video
// range, at the same size: BT.601 through libyuv, BT.709 (HD) by our own loops, which the
// compiler turns into vector code for the processor at hand. Chroma is the mean of each
// 2x2 block in both, so rows pair within a block only: a band of rows that starts on an
// even row converts exactly as the same rows of the whole picture.
#include <cstdint>
extern "C" {
#include <libavutil/pixfmt.h>
}

// False when the conversion is refused (libyuv's checks); the planes are then untouched.
bool Rgb32ToYuv420(const std::uint8_t* rgb, int bytesPerLine, int width, int height, AVColorSpace colorSpace,
                   std::uint8_t* const planes[3], const int lineSizes[3]);
