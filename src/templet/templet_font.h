#pragma once
#include "platform/mcl/mcl_color.h"
#include <QString>
#include <algorithm>
#include <cmath>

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
    // The letters' width in percent of their own: wider on pictures whose pixels are
    // shown narrower than they are high, so that the letters keep their shape.
    int Stretch = 100;

    // The style bits as the media library takes them: 1 bold, 2 italic, 4 underline,
    // 8 strike-out.
    int StyleBits() const {
        return (Bold ? 1 : 0) | (Italic ? 2 : 0) | (Underline ? 4 : 0) | (StrikeOut ? 8 : 0);
    }
    bool operator==(const TTempletFont&) const = default;
};

// The letters' stretch in percent for pixels shown stretch times narrower than high.
inline int StretchPercent(double stretch) {
    return stretch > 0.0 ? std::clamp(static_cast<int>(std::lround(100.0 * stretch)), 1, 4000) : 100;
}
