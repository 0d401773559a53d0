// Composed pictures into the encoders' YUV: the right colours for both matrices, the
// same as the scaler gives on smooth pictures, and sizes with an odd row or column.
#include "platform/mcl/ffmpeg_handles.h"
#include "platform/mcl/yuv_conversion.h"
#include <QColor>
#include <QImage>
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
extern "C" {
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace {

// Holds YUV 4:2:0 planes for a w by h picture, allocated in one block with 32-byte alignment and
// freed through data[0] on destruction. Plane 0 is luma, and planes 1 and 2 are chroma at half
// resolution.
struct Planes {
    uint8_t* data[4] = {};
    int lines[4] = {};
    Planes(int w, int h) { EXPECT_GE(av_image_alloc(data, lines, w, h, AV_PIX_FMT_YUV420P, 32), 0); }
    ~Planes() { av_freep(&data[0]); }
    // Reads one sample. Rows step by the plane's line size, which can exceed its width because of
    // the alignment padding.
    int At(int plane, int x, int y) const { return data[plane][y * lines[plane] + x]; }
};

// Converts with the code under test into freshly allocated planes. A failed conversion is recorded
// as a test failure, but the planes are still returned, so the checks that follow still run.
Planes Ours(const QImage& picture, AVColorSpace space) {
    Planes p(picture.width(), picture.height());
    EXPECT_TRUE(Rgb32ToYuv420(picture.constBits(), static_cast<int>(picture.bytesPerLine()), picture.width(),
                              picture.height(), space, p.data, p.lines));
    return p;
}

// Gives the reference result: libswscale converts the same RGB32 bytes, at the same size, with
// bicubic filtering.
Planes Scalers(const QImage& picture, AVColorSpace space) {
    const int w = picture.width(), h = picture.height();
    Planes p(w, h);
    SwsContext* c = sws_getContext(w, h, AV_PIX_FMT_RGB32, w, h, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr,
                                   nullptr, nullptr);
    // Only BT.709 needs setting up. Every other space keeps the scaler's default BT.601 matrix,
    // which is what the unspecified case is compared against.
    if (space == AVCOL_SPC_BT709) {
        const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
        // The source range is full (1) and the output is limited range (0). Brightness is 0, and
        // contrast and saturation are 1.0 in 16.16 fixed point (1 << 16).
        sws_setColorspaceDetails(c, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
    }
    const uint8_t* src[1] = {picture.constBits()};
    const int stride[1] = {static_cast<int>(picture.bytesPerLine())};
    sws_scale(c, src, stride, 0, h, p.data, p.lines);
    sws_freeContext(c);
    return p;
}

} // namespace

TEST(YuvConversion, FlatColoursTakeTheirMatrixsValues) {
    const struct {
        const char* what;
        QColor colour;
        AVColorSpace space;
        int y, u, v;
    } cases[] = {
        {"white", Qt::white, AVCOL_SPC_BT709, 235, 128, 128},
        {"black", Qt::black, AVCOL_SPC_BT709, 16, 128, 128},
        {"red, BT.709", Qt::red, AVCOL_SPC_BT709, 63, 102, 240},
        {"green, BT.709", Qt::green, AVCOL_SPC_BT709, 173, 42, 26},
        {"blue, BT.709", Qt::blue, AVCOL_SPC_BT709, 32, 240, 118},
        {"red, BT.601", Qt::red, AVCOL_SPC_SMPTE170M, 82, 90, 240},
        {"green, BT.601", Qt::green, AVCOL_SPC_UNSPECIFIED, 145, 54, 34},
        {"grey, BT.601", QColor(128, 128, 128), AVCOL_SPC_UNSPECIFIED, 126, 128, 128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Odd sizes: the last row and column pair with themselves.
        QImage picture(7, 5, QImage::Format_RGB32);
        picture.fill(c.colour);
        const Planes p = Ours(picture, c.space);
        // The last pixel (6,4) halves to chroma sample (3,2). That is the last sample of the 4 by
        // 3 chroma planes, and it covers only one column and one row.
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{6, 4}}) {
            EXPECT_NEAR(p.At(0, x, y), c.y, 1);
            EXPECT_NEAR(p.At(1, x / 2, y / 2), c.u, 1);
            EXPECT_NEAR(p.At(2, x / 2, y / 2), c.v, 1);
        }
    }
}

TEST(YuvConversion, SmoothPicturesComeOutAsTheScalerMakesThem) {
    // Gradients in every channel: away from sharp edges the chroma filters agree.
    QImage picture(1920, 1080, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            row[x] = qRgb(x * 255 / 1919, y * 255 / 1079, (x + y) * 255 / 2998);
    }
    for (const AVColorSpace space : {AVCOL_SPC_BT709, AVCOL_SPC_UNSPECIFIED}) {
        SCOPED_TRACE(space);
        const Planes ours = Ours(picture, space), theirs = Scalers(picture, space);
        int worst[3] = {};
        for (int plane = 0; plane < 3; ++plane) {
            // The chroma planes of a 1920 by 1080 picture are 960 by 540.
            const int w = plane ? 960 : 1920, h = plane ? 540 : 1080;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    worst[plane] = std::max(worst[plane], std::abs(ours.At(plane, x, y) - theirs.At(plane, x, y)));
        }
        // Luma may differ by 1. Chroma may differ by 2 because the two chroma filters differ
        // slightly.
        EXPECT_LE(worst[0], 1);
        EXPECT_LE(worst[1], 2);
        EXPECT_LE(worst[2], 2);
    }
}
