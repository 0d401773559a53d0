#pragma once
#include <cstdint>

// A colour value of the media library: red in the low byte, then green, then blue.
// 0 is black.
using MclColor = std::uint32_t;

constexpr MclColor MclRGB(int red, int green, int blue) {
    return static_cast<MclColor>(red & 0xff) | (static_cast<MclColor>(green & 0xff) << 8) |
           (static_cast<MclColor>(blue & 0xff) << 16);
}
constexpr int MclRed(MclColor c) { return static_cast<int>(c & 0xff); }
constexpr int MclGreen(MclColor c) { return static_cast<int>((c >> 8) & 0xff); }
constexpr int MclBlue(MclColor c) { return static_cast<int>((c >> 16) & 0xff); }
