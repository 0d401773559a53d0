// The format table: what each output makes of every TV standard and shape it is asked
// for, and which of them are refused before any work.
#include "export/output_format.h"
#include "platform/mcl/mcl_encoder.h"
#include <gtest/gtest.h>
#include <set>

namespace {

constexpr int N = MclTvNtsc, P = MclTvPal, S = MclAspect4x3, W = MclAspect16x9, C = MclAspectComputer;

TEST(OutputFormats, EveryRowAgainstEveryStandardAndShape) {
    // Per type: the standard made of (NTSC, PAL) asked, the shape made of (4:3, 16:9)
    // asked, whether --tv and --aspect 4:3 / 16:9 are refused, burn kind, extension.
    const struct {
        const char* word;
        int preset;
        int tvMade[2];
        int shapeMade[2];
        bool tvRefused;
        bool squareRefused;
        bool wideRefused;
        int burnKind;
        const char* extension;
    } rows[] = {
        {"dvd", MclPresetDvd, {N, P}, {S, W}, false, false, false, 2, ".mpg"},
        {"svcd", MclPresetSvcd, {N, P}, {S, W}, false, false, false, 1, ".mpg"},
        {"vcd", MclPresetVcd, {N, P}, {S, S}, false, false, true, 0, ".mpg"},
        {"mpeg-dvd", MclPresetDvd, {N, N}, {S, S}, true, true, true, -1, ".mpg"},
        {"mpeg-svcd", MclPresetSvcd, {N, N}, {S, S}, true, true, true, -1, ".mpg"},
        {"mpeg-vcd", MclPresetVcd, {N, N}, {S, S}, true, true, true, -1, ".mpg"},
        {"mpeg1-800x600", MclPresetMpeg1, {N, N}, {C, C}, true, true, true, -1, ".mpg"},
        {"mpeg2-800x600", MclPresetMpeg2, {N, N}, {C, C}, true, true, true, -1, ".mpg"},
        {"mp4", MclPresetMp4, {N, P}, {C, C}, false, true, true, -1, ".mp4"},
        {"mp4-720", MclPresetMp4Hd720, {N, P}, {C, C}, false, true, true, -1, ".mp4"},
        {"mp4-1080", MclPresetMp4Hd1080, {N, P}, {C, C}, false, true, true, -1, ".mp4"},
    };
    ASSERT_EQ(OutputFormats().size(), std::size(rows)) << "every row of the table is covered here";
    std::set<OutputType> types;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.word);
        const OutputFormat* format = FormatForWord(QString::fromLatin1(r.word).toUpper());
        ASSERT_NE(format, nullptr);
        types.insert(format->type);
        EXPECT_EQ(&FormatOf(format->type), format);
        EXPECT_EQ(format->preset, r.preset);
        EXPECT_EQ(format->TvStandard(N), r.tvMade[0]);
        EXPECT_EQ(format->TvStandard(P), r.tvMade[1]);
        EXPECT_EQ(format->AspectRatio(S), r.shapeMade[0]);
        EXPECT_EQ(format->AspectRatio(W), r.shapeMade[1]);
        EXPECT_EQ(!TvRefusal(*format).isEmpty(), r.tvRefused);
        EXPECT_EQ(!AspectRefusal(*format, S).isEmpty(), r.squareRefused);
        EXPECT_EQ(!AspectRefusal(*format, W).isEmpty(), r.wideRefused);
        EXPECT_EQ(format->BurnKind(), r.burnKind);
        EXPECT_EQ(format->IsDisc(), r.burnKind >= 0);
        EXPECT_STREQ(format->extension, r.extension);
        // A shape the table makes is one it allows.
        if (format->AspectRatio(W) == W) {
            EXPECT_TRUE(format->allowsWide);
        }
    }
    EXPECT_EQ(types.size(), std::size(rows)) << "one type per row";
    // A burner's kind of disc names the disc's own row.
    for (const auto& [kind, word] : {std::pair{0, "vcd"}, std::pair{1, "svcd"}, std::pair{2, "dvd"}}) {
        ASSERT_NE(FormatForBurnKind(kind), nullptr);
        EXPECT_STREQ(FormatForBurnKind(kind)->word, word);
    }
    EXPECT_EQ(FormatForBurnKind(-1), nullptr);
    EXPECT_EQ(FormatForBurnKind(3), nullptr);
    EXPECT_EQ(FormatForWord(QStringLiteral("betamax")), nullptr);
    EXPECT_EQ(OutputTypeWords().join(' '),
              "dvd svcd vcd mpeg-dvd mpeg-svcd mpeg-vcd mpeg1-800x600 mpeg2-800x600 mp4 mp4-720 mp4-1080");
}

} // namespace
