/*
 * Classic Blue: the template shipped with Pictavo. Its pictures and music are made by
 * classic_blue_generator at build time and embedded here; this file only describes
 * them through the template interface.
 */
#include "classic_blue_layout.h"
#include "templet/templet_abi.h"
#include <stdio.h>
#include <string.h>

#define CB_BLOB(name)                                                                                        \
    extern const uint8_t cb_blob_##name[];                                                                   \
    extern const uint8_t cb_blob_##name##_end[];
CB_BLOB(cover)
CB_BLOB(back_cover)
CB_BLOB(preview)
CB_BLOB(page0)
CB_BLOB(page1)
CB_BLOB(page2)
CB_BLOB(page3)
CB_BLOB(frame0)
CB_BLOB(frame1)
CB_BLOB(frame2)
CB_BLOB(frame3)
CB_BLOB(mask0)
CB_BLOB(mask1)
CB_BLOB(mask2)
CB_BLOB(mask3)
CB_BLOB(music0)
CB_BLOB(music1)
extern const int cb_music_sample_rate;

#define CB_PICTURE(name)                                                                                     \
    { cb_blob_##name, (uint64_t)(cb_blob_##name##_end - cb_blob_##name) }

static void set_text(TempletText* text, const char* s) {
    size_t n = strlen(s);
    if (n > 255)
        n = 255;
    memset(text, 0, sizeof *text);
    text->Bytes[0] = (uint8_t)n;
    memcpy(text->Bytes + 1, s, n);
}

static TempletRect rect(CbRect r) {
    TempletRect out = {r.Left, r.Top, r.Right, r.Bottom};
    return out;
}

/* The record keeps name, height, style and colour in separate fields. */
#define SET_FONT(record, prefix, font)                                                                       \
    do {                                                                                                     \
        set_text(&(record).prefix##FontName, (font).Face);                                                   \
        (record).prefix##FontHeight = (font).Height;                                                         \
        (record).prefix##FontStyle = (uint8_t)(font).Style;                                                  \
        (record).prefix##FontColor = (font).Color;                                                           \
    } while (0)

/* ---- information ---- */

static TempletInfo info;
static TempletPicture preview;

const TempletInfo* TempletInfoAlloc(void) {
    const TempletPicture p = CB_PICTURE(preview);
    memset(&info, 0, sizeof info);
    set_text(&info.Name, "Classic Blue");
    set_text(&info.Creator, "Pictavo");
    set_text(&info.Description, "Deep blue pages with silver lines, photo mats and soft light; two pieces "
                                "of calm piano music.");
    info.ReleaseDate = 46003.0; /* 12 December 2025 */
    preview = p;
    info.Preview = &preview;
    return &info;
}

void TempletInfoFree(void) {}

int32_t TempletPhotoCount(void) {
    return CB_PAGE_COUNT;
}

/* ---- cover and back cover ---- */

static TempletCover cover;
static TempletPicture coverPicture;

const TempletCover* TempletCoverAlloc(void) {
    const TempletPicture p = CB_PICTURE(cover);
    memset(&cover, 0, sizeof cover);
    coverPicture = p;
    cover.HasCover = 1;
    cover.CoverPicture = &coverPicture;
    cover.CoverInTransition = 2;   /* cross-fade out of the black start */
    cover.CoverOutTransition = 42; /* the first page zooms in from the centre */
    cover.CoverTitleRect = rect(cb_cover_title);
    SET_FONT(cover, CoverTitle, cb_cover_title_font);
    cover.CoverTitleShadow = (uint8_t)cb_cover_title_font.Shadow;
    cover.CoverTitleEffect = 2; /* fade in */
    cover.CoverDescRect = rect(cb_cover_description);
    SET_FONT(cover, CoverDesc, cb_cover_description_font);
    cover.CoverDescShadow = (uint8_t)cb_cover_description_font.Shadow;
    cover.CoverDescEffect = 4; /* fade in, hold, fade out */
    return &cover;
}

void TempletCoverFree(void) {}

static TempletBackCover back;
static TempletPicture backPicture;

const TempletBackCover* TempletBackCoverAlloc(void) {
    const TempletPicture p = CB_PICTURE(back_cover);
    memset(&back, 0, sizeof back);
    backPicture = p;
    back.HasBackCover = 1;
    back.BackCoverPicture = &backPicture;
    back.BackCoverSeconds = 20;
    back.BackCoverRect = rect(cb_back_cover_text);
    SET_FONT(back, BackCover, cb_back_cover_font);
    back.BackCoverShadow = (uint8_t)cb_back_cover_font.Shadow;
    back.BackCoverEffect = 0;
    return &back;
}

void TempletBackCoverFree(void) {}

/* ---- frames and masks: index = style * 2 + (portrait ? 1 : 0) ---- */

static TEMPLET_PICTURE_LIST(frameList, 4);
static TempletPicture frames[4];
static const TempletPicture* const* frameVariable;
static TEMPLET_PICTURE_LIST(maskList, 4);
static TempletPicture masks[4];
static const TempletPicture* const* maskVariable;

const TempletPicture* const* const* TempletBoxAlloc(void) {
    const TempletPicture p[4] = {CB_PICTURE(frame0), CB_PICTURE(frame1), CB_PICTURE(frame2),
                                 CB_PICTURE(frame3)};
    for (int i = 0; i < 4; ++i) {
        frames[i] = p[i];
        frameList.Items[i] = &frames[i];
    }
    frameList.Count = 4;
    frameVariable = frameList.Items;
    return &frameVariable;
}

void TempletBoxFree(void) {}

const TempletPicture* const* const* TempletBoxAAlloc(void) {
    const TempletPicture p[4] = {CB_PICTURE(mask0), CB_PICTURE(mask1), CB_PICTURE(mask2), CB_PICTURE(mask3)};
    for (int i = 0; i < 4; ++i) {
        masks[i] = p[i];
        maskList.Items[i] = &masks[i];
    }
    maskList.Count = 4;
    maskVariable = maskList.Items;
    return &maskVariable;
}

void TempletBoxAFree(void) {}

/* ---- music ---- */

static TEMPLET_TEXT_LIST(musicList, 2);
static const TempletText* musicVariable;

static void put32(uint8_t* p, uint32_t v) {
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
    p[2] = (uint8_t)(v >> 16);
    p[3] = (uint8_t)(v >> 24);
}

/* Writes 16-bit stereo PCM as a WAV file: first under a temporary name, then renamed,
 * so a full disc never leaves a cut-off file behind that looks complete. */
static int write_wav(const char* path, const uint8_t* pcm, size_t bytes) {
    uint8_t h[44];
    char temporary[300];
    FILE* f;
    int ok;
    memcpy(h, "RIFF", 4);
    put32(h + 4, (uint32_t)(36 + bytes));
    memcpy(h + 8, "WAVEfmt ", 8);
    put32(h + 16, 16);
    h[20] = 1; /* PCM */
    h[21] = 0;
    h[22] = 2; /* stereo */
    h[23] = 0;
    put32(h + 24, (uint32_t)cb_music_sample_rate);
    put32(h + 28, (uint32_t)cb_music_sample_rate * 4);
    h[32] = 4;
    h[33] = 0;
    h[34] = 16;
    h[35] = 0;
    memcpy(h + 36, "data", 4);
    put32(h + 40, (uint32_t)bytes);
    if (snprintf(temporary, sizeof temporary, "%s.part", path) >= (int)sizeof temporary)
        return 0;
    f = fopen(temporary, "wb");
    if (!f)
        return 0;
    ok = fwrite(h, 1, sizeof h, f) == sizeof h && fwrite(pcm, 1, bytes, f) == bytes;
    ok = (fclose(f) == 0) && ok;
    if (ok)
        ok = rename(temporary, path) == 0;
    if (!ok)
        remove(temporary);
    return ok;
}

const TempletText* const* TempletMusicAlloc(const TempletText* tempFolder) {
    static const char* const names[2] = {"ClassicBlue_BlueMorning.wav", "ClassicBlue_EveningWaltz.wav"};
    const uint8_t* starts[2] = {cb_blob_music0, cb_blob_music1};
    const uint8_t* ends[2] = {cb_blob_music0_end, cb_blob_music1_end};
    char folder[256];
    int count = 0;
    memcpy(folder, tempFolder->Bytes + 1, tempFolder->Bytes[0]);
    folder[tempFolder->Bytes[0]] = 0;
    for (int i = 0; i < 2; ++i) {
        char path[512];
        int n = snprintf(path, sizeof path, "%s%s", folder, names[i]);
        /* A file that cannot be written is left out of the list rather than named. */
        if (n <= 0 || n > 255 || !write_wav(path, starts[i], (size_t)(ends[i] - starts[i])))
            continue;
        set_text(&musicList.Items[count++], path);
    }
    musicList.Count = count;
    musicVariable = count ? musicList.Items : NULL;
    return &musicVariable;
}

void TempletMusicFree(void) {}

/* ---- photo pages ---- */

/* Transitions, text effects and framing differ from page to page; a 1 lets the movie
 * pick one at random each time. */
static const struct {
    uint8_t NextTransition, FrameEffect, TitleEffect, DescEffect;
} cb_numbers[CB_PAGE_COUNT] = {
    {2, 1, 3, 4},  /* cross-fade; wipe-in title; description fades in and out */
    {34, 2, 7, 8}, /* push; title slides in; description line by line */
    {1, 0, 1, 2},  /* random transition and title; description scrolls up */
    {15, 1, 2, 1}, /* opens from the middle; title fades in; random description */
};

static TempletPhoto photo;
static TempletPicture background;

static TempletBox box(int left, int top, int width, int height, int frame, int fill) {
    TempletBox b;
    memset(&b, 0, sizeof b);
    b.FrameIndex = frame;
    b.MaskIndex = frame;
    b.FrameLeft = left - CB_FRAME_REACH;
    b.FrameTop = top - CB_FRAME_REACH;
    b.PhotoRect.Left = left;
    b.PhotoRect.Top = top;
    b.PhotoRect.Right = left + width;
    b.PhotoRect.Bottom = top + height;
    b.Fill = (uint8_t)fill;
    return b;
}

const TempletPhoto* TempletPhotoAlloc(int32_t index) {
    const TempletPicture pictures[CB_PAGE_COUNT] = {CB_PICTURE(page0), CB_PICTURE(page1), CB_PICTURE(page2),
                                                    CB_PICTURE(page3)};
    const CbPageLayout* l;
    if (index < 0 || index >= CB_PAGE_COUNT)
        return NULL;
    l = &cb_pages[index];
    memset(&photo, 0, sizeof photo);
    background = pictures[index];
    photo.Background = &background;
    photo.NextTransition = cb_numbers[index].NextTransition;
    photo.FrameEffect = cb_numbers[index].FrameEffect;
    photo.TitleRect = rect(l->Title);
    SET_FONT(photo, Title, l->TitleFont);
    photo.TitleShadow = (uint8_t)l->TitleFont.Shadow;
    photo.TitleEffect = cb_numbers[index].TitleEffect;
    photo.DescRect = rect(l->Description);
    SET_FONT(photo, Desc, l->DescriptionFont);
    photo.DescShadow = (uint8_t)l->DescriptionFont.Shadow;
    photo.DescEffect = cb_numbers[index].DescEffect;
    photo.LandscapeBox = box(l->LandscapeLeft, l->LandscapeTop, CB_LANDSCAPE_WIDTH, CB_LANDSCAPE_HEIGHT,
                             l->FrameStyle * 2, l->Fill);
    photo.PortraitBox = box(l->PortraitLeft, l->PortraitTop, CB_PORTRAIT_WIDTH, CB_PORTRAIT_HEIGHT,
                            l->FrameStyle * 2 + 1, l->Fill);
    return &photo;
}

void TempletPhotoFree(void) {}

/* Written for the interface of this header; its later optional parts are added here as
   the template gains them. */
int32_t TempletInterfaceVersion(void) {
    return TEMPLET_INTERFACE_VERSION;
}
