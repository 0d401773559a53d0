#pragma once
// The movie's last picture: four short text pages fading in and out one after the
// other over the back cover (the album's name, who produced it, when it was
// published, and the product with its maker).
#include "effects/text_block.h"
#include "model/date_time.h"
#include "templet/templet_rect.h"
#include <QLocale>
#include <array>
#include <cstdint>

class TBackcoverTransition {
public:
    TBackcoverTransition() = default;
    TBackcoverTransition(const TBackcoverTransition&) = delete;
    TBackcoverTransition& operator=(const TBackcoverTransition&) = delete;

    // out keeps its size and receives frame index (1..count) drawn over a copy of from,
    // the page's text centred in rect (in from's pixels). Index 1 starts; later indexes
    // may be skipped. Past count the last page stays at full opacity. Answers whether
    // a frame was drawn.
    bool Animate(HMCLIMG from, HMCLIMG out, int effect, int index, int count, const TTempletRect& rect,
                 int shadow, const TTempletFont& font, TDateTime date, const QString& creator,
                 const QString& name);

    void SetUpBackStyle(bool half, TTextPass pass, int shadow, const TTempletFont& font);

    // Which page (1..4) shows at index of count frames, and how far into its quarter the
    // index is: t = part / whole, from 0 to 1, kept exact.
    struct PageTime {
        int page = 1;
        long long part = 0;
        long long whole = 1;
    };
    static PageTime ChoosePage(int index, int count);
    // The mask's brightness change in percent for that moment of a page.
    static int PageBrightness(const PageTime& at);
    // "mmmm d, yyyy": the full month name in the locale's language; empty for a date
    // that is none.
    static QString FormatDate(TDateTime date, const QLocale& locale);

    std::uint8_t Effect = 0;
    textfx::Text Style;
    textfx::Image TextImage; // the current page's block
    textfx::Image TextMask;  // its opacity
    std::array<bool, 4> PageBuilt{};

private:
    void BuildPage(int page, int shadow, const TTempletFont& font, TDateTime date, const QString& creator,
                   const QString& name);

    bool started_ = false;
    int heldPage_ = 0; // the page whose block TextImage holds
    int blockWidth_ = 0, blockHeight_ = 0;
};
