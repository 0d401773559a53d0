#pragma once
#include "platform/mcl/mcl_image.h"
#include <cstdint>

// Draws the frames of an animated change from one whole picture to another: the cover
// coming in, one photo page giving way to the next, the back cover and the black end.
// One object serves any number of transitions one after the other, never two at once.
class TTransition {
public:
    // The effect number of the transition in progress. It is fixed by the call with
    // index 1 and used by every later call; 38 to 41 are stored as 2.
    std::uint8_t Effect = 0;

    // Draws frame index of count (indexes 1..count, p = index / (count + 1)) into out,
    // at out's size. from and to are scaled in place to out's size when they differ,
    // and keep that size. effect is read only when index is 1; 1 asks for a random
    // look; numbers above 55 leave out as it was. Each call draws its frame from
    // scratch, so later indexes may be skipped. Always true.
    bool Animate(HMCLIMG from, HMCLIMG to, std::uint8_t effect, int index, int count, HMCLIMG out);

    // One of the numbers 2 to 55, each equally likely.
    static std::uint8_t PickRandomEffect();
};
