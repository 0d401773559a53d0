#include "effects/backcover_transition.h"
#include "app/constants.h"
#include "app/random.h"
#include <algorithm>
#include <vector>

using namespace textfx;

namespace {

// Pixels between two lines of a page.
constexpr int kGap = 10;
// The smaller gap above the last line of the last page.
constexpr int kSmallGap = kGap / 2 + 1;
// Outline width of shadow styles 3 to 5 on the back cover.
constexpr int kOutline = 2;

// Where a block of size `size` starts when centred in [low, high): half the spare room,
// truncated toward zero like every other conversion of a position. A block wider than
// the room by an odd number of pixels therefore sticks out one pixel more on the right.
int Centred(int low, int high, int size) {
    return static_cast<int>(low + (static_cast<long long>(high) - low - size) / 2);
}

} // namespace

void TBackcoverTransition::SetUpBackStyle(bool half, TTextPass pass, int shadow, const TTempletFont& font) {
    SetUpTextStyle(Style, font, half ? font.Height / 2 : font.Height, shadow, pass, kOutline);
}

TBackcoverTransition::PageTime TBackcoverTransition::ChoosePage(int index, int count) {
    // With n = count + 1 frames in quarters of n / 4, the time into a quarter is
    // (i - k n / 4) / (n / 4) = (4 i - k n) / n: an exact fraction of n.
    if (index > count && count >= 1)
        return {4, 1, 1};
    const long long n = static_cast<long long>(std::max(count, 0)) + 1;
    const long long i4 = 4LL * std::max(index, 1);
    if (i4 < n)
        return {1, i4, n};
    if (i4 < 2 * n)
        return {2, i4 - n, n};
    if (i4 < 3 * n)
        return {3, i4 - 2 * n, n};
    return {4, std::min(i4 - 3 * n, n), n};
}

int TBackcoverTransition::PageBrightness(const PageTime& at) {
    // The percentages are floors of non-negative fractions: integer division.
    const long long part = at.part, whole = std::max(at.whole, 1LL);
    if (at.page == 4)
        return -static_cast<int>((whole - part) * 100 / whole);
    if (3 * part < whole)
        return -static_cast<int>((whole - 3 * part) * 100 / whole);
    if (3 * part > 2 * whole)
        return -static_cast<int>((3 * part - 2 * whole) * 100 / whole);
    return 0;
}

QString TBackcoverTransition::FormatDate(TDateTime date, const QLocale& locale) {
    const QDate d = FromDateTimeValue(date).date();
    if (!d.isValid())
        return QString();
    return locale.monthName(d.month(), QLocale::LongFormat) + u' ' + QString::number(d.day()) +
           QStringLiteral(", ") + QStringLiteral("%1").arg(d.year(), 4, 10, QChar(u'0'));
}

void TBackcoverTransition::BuildPage(int page, int shadow, const TTempletFont& font, TDateTime date,
                                     const QString& creator, const QString& name) {
    struct Line {
        QString text;
        bool half;
        int x = 0, y = 0;
    };
    std::vector<Line> lines;
    const auto measure = [&](const QString& text, bool half, int* w, int* h) {
        SetUpBackStyle(half, TTextPass::Colour, shadow, font);
        MclTextGetExtents(Style.get(), text, w, h);
    };
    if (page <= 3) {
        static const QString labels[3] = {QStringLiteral("Album Name"), QStringLiteral("Produced by"),
                                          QStringLiteral("Published in")};
        const QString value = page == 1 ? name : page == 2 ? creator : FormatDate(date, QLocale::system());
        int lw = 0, lh = 0, vw = 0, vh = 0;
        measure(labels[page - 1], true, &lw, &lh);
        const int indent = lw / 2 + 1;
        measure(value, false, &vw, &vh);
        blockWidth_ = vw + indent;
        blockHeight_ = lh + vh + kGap;
        lines = {{labels[page - 1], true, 0, 0}, {value, false, indent, lh + kGap}};
    } else {
        const QString l1 = ProductName + u' ' + ProductVersion;
        int w1 = 0, h1 = 0, w2 = 0, h2 = 0, w3 = 0, h3 = 0;
        measure(l1, false, &w1, &h1);
        measure(MakerName, true, &w2, &h2);
        measure(HomePageAddress, true, &w3, &h3);
        blockWidth_ = std::max({w1, w2, w3});
        blockHeight_ = h1 + kGap + h2 + kSmallGap + h3;
        lines = {
            {l1, false, 0, 0}, {MakerName, true, 0, h1 + kGap}, {HomePageAddress, true, 0, h1 + h2 + 16}};
    }
    if (!TextImage)
        TextImage = NewImage();
    if (!TextMask)
        TextMask = NewImage();
    // The picture's background is the text colour: it is fully transparent in the end,
    // and the letters' soft edges then blend with their own colour instead of darkening.
    MclImgRedim(TextImage.get(), blockWidth_, blockHeight_, 16);
    MclImgClear(TextImage.get(), font.Color);
    MclImgRedim(TextMask.get(), blockWidth_, blockHeight_, 8);
    MclImgClear(TextMask.get(), 0);
    for (const Line& line : lines) {
        SetUpBackStyle(line.half, TTextPass::Colour, shadow, font);
        MclImgText(TextImage.get(), Style.get(), line.x, line.y, line.text);
        SetUpBackStyle(line.half, TTextPass::Mask, shadow, font);
        MclImgText(TextMask.get(), Style.get(), line.x, line.y, line.text);
    }
    PageBuilt[page - 1] = true;
    heldPage_ = page;
}

bool TBackcoverTransition::Animate(HMCLIMG from, HMCLIMG out, int effect, int index, int count,
                                   const TTempletRect& rect, int shadow, const TTempletFont& font,
                                   TDateTime date, const QString& creator, const QString& name) {
    if (!from || !out)
        return false;
    if (index <= 1 || !started_) {
        Effect = static_cast<std::uint8_t>(effect == 0 ? 1 + ProgramRandom(2) : effect);
        Style.reset(MclTextCreate());
        TextImage = NewImage();
        TextMask = NewImage();
        PageBuilt.fill(false);
        heldPage_ = 0;
        started_ = true;
    }
    const PageTime at = ChoosePage(std::max(index, 1), count);
    if (!PageBuilt[at.page - 1] || heldPage_ != at.page)
        BuildPage(at.page, shadow, font, date, creator, name);

    Image mask = NewImage();
    MclImgCopy(mask.get(), TextMask.get());
    const int change = std::clamp(PageBrightness(at), -100, 0);
    MclImgBrightness(mask.get(), change, change, change);
    Image block = NewImage();
    MclImgCopy(block.get(), TextImage.get());
    MclImgAddAlpha(block.get(), mask.get());

    const QSize size = CopyKeepingSize(out, from);
    MclImgInsert(out, block.get(), Centred(rect.Left, rect.Right, blockWidth_),
                 Centred(rect.Top, rect.Bottom, blockHeight_));
    RestoreSize(out, size);

    if (index == count) {
        // The text is done: a later call (the stage may outlast it) builds the last
        // page once more and holds it.
        Style.reset();
        TextImage.reset();
        TextMask.reset();
        PageBuilt.fill(false);
        heldPage_ = 0;
    }
    return true;
}
