#pragma once
#include <ctime>

// Processor time of this process: the machine is shared, and the measured paths run on
// one thread, so this is steadier than the wall clock.
inline double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}
