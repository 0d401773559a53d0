#pragma once
#include <cstdint>

// The program's one pseudo-random generator (random photo order, random effects).
// Seeded from the clock at start-up; tests may seed it with a fixed value.
void SeedProgramRandom();
void SeedProgramRandom(std::uint32_t seed);
// A number in [0, range); 0 when range <= 0.
int ProgramRandom(int range);
