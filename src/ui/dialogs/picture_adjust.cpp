#include "ui/dialogs/picture_adjust.h"
#include <QList>
#include <algorithm>
#include <array>
#include <vector>

namespace {
// Pictures are worked on in one 32-bit format; alpha, if any, is kept.
QImage Working(const QImage& picture) {
    return picture.hasAlphaChannel() ? picture.convertToFormat(QImage::Format_ARGB32)
                                     : picture.convertToFormat(QImage::Format_RGB32);
}

QImage BackToFormat(const QImage& worked, QImage::Format original) {
    if (original == worked.format() || original == QImage::Format_Invalid)
        return worked;
    // Indexed and odd formats come back as plain 32-bit pictures rather than losing colours.
    if (original == QImage::Format_Indexed8 || original == QImage::Format_Mono ||
        original == QImage::Format_MonoLSB)
        return worked;
    return worked.convertToFormat(original);
}

// A strongly red pixel: red well above both green and blue.
bool IsRedEyePixel(QRgb p) {
    const int r = qRed(p), g = qGreen(p), b = qBlue(p);
    return r >= 100 && r * 10 >= std::max(g, b) * 18 && r - (g + b) / 2 >= 60;
}
} // namespace

QImage AdjustBrightnessContrast(const QImage& picture, int brightness, int contrast, int saturation) {
    if (picture.isNull() || (brightness == 0 && contrast == 0 && saturation == 0))
        return picture;
    brightness = std::clamp(brightness, -255, 255);
    contrast = std::clamp(contrast, -100, 100);
    saturation = std::clamp(saturation, -100, 100);
    // Contrast spreads the channels around mid grey: -100 flattens to grey, +100 triples.
    const double factor = contrast >= 0 ? 1.0 + contrast / 50.0 : 1.0 + contrast / 100.0;
    std::array<uchar, 256> table{};
    for (int v = 0; v < 256; ++v)
        table[v] = uchar(std::clamp(int((v - 128) * factor + 128 + brightness), 0, 255));
    const double spread = 1.0 + saturation / 100.0;

    QImage out = Working(picture);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            int r = table[qRed(p)], g = table[qGreen(p)], b = table[qBlue(p)];
            if (saturation != 0) {
                const double grey = 0.299 * r + 0.587 * g + 0.114 * b;
                r = std::clamp(int(grey + (r - grey) * spread), 0, 255);
                g = std::clamp(int(grey + (g - grey) * spread), 0, 255);
                b = std::clamp(int(grey + (b - grey) * spread), 0, 255);
            }
            line[x] = qRgba(r, g, b, qAlpha(p));
        }
    }
    return BackToFormat(out, picture.format());
}

int RemoveRedEyes(QImage& picture, const QRect& area) {
    const QRect inside = area.normalized().intersected(picture.rect());
    if (picture.isNull() || inside.isEmpty())
        return 0;
    const QImage::Format original = picture.format();
    QImage work = Working(picture);
    int changed = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(work.scanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb p = line[x];
            if (!IsRedEyePixel(p))
                continue;
            // The pupil keeps its shading: red falls to the level of the other channels.
            const int g = qGreen(p), b = qBlue(p);
            line[x] = qRgba((g + b) / 2, g, b, qAlpha(p));
            ++changed;
        }
    }
    if (changed)
        picture = BackToFormat(work, original);
    return changed;
}

QList<QRect> FindRedEyes(const QImage& picture) {
    QList<QRect> found;
    if (picture.isNull())
        return found;
    const QImage work = Working(picture);
    const int w = work.width(), h = work.height();
    std::vector<uchar> red(size_t(w) * size_t(h), 0);
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(work.constScanLine(y));
        for (int x = 0; x < w; ++x)
            red[size_t(y) * w + x] = IsRedEyePixel(line[x]) ? 1 : 0;
    }
    // A pupil is small next to the picture: at most 1/16 of its shorter side across.
    const int largest = std::max(3, std::min(w, h) / 16);
    std::vector<int> stack;
    for (int start = 0; start < w * h; ++start) {
        if (red[size_t(start)] != 1)
            continue;
        // Flood the blob, marking it as seen (2).
        int count = 0, left = w, right = -1, top = h, bottom = -1;
        stack.assign(1, start);
        red[size_t(start)] = 2;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            const int x = at % w, y = at / w;
            ++count;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
            const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h)
                    continue;
                const size_t i = size_t(n[1]) * w + n[0];
                if (red[i] == 1) {
                    red[i] = 2;
                    stack.push_back(int(i));
                }
            }
        }
        const int bw = right - left + 1, bh = bottom - top + 1;
        const bool sized = count >= 4 && bw <= largest && bh <= largest;
        // Round: not much longer than wide, filling its box like a disc does (about 79%);
        // a box filled solid is a red sign or sticker, unless it is only a few pixels.
        const bool round = bw * 2 >= bh && bh * 2 >= bw && count * 10 >= bw * bh * 5 &&
                           (bw * bh <= 25 || count * 100 <= bw * bh * 92);
        if (sized && round)
            found.append(QRect(left, top, bw, bh));
    }
    // Many red dots are a pattern or a red subject, not a face's eyes: leave them.
    if (found.size() > 8)
        found.clear();
    return found;
}
