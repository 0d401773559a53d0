#include "platform/mcl/yuv_conversion.h"
#include <libyuv/convert_from_argb.h>
#include <cstddef>
#include <cstring>

namespace {

// BT.709 into the video range (Y 16-235, chroma 16-240), in 1/65536: 219/255 and 224/255
// of the matrix's rows.
constexpr std::int32_t YR = 11966, YG = 40254, YB = 4064;
constexpr std::int32_t UR = -6596, UG = -22189, UB = 28784;
constexpr std::int32_t VR = 28784, VG = -26145, VB = -2639;

// One pixel per step with no branch, so that the loops vectorise; built for AVX2 as well
// as the baseline, the better one is picked when the program starts. Not under
// ThreadSanitizer: the picking runs before its runtime is set up, and would crash there.
#if defined(__SANITIZE_THREAD__)
#define PICTAVO_CLONES
#else
#define PICTAVO_CLONES __attribute__((target_clones("avx2", "default")))
#endif
PICTAVO_CLONES void LumaRow709(const std::uint32_t* __restrict px,
                                                                  std::uint8_t* __restrict y, int width) {
    for (int x = 0; x < width; ++x) {
        const std::uint32_t p = px[x];
        const std::int32_t r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
        y[x] = static_cast<std::uint8_t>((YR * r + YG * g + YB * b + (16 << 16) + (1 << 15)) >> 16);
    }
}

// The chroma of rows a and b (the same row at a picture's odd last row) over the first
// `pairs` pairs of pixels: sums of four, so a quarter of the coefficients, rounded once.
PICTAVO_CLONES void ChromaRows709(const std::uint32_t* __restrict a,
                                                                     const std::uint32_t* __restrict b,
                                                                     std::uint8_t* __restrict u,
                                                                     std::uint8_t* __restrict v, int pairs) {
    for (int x = 0; x < pairs; ++x) {
        const std::uint32_t p0 = a[2 * x], p1 = a[2 * x + 1], p2 = b[2 * x], p3 = b[2 * x + 1];
        const std::int32_t r = ((p0 >> 16) & 255) + ((p1 >> 16) & 255) + ((p2 >> 16) & 255) + ((p3 >> 16) & 255);
        const std::int32_t g = ((p0 >> 8) & 255) + ((p1 >> 8) & 255) + ((p2 >> 8) & 255) + ((p3 >> 8) & 255);
        const std::int32_t bl = (p0 & 255) + (p1 & 255) + (p2 & 255) + (p3 & 255);
        u[x] = static_cast<std::uint8_t>((UR * r + UG * g + UB * bl + (128 << 18) + (1 << 17)) >> 18);
        v[x] = static_cast<std::uint8_t>((VR * r + VG * g + VB * bl + (128 << 18) + (1 << 17)) >> 18);
    }
}

void Convert709(const std::uint8_t* rgb, int bytesPerLine, int width, int height, std::uint8_t* const planes[3],
                const int lineSizes[3]) {
    const int pairs = width / 2;
    for (int row = 0; row < height; row += 2) {
        const auto* a = reinterpret_cast<const std::uint32_t*>(rgb + static_cast<std::ptrdiff_t>(row) * bytesPerLine);
        const bool second = row + 1 < height;
        const auto* b = second ? reinterpret_cast<const std::uint32_t*>(
                                     rgb + static_cast<std::ptrdiff_t>(row + 1) * bytesPerLine)
                               : a;
        LumaRow709(a, planes[0] + static_cast<std::ptrdiff_t>(row) * lineSizes[0], width);
        if (second)
            LumaRow709(b, planes[0] + static_cast<std::ptrdiff_t>(row + 1) * lineSizes[0], width);
        std::uint8_t* u = planes[1] + static_cast<std::ptrdiff_t>(row / 2) * lineSizes[1];
        std::uint8_t* v = planes[2] + static_cast<std::ptrdiff_t>(row / 2) * lineSizes[2];
        ChromaRows709(a, b, u, v, pairs);
        if (width % 2 != 0) {
            // The last column pairs with itself.
            const std::uint32_t last[4] = {a[width - 1], a[width - 1], b[width - 1], b[width - 1]};
            ChromaRows709(last, last + 2, u + pairs, v + pairs, 1);
        }
    }
}

} // namespace

bool Rgb32ToYuv420(const std::uint8_t* rgb, int bytesPerLine, int width, int height, AVColorSpace colorSpace,
                   std::uint8_t* const planes[3], const int lineSizes[3]) {
    if (!rgb || width <= 0 || height <= 0)
        return false;
    if (colorSpace == AVCOL_SPC_BT709) {
        Convert709(rgb, bytesPerLine, width, height, planes, lineSizes);
        return true;
    }
    // libyuv's ARGB is Qt's RGB32 in memory (B, G, R, A); its matrix is BT.601's.
    return libyuv::ARGBToI420(rgb, bytesPerLine, planes[0], lineSizes[0], planes[1], lineSizes[1], planes[2],
                              lineSizes[2], width, height) == 0;
}
