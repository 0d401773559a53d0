// The encoder's format settings as the movie creator reads them back.
#include "platform/mcl/mcl_encoder.h"
#include <gtest/gtest.h>

namespace {

// One table row: the preset and TV standard to apply, an optional explicit format applied
// afterwards, and the frame rate, size and depth the encoder must report back.
struct FormatCase {
    int preset;
    int tv;
    int setWidth; // 0: no MclVideoSetFormat
    int setHeight;
    double fps;
    int width;
    int height;
    int depth;
};

TEST(EncoderSettings, PresetsGiveTheirFrameFormatAndRate) {
    // The NTSC rate is the exact fraction 30000/1001 (about 29.97). With the 1e-9 tolerance, a
    // rounded 29.97 would fail.
    const double ntsc = 30000.0 / 1001;
    const FormatCase cases[] = {
        {MclPresetVcd, MclTvNtsc, 0, 0, ntsc, 352, 240, 24},
        {MclPresetVcd, MclTvPal, 0, 0, 25, 352, 288, 24},
        {MclPresetSvcd, MclTvNtsc, 0, 0, ntsc, 480, 480, 24},
        {MclPresetSvcd, MclTvPal, 0, 0, 25, 480, 576, 24},
        {MclPresetDvd, MclTvNtsc, 0, 0, ntsc, 720, 480, 24},
        {MclPresetDvd, MclTvPal, 0, 0, 25, 720, 576, 24},
        {MclPresetDvd, MclTvPal, 720, 400, 25, 720, 400, 16},
        {MclPresetMpeg1, MclTvNtsc, 0, 0, ntsc, 800, 600, 24},
        {MclPresetMpeg2, MclTvNtsc, 800, 600, ntsc, 800, 600, 16},
    };
    for (const FormatCase& c : cases) {
        // Tags each failure with the row's preset and TV numbers, since every row runs the same
        // assertions.
        SCOPED_TRACE(testing::Message() << "preset " << c.preset << " tv " << c.tv);
        HMCLENC e = MclCreate();
        EXPECT_EQ(MclSetFormatPreset(e, c.preset, c.tv), 0);
        // The explicit format comes after the preset and overrides its size and depth. Every row
        // expecting depth 16 gets it only through this call; presets alone report 24.
        if (c.setWidth) {
            EXPECT_EQ(MclVideoSetFormat(e, c.setWidth, c.setHeight, 16), 0);
        }
        int w = 0, h = 0, d = 0;
        MclVideoGetFormat(e, &w, &h, &d);
        EXPECT_NEAR(MclVideoGetFrameRate(e), c.fps, 1e-9);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        EXPECT_EQ(d, c.depth);
        MclFree(e);
    }
}

TEST(EncoderSettings, BadValuesAreRefusedAndChangeNothing) {
    HMCLENC e = MclCreate();
    ASSERT_EQ(MclSetFormatPreset(e, MclPresetDvd, MclTvPal), 0);
    // After a valid DVD PAL preset, each call here has one value out of range: preset 3, TV 2,
    // aspect 4, width 0, height 5000, depth 12. Each must return nonzero.
    EXPECT_NE(MclSetFormatPreset(e, 3, MclTvPal), 0);
    EXPECT_NE(MclSetFormatPreset(e, MclPresetVcd, 2), 0);
    EXPECT_NE(MclVideoSetAspectRatio(e, 4), 0);
    EXPECT_NE(MclVideoSetFormat(e, 0, 400, 16), 0);
    EXPECT_NE(MclVideoSetFormat(e, 720, 5000, 16), 0);
    EXPECT_NE(MclVideoSetFormat(e, 720, 400, 12), 0);
    EXPECT_FALSE(MclGetLastError(e).isEmpty());
    int w = 0, h = 0, d = 0;
    MclVideoGetFormat(e, &w, &h, &d);
    // Still DVD PAL's 720x576 at 25, so none of the refused calls changed the encoder's settings.
    EXPECT_EQ(QSize(w, h), QSize(720, 576));
    EXPECT_DOUBLE_EQ(MclVideoGetFrameRate(e), 25.0);
    MclFree(e);

    // A missing handle or source is ignored, never a crash.
    EXPECT_NE(MclConvert(nullptr), 0);
    EXPECT_EQ(MclVideoGetFrameRate(nullptr), 0.0);
    MclSourceSetImage(nullptr, nullptr);
    MclFree(nullptr);
    // This encoder has a file name but no source. Converting must fail with an error text instead
    // of writing a movie.
    HMCLENC unassigned = MclCreate();
    MclVideoSetFileName(unassigned, "/tmp/never-written.mpg");
    EXPECT_NE(MclConvert(unassigned), 0);
    EXPECT_FALSE(MclGetLastError(unassigned).isEmpty());
    MclFree(unassigned);
}

} // namespace
