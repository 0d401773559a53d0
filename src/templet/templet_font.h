#pragma once
#include "platform/mcl/mcl_color.h"
#include <QString>

// A font as a template describes a text place: the text effects build their text
// style from it.
struct TTempletFont {
    QString Name;
    int Height = 0; // negative: character height in pixels; positive: cell height
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    MclColor Color = 0;

    // The style bits as the media library takes them: 1 bold, 2 italic, 4 underline,
    // 8 strike-out.
    int StyleBits() const {
        return (Bold ? 1 : 0) | (Italic ? 2 : 0) | (Underline ? 4 : 0) | (StrikeOut ? 8 : 0);
    }
    bool operator==(const TTempletFont&) const = default;
};
