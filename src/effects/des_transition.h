#pragma once
// A description shown inside a rectangle of a picture for one movie stage: most
// effects bring it in, hold it and take it out again.
#include "effects/text_block.h"
#include "templet/templet_rect.h"
#include <climits>
#include <cstdint>

class TDesTransition : public textfx::BlockAnimation {
public:
    TDesTransition() = default;
    TDesTransition(const TDesTransition&) = delete;
    TDesTransition& operator=(const TDesTransition&) = delete;

    // destination becomes frame index (1..count) of the description animation over a
    // copy of source, scaled back to destination's size. Index 1 starts an animation
    // and fixes its effect; later indexes may be skipped; index count ends it. Effect 0
    // shows no text, 1 a random one of 2..10; a number outside 0..10 leaves destination
    // as it was.
    void Animate(HMCLIMG source, HMCLIMG destination, const QString& text, const TTempletFont& font,
                 const TTempletRect& box, int shadowStyle, int effect, int count, int index);
    // destination becomes a copy of source, with restoreSize scaled back to its former size.
    void CopyBackground(HMCLIMG source, HMCLIMG destination, bool restoreSize);

    // The whole text as one line, line breaks dropped.
    void JoinLines(const QString& text);
    // 2..10, equally likely.
    static int PickRandomEffect();

    // The effect of the running animation.
    std::uint8_t Effect = 0;

private:
    void Start(const QString& text, const TTempletRect& box, const TTempletFont& font, int shadowStyle,
               int effect);
    void Finish();
    // TextImage and TextMask become one line with its mask in grey g; with cutLeft
    // and maxWidth only that many columns from that one on.
    void MakeLineImage(const QString& line, const TTempletFont& font, int shadowStyle, int g, int cutLeft = 0,
                       int maxWidth = INT_MAX);
    void InsertCutToBox(HMCLIMG destination, HMCLIMG picture, int x, int y, const TTempletRect& box);

    bool tickerByFrame_ = false;
};
