/*
 * Builds the text blocks that the title, description and back cover effects draw. A style with its
 * shadow or outline is set up, text is broken into lines by measured width, and the lines are laid
 * out from the top of a box. The block is then rendered as a picture plus an 8-bit mask that
 * becomes its alpha. BlockAnimation keeps these between frames: SetUpStyle comes before
 * BreakLines, block_ must hold a layout before BuildBlockPicture or BuildBlockMask, and
 * ReleaseBlock drops it all.
 */
#include "effects/text_block.h"
#include <algorithm>
#include <climits>

namespace textfx {

namespace {

struct ShadowLook {
    MclColor colour;
    // Passed to MclTextShadow: 0 for styles without a shadow, 1 for the drop shadows, 2 for the
    // outlines.
    int mode;
    int size; // drop shadow offset, or 0 for the outline (its size is the caller's)
};

// Shadow colour and shadow of the six shadow styles.
constexpr ShadowLook kShadows[6] = {
    {MclRGB(160, 160, 160), 0, 0}, {MclRGB(160, 160, 160), 1, 2}, {MclRGB(160, 160, 160), 1, 1},
    {MclRGB(255, 255, 255), 2, 0}, {MclRGB(51, 102, 153), 2, 0},  {MclRGB(0, 0, 0), 2, 0},
};

// Leading spaces and control characters.
QString TrimLeft(const QString& s) {
    qsizetype n = 0;
    while (n < s.size() && s.at(n).unicode() <= 32)
        ++n;
    return s.mid(n);
}

int LineWidth(HMCLTEXT style, const QString& line) {
    int w = 0;
    MclTextGetExtents(style, line, &w, nullptr);
    return w;
}

} // namespace

void SetUpTextStyle(Text& style, const TTempletFont& font, int height, int shadowStyle, TTextPass pass,
                    int outlineSize) {
    // Resetting frees the previous style through TextFree before the new one is held.
    style.reset(MclTextCreate());
    MclTextSetFont(style.get(), font.Name, height, font.StyleBits(), 1);
    if (font.Stretch != 100)
        MclTextSetStretch(style.get(), font.Stretch);
    // An unknown shadow style returns before any colour is set, so the style keeps the colours
    // MclTextCreate gave it.
    if (shadowStyle < 0 || shadowStyle > 5)
        return;
    const ShadowLook& look = kShadows[shadowStyle];
    // The mask pass draws letters and shadow both white, so the shadow is as opaque in the mask as
    // the letters.
    if (pass == TTextPass::Colour)
        MclTextSetColor(style.get(), font.Color, look.colour, MclRGB(0, 255, 0), -1);
    else
        MclTextSetColor(style.get(), Grey(255), Grey(255), MclRGB(0, 0, 0), -1);
    // Outline entries carry size 0, so the caller's outlineSize is used for both offsets instead.
    if (look.mode == 2)
        MclTextShadow(style.get(), 2, outlineSize, outlineSize);
    else
        MclTextShadow(style.get(), look.mode, look.size, look.size);
}

void SetMaskGrey(HMCLTEXT style, int g) {
    // Out-of-range greys are pinned, e.g. 300 becomes 255.
    g = std::clamp(g, 0, 255);
    MclTextSetColor(style, Grey(g), Grey(g), MclRGB(0, 0, 0), -1);
}

QStringList BreakLines(HMCLTEXT style, const QString& text, int maxWidth) {
    const QString cr(QChar(u'\r'));
    // First pass: words. A space only ends a non-empty word, so a second space becomes the next
    // word's first character; "a  b" gives "a" and " b".
    QStringList words{QString()};
    for (const QChar c : text) {
        if (c == u' ' && !words.last().isEmpty()) {
            words.append(QString());
        } else if (c == u'\r') {
            // A lone "\r" marks the break; no other word can equal it, since CRs are never
            // appended to words.
            words.append(cr);
            words.append(QString());
        } else if (c == u'\n') {
            continue;
        } else {
            words.last().append(c);
        }
    }
    QStringList lines{QString()};
    for (const QString& word : words) {
        if (word == cr) {
            lines.append(QString());
            continue;
        }
        QString& last = lines.last();
        // Strictly less: a line exactly maxWidth wide does not fit. TrimLeft drops the separator a
        // line's first word got from the empty line when a second word joins it.
        if (LineWidth(style, last + u' ' + word) < maxWidth) {
            last = TrimLeft(last) + u' ' + word;
        } else if (last.isEmpty()) {
            // A word too wide for any line gets one of its own, and a fresh line is opened so the
            // next word starts below it.
            last = word;
            lines.append(QString());
        } else {
            lines.append(word);
        }
    }
    return lines;
}

BlockLayout LayOutBlock(HMCLTEXT style, const QStringList& lines, int boxWidth, int boxHeight, int gap,
                        bool stopAtHeight) {
    BlockLayout b;
    // Wide enough that summing many line heights and gaps cannot overflow.
    long long y = 0;
    int widest = 0;
    for (const QString& line : lines) {
        int lw = 0, lh = 0;
        MclTextGetExtents(style, line, &lw, &lh);
        if (stopAtHeight && y + lh > boxHeight)
            break;
        widest = std::max(widest, lw);
        b.lines.append(line);
        b.tops.append(static_cast<int>(y));
        y += lh;
        b.height = static_cast<int>(std::min<long long>(y, INT_MAX));
        if (stopAtHeight && y + gap > boxHeight)
            break;
        y += gap;
        if (y > INT_MAX / 2) // no picture is that tall: the rest could never be shown
            break;
    }
    b.width = std::max(0, std::min(widest, boxWidth));
    // A block with no width or no height keeps no lines, so nothing is drawn for it.
    if (b.width == 0 || b.height == 0) {
        b.width = b.height = 0;
        b.lines.clear();
        b.tops.clear();
    }
    return b;
}

void DrawBlockLines(HMCLIMG image, HMCLTEXT style, const BlockLayout& layout) {
    // tops and lines have one entry each per line, as LayOutBlock appends them together.
    for (qsizetype k = 0; k < layout.lines.size(); ++k)
        MclImgText(image, style, 0, layout.tops.at(k), layout.lines.at(k));
}

void RenderBlockPicture(HMCLIMG image, HMCLTEXT style, const BlockLayout& layout, MclColor fill, int depth) {
    // The picture is sized to the block, so anything past its width is cut off.
    MclImgRedim(image, layout.width, layout.height, depth);
    MclImgClear(image, fill);
    DrawBlockLines(image, style, layout);
}

void RenderBlockMask(HMCLIMG mask, HMCLTEXT style, const BlockLayout& layout) {
    MclImgRedim(mask, layout.width, layout.height, 8);
    MclImgClear(mask, 0);
    DrawBlockLines(mask, style, layout);
}

int ImageWidth(HMCLIMG image) {
    int w = 0;
    MclImgGetInfo(image, &w, nullptr, nullptr);
    return w;
}

int ImageHeight(HMCLIMG image) {
    int h = 0;
    MclImgGetInfo(image, nullptr, &h, nullptr);
    return h;
}

Image NewBlockMask(const BlockLayout& layout) {
    Image mask = NewImage();
    MclImgRedim(mask.get(), layout.width, layout.height, 8);
    MclImgClear(mask.get(), 0);
    return mask;
}

void DrawBlockMask(HMCLIMG image, HMCLIMG mask, HMCLTEXT style, const BlockLayout& layout) {
    // The mask is reused between frames; clearing it drops the previous frame's lines.
    MclImgClear(mask, 0);
    DrawBlockLines(mask, style, layout);
    MclImgAddAlpha(image, mask);
}

void BlockAnimation::SetUpStyle(const TTempletFont& font, int shadowStyle, TTextPass pass) {
    constexpr int outline = 1; // shadow styles 3 to 5 on titles and descriptions
    SetUpTextStyle(Style, font, font.Height, shadowStyle, pass, outline);
}

void BlockAnimation::BreakLines(const QString& text, int maxWidth) {
    Lines = textfx::BreakLines(Style.get(), text, maxWidth);
}

void BlockAnimation::BuildBlockPicture(MclColor fill) {
    // A fresh image each call; assigning frees the old one.
    TextImage = NewImage();
    RenderBlockPicture(TextImage.get(), Style.get(), block_, fill);
}

void BlockAnimation::BuildBlockMask() {
    TextMask = NewBlockMask(block_);
}

void BlockAnimation::ReleaseBlock() {
    running_ = false;
    Lines.clear();
    Style.reset();
    TextImage.reset();
    TextMask.reset();
    // A cleared layout keeps a later animation from drawing this one's block.
    block_ = BlockLayout();
}

QSize CopyKeepingSize(HMCLIMG destination, HMCLIMG source) {
    int w = 0, h = 0;
    // Read before copying, since the copy takes the source's size.
    MclImgGetInfo(destination, &w, &h, nullptr);
    MclImgCopy(destination, source);
    if (w <= 0 || h <= 0)
        MclImgGetInfo(destination, &w, &h, nullptr);
    return QSize(w, h);
}

void RestoreSize(HMCLIMG destination, QSize size) {
    int w = 0, h = 0;
    MclImgGetInfo(destination, &w, &h, nullptr);
    // Resizes only on a difference, so an unchanged frame is not resampled.
    if (w != size.width() || h != size.height())
        MclImgResize(destination, size.width(), size.height());
}

void InsertPart(HMCLIMG destination, HMCLIMG picture, int cx, int cy, int cw, int ch, int x, int y) {
    if (cw <= 0 || ch <= 0)
        return;
    int w = 0, h = 0;
    MclImgGetInfo(picture, &w, &h, nullptr);
    // A part covering the whole picture is inserted straight, without the copy and crop.
    if (cx == 0 && cy == 0 && cw >= w && ch >= h) {
        MclImgInsert(destination, picture, x, y);
        return;
    }
    Image part = NewImage();
    MclImgCopy(part.get(), picture);
    MclImgCrop(part.get(), cx, cy, cw, ch);
    MclImgInsert(destination, part.get(), x, y);
}

} // namespace textfx
