/*
 * Writes a title into a rectangle of a picture, either drawn straight onto a copy of the source or
 * animated frame by frame. Start breaks the text into lines and, for every effect but 0, lays them
 * out as one block picture with its mask. Each Animate call then copies the source, places part or
 * all of that block by the frame's share of the stage, and scales the result back. Index 1, or any
 * call while no animation is running, starts one; reaching index count calls Finish. DrawStatic
 * uses the same line breaking but drops its lines and style when done.
 */
#include "effects/name_transition.h"
#include "app/random.h"
#include <algorithm>

using namespace textfx;

int TNameTransition::PickRandomEffect() {
    return 2 + ProgramRandom(9);
}

void TNameTransition::DrawDirect(HMCLIMG destination, const TTempletRect& box) {
    // Line tops are kept in 64 bits so that adding heights and gaps near box.Bottom cannot
    // overflow.
    long long y = box.Top;
    for (const QString& line : Lines) {
        MclImgText(destination, Style.get(), box.Left, static_cast<int>(y), line);
        int lh = 0;
        MclTextGetExtents(Style.get(), line, nullptr, &lh);
        const long long next = y + lh + LineGap;
        // The first line is always drawn. A later line is drawn only while its top is at or above
        // box.Bottom, even if its glyphs run past it.
        if (next > box.Bottom)
            break;
        y = next;
    }
}

void TNameTransition::DrawStatic(HMCLIMG source, HMCLIMG destination, const QString& text,
                                 const TTempletRect& box, const TTempletFont& font, int shadowStyle,
                                 bool restoreSize) {
    if (!source || !destination)
        return;
    SetUpStyle(font, shadowStyle, TTextPass::Colour);
    BreakLines(text, box.Width());
    const QSize size = CopyKeepingSize(destination, source);
    DrawDirect(destination, box);
    if (restoreSize)
        RestoreSize(destination, size);
    // Lines and Style are released after drawing, so DrawStatic leaves no state behind for
    // Animate.
    Lines.clear();
    Style.reset();
}

void TNameTransition::Start(const QString& text, const TTempletRect& box, const TTempletFont& font,
                            int shadowStyle, int effect) {
    Finish(); // whatever an animation left that never reached its last frame
    Effect = static_cast<std::uint8_t>(effect == 1 ? PickRandomEffect() : effect);
    running_ = true;
    SetUpStyle(font, shadowStyle, TTextPass::Colour);
    // Lines are broken even for effect 0, because its frames draw them directly with this Colour
    // style instead of through a block.
    BreakLines(text, box.Width());
    if (Effect == 0)
        return;
    block_ = LayOutBlock(Style.get(), Lines, box.Width(), box.Height(), LineGap, true);
    BuildBlockPicture(font.Color);
    BuildBlockMask();
    if (Effect == 2)
        return; // the fade draws its mask on every frame
    SetUpStyle(font, shadowStyle, TTextPass::Mask);
    DrawBlockMask(TextImage.get(), TextMask.get(), Style.get(), block_);
}

void TNameTransition::Finish() {
    ReleaseBlock();
}

void TNameTransition::Animate(HMCLIMG source, HMCLIMG destination, const QString& text,
                              const TTempletRect& box, const TTempletFont& font, int shadowStyle, int effect,
                              int count, int index) {
    if (!source || !destination)
        return;
    // A call that finds no animation running starts one, so an animation entered late still draws
    // its frame.
    if (index <= 1 || !running_) {
        if (effect < 0 || effect > 10) {
            Finish();
            return;
        }
        Start(text, box, font, shadowStyle, effect);
    }
    const int n = std::max(count, 1);
    const int i = std::clamp(index, 1, n);
    // p = i / (n + 1) and q = 1 - p as exact fractions: trunc(p * v) is i * v / (n + 1) in
    // integers (division truncates toward zero, as the positions want), where floating
    // point can land just below a whole number and lose a pixel.
    const long long den = static_cast<long long>(n) + 1;
    // With count 3, den is 4: at index 1, P(100) is 25 and Q(100) is 75. At index 3, the last,
    // P(100) is 75, so a reveal ends at n/(n+1) of the block.
    const auto P = [&](long long v) { return static_cast<int>(i * v / den); };
    const auto Q = [&](long long v) { return static_cast<int>((den - i) * v / den); };
    const int L = box.Left, T = box.Top;
    const int w = block_.width, h = block_.height;

    const QSize size = CopyKeepingSize(destination, source);
    const int W = ImageWidth(destination), H = ImageHeight(destination);
    HMCLIMG block = TextImage.get();
    switch (Effect) {
    case 0:
        DrawDirect(destination, box);
        break;
    case 2: {
        // The mask is drawn afresh from black on every frame, so a frame looks the same
        // whichever frames were drawn before it.
        SetUpStyle(font, shadowStyle, TTextPass::Mask);
        SetMaskGrey(Style.get(), P(255));
        DrawBlockMask(block, TextMask.get(), Style.get(), block_);
        MclImgInsert(destination, block, L, T);
        break;
    }
    case 3:
        InsertPart(destination, block, 0, 0, P(w), h, L, T);
        break;
    case 4: {
        // Shows the block's right-hand w - c columns in their own place, so the wipe grows
        // leftwards.
        const int c = Q(w);
        InsertPart(destination, block, c, 0, w - c, h, L + c, T);
        break;
    }
    case 5: {
        // The same right-hand columns start at L, so the text emerges rightwards from the box's
        // left edge.
        const int c = Q(w);
        InsertPart(destination, block, c, 0, w - c, h, L, T);
        break;
    }
    case 6:
        // The left P(w) columns end at L + w, so the text emerges leftwards from the box's right
        // edge.
        InsertPart(destination, block, 0, 0, P(w), h, L + Q(w), T);
        break;
    case 7: {
        // x runs from near -w toward L, and columns left of 0 are cut off.
        const int x = L - Q(static_cast<long long>(L) + w);
        if (x < 0)
            InsertPart(destination, block, -x, 0, w + x, h, 0, T);
        else
            MclImgInsert(destination, block, x, T);
        break;
    }
    case 8:
        // Moves in from the picture's right edge toward L.
        MclImgInsert(destination, block, L + Q(static_cast<long long>(W) - L), T);
        break;
    case 9: {
        // Comes down from above the picture, and rows above 0 are cut off.
        const int y = T - Q(static_cast<long long>(T) + h);
        if (y < 0)
            InsertPart(destination, block, 0, -y, w, h + y, L, 0);
        else
            MclImgInsert(destination, block, L, y);
        break;
    }
    case 10:
        // Rises from the picture's bottom edge toward T.
        MclImgInsert(destination, block, L, T + Q(static_cast<long long>(H) - T));
        break;
    default:
        break;
    }
    RestoreSize(destination, size);
    // The last index releases the block, so the next call starts afresh.
    if (i >= n)
        Finish();
}
