#pragma once
#include <cstdint>
#include <random>

// The program's one pseudo-random generator (random photo order, random effects).
// Seeded from the clock at start-up; tests may seed it with a fixed value.
void SeedProgramRandom();
void SeedProgramRandom(std::uint32_t seed);
// A number in [0, range); 0 when range <= 0.
int ProgramRandom(int range);
// A seed for a generator of its own, drawn from the program's generator.
std::uint32_t NewRandomSeed();

// While it lives, ProgramRandom on the calling thread draws from `generator` instead of
// the program's generator; other threads are not affected. A movie's random effects are
// drawn this way from the movie's own seed, on whichever thread composes its frames.
class ProgramRandomScope {
public:
    explicit ProgramRandomScope(std::mt19937& generator);
    ~ProgramRandomScope();
    ProgramRandomScope(const ProgramRandomScope&) = delete;
    ProgramRandomScope& operator=(const ProgramRandomScope&) = delete;

private:
    std::mt19937* previous_;
};
