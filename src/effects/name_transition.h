#pragma once
// A title written into a rectangle of a picture: drawn at once, or brought in over
// the frames of a movie stage by one of ten effects.
#include "effects/text_block.h"
#include "templet/templet_rect.h"
#include <cstdint>

class TNameTransition {
public:
    // Pixels between two lines.
    static constexpr int LineGap = 4;

    TNameTransition() = default;
    TNameTransition(const TNameTransition&) = delete;
    TNameTransition& operator=(const TNameTransition&) = delete;

    // destination becomes a copy of source with the title drawn into box; with
    // restoreSize it is then scaled back to the size it had before.
    void DrawStatic(HMCLIMG source, HMCLIMG destination, const QString& text, const TTempletRect& box,
                    const TTempletFont& font, int shadowStyle, bool restoreSize);

    // destination becomes frame index (1..count) of the title animation over a copy of
    // source, scaled back to destination's size. Index 1 starts an animation and fixes
    // its effect; later indexes may be skipped; index count ends it. Effect 0 is the
    // plain title, 1 a random one of 2..10; a number outside 0..10 leaves destination
    // as it was.
    void Animate(HMCLIMG source, HMCLIMG destination, const QString& text, const TTempletRect& box,
                 const TTempletFont& font, int shadowStyle, int effect, int count, int index);

    void SetUpStyle(const TTempletFont& font, int shadowStyle, TTextPass pass);
    void BreakLines(const QString& text, int maxWidth);
    // 2..10, equally likely.
    static int PickRandomEffect();

    // The state of a running animation, kept between its frames.
    QStringList Lines;
    textfx::Text Style;
    textfx::Image TextImage; // the title block, with TextMask as its alpha channel
    textfx::Image TextMask;
    std::uint8_t Effect = 0;

private:
    void Start(const QString& text, const TTempletRect& box, const TTempletFont& font, int shadowStyle,
               int effect);
    void Finish();
    void DrawDirect(HMCLIMG destination, const TTempletRect& box);

    bool running_ = false;
    textfx::BlockLayout block_;
};
