#pragma once
// A title written into a rectangle of a picture: drawn at once, or brought in over
// the frames of a movie stage by one of ten effects.
#include "effects/text_block.h"
#include "templet/templet_rect.h"
#include <cstdint>

class TNameTransition : public textfx::BlockAnimation {
public:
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

    // 2..10, equally likely.
    static int PickRandomEffect();

    // The effect of the running animation.
    std::uint8_t Effect = 0;

private:
    void Start(const QString& text, const TTempletRect& box, const TTempletFont& font, int shadowStyle,
               int effect);
    void Finish();
    void DrawDirect(HMCLIMG destination, const TTempletRect& box);
};
