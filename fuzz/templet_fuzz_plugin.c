/* A template plug-in whose every answer comes from the fuzzer's bytes: records are
 * filled byte for byte from the input, pictures are absent, empty, oversized, a slice
 * of the input or a real JPEG, and counts are small, negative or beyond the host's
 * limits. It keeps the promises the interface makes about memory (a list holds as
 * many items as its count says whenever the host may read them), so that anything the
 * sanitizers report is the host's doing. TempletFuzzInput hands it the next input. */
#include "templet/templet_abi.h"
#include "template_plugin_fixture.h"
#include <limits.h>
#include <stdlib.h>
#include <string.h>

static const uint8_t* input;
static size_t input_size;
static size_t cursor;

TEMPLET_EXPORT void TempletFuzzInput(const uint8_t* data, size_t size) {
    input = data;
    input_size = size;
    cursor = 0;
}

/* The next n bytes into out; zeros once the input is used up. */
static void take(void* out, size_t n) {
    size_t have = cursor < input_size ? input_size - cursor : 0;
    size_t copied = have < n ? have : n;
    if (copied)
        memcpy(out, input + cursor, copied);
    memset((uint8_t*)out + copied, 0, n - copied);
    cursor += copied;
}

static uint8_t byte(void) {
    uint8_t b;
    take(&b, 1);
    return b;
}

/* Pictures handed out until the matching Free. */
static TempletPicture pictures[4096];
static int picture_count;
static TempletPicture jpeg;
static const uint8_t tiny[1] = {0xFF};

static const TempletPicture* picture(void) {
    if (!jpeg.Data)
        make_picture(&jpeg, 24, 16, 200, 80, 40, 0);
    if (picture_count >= (int)(sizeof pictures / sizeof pictures[0]))
        return &jpeg;
    TempletPicture* p = &pictures[picture_count++];
    switch (byte() % 6) {
    case 0:
        return NULL;
    case 1:
        p->Data = tiny;
        p->Size = 0;
        return p;
    case 2: /* far more than it holds: the host must refuse it by its size alone */
        p->Data = tiny;
        p->Size = (uint64_t)1 << 40;
        return p;
    case 3: {
        uint16_t n;
        take(&n, 2);
        size_t have = cursor < input_size ? input_size - cursor : 0;
        if (n > have)
            n = (uint16_t)have;
        p->Data = n ? input + cursor : tiny;
        p->Size = n ? n : 1;
        cursor += n;
        return p;
    }
    default:
        return &jpeg;
    }
}

/* A count: mostly small, sometimes one the host must refuse. */
static int32_t count(int32_t limit) {
    uint8_t c = byte();
    if (c < 0xF0)
        return c % 4;
    const int32_t odd[8] = {-1, INT_MIN, INT_MAX, limit + 1, limit, 0, 1, -2};
    return odd[c & 7];
}

static TempletInfo info;
TEMPLET_EXPORT const TempletInfo* TempletInfoAlloc(void) {
    if (byte() == 0xEE)
        return NULL;
    take(&info, sizeof info);
    info.Preview = picture();
    return &info;
}
TEMPLET_EXPORT void TempletInfoFree(void) { picture_count = 0; }

TEMPLET_EXPORT int32_t TempletPhotoCount(void) { return count(1000); }

static TempletCover cover;
TEMPLET_EXPORT const TempletCover* TempletCoverAlloc(void) {
    if (byte() == 0xEE)
        return NULL;
    take(&cover, sizeof cover);
    cover.CoverPicture = picture();
    return &cover;
}
TEMPLET_EXPORT void TempletCoverFree(void) { picture_count = 0; }

static TempletBackCover back;
TEMPLET_EXPORT const TempletBackCover* TempletBackCoverAlloc(void) {
    if (byte() == 0xEE)
        return NULL;
    take(&back, sizeof back);
    back.BackCoverPicture = picture();
    return &back;
}
TEMPLET_EXPORT void TempletBackCoverFree(void) { picture_count = 0; }

/* Counted lists: the count in the 4 bytes before the first item, storage for as many
 * items as the count says when the host may accept it. */
static int32_t* list_block;
static void* list_variable;

static const TempletPicture* const* const* picture_list(void) {
    free(list_block);
    list_block = NULL;
    const uint8_t how = byte();
    if (how == 0xEE)
        return NULL;
    if (how == 0xED) {
        list_variable = NULL; /* an empty list */
        return (const TempletPicture* const* const*)&list_variable;
    }
    const int32_t n = count(1000);
    const int32_t stored = n >= 0 && n <= 1000 ? n : 0;
    list_block = calloc(1, 8 + sizeof(void*) * (size_t)(stored + 1));
    list_block[1] = n;
    const TempletPicture** items = (const TempletPicture**)(list_block + 2);
    for (int32_t i = 0; i < stored; ++i)
        items[i] = picture();
    list_variable = items;
    return (const TempletPicture* const* const*)&list_variable;
}
TEMPLET_EXPORT const TempletPicture* const* const* TempletBoxAlloc(void) { return picture_list(); }
TEMPLET_EXPORT void TempletBoxFree(void) { picture_count = 0; }
TEMPLET_EXPORT const TempletPicture* const* const* TempletBoxAAlloc(void) { return picture_list(); }
TEMPLET_EXPORT void TempletBoxAFree(void) { picture_count = 0; }

static int32_t* music_block;
static void* music_variable;
TEMPLET_EXPORT const TempletText* const* TempletMusicAlloc(const TempletText* tempFolder) {
    (void)tempFolder;
    free(music_block);
    music_block = NULL;
    if (byte() == 0xEE)
        return NULL;
    const int32_t n = count(100);
    const int32_t stored = n >= 0 && n <= 100 ? n : 0;
    music_block = calloc(1, 4 + sizeof(TempletText) * (size_t)(stored + 1));
    music_block[0] = n;
    TempletText* items = (TempletText*)(music_block + 1);
    for (int32_t i = 0; i < stored; ++i)
        take(&items[i], sizeof items[i]);
    music_variable = items;
    return (const TempletText* const*)&music_variable;
}
TEMPLET_EXPORT void TempletMusicFree(void) {}

static TempletPhoto photo;
TEMPLET_EXPORT const TempletPhoto* TempletPhotoAlloc(int32_t index) {
    (void)index;
    if (byte() == 0xEE)
        return NULL;
    take(&photo, sizeof photo);
    photo.Background = picture();
    return &photo;
}
TEMPLET_EXPORT void TempletPhotoFree(void) { picture_count = 0; }
