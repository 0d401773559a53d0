/* Scaffolding shared by the template plug-ins that tests build from C sources: length-
 * prefixed texts and small JPEG pictures encoded at run time. Everything is static inline
 * so a plug-in that leaves a helper unused still compiles without warnings.
 *
 * A plug-in that wants a lighter diagonal band across the right half of its colour
 * pictures (so that a frame's orientation and crop can be seen) defines
 * FIXTURE_PICTURE_BAND to the band's added brightness before including this header. */
#pragma once
#include "templet/templet_abi.h"
#include <stdio.h>
/* after stdio.h: it uses FILE */
#include <jpeglib.h>
#include <stdlib.h>
#include <string.h>

#ifndef FIXTURE_PICTURE_BAND
#define FIXTURE_PICTURE_BAND 0
#endif

static inline void set_text(TempletText* text, const char* s) {
    size_t n = strlen(s);
    memset(text, 0, sizeof *text);
    text->Bytes[0] = (uint8_t)n;
    memcpy(text->Bytes + 1, s, n);
}

/* The text as a C string; out holds at least 256 bytes. */
static inline void text_to_cstring(const TempletText* text, char* out) {
    memcpy(out, text->Bytes + 1, text->Bytes[0]);
    out[text->Bytes[0]] = 0;
}

static inline unsigned char fixture_channel(int value, int band) {
    return (unsigned char)(value + band > 255 ? 255 : value + band);
}

/* A w x h JPEG of one colour, or of grey level r when gray is set (for masks). */
static inline void make_picture(TempletPicture* picture, int w, int h, int r, int g, int b, int gray) {
    struct jpeg_compress_struct info;
    struct jpeg_error_mgr errors;
    unsigned char* out = NULL;
    unsigned long size = 0;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = (JDIMENSION)w;
    info.image_height = (JDIMENSION)h;
    info.input_components = gray ? 1 : 3;
    info.in_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    unsigned char* row = malloc((size_t)w * 3);
    while (info.next_scanline < info.image_height) {
        int y = (int)info.next_scanline;
        for (int x = 0; x < w; ++x) {
            int band = !gray && abs(x - y) < 4 && x > w / 2 ? FIXTURE_PICTURE_BAND : 0;
            if (gray) {
                row[x] = (unsigned char)r;
            } else {
                row[x * 3] = fixture_channel(r, band);
                row[x * 3 + 1] = fixture_channel(g, band);
                row[x * 3 + 2] = fixture_channel(b, band);
            }
        }
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    free(row);
    picture->Data = out;
    picture->Size = size;
}

static inline void drop_picture(TempletPicture* picture) {
    free((void*)picture->Data);
    picture->Data = NULL;
    picture->Size = 0;
}
