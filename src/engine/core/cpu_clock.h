#pragma once
// This thread's CPU time, for measuring: time the machine gave to other programs does not count.
// Never feeds game logic (that runs on game time only).
#include <time.h>

namespace yoink {

inline double threadCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

}  // namespace yoink
