#pragma once
// The template's background music, synthesised: chords, bass, a plucked
// accompaniment and a melody, with a little room reverb. Stereo 16-bit PCM at
// MusicSampleRate, interleaved left/right.
#include <QByteArray>

namespace music {

constexpr int MusicSampleRate = 22050;

// "Blue Morning": C major, 4/4, gentle arpeggios.
QByteArray BlueMorning();
// "Evening Waltz": F major, 3/4.
QByteArray EveningWaltz();

} // namespace music
