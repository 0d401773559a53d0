/*
 * Synthesises two fixed pieces of stereo background music sample by sample. Each piece lays out
 * its accompaniment bar by bar from a chord table, then walks a melody list and adds piano notes
 * at running beat times, all summed into one Stereo buffer of floats. The voice functions only add
 * into that buffer, so the order they run in does not matter. Reverb must run after every note is
 * in, because it reads the whole buffer. Finish comes last: it normalises, fades and packs the
 * buffer into interleaved 16-bit PCM.
 */
#include "music.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace music {
namespace {

constexpr double Rate = MusicSampleRate;

// Every note's sound ends by fading over its last 80 ms: cutting it off, however
// quiet, would click.
double Tail(size_t k, size_t n) {
    // With k running up to n-1, the factor is 1 until the last 0.08 * 22050 = 1764 samples, then
    // falls linearly to 1/1764 on the final sample.
    return std::min(1.0, double(n - k) / (0.08 * Rate));
}

double Frequency(int midi) {
    // Equal-tempered pitch from a MIDI note number: 69 gives 440 Hz, 81 gives 880 Hz and 48 about
    // 130.8 Hz.
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Two float channels, sized once from a length in seconds; voices mix into them by addition.
struct Stereo {
    std::vector<float> left, right;
    explicit Stereo(double seconds)
        : left(static_cast<size_t>(seconds * Rate)), right(static_cast<size_t>(seconds * Rate)) {}
    // Samples beyond the buffer end are dropped, so a note tail that runs past the piece is cut
    // rather than written out of range.
    void Add(size_t i, double value, double pan) { // pan -1 left .. 1 right
        if (i >= left.size())
            return;
        // Constant-power pan: at pan 0 each side gets sqrt(0.5), about 0.707; at pan -1 the left
        // gets the whole value and the right gets nothing.
        left[i] += static_cast<float>(value * std::sqrt(0.5 * (1 - pan)));
        right[i] += static_cast<float>(value * std::sqrt(0.5 * (1 + pan)));
    }
};

// A soft electric-piano voice: a few decaying partials with a gentle attack.
void Piano(Stereo& out, double start, double length, int midi, double volume, double pan) {
    const double f = Frequency(midi);
    const size_t first = static_cast<size_t>(start * Rate);
    // The note keeps sounding 1.2 s past its length so the 0.25 s release can die away; after 1.2
    // s it is down to exp(-4.8), under 1%.
    const double total = length + 1.2;
    const size_t n = static_cast<size_t>(total * Rate);
    for (size_t k = 0; k < n; ++k) {
        const double t = k / Rate;
        const double attack = std::min(1.0, t / 0.008);
        const double release = t < length ? 1.0 : std::exp(-(t - length) / 0.25);
        // The phase multiplier swings by 0.2% at 5.2 Hz and is faded in over the first 0.4 s, so
        // the note starts steady.
        const double vibrato = 1 + 0.002 * std::sin(2 * M_PI * 5.2 * t) * std::min(1.0, t / 0.4);
        const double phase = 2 * M_PI * f * t * vibrato;
        // Higher partials die faster (1.6 s, 0.5 s, 0.25 s, 0.05 s), so the tone darkens as it
        // rings; the 7.02 partial only colours the first instant.
        const double v = std::sin(phase) * std::exp(-t / 1.6) +
                         0.35 * std::sin(2 * phase) * std::exp(-t / 0.5) +
                         0.12 * std::sin(3 * phase) * std::exp(-t / 0.25) +
                         0.05 * std::sin(7.02 * phase) * std::exp(-t / 0.05);
        out.Add(first + k, volume * attack * release * Tail(k, n) * v, pan);
    }
}

// A warm pad: detuned partials, slow attack and release, slightly different on
// each side for width.
void Pad(Stereo& out, double start, double length, int midi, double volume) {
    const double f = Frequency(midi);
    const size_t first = static_cast<size_t>(start * Rate);
    const size_t n = static_cast<size_t>((length + 1.0) * Rate);
    for (size_t k = 0; k < n; ++k) {
        const double t = k / Rate;
        // A 0.7 s fade-in, a 0.35 s release once the held length is over, and the Tail ramp at the
        // very end.
        const double env =
            std::min(1.0, t / 0.7) * (t < length ? 1.0 : std::exp(-(t - length) / 0.35)) * Tail(k, n);
        auto voice = [&](double detune) {
            const double ph = 2 * M_PI * f * detune * t;
            return std::sin(ph) + 0.3 * std::sin(2 * ph) + 0.12 * std::sin(3 * ph);
        };
        const double swell = 1 + 0.08 * std::sin(2 * M_PI * 0.25 * t);
        // The two voices are tuned 0.6% apart and panned to opposite sides; for middle C (261.6
        // Hz) they beat about 1.6 times a second. The swell adds a slow ±8% breathing with a 4 s
        // period.
        out.Add(first + k, volume * env * swell * voice(0.997), -0.7);
        out.Add(first + k, volume * env * swell * voice(1.003), 0.7);
    }
}

// A harp-like pluck: harmonics that die away the faster the higher they are.
void Pluck(Stereo& out, double start, int midi, double volume, double pan) {
    const double f = Frequency(midi);
    const size_t first = static_cast<size_t>(start * Rate);
    // A pluck always lasts 2.4 s; callers choose only its start.
    const size_t n = static_cast<size_t>(2.4 * Rate);
    for (size_t k = 0; k < n; ++k) {
        const double t = k / Rate;
        double v = 0;
        for (int h = 1; h <= 6; ++h)
            v += std::sin(2 * M_PI * f * h * t) * std::exp(-t * (0.9 * h)) / std::pow(h, 1.5);
        out.Add(first + k, volume * std::min(1.0, t / 0.003) * Tail(k, n) * v, pan);
    }
}

// A round bass note.
void Bass(Stereo& out, double start, double length, int midi, double volume) {
    const double f = Frequency(midi);
    const size_t first = static_cast<size_t>(start * Rate);
    const size_t n = static_cast<size_t>((length + 0.4) * Rate);
    for (size_t k = 0; k < n; ++k) {
        const double t = k / Rate;
        // A 10 ms attack, a slow 1.4 s decay while the note is held, then a quick 0.08 s cut once
        // the length ends, within the extra 0.4 s allowed above.
        const double env = std::min(1.0, t / 0.01) * std::exp(-t / 1.4) *
                           (t < length ? 1.0 : std::exp(-(t - length) / 0.08)) * Tail(k, n);
        const double ph = 2 * M_PI * f * t;
        out.Add(first + k, volume * env * (std::sin(ph) + 0.25 * std::sin(2 * ph)), 0);
    }
}

// A small room: four combs and two all-passes per side (the classic Schroeder
// reverberator), mixed in quietly.
void Reverb(Stereo& s, double mix) {
    auto process = [&](std::vector<float>& x, int spread) {
        // Delay lengths are in samples at 44100 Hz and are scaled to Rate below, so at 22050 Hz
        // the first comb delays 558 samples. The right channel adds 23 to each length so the two
        // sides do not echo in step.
        const std::array<int, 4> combs = {1116 + spread, 1188 + spread, 1277 + spread, 1356 + spread};
        const std::array<int, 2> allpasses = {556 + spread, 441 + spread};
        std::vector<float> wet(x.size(), 0);
        for (int length : combs) {
            const int d = length * static_cast<int>(Rate) / 44100;
            std::vector<float> buffer(d, 0);
            float damp = 0;
            for (size_t i = 0; i < x.size(); ++i) {
                // buffer[i % d] is a circular delay line of d samples, so y is what went in d
                // samples ago.
                const float y = buffer[i % d];
                // A one-pole low-pass in the feedback path makes each echo lose treble; the
                // feedback of 0.78 sets how long the comb rings.
                damp = 0.7f * y + 0.3f * damp;
                buffer[i % d] = x[i] + 0.78f * damp;
                wet[i] += y * 0.25f;
            }
        }
        for (int length : allpasses) {
            const int d = length * static_cast<int>(Rate) / 44100;
            std::vector<float> buffer(d, 0);
            for (size_t i = 0; i < x.size(); ++i) {
                const float b = buffer[i % d];
                // A Schroeder all-pass with gain 0.5 smears the comb echoes in time without
                // changing their overall tone balance.
                const float y = -wet[i] + b;
                buffer[i % d] = wet[i] + 0.5f * b;
                wet[i] = y;
            }
        }
        // Only the wet part is scaled by mix; the dry signal stays at full level.
        for (size_t i = 0; i < x.size(); ++i)
            x[i] += static_cast<float>(mix) * wet[i];
    };
    process(s.left, 0);
    process(s.right, 23);
}

// Fades, a gentle limit, and 16-bit samples.
QByteArray Finish(Stereo& s, double fadeOut) {
    float peak = 0;
    for (size_t i = 0; i < s.left.size(); ++i)
        peak = std::max({peak, std::fabs(s.left[i]), std::fabs(s.right[i])});
    // Scales the loudest sample of either channel to 0.85; a silent buffer keeps gain 1 instead of
    // dividing by zero.
    const double gain = peak > 0 ? 0.85 / peak : 1;
    // Four bytes per frame: two channels of two bytes each, written interleaved left then right.
    QByteArray pcm(static_cast<qsizetype>(s.left.size() * 4), Qt::Uninitialized);
    auto* out = reinterpret_cast<std::int16_t*>(pcm.data());
    const size_t n = s.left.size();
    const size_t fadeIn = static_cast<size_t>(0.05 * Rate), fade = static_cast<size_t>(fadeOut * Rate);
    for (size_t i = 0; i < n; ++i) {
        double env = 1;
        if (i < fadeIn)
            env = double(i) / fadeIn;
        // Over the last fadeOut * Rate samples (66150 for 3 s) the envelope falls linearly from 1
        // towards 1/fade; the fade-in before it covers the first 1102 samples.
        if (i + fade > n)
            env *= double(n - i) / fade;
        // tanh rounds off peaks instead of clipping them: the normalised peak of 0.85 comes out at
        // tanh(0.85) ≈ 0.69, about 22640.
        out[2 * i] = static_cast<std::int16_t>(std::lround(32767 * std::tanh(gain * env * s.left[i])));
        out[2 * i + 1] = static_cast<std::int16_t>(std::lround(32767 * std::tanh(gain * env * s.right[i])));
    }
    return pcm;
}

struct Note {
    int midi; // 0: rest
    // The length in beats; the running time advances by it even for rests.
    double beats;
};

// Chord tones from the root up, three notes; roots are given in octave 3.
struct Chord {
    int root;
    bool minor;
    bool seventh;
};

std::array<int, 4> Tones(const Chord& c) {
    // Four tones: the root, a third (3 semitones for minor, 4 for major), the fifth, then either
    // the minor seventh or the octave. For example, {55, false, true} gives 55, 59, 62, 65. Pads
    // use the first three; the arpeggio and the strum also reach the fourth.
    return {c.root, c.root + (c.minor ? 3 : 4), c.root + 7, c.seventh ? c.root + 10 : c.root + 12};
}

} // namespace

QByteArray BlueMorning() {
    constexpr double bpm = 84, beat = 60 / bpm;
    // C G Am F | C G F G | Am F G C
    const Chord chords[] = {{48, false, false}, {55, false, false}, {57, true, false},  {53, false, false},
                            {48, false, false}, {55, false, false}, {53, false, false}, {55, false, true},
                            {57, true, false},  {53, false, false}, {55, false, false}, {48, false, false}};
    const std::vector<Note> melody = {
        {64, 1},   {67, 1},   {72, 1.5}, {71, 0.5},            // C
        {74, 1},   {71, 1},   {67, 2},                         // G
        {69, 1},   {72, 1},   {76, 1.5}, {74, 0.5},            // Am
        {72, 1},   {69, 1},   {65, 2},                         // F
        {64, 1},   {67, 1},   {72, 1},   {76, 1},              // C
        {74, 1.5}, {72, 0.5}, {71, 1},   {67, 1},              // G
        {69, 1},   {72, 1},   {77, 1},   {76, 0.5}, {74, 0.5}, // F
        {74, 2},   {71, 1},   {67, 1},                         // G7
        {72, 1},   {76, 1},   {81, 1.5}, {79, 0.5},            // Am
        {77, 1},   {76, 1},   {72, 1},   {69, 1},              // F
        {71, 1},   {74, 1},   {79, 1},   {77, 1},              // G
        {76, 4},                                               // C
    };
    const int bars = static_cast<int>(std::size(chords));
    // Twelve bars of 4 beats at 60/84 ≈ 0.714 s is about 34.3 s. The extra 3.5 s leaves room for
    // the held last chord, the note releases and the reverb.
    Stereo out(bars * 4 * beat + 3.5);
    for (int bar = 0; bar < bars; ++bar) {
        const double t0 = bar * 4 * beat;
        const auto tones = Tones(chords[bar]);
        const bool last = bar == bars - 1;
        for (int i = 0; i < 3; ++i)
            Pad(out, t0, 4 * beat - 0.1 + (last ? 1.5 : 0), tones[i] + 12, 0.035);
        // The root an octave down on beat one, then root - 5 (the fifth below the root) on beat
        // three; the last bar instead holds the low root for three beats.
        Bass(out, t0, 2 * beat - 0.05, chords[bar].root - 12, 0.22);
        if (!last)
            Bass(out, t0 + 2 * beat, 2 * beat - 0.05, chords[bar].root - 5, 0.16);
        else
            Bass(out, t0 + 2 * beat, 3 * beat, chords[bar].root - 12, 0.12);
        // Eighth-note arpeggio up and back down, quieter off the beat.
        const int pattern[] = {0, 1, 2, 3, 2, 1, 2, 1};
        // The last bar gets a single pluck on its downbeat; every other bar gets eight, following
        // pattern over the chord's four tones.
        for (int e = 0; e < (last ? 1 : 8); ++e)
            Pluck(out, t0 + e * beat / 2, tones[pattern[e]] + 12, e % 2 ? 0.10 : 0.14, -0.45);
    }
    // The melody durations add up to 48 beats, the same as the 12 bars, so the running time t
    // stays in step with the chords.
    double t = 0;
    for (const Note& n : melody) {
        if (n.midi)
            Piano(out, t, n.beats * beat * 0.92, n.midi, 0.24, 0.3);
        t += n.beats * beat;
    }
    Reverb(out, 0.32);
    return Finish(out, 3.0);
}

QByteArray EveningWaltz() {
    // A beat is 0.625 s, so 18 bars of 3 beats last 33.75 s before the 3.5 s tail.
    constexpr double bpm = 96, beat = 60 / bpm;
    // F C Dm Bb | F Gm C C7 | F Am Dm Bb | Gm C F Bb | C F
    const Chord chords[] = {{53, false, false}, {48, false, false}, {50, true, false},  {46, false, false},
                            {53, false, false}, {55, true, false},  {48, false, false}, {48, false, true},
                            {53, false, false}, {57, true, false},  {50, true, false},  {46, false, false},
                            {55, true, false},  {48, false, false}, {53, false, false}, {46, false, false},
                            {48, false, true},  {53, false, false}};
    const std::vector<Note> melody = {
        {69, 2}, {72, 1}, {67, 2}, {64, 1}, {65, 1}, {69, 1}, {74, 1}, {74, 2}, {72, 1}, {69, 2}, {65, 1},
        {67, 1}, {70, 1}, {74, 1}, {72, 3}, {70, 1}, {67, 1}, {64, 1}, {65, 1}, {69, 1}, {72, 1}, {76, 2},
        {72, 1}, {74, 1}, {77, 1}, {81, 1}, {77, 2}, {74, 1}, {70, 2}, {74, 1}, {72, 1}, {76, 1}, {79, 1},
        {81, 2}, {77, 1}, {74, 2}, {70, 1}, {72, 1}, {76, 1}, {67, 1}, {65, 3},
    };
    const int bars = static_cast<int>(std::size(chords));
    Stereo out(bars * 3 * beat + 3.5);
    for (int bar = 0; bar < bars; ++bar) {
        const double t0 = bar * 3 * beat;
        const auto tones = Tones(chords[bar]);
        const bool last = bar == bars - 1;
        for (int i = 0; i < 3; ++i)
            Pad(out, t0, 3 * beat - 0.1 + (last ? 1.5 : 0), tones[i] + 12, 0.03);
        // Oom-pah-pah: bass on one, a strummed chord on two and three.
        Bass(out, t0, beat * (last ? 3 : 1), chords[bar].root - 12, 0.24);
        if (last)
            continue;
        for (int b = 1; b < 3; ++b)
            for (int i = 1; i < 4; ++i)
                Pluck(out, t0 + b * beat + 0.012 * i, tones[i] + 12, 0.07, (i - 2) * 0.35);
    }
    // The melody also adds up to 54 beats, matching the 18 bars.
    double t = 0;
    for (const Note& n : melody) {
        if (n.midi)
            Piano(out, t, n.beats * beat * 0.9, n.midi, 0.25, 0.15);
        t += n.beats * beat;
    }
    Reverb(out, 0.38);
    return Finish(out, 3.0);
}

} // namespace music
