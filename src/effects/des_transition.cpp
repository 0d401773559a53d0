#include "effects/des_transition.h"
#include "app/random.h"
#include <algorithm>
#include <climits>

using namespace textfx;

void TDesTransition::JoinLines(const QString& text) {
    QString line = text;
    line.remove(QChar(u'\r'));
    line.remove(QChar(u'\n'));
    Lines = QStringList{line};
}

int TDesTransition::PickRandomEffect() {
    return 2 + ProgramRandom(9);
}

void TDesTransition::CopyBackground(HMCLIMG source, HMCLIMG destination, bool restoreSize) {
    if (!source || !destination)
        return;
    const QSize size = CopyKeepingSize(destination, source);
    if (restoreSize)
        RestoreSize(destination, size);
}

void TDesTransition::Start(const QString& text, const TTempletRect& box, const TTempletFont& font,
                           int shadowStyle, int effect) {
    Finish(); // whatever an animation left that never reached its last frame
    Effect = static_cast<std::uint8_t>(effect == 1 ? PickRandomEffect() : effect);
    running_ = true;
    if (Effect == 0)
        return;
    SetUpStyle(font, shadowStyle, TTextPass::Colour);
    if (Effect == 7)
        JoinLines(text);
    else
        BreakLines(text, box.Width());
    if (Effect == 5 || Effect == 6 || Effect == 8)
        return; // the line effects draw one line per frame
    if (Effect == 7)
        block_ = LayOutBlock(Style.get(), Lines, INT_MAX, INT_MAX, LineGap, false);
    else
        block_ =
            LayOutBlock(Style.get(), Lines, box.Width(), box.Height(), LineGap, Effect != 2 && Effect != 3);
    BuildBlockPicture(font.Color);
    if (Effect == 7 && ImageWidth(TextImage.get()) != block_.width) {
        // Longer than any picture may be: the ticker then draws the part it shows on
        // every frame instead.
        tickerByFrame_ = true;
        TextImage.reset();
        return;
    }
    BuildBlockMask();
    if (Effect == 4)
        return; // the fade draws its mask on every frame
    SetUpStyle(font, shadowStyle, TTextPass::Mask);
    DrawBlockMask(TextImage.get(), TextMask.get(), Style.get(), block_);
}

void TDesTransition::Finish() {
    tickerByFrame_ = false;
    ReleaseBlock();
}

void TDesTransition::MakeLineImage(const QString& line, const TTempletFont& font, int shadowStyle, int g,
                                   int cutLeft, int maxWidth) {
    SetUpStyle(font, shadowStyle, TTextPass::Colour);
    int lw = 0, lh = 0;
    MclTextGetExtents(Style.get(), line, &lw, &lh);
    lw = std::min(lw - cutLeft, maxWidth);
    TextImage = NewImage();
    MclImgRedim(TextImage.get(), lw, lh, 24);
    MclImgClear(TextImage.get(), font.Color);
    MclImgText(TextImage.get(), Style.get(), -cutLeft, 0, line);
    TextMask = NewImage();
    MclImgRedim(TextMask.get(), lw, lh, 8);
    MclImgClear(TextMask.get(), 0);
    SetUpStyle(font, shadowStyle, TTextPass::Mask);
    if (g < 255)
        SetMaskGrey(Style.get(), g);
    MclImgText(TextMask.get(), Style.get(), -cutLeft, 0, line);
    MclImgAddAlpha(TextImage.get(), TextMask.get());
}

void TDesTransition::InsertCutToBox(HMCLIMG destination, HMCLIMG picture, int x, int y,
                                    const TTempletRect& box) {
    const int w = ImageWidth(picture);
    int rows = ImageHeight(picture), top = 0;
    if (y < box.Top) {
        top = box.Top - y;
        rows -= top;
        y = box.Top;
    }
    rows = std::min(rows, box.Bottom - y);
    InsertPart(destination, picture, 0, top, w, rows, x, y);
}

void TDesTransition::Animate(HMCLIMG source, HMCLIMG destination, const QString& text,
                             const TTempletFont& font, const TTempletRect& box, int shadowStyle, int effect,
                             int count, int index) {
    if (!source || !destination)
        return;
    if (index <= 1 || !running_) {
        if (effect < 0 || effect > 10) {
            Finish();
            return;
        }
        Start(text, box, font, shadowStyle, effect);
    }
    const int n = std::max(count, 1);
    const int i = std::clamp(index, 1, n);
    // Progress as exact fractions of den = n + 1 frames: p = i / den, and the thirds of
    // the stage T3 = den / 3. A truncated product of a fraction is then one integer
    // division (toward zero, as the positions want), where floating point can land just
    // below a whole number and lose a pixel or a grey level.
    const long long den = static_cast<long long>(n) + 1;
    const auto P = [&](long long v) { return static_cast<int>(i * v / den); };
    const bool comingIn = (3LL * i < den);
    const bool goingOut = (3LL * i > 2 * den);
    const int L = box.Left, T = box.Top, B = box.Bottom, BH = box.Height();
    const int w = block_.width, h = block_.height;

    const QSize size = CopyKeepingSize(destination, source);
    const int W = ImageWidth(destination), H = ImageHeight(destination);
    HMCLIMG block = TextImage.get();

    // Line effects: every line has an equal share S = den / lines of the frames; the
    // line shown is trunc(i / S) and its own progress f = part / den, the remainder.
    int line = 0;
    long long part = 0;
    if (Effect == 5 || Effect == 6 || Effect == 8) {
        const long long lines = std::max<qsizetype>(Lines.size(), 1);
        const long long v = i * lines;
        line = static_cast<int>(std::min(v / den, lines - 1));
        part = v % den;
    }
    const auto F = [&](long long v) { return static_cast<int>(v * part / den); };
    const QString lineText = Lines.isEmpty() ? QString() : Lines.at(line);

    switch (Effect) {
    case 2:
        InsertCutToBox(destination, block, L, B - P(static_cast<long long>(h) + BH), box);
        break;
    case 3:
        InsertCutToBox(destination, block, L, T - h + P(static_cast<long long>(h) + BH), box);
        break;
    case 4: {
        int g = 255;
        if (comingIn)
            g = P(3 * 255);
        else if (goingOut)
            g = static_cast<int>(3 * 255 * (den - i) / den);
        // Drawn afresh from black on every frame: the level goes down again in the
        // last third, and a frame must not depend on which frames came before it.
        SetUpStyle(font, shadowStyle, TTextPass::Mask);
        SetMaskGrey(Style.get(), g);
        DrawBlockMask(block, TextMask.get(), Style.get(), block_);
        MclImgInsert(destination, block, L, T);
        break;
    }
    case 5:
    case 6: {
        MakeLineImage(lineText, font, shadowStyle, 255);
        const int lh = ImageHeight(TextImage.get());
        const int y = Effect == 5 ? B - F(static_cast<long long>(lh) + BH)
                                  : T - lh + F(static_cast<long long>(lh) + BH);
        InsertCutToBox(destination, TextImage.get(), L, y, box);
        TextImage.reset();
        TextMask.reset();
        break;
    }
    case 7: {
        const int x = W - P(static_cast<long long>(w) + W);
        if (tickerByFrame_) {
            const int cut = std::max(-x, 0), at = std::max(x, 0);
            if (w - cut > 0 && W - at > 0) {
                MakeLineImage(lineText, font, shadowStyle, 255, cut, W - at);
                MclImgInsert(destination, TextImage.get(), at, T);
                TextImage.reset();
                TextMask.reset();
            }
        } else if (x < 0)
            InsertPart(destination, block, -x, 0, w + x, h, 0, T);
        else
            MclImgInsert(destination, block, x, T);
        break;
    }
    case 8: {
        int g = 255;
        if (3 * part < den)
            g = F(3 * 255);
        else if (3 * part > 2 * den)
            g = static_cast<int>(3 * 255 * (den - part) / den);
        MakeLineImage(lineText, font, shadowStyle, g);
        MclImgInsert(destination, TextImage.get(), L, T);
        TextImage.reset();
        TextMask.reset();
        break;
    }
    case 9: {
        int x = L;
        if (comingIn)
            x = L + static_cast<int>((den - 3 * i) * (static_cast<long long>(W) - L) / den);
        else if (goingOut)
            x = L + static_cast<int>((3 * i - 2 * den) * (static_cast<long long>(W) - L) / den);
        if (w > W - x)
            InsertPart(destination, block, 0, 0, W - x, h, x, T);
        else
            MclImgInsert(destination, block, x, T);
        break;
    }
    case 10: {
        int y = T;
        if (comingIn)
            y = T + static_cast<int>((den - 3 * i) * (static_cast<long long>(H) - T) / den);
        else if (goingOut)
            y = T + static_cast<int>((3 * i - 2 * den) * (static_cast<long long>(H) - T) / den);
        if (h > H - y)
            InsertPart(destination, block, 0, 0, w, H - y, L, y);
        else
            MclImgInsert(destination, block, L, y);
        break;
    }
    default: // 0: no text
        break;
    }
    RestoreSize(destination, size);
    if (i >= n)
        Finish();
}
