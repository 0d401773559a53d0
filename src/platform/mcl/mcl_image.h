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
// Sets size and depth; pixels already drawn stay in place when it grows, new ones are black.
void MclImgRedim(HMCLIMG image, int width, int height, int depth);
void MclImgClear(HMCLIMG image, MclColor color);
// Width, height and depth; the last three outputs are always set to 0. Any output may be null.
void MclImgGetInfo(HMCLIMG image, int* width, int* height, int* depth, int* reserved1 = nullptr,
                   int* reserved2 = nullptr, int* reserved3 = nullptr);
// Smooth scaling to exactly width x height.
void MclImgResize(HMCLIMG image, int width, int height);
// Keeps that rectangle (clipped to the picture).
void MclImgCrop(HMCLIMG image, int x, int y, int width, int height);
// Draws src at (x, y) of dest, clipped, blended by src's alpha channel if it has one.
void MclImgInsert(HMCLIMG dest, HMCLIMG src, int x, int y);
// A mask of equal size becomes the picture's alpha channel (255 opaque).
void MclImgAddAlpha(HMCLIMG image, HMCLIMG mask);
// Brightness change in percent per channel; -100 gives black, 0 leaves it unchanged.
void MclImgBrightness(HMCLIMG image, int red, int green, int blue);
// Draws a frame of those widths along the four edges.
void MclImgBorder(HMCLIMG image, int left, int top, int right, int bottom, MclColor color);
// Draws one line of text with its top left at (x, y).
void MclImgText(HMCLIMG image, HMCLTEXT text, int x, int y, const QString& line);
// Paints the picture scaled into the rectangle of the surface, then repaints it.
void MclImgShowInRect(HMCLIMG image, IPictureSurfacePort* surface, int x, int y, int width, int height,
                      int flags = 0);
// The picture becomes a copy of an in-memory bitmap (as templates hold their pictures).
void MclDIBToImg(HMCLIMG image, const QImage& bitmap);
// Reads the first picture of a file through the shared picture reader (EXIF orientation
// applied). A non-empty hint lets large JPEGs be decoded scaled down by the DCT to the
// smallest size that still covers the hint. Returns 0 on success, non-zero on failure
// (the image is then left as it was).
int MclSimpleReadFirstImage(const QString& fileName, HMCLIMG image, QSize sizeHint = QSize());

HMCLTEXT MclTextCreate();
void MclTextFree(HMCLTEXT text);
// height in pixels, negative meaning character height; style: the MclStyle bits.
void MclTextSetFont(HMCLTEXT text, const QString& face, int height, int style, int reserved = 1);
// On a picture the key colour is RGB(0, 255, 0); on a mask it is black and the text
// colour is the opacity grey.
void MclTextSetColor(HMCLTEXT text, MclColor textColor, MclColor shadowColor, MclColor keyColor,
                     int reserved = -1);
// mode 0 none; 1 drop shadow offset (dx, dy); 2 outline dx pixels wide.
void MclTextShadow(HMCLTEXT text, int mode, int dx, int dy);
// Size of the line as MclImgText draws it.
void MclTextGetExtents(HMCLTEXT text, const QString& line, int* width, int* height);

// Our additions: the picture behind a handle (for the encoder, previews and tests).
// Colour pictures are QImage::Format_RGB32 or, with alpha, Format_ARGB32; masks are
// Format_Grayscale8. Null for a null handle.
const QImage* MclImgData(HMCLIMG image);
int MclImgDepth(HMCLIMG image);
