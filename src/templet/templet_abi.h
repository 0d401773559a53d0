/*
 * The binary interface between Pictavo and its template plug-ins.
 *
 * A template is a shared library named "act_<something>.so" in the template folder.
 * The host loads it, calls the exports below, copies what they hand out and unloads
 * it again; it never keeps a pointer into the plug-in.
 *
 * This header is plain C and is the only thing a plug-in needs to include.
 *
 * Layout rules for plug-in authors:
 * - Every record is a plain block of memory with the field offsets fixed below
 *   (static_assert checks them on both sides). Integers are little-endian; pointers
 *   are native width, so a record with a pointer is 8-byte aligned.
 * - Text: 256 bytes; byte 0 is the length (0 to 255) and the characters follow in
 *   UTF-8. Bytes past the length are ignored. A NUL byte inside the length ends the
 *   text there: what follows it is ignored (older plug-ins pad their texts with NULs).
 * - Rectangle: left, top, right, bottom, in pixels of the picture of the same page.
 * - Font: face name (Text), height (negative: character height in pixels), style bits
 *   (TEMPLET_STYLE_*) and colour (red in the low byte, then green, then blue).
 * - Picture: a pointer to a TempletPicture, which holds the bytes of exactly one
 *   baseline or progressive JPEG picture. The host decodes Size bytes from Data.
 * - Counted list: the export returns the address of a variable; that variable holds
 *   the address of the first element, and the 32-bit element count is stored in the
 *   4 bytes just before the first element. A null address in the variable is an
 *   empty list. TEMPLET_PICTURE_LIST and TEMPLET_TEXT_LIST declare suitable storage.
 * - Date: a double counting days since 30 December 1899; the fraction is the time of
 *   day.
 * - Transition and effect numbers are single bytes.
 *
 * Ownership: everything handed out belongs to the plug-in and must stay valid from an
 * Alloc export until its matching Free export, which takes no argument and releases
 * what that Alloc handed out last. The host calls Free exactly once after every Alloc,
 * also when copying failed. Music files are the exception: the plug-in writes them
 * into the temp folder it is given, and they must stay there after the library is
 * unloaded, because the movie is made from them later.
 *
 * Calling order: the host loads the library for one of two operations and unloads it
 * at the end of that operation.
 * 1. Information: TempletInfoAlloc, TempletInfoFree.
 * 2. Whole template: TempletPhotoCount; TempletCoverAlloc/Free;
 *    TempletBackCoverAlloc/Free; TempletBoxAlloc/Free; TempletBoxAAlloc/Free;
 *    TempletMusicAlloc/Free; then TempletPhotoAlloc/Free for each page from 0 up.
 *
 * The host refuses a plug-in that lacks an export, hands out a null record, gives a
 * negative or absurd count, a bad Text or picture, or a box whose FrameIndex or
 * MaskIndex lies outside its list. The one pair a plug-in may leave out is
 * TempletMusicAlloc/Free, together: such a template has no music of its own, as one
 * whose music list is empty.
 *
 * Versions: a plug-in may export TempletInterfaceVersion, giving the version of this
 * interface it was written for (TEMPLET_INTERFACE_VERSION of its header). A plug-in
 * without it is a version-1 template and works as it always did. Later versions only
 * add optional exports, each named below with the version that brought it: the host
 * looks each one up, checks what it hands out like any other record, and does without
 * it when it is missing. The exports above stay the only required ones. A version below
 * 1 is refused; one above the host's own is taken, and the host uses what it knows.
 */
#ifndef PICTAVO_TEMPLET_ABI_H
#define PICTAVO_TEMPLET_ABI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#define TEMPLET_STATIC_ASSERT(c, m) static_assert(c, m)
#else
#define TEMPLET_STATIC_ASSERT(c, m) _Static_assert(c, m)
#endif

#define TEMPLET_EXPORT __attribute__((visibility("default")))

/* Font style bits. */
#define TEMPLET_STYLE_BOLD 0x01
#define TEMPLET_STYLE_ITALIC 0x02
#define TEMPLET_STYLE_UNDERLINE 0x04
#define TEMPLET_STYLE_STRIKEOUT 0x08

/* Fill of a photo box before the photo is drawn; other values leave the page as is. */
#define TEMPLET_FILL_BLACK 0
#define TEMPLET_FILL_WHITE 1
#define TEMPLET_FILL_GREY 2
#define TEMPLET_FILL_WHITE_TRANSLUCENT 3

typedef struct TempletText {
    uint8_t Bytes[256]; /* Bytes[0] is the length */
} TempletText;

typedef struct TempletRect {
    int32_t Left;
    int32_t Top;
    int32_t Right;
    int32_t Bottom;
} TempletRect;

/* One JPEG picture held by the plug-in. */
typedef struct TempletPicture {
    const uint8_t* Data;
    uint64_t Size;
} TempletPicture;

typedef struct TempletInfo {
    TempletText Reserved0;
    int32_t Reserved1;
    TempletText Creator;
    uint8_t Padding[4];
    double ReleaseDate;
    TempletText Name;
    TempletText Description;
    const TempletPicture* Preview;
} TempletInfo;

typedef struct TempletCover {
    uint8_t HasCover; /* 0: no cover; the rest is ignored */
    const TempletPicture* CoverPicture;
    int32_t Reserved0[2];
    uint8_t CoverInTransition;
    uint8_t CoverOutTransition;
    int32_t Reserved1;
    TempletRect CoverTitleRect;
    TempletText CoverTitleFontName;
    int32_t CoverTitleFontHeight;
    uint8_t CoverTitleFontStyle;
    uint8_t CoverTitleShadow;
    uint32_t CoverTitleFontColor;
    uint8_t CoverTitleEffect;
    TempletRect CoverDescRect;
    TempletText CoverDescFontName;
    int32_t CoverDescFontHeight;
    uint8_t CoverDescFontStyle;
    uint8_t CoverDescShadow;
    uint32_t CoverDescFontColor;
    uint8_t CoverDescEffect;
} TempletCover;

typedef struct TempletBackCover {
    uint8_t HasBackCover; /* 0: no back cover; the rest is ignored */
    const TempletPicture* BackCoverPicture;
    int32_t Reserved0[2];
    int32_t BackCoverSeconds;
    TempletRect BackCoverRect;
    TempletText BackCoverFontName;
    int32_t BackCoverFontHeight;
    uint8_t BackCoverFontStyle;
    uint8_t BackCoverShadow;
    uint32_t BackCoverFontColor;
    uint8_t BackCoverEffect;
} TempletBackCover;

typedef struct TempletBox {
    int32_t FrameIndex; /* into the box picture list */
    int32_t MaskIndex;  /* into the box mask list */
    int32_t FrameLeft;
    int32_t FrameTop;
    TempletRect PhotoRect;
    uint8_t Fill;
} TempletBox;

typedef struct TempletPhoto {
    const TempletPicture* Background;
    int32_t Reserved0[2];
    uint8_t NextTransition;
    int32_t Reserved1;
    uint8_t FrameEffect;
    TempletRect TitleRect;
    TempletText TitleFontName;
    int32_t TitleFontHeight;
    uint8_t TitleFontStyle;
    uint32_t TitleFontColor;
    uint8_t TitleShadow;
    uint8_t TitleEffect;
    TempletRect DescRect;
    TempletText DescFontName;
    int32_t DescFontHeight;
    uint8_t DescFontStyle;
    uint32_t DescFontColor;
    uint8_t DescShadow;
    uint8_t DescEffect;
    TempletBox LandscapeBox; /* for a photo wider than it is high */
    TempletBox PortraitBox;  /* for every other photo */
} TempletPhoto;

/* Counted-list storage: the count sits in the 4 bytes right before Items[0]. */
#define TEMPLET_PICTURE_LIST(name, n)                                                                        \
    struct {                                                                                                 \
        int32_t Unused;                                                                                      \
        int32_t Count;                                                                                       \
        const TempletPicture* Items[n];                                                                      \
    } name
#define TEMPLET_TEXT_LIST(name, n)                                                                           \
    struct {                                                                                                 \
        int32_t Count;                                                                                       \
        TempletText Items[n];                                                                                \
    } name

/* The exports, as the host calls them. */
typedef const TempletInfo* (*TempletInfoAllocFunc)(void);
typedef int32_t (*TempletPhotoCountFunc)(void);
typedef const TempletCover* (*TempletCoverAllocFunc)(void);
typedef const TempletBackCover* (*TempletBackCoverAllocFunc)(void);
/* Address of a variable holding the address of the first Picture pointer. */
typedef const TempletPicture* const* const* (*TempletBoxAllocFunc)(void);
/* tempFolder: a Text with the host's temp folder, ending in "/". Returns the address
   of a variable holding the address of the first Text, each the full path of one
   music file. */
typedef const TempletText* const* (*TempletMusicAllocFunc)(const TempletText* tempFolder);
typedef const TempletPhoto* (*TempletPhotoAllocFunc)(int32_t index);
typedef void (*TempletFreeFunc)(void);

/* The interface version this header describes. Version 2 brought the version export
   itself (optional, called with the information and with the whole template). */
#define TEMPLET_INTERFACE_VERSION 2
typedef int32_t (*TempletInterfaceVersionFunc)(void);

/* Declarations for the plug-in side. */
TEMPLET_EXPORT const TempletInfo* TempletInfoAlloc(void);
TEMPLET_EXPORT void TempletInfoFree(void);
TEMPLET_EXPORT int32_t TempletPhotoCount(void);
TEMPLET_EXPORT const TempletCover* TempletCoverAlloc(void);
TEMPLET_EXPORT void TempletCoverFree(void);
TEMPLET_EXPORT const TempletBackCover* TempletBackCoverAlloc(void);
TEMPLET_EXPORT void TempletBackCoverFree(void);
TEMPLET_EXPORT const TempletPicture* const* const* TempletBoxAlloc(void);
TEMPLET_EXPORT void TempletBoxFree(void);
TEMPLET_EXPORT const TempletPicture* const* const* TempletBoxAAlloc(void);
TEMPLET_EXPORT void TempletBoxAFree(void);
TEMPLET_EXPORT const TempletText* const* TempletMusicAlloc(const TempletText* tempFolder);
TEMPLET_EXPORT void TempletMusicFree(void);
TEMPLET_EXPORT const TempletPhoto* TempletPhotoAlloc(int32_t index);
TEMPLET_EXPORT void TempletPhotoFree(void);
/* Optional (version 2): the version of this interface the plug-in was written for. */
TEMPLET_EXPORT int32_t TempletInterfaceVersion(void);

/* The fixed layout. */
TEMPLET_STATIC_ASSERT(sizeof(void*) == 8, "the layout below is for 64-bit systems");
TEMPLET_STATIC_ASSERT(sizeof(TempletText) == 256, "Text");
TEMPLET_STATIC_ASSERT(sizeof(TempletRect) == 16, "Rectangle");
TEMPLET_STATIC_ASSERT(offsetof(TempletPicture, Size) == 8 && sizeof(TempletPicture) == 16, "Picture");

TEMPLET_STATIC_ASSERT(offsetof(TempletInfo, Reserved1) == 256, "info");
TEMPLET_STATIC_ASSERT(offsetof(TempletInfo, Creator) == 260, "info");
TEMPLET_STATIC_ASSERT(offsetof(TempletInfo, ReleaseDate) == 520, "info");
TEMPLET_STATIC_ASSERT(offsetof(TempletInfo, Name) == 528, "info");
TEMPLET_STATIC_ASSERT(offsetof(TempletInfo, Description) == 784, "info");
TEMPLET_STATIC_ASSERT(offsetof(TempletInfo, Preview) == 1040, "info");
TEMPLET_STATIC_ASSERT(sizeof(TempletInfo) == 1048, "info");

TEMPLET_STATIC_ASSERT(offsetof(TempletCover, CoverPicture) == 8, "cover");
TEMPLET_STATIC_ASSERT(offsetof(TempletCover, Reserved0) == 16, "cover");
TEMPLET_STATIC_ASSERT(offsetof(TempletCover, CoverInTransition) == 24, "cover");
TEMPLET_STATIC_ASSERT(offsetof(TempletCover, CoverOutTransition) == 25, "cover");
TEMPLET_STATIC_ASSERT(offsetof(TempletCover, Reserved1) == 28, "cover");
TEMPLET_STATIC_ASSERT(offsetof(TempletCover, CoverTitleRect) == 32, "cover");
TEMPLET_STATIC_ASSERT(offsetof(TempletCover, CoverTitleFontName) == 48, "cover");
TEMPLET_STATIC_ASSERT(offsetof(TempletCover, CoverTitleFontHeight) == 304, "cover");
TEMPLET_STATIC_ASSERT(offsetof(TempletCover, CoverTitleFontStyle) == 308, "cover");
TEMPLET_STATIC_ASSERT(offsetof(TempletCover, CoverTitleShadow) == 309, "cover");
TEMPLET_STATIC_ASSERT(offsetof(TempletCover, CoverTitleFontColor) == 312, "cover");
TEMPLET_STATIC_ASSERT(offsetof(TempletCover, CoverTitleEffect) == 316, "cover");
TEMPLET_STATIC_ASSERT(offsetof(TempletCover, CoverDescRect) == 320, "cover");
TEMPLET_STATIC_ASSERT(offsetof(TempletCover, CoverDescFontName) == 336, "cover");
TEMPLET_STATIC_ASSERT(offsetof(TempletCover, CoverDescFontHeight) == 592, "cover");
TEMPLET_STATIC_ASSERT(offsetof(TempletCover, CoverDescFontStyle) == 596, "cover");
TEMPLET_STATIC_ASSERT(offsetof(TempletCover, CoverDescShadow) == 597, "cover");
TEMPLET_STATIC_ASSERT(offsetof(TempletCover, CoverDescFontColor) == 600, "cover");
TEMPLET_STATIC_ASSERT(offsetof(TempletCover, CoverDescEffect) == 604, "cover");
TEMPLET_STATIC_ASSERT(sizeof(TempletCover) == 608, "cover");

TEMPLET_STATIC_ASSERT(offsetof(TempletBackCover, BackCoverPicture) == 8, "back cover");
TEMPLET_STATIC_ASSERT(offsetof(TempletBackCover, Reserved0) == 16, "back cover");
TEMPLET_STATIC_ASSERT(offsetof(TempletBackCover, BackCoverSeconds) == 24, "back cover");
TEMPLET_STATIC_ASSERT(offsetof(TempletBackCover, BackCoverRect) == 28, "back cover");
TEMPLET_STATIC_ASSERT(offsetof(TempletBackCover, BackCoverFontName) == 44, "back cover");
TEMPLET_STATIC_ASSERT(offsetof(TempletBackCover, BackCoverFontHeight) == 300, "back cover");
TEMPLET_STATIC_ASSERT(offsetof(TempletBackCover, BackCoverFontStyle) == 304, "back cover");
TEMPLET_STATIC_ASSERT(offsetof(TempletBackCover, BackCoverShadow) == 305, "back cover");
TEMPLET_STATIC_ASSERT(offsetof(TempletBackCover, BackCoverFontColor) == 308, "back cover");
TEMPLET_STATIC_ASSERT(offsetof(TempletBackCover, BackCoverEffect) == 312, "back cover");
TEMPLET_STATIC_ASSERT(sizeof(TempletBackCover) == 320, "back cover");

TEMPLET_STATIC_ASSERT(offsetof(TempletBox, MaskIndex) == 4, "box");
TEMPLET_STATIC_ASSERT(offsetof(TempletBox, FrameLeft) == 8, "box");
TEMPLET_STATIC_ASSERT(offsetof(TempletBox, FrameTop) == 12, "box");
TEMPLET_STATIC_ASSERT(offsetof(TempletBox, PhotoRect) == 16, "box");
TEMPLET_STATIC_ASSERT(offsetof(TempletBox, Fill) == 32, "box");
TEMPLET_STATIC_ASSERT(sizeof(TempletBox) == 36, "box");

TEMPLET_STATIC_ASSERT(offsetof(TempletPhoto, Reserved0) == 8, "photo");
TEMPLET_STATIC_ASSERT(offsetof(TempletPhoto, NextTransition) == 16, "photo");
TEMPLET_STATIC_ASSERT(offsetof(TempletPhoto, Reserved1) == 20, "photo");
TEMPLET_STATIC_ASSERT(offsetof(TempletPhoto, FrameEffect) == 24, "photo");
TEMPLET_STATIC_ASSERT(offsetof(TempletPhoto, TitleRect) == 28, "photo");
TEMPLET_STATIC_ASSERT(offsetof(TempletPhoto, TitleFontName) == 44, "photo");
TEMPLET_STATIC_ASSERT(offsetof(TempletPhoto, TitleFontHeight) == 300, "photo");
TEMPLET_STATIC_ASSERT(offsetof(TempletPhoto, TitleFontStyle) == 304, "photo");
TEMPLET_STATIC_ASSERT(offsetof(TempletPhoto, TitleFontColor) == 308, "photo");
TEMPLET_STATIC_ASSERT(offsetof(TempletPhoto, TitleShadow) == 312, "photo");
TEMPLET_STATIC_ASSERT(offsetof(TempletPhoto, TitleEffect) == 313, "photo");
TEMPLET_STATIC_ASSERT(offsetof(TempletPhoto, DescRect) == 316, "photo");
TEMPLET_STATIC_ASSERT(offsetof(TempletPhoto, DescFontName) == 332, "photo");
TEMPLET_STATIC_ASSERT(offsetof(TempletPhoto, DescFontHeight) == 588, "photo");
TEMPLET_STATIC_ASSERT(offsetof(TempletPhoto, DescFontStyle) == 592, "photo");
TEMPLET_STATIC_ASSERT(offsetof(TempletPhoto, DescFontColor) == 596, "photo");
TEMPLET_STATIC_ASSERT(offsetof(TempletPhoto, DescShadow) == 600, "photo");
TEMPLET_STATIC_ASSERT(offsetof(TempletPhoto, DescEffect) == 601, "photo");
TEMPLET_STATIC_ASSERT(offsetof(TempletPhoto, LandscapeBox) == 604, "photo");
TEMPLET_STATIC_ASSERT(offsetof(TempletPhoto, PortraitBox) == 640, "photo");
TEMPLET_STATIC_ASSERT(sizeof(TempletPhoto) == 680, "photo");

#ifdef __cplusplus
}
#endif

#endif
