#pragma once
// The media library's picture and text operations. Every movie frame is composed
// through these calls only. Handles are created and freed by their users; a null
// handle is ignored by every call (the call does nothing, a getter reports zeros).
#include "platform/mcl/mcl_color.h"
#include "platform/ui_ports.h"
#include <QImage>
#include <QSize>
#include <QString>

struct MclImage; // a picture: width, height, depth 24 or 16 (colour) or 8 (mask), optional alpha
struct MclText;  // a text style: font, colours and shadow mode
using HMCLIMG = MclImage*;
using HMCLTEXT = MclText*;

// Text style bits of MclTextSetFont.
enum : int { MclStyleBold = 1, MclStyleItalic = 2, MclStyleUnderline = 4, MclStyleStrikeOut = 8 };

HMCLIMG MclImgCreate();
void MclImgFree(HMCLIMG image);
// dest becomes a copy of src, size, depth and alpha included.
void MclImgCopy(HMCLIMG dest, HMCLIMG src);
// Sets size and depth (8 mask; 16 and 24 colour, both kept at full quality; any other
// value means 24); pixels already drawn stay in place when it grows, new ones are opaque
// black. An alpha channel is kept unless the picture turns from colour to mask or back.
// A width or height of 0 or less gives an empty picture.
void MclImgRedim(HMCLIMG image, int width, int height, int depth);
// Fills it; a mask takes the colour's grey. The picture is opaque afterwards.
void MclImgClear(HMCLIMG image, MclColor color);
// Width, height and depth; the last three outputs are always set to 0. Any output may be null.
void MclImgGetInfo(HMCLIMG image, int* width, int* height, int* depth, int* reserved1 = nullptr,
                   int* reserved2 = nullptr, int* reserved3 = nullptr);
// Smooth scaling to exactly width x height (alpha included); 0 or less gives an empty picture.
void MclImgResize(HMCLIMG image, int width, int height);
// Keeps that rectangle (clipped to the picture; nothing left gives an empty picture).
void MclImgCrop(HMCLIMG image, int x, int y, int width, int height);
// Draws src at (x, y) of dest, clipped, blended by src's alpha channel if it has one.
// A mask drawn into a colour picture shows as grey, a colour picture drawn into a mask
// gives its grey. A mask without alpha replaces the mask pixels it covers; a mask that
// was given an alpha channel (e.g. its own letters, MclImgAddAlpha(m, m)) blends into
// it. A destination with an alpha channel keeps composing both opacities.
void MclImgInsert(HMCLIMG dest, HMCLIMG src, int x, int y);
// A mask of equal size becomes the picture's alpha channel (255 opaque), replacing any
// earlier one; a mask may be given one too. Another size is ignored (nothing changes).
void MclImgAddAlpha(HMCLIMG image, HMCLIMG mask);
// Brightness change in percent per channel: each channel becomes value * (100 + percent)
// / 100, truncated and capped at 255, so -100 gives black and 0 leaves it unchanged. A
// mask changes by the mean of the three. Alpha is untouched.
void MclImgBrightness(HMCLIMG image, int red, int green, int blue);
// Draws an opaque frame of those widths along the four edges (negative widths draw nothing).
void MclImgBorder(HMCLIMG image, int left, int top, int right, int bottom, MclColor color);
// Draws one line of text with its top left at (x, y) (the top left of the extents box).
// Only the letters and their shadow or outline reach the picture, antialiased; on a mask
// they give the grey of the text and shadow colours as opacity of exactly those pixels.
void MclImgText(HMCLIMG image, HMCLTEXT text, int x, int y, const QString& line);
// Paints the picture scaled into the rectangle of the surface, then repaints it.
// An empty picture or rectangle paints nothing.
void MclImgShowInRect(HMCLIMG image, IPictureSurfacePort* surface, int x, int y, int width, int height,
                      int flags = 0);
// The picture becomes a 24-bit copy of an in-memory bitmap of any format (as templates
// hold their pictures); transparent parts show black. A null bitmap gives an empty picture.
void MclDIBToImg(HMCLIMG image, const QImage& bitmap);
// Reads the first picture of a file through the shared picture reader (EXIF orientation
// applied). A non-empty hint lets large JPEGs be decoded scaled down by the DCT to the
// smallest size that still covers the hint. Returns 0 on success, non-zero on failure
// (the image is then left as it was).
int MclSimpleReadFirstImage(const QString& fileName, HMCLIMG image, QSize sizeHint = QSize());

// A new style: "Arial" at 16 pixels, white text, grey RGB(160, 160, 160) shadow, no shadow mode.
HMCLTEXT MclTextCreate();
void MclTextFree(HMCLTEXT text);
// height in pixels, negative meaning character height (the em size), positive the cell
// height (ascent + descent), 0 a default; style: the MclStyle bits. fontconfig resolves
// the face name ("Arial" and "Times New Roman" give metric-compatible faces).
void MclTextSetFont(HMCLTEXT text, const QString& face, int height, int style, int reserved = 1);
// On a picture the key colour is RGB(0, 255, 0); on a mask it is black and the text
// colour is the opacity grey. Letters are laid on by their own coverage, so the key
// colour never needs keying out: it is accepted and kept.
void MclTextSetColor(HMCLTEXT text, MclColor textColor, MclColor shadowColor, MclColor keyColor,
                     int reserved = -1);
// mode 0 none; 1 drop shadow offset (dx, dy); 2 outline dx pixels wide (up to 20), in the
// shadow colour. Other modes mean none.
void MclTextShadow(HMCLTEXT text, int mode, int dx, int dy);
// Widens (above 100) or narrows the letters of the font set, in percent of their own
// width; for pictures whose pixels are not shown square. Kept when the font is set again.
void MclTextSetStretch(HMCLTEXT text, int percent);
// Size of the line as MclImgText draws it, shadow or outline included; an empty line is
// 0 wide and one line high.
void MclTextGetExtents(HMCLTEXT text, const QString& line, int* width, int* height);

// Our additions: the picture behind a handle (for the encoder, previews and tests).
// Colour pictures are QImage::Format_RGB32 or, with alpha, Format_ARGB32 (not
// premultiplied); masks are Format_Grayscale8 (a mask's own alpha is not shown here).
// An empty picture is a null QImage. Null for a null handle.
const QImage* MclImgData(HMCLIMG image);
int MclImgDepth(HMCLIMG image);
