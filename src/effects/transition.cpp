#include "effects/transition.h"
#include "app/random.h"
#include <algorithm>
#include <array>
#include <memory>

namespace {

struct ImageFree {
    void operator()(MclImage* image) const { MclImgFree(image); }
};
// A picture that lives only while one frame is drawn; freed on every way out.
using Scratch = std::unique_ptr<MclImage, ImageFree>;

// The frame's progress p = i / n and q = 1 - p, kept as exact fractions: the pixel
// positions are the truncated real products, and integer division gives exactly those
// (all values are positive), where floating point can land just below a whole number.
struct Progress {
    long long i;
    long long n;
    int P(int size) const { return static_cast<int>(i * size / n); }
    int Q(int size) const { return static_cast<int>((n - i) * size / n); }
    int HalfP(int size) const { return static_cast<int>(i * size / (2 * n)); }
    int HalfQ(int size) const { return static_cast<int>((n - i) * size / (2 * n)); }
};

void Base(HMCLIMG out, HMCLIMG picture) {
    MclImgCopy(out, picture);
}

// The rectangle (sx, sy, w, h) of source, unscaled, drawn with its top left at (x, y).
void Layer(HMCLIMG out, HMCLIMG source, int sx, int sy, int w, int h, int x, int y) {
    if (w <= 0 || h <= 0)
        return;
    int sw = 0, sh = 0;
    MclImgGetInfo(source, &sw, &sh, nullptr);
    if (sx == 0 && sy == 0 && w == sw && h == sh) {
        MclImgInsert(out, source, x, y);
        return;
    }
    Scratch part(MclImgCreate());
    MclImgCopy(part.get(), source);
    MclImgCrop(part.get(), sx, sy, w, h);
    MclImgInsert(out, part.get(), x, y);
}

// The rectangle (sx, sy, sw, sh) of source scaled to (w, h), drawn at (x, y).
void ScaledLayer(HMCLIMG out, HMCLIMG source, int sx, int sy, int sw, int sh, int w, int h, int x, int y) {
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0)
        return;
    Scratch part(MclImgCreate());
    MclImgCopy(part.get(), source);
    MclImgCrop(part.get(), sx, sy, sw, sh);
    MclImgResize(part.get(), w, h);
    MclImgInsert(out, part.get(), x, y);
}

void WholeScaled(HMCLIMG out, HMCLIMG source, int w, int h, int x, int y) {
    int sw = 0, sh = 0;
    MclImgGetInfo(source, &sw, &sh, nullptr);
    ScaledLayer(out, source, 0, 0, sw, sh, w, h, x, y);
}

// from laid whole over to, at the opacity grey.
void CrossFade(HMCLIMG out, HMCLIMG from, HMCLIMG to, int grey, int width, int height) {
    Base(out, to);
    Scratch mask(MclImgCreate());
    MclImgRedim(mask.get(), width, height, 8);
    MclImgClear(mask.get(), MclRGB(grey, grey, grey));
    Scratch layer(MclImgCreate());
    MclImgCopy(layer.get(), from);
    MclImgAddAlpha(layer.get(), mask.get());
    MclImgInsert(out, layer.get(), 0, 0);
}

void Draw(int effect, const Progress& pr, HMCLIMG F, HMCLIMG T, HMCLIMG O, int W, int H) {
    const int pW = pr.P(W), pH = pr.P(H), qW = pr.Q(W), qH = pr.Q(H);
    const long long i = pr.i, n = pr.n;
    switch (effect) {
    case 0: // cut halfway
        Base(O, 2 * i <= n ? F : T);
        break;
    case 2: // cross-fade
        CrossFade(O, F, T, pr.Q(255), W, H);
        break;
    case 3: { // through black
        const long long c = n / 2;
        Base(O, i <= c ? F : T);
        const int dim = static_cast<int>(i <= c ? i * 100 / c : (n - i) * 100 / c);
        MclImgBrightness(O, -dim, -dim, -dim);
        break;
    }
    case 4: // wipes
        Base(O, F), Layer(O, T, 0, 0, pW, H, 0, 0);
        break;
    case 5:
        Base(O, T), Layer(O, F, 0, 0, qW, H, 0, 0);
        break;
    case 6:
        Base(O, F), Layer(O, T, 0, 0, W, pH, 0, 0);
        break;
    case 7:
        Base(O, T), Layer(O, F, 0, 0, W, qH, 0, 0);
        break;
    case 8:
        Base(O, F), Layer(O, T, 0, 0, pW, pH, 0, 0);
        break;
    case 9:
        Base(O, F), Layer(O, T, W - pW, 0, pW, pH, W - pW, 0);
        break;
    case 10:
        Base(O, F), Layer(O, T, 0, H - pH, pW, pH, 0, H - pH);
        break;
    case 11:
        Base(O, F), Layer(O, T, W - pW, H - pH, pW, pH, W - pW, H - pH);
        break;
    case 12: { // bands and boxes from the middle
        const int a = pr.HalfP(W);
        Base(O, T), Layer(O, F, a, 0, W - 2 * a, H, a, 0);
        break;
    }
    case 13: {
        const int a = pr.HalfP(H);
        Base(O, T), Layer(O, F, 0, a, W, H - 2 * a, 0, a);
        break;
    }
    case 14: {
        const int a = pr.HalfQ(H);
        Base(O, F), Layer(O, T, 0, a, W, H - 2 * a, 0, a);
        break;
    }
    case 15: {
        const int a = pr.HalfQ(W);
        Base(O, F), Layer(O, T, a, 0, W - 2 * a, H, a, 0);
        break;
    }
    case 16: {
        const int a = pr.HalfQ(W), b = pr.HalfQ(H);
        Base(O, F), Layer(O, T, a, b, W - 2 * a, H - 2 * b, a, b);
        break;
    }
    case 17: {
        const int a = pr.HalfP(W), b = pr.HalfP(H);
        Base(O, T), Layer(O, F, a, b, W - 2 * a, H - 2 * b, a, b);
        break;
    }
    case 18: // T slides in
        Base(O, F), Layer(O, T, qW, 0, W - qW, H, 0, 0);
        break;
    case 19:
        Base(O, F), Layer(O, T, 0, 0, pW, H, W - pW, 0);
        break;
    case 20:
        Base(O, F), Layer(O, T, 0, qH, W, H - qH, 0, 0);
        break;
    case 21:
        Base(O, F), Layer(O, T, 0, 0, W, pH, 0, H - pH);
        break;
    case 22:
        Base(O, F), Layer(O, T, qW, qH, W - qW, H - qH, 0, 0);
        break;
    case 23:
        Base(O, F), Layer(O, T, 0, qH, pW, H - qH, W - pW, 0);
        break;
    case 24:
        Base(O, F), Layer(O, T, qW, 0, W - qW, pH, 0, H - pH);
        break;
    case 25:
        Base(O, F), Layer(O, T, 0, 0, pW, pH, W - pW, H - pH);
        break;
    case 26: // F slides out
        Base(O, T), Layer(O, F, pW, 0, W - pW, H, 0, 0);
        break;
    case 27:
        Base(O, T), Layer(O, F, 0, 0, qW, H, W - qW, 0);
        break;
    case 28:
        Base(O, T), Layer(O, F, 0, pH, W, H - pH, 0, 0);
        break;
    case 29:
        Base(O, T), Layer(O, F, 0, 0, W, qH, 0, H - qH);
        break;
    case 30:
        Base(O, T), Layer(O, F, pW, pH, W - pW, H - pH, 0, 0);
        break;
    case 31:
        Base(O, T), Layer(O, F, 0, pH, qW, H - pH, W - qW, 0);
        break;
    case 32:
        Base(O, T), Layer(O, F, pW, 0, W - pW, qH, 0, H - qH);
        break;
    case 33:
        Base(O, T), Layer(O, F, 0, 0, qW, qH, W - qW, H - qH);
        break;
    // Pushes: the two layers cover the whole frame between them, so there is no base.
    case 34:
        Layer(O, T, qW, 0, W - qW, H, 0, 0), Layer(O, F, 0, 0, W, H, W - qW, 0);
        break;
    case 35:
        Layer(O, F, pW, 0, W - pW, H, 0, 0), Layer(O, T, 0, 0, W, H, W - pW, 0);
        break;
    case 36:
        Layer(O, T, 0, qH, W, H - qH, 0, 0), Layer(O, F, 0, 0, W, H, 0, H - qH);
        break;
    case 37:
        Layer(O, F, 0, pH, W, H - pH, 0, 0), Layer(O, T, 0, 0, W, H, 0, H - pH);
        break;
    case 42: // zooms and stretches of the whole picture
        Base(O, F), WholeScaled(O, T, pW, pH, pr.HalfQ(W), pr.HalfQ(H));
        break;
    case 43:
        Base(O, T), WholeScaled(O, F, qW, qH, pr.HalfP(W), pr.HalfP(H));
        break;
    case 44:
        Base(O, F), WholeScaled(O, T, pW, H, 0, 0);
        break;
    case 45:
        Base(O, F), WholeScaled(O, T, pW, H, W - pW, 0);
        break;
    case 46:
        Base(O, F), WholeScaled(O, T, W, pH, 0, 0);
        break;
    case 47:
        Base(O, F), WholeScaled(O, T, W, pH, 0, H - pH);
        break;
    case 48:
        Base(O, F), WholeScaled(O, T, pW, pH, 0, 0);
        break;
    case 49:
        Base(O, F), WholeScaled(O, T, pW, pH, W - pW, 0);
        break;
    case 50:
        Base(O, F), WholeScaled(O, T, pW, pH, 0, H - pH);
        break;
    case 51:
        Base(O, F), WholeScaled(O, T, pW, pH, W - pW, H - pH);
        break;
    case 52: { // halves
        const int h = W / 2, a = pr.HalfP(W);
        Base(O, F);
        ScaledLayer(O, T, 0, 0, h, H, a, H, 0, 0);
        ScaledLayer(O, T, h, 0, h, H, a, H, W - a, 0);
        break;
    }
    case 53: {
        const int h = H / 2, a = pr.HalfP(H);
        Base(O, F);
        ScaledLayer(O, T, 0, 0, W, h, W, a, 0, 0);
        ScaledLayer(O, T, 0, h, W, h, W, a, 0, H - a);
        break;
    }
    case 54: {
        const int h = H / 2, a = pr.HalfQ(H);
        Base(O, T);
        ScaledLayer(O, F, 0, 0, W, h, W, a, 0, 0);
        ScaledLayer(O, F, 0, h, W, h, W, a, 0, H - a);
        break;
    }
    case 55: {
        const int h = W / 2, a = pr.HalfQ(W);
        Base(O, T);
        ScaledLayer(O, F, 0, 0, h, H, a, H, 0, 0);
        ScaledLayer(O, F, h, 0, h, H, a, H, W - a, 0);
        break;
    }
    default: // 1 and 38 to 41 never get here; 56 to 255 draw nothing
        break;
    }
}

} // namespace

std::uint8_t TTransition::PickRandomEffect() {
    static constexpr auto kEffects = [] {
        std::array<std::uint8_t, 54> table{};
        for (int k = 0; k < 54; ++k)
            table[k] = static_cast<std::uint8_t>(k + 2);
        return table;
    }();
    return kEffects[ProgramRandom(static_cast<int>(kEffects.size()))];
}

bool TTransition::Animate(HMCLIMG from, HMCLIMG to, std::uint8_t effect, int index, int count, HMCLIMG out) {
    int W = 0, H = 0;
    MclImgGetInfo(out, &W, &H, nullptr);
    // An empty frame has nothing to draw, and scaling the sources to it would wipe them.
    const bool drawable = from && to && W > 0 && H > 0;
    if (drawable) {
        for (HMCLIMG source : {from, to}) {
            int w = 0, h = 0;
            MclImgGetInfo(source, &w, &h, nullptr);
            if (w != W || h != H)
                MclImgResize(source, W, H);
        }
    }
    if (index == 1)
        Effect = effect == 1 ? PickRandomEffect() : effect;
    if (Effect >= 38 && Effect <= 41)
        Effect = 2;
    if (!drawable)
        return true;
    // The timeline counts at least one frame and indexes from 1 to count; anything
    // else is drawn as the nearest frame rather than outside the animation.
    count = std::max(count, 1);
    const Progress progress{std::clamp(index, 1, count), static_cast<long long>(count) + 1};
    Draw(Effect, progress, from, to, out, W, H);
    return true;
}
