/*
 * Keeps one program-wide Mersenne Twister in a function-local static, so it exists from first use
 * on, plus a per-thread pointer that ProgramRandomScope sets and puts back, so ProgramRandom on
 * that thread alone draws from a caller's generator.
 */
#include "app/random.h"
#include <chrono>

namespace {
std::mt19937& Generator() {
    static std::mt19937 generator(5489u);
    return generator;
}
thread_local std::mt19937* threadGenerator = nullptr;
} // namespace

void SeedProgramRandom() {
    SeedProgramRandom(static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

void SeedProgramRandom(std::uint32_t seed) { Generator().seed(seed); }

int ProgramRandom(int range) {
    if (range <= 0)
        return 0;
    std::uniform_int_distribution<int> pick(0, range - 1);
    // Seeding and NewRandomSeed use the shared generator every time, never the thread's one.
    return pick(threadGenerator ? *threadGenerator : Generator());
}

std::uint32_t NewRandomSeed() {
    return static_cast<std::uint32_t>(Generator()());
}

ProgramRandomScope::ProgramRandomScope(std::mt19937& generator) : previous_(threadGenerator) {
    threadGenerator = &generator;
}

ProgramRandomScope::~ProgramRandomScope() { threadGenerator = previous_; }
