/*
 * Where things are on the pages of the Classic Blue template. Shared by the
 * generator that draws the pictures and by the plug-in that describes them, so a
 * text place or photo box can never drift away from what is painted around it.
 */
#ifndef CLASSIC_BLUE_LAYOUT_H
#define CLASSIC_BLUE_LAYOUT_H

/* Every page (cover, back cover, photo pages) is drawn at this size, 4:3 like the
 * movie frames it is scaled to. */
#define CB_PAGE_WIDTH 800
#define CB_PAGE_HEIGHT 600
#define CB_PREVIEW_WIDTH 160
#define CB_PREVIEW_HEIGHT 120

/* Photo areas have one size per orientation on every page, so each frame picture
 * fits every page that uses its style. */
#define CB_LANDSCAPE_WIDTH 440
#define CB_LANDSCAPE_HEIGHT 330
#define CB_PORTRAIT_WIDTH 270
#define CB_PORTRAIT_HEIGHT 360
/* A frame picture reaches this far around its photo area (mat and shadow). */
#define CB_FRAME_REACH 26

/* Frame styles; frame picture index = style * 2 + (portrait ? 1 : 0), and each
 * frame picture has the mask of the same index. */
#define CB_FRAME_WHITE_MAT 0
#define CB_FRAME_NAVY 1
#define CB_FRAME_STYLES 2

typedef struct CbRect {
    int Left, Top, Right, Bottom;
} CbRect;

/* Colours as templates carry them: red in the low byte, then green, then blue. */
#define CB_RGB(r, g, b) ((unsigned)(r) | ((unsigned)(g) << 8) | ((unsigned)(b) << 16))
#define CB_BOLD 0x01
#define CB_ITALIC 0x02

/* A text place's look. Shadow: 0 none, 1 grey drop shadow, 2 small grey drop shadow,
 * 3 white halo, 4 blue halo, 5 black halo. */
typedef struct CbFont {
    const char* Face;
    int Height; /* negative: character height in pixels */
    int Style;
    unsigned Color;
    int Shadow;
} CbFont;

typedef struct CbPageLayout {
    CbRect Title;
    CbRect Description;
    CbFont TitleFont;
    CbFont DescriptionFont;
    int LandscapeLeft, LandscapeTop; /* top left of the landscape photo area */
    int PortraitLeft, PortraitTop;
    int FrameStyle;
    int Dark; /* 1: light text on a dark page */
    int Fill; /* what the photo area shows around the photo: 0 black, 1 white, 3 veiled */
} CbPageLayout;

#define CB_PAGE_COUNT 4

static const CbPageLayout cb_pages[CB_PAGE_COUNT] = {
    /* Deep blue: photo left, title and description in the right column. */
    {{530, 120, 770, 250},
     {530, 282, 770, 480},
     {"DejaVu Serif", -30, CB_BOLD, CB_RGB(240, 244, 250), 5},
     {"DejaVu Sans", -17, 0, CB_RGB(214, 226, 240), 0},
     50,
     135,
     135,
     120,
     CB_FRAME_WHITE_MAT,
     1,
     1},
    /* Ivory with blue ribbons: photo right, texts left. */
    {{32, 120, 272, 250},
     {32, 282, 272, 480},
     {"DejaVu Serif", -30, CB_BOLD | CB_ITALIC, CB_RGB(24, 56, 98), 3},
     {"Liberation Serif", -20, CB_ITALIC, CB_RGB(51, 102, 153), 0},
     310,
     135,
     395,
     120,
     CB_FRAME_NAVY,
     0,
     0},
    /* Evening sky: photo centred high, texts in the band below. */
    {{60, 420, 740, 466},
     {110, 476, 690, 586},
     {"DejaVu Sans", -30, CB_BOLD, CB_RGB(255, 255, 255), 1},
     {"DejaVu Sans", -17, 0, CB_RGB(200, 216, 236), 5},
     180,
     40,
     265,
     26,
     CB_FRAME_WHITE_MAT,
     1,
     1},
    /* Pale sky: title across the top, photo left, description right. */
    {{40, 24, 760, 84},
     {530, 190, 770, 470},
     {"Liberation Serif", -40, CB_BOLD, CB_RGB(30, 66, 110), 3},
     {"DejaVu Sans", -17, 0, CB_RGB(40, 70, 110), 2},
     50,
     120,
     135,
     105,
     CB_FRAME_NAVY,
     0,
     3},
};

/* Cover: the album title in the band across the middle, its description below;
 * both are written from the left edge of their place. */
static const CbRect cb_cover_title = {96, 200, 740, 280};
static const CbRect cb_cover_description = {100, 318, 700, 450};
static const CbFont cb_cover_title_font = {"DejaVu Serif", -50, CB_BOLD, CB_RGB(250, 252, 255), 5};
static const CbFont cb_cover_description_font = {"DejaVu Sans", -21, CB_ITALIC, CB_RGB(220, 232, 246), 1};
/* Back cover: the panel in which its text pages are centred. */
static const CbRect cb_back_cover_text = {160, 180, 640, 420};
static const CbFont cb_back_cover_font = {"DejaVu Serif", -36, CB_BOLD, CB_RGB(246, 249, 253), 4};

#endif
