#include "app/random.h"
#include <chrono>
#include <random>

namespace {
std::mt19937& Generator() {
    static std::mt19937 generator(5489u);
    return generator;
}
} // namespace

void SeedProgramRandom() {
    SeedProgramRandom(static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

void SeedProgramRandom(std::uint32_t seed) { Generator().seed(seed); }

int ProgramRandom(int range) {
    if (range <= 0)
        return 0;
    std::uniform_int_distribution<int> pick(0, range - 1);
    return pick(Generator());
}
