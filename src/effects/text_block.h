#pragma once
// Pieces the title, description and back cover effects share: owned media library
// handles, the text style set-up, line breaking, the text block and the placing of a
// part of a picture on a frame.
#include "platform/mcl/mcl_image.h"
#include "templet/templet_font.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// Which colours a text style is set up for: the picture's own colours, or white
// letters on black for the opacity mask of the same lines.
enum class TTextPass { Colour, Mask };

namespace textfx {

struct ImageFree {
    void operator()(MclImage* image) const { MclImgFree(image); }
};
struct TextFree {
    void operator()(MclText* text) const { MclTextFree(text); }
};
using Image = std::unique_ptr<MclImage, ImageFree>;
using Text = std::unique_ptr<MclText, TextFree>;

inline Image NewImage() {
    return Image(MclImgCreate());
}

// Grey of equal red, green and blue.
constexpr MclColor Grey(int g) {
    return MclRGB(g, g, g);
}

// Releases the style held in `style` and makes a new one from the font (with the
// given height) and the shadow style 0..5: 0 none, 1 and 2 drop shadows, 3 to 5 an
// outline `outlineSize` wide. Any other shadow style sets the font only.
void SetUpTextStyle(Text& style, const TTempletFont& font, int height, int shadowStyle, TTextPass pass,
                    int outlineSize);

// The mask pass with letters and shadow in grey g instead of white.
void SetMaskGrey(HMCLTEXT style, int g);

// Breaks text into lines no wider than maxWidth where words allow, measured with
// style. Runs of spaces become leading spaces of the next word, a CR breaks the line,
// an LF is ignored, and a word wider than maxWidth stands whole on a line of its own.
QStringList BreakLines(HMCLTEXT style, const QString& text, int maxWidth);

// The lines of a text block and where each is drawn.
struct BlockLayout {
    QStringList lines;
    QList<int> tops;
    int width = 0;  // the block's width: the widest line, within the picture's width
    int height = 0; // down to the bottom of the last line
};

// Lays lines out from the top with gap pixels between them. With stopAtHeight a line
// whose bottom would pass boxHeight ends the block, and so does the gap after a line.
// The block is at most boxWidth wide (lines are drawn from its left edge and cut).
BlockLayout LayOutBlock(HMCLTEXT style, const QStringList& lines, int boxWidth, int boxHeight, int gap,
                        bool stopAtHeight);

// Draws the block's lines into image at their places.
void DrawBlockLines(HMCLIMG image, HMCLTEXT style, const BlockLayout& layout);

// Makes `image` a block-sized 24-bit picture of the lines in the style's colours. The
// background is the text colour: it is fully transparent in the end, and letting the
// letters' soft edges blend with their own colour keeps them from darkening.
void RenderBlockPicture(HMCLIMG image, HMCLTEXT style, const BlockLayout& layout, MclColor fill,
                        int depth = 24);

// Makes `mask` a block-sized mask cleared to black with the lines drawn in the style.
void RenderBlockMask(HMCLIMG mask, HMCLTEXT style, const BlockLayout& layout);

// An 8-bit mask the size of the block, cleared to black: nothing of the block shows yet.
Image NewBlockMask(const BlockLayout& layout);

// Clears mask, draws the block's lines into it in style (set up for the mask pass) and
// makes it image's alpha channel.
void DrawBlockMask(HMCLIMG image, HMCLIMG mask, HMCLTEXT style, const BlockLayout& layout);

// The state a text block animation keeps between its frames: its lines, the style,
// the block picture and its mask.
struct BlockAnimation {
    // Pixels between two lines.
    static constexpr int LineGap = 4;

    // Releases the style and makes a new one from the font at its own height, with the
    // one-pixel outline of titles and descriptions.
    void SetUpStyle(const TTempletFont& font, int shadowStyle, TTextPass pass);
    // Lines becomes text broken into lines no wider than maxWidth, measured with Style.
    void BreakLines(const QString& text, int maxWidth);

    QStringList Lines;
    Text Style;
    Image TextImage; // the text block, with TextMask as its alpha channel
    Image TextMask;

protected:
    // Makes TextImage the block of Lines as laid out in block_, in the colours Style is
    // set up for, on a background of fill.
    void BuildBlockPicture(MclColor fill);
    // Makes TextMask an empty mask of the block's size.
    void BuildBlockMask();
    // Drops everything a running animation holds.
    void ReleaseBlock();

    bool running_ = false;
    BlockLayout block_;
};

int ImageWidth(HMCLIMG image);
int ImageHeight(HMCLIMG image);

// Copies source into destination and returns the size destination had before, which
// the frame is scaled back to by RestoreSize (a destination without a size takes the
// source's).
QSize CopyKeepingSize(HMCLIMG destination, HMCLIMG source);
void RestoreSize(HMCLIMG destination, QSize size);

// Inserts the part (cx, cy, cw, ch) of picture at (x, y) of destination, blended by the
// picture's alpha. The picture itself is left whole: a part is cut from a copy.
void InsertPart(HMCLIMG destination, HMCLIMG picture, int cx, int cy, int cw, int ch, int x, int y);

} // namespace textfx
