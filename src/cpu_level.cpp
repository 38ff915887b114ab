// Bullet is compiled for a processor level (cmake/bullet.cmake: x86-64-v2 by default). On an older
// processor the game would die of an illegal instruction at its first physics step; it says so
// at start instead.
#include <cstdio>

namespace yoink {
bool cpuRunsThisBuild() {
#if defined(YOINK_CPU_LEVEL) && defined(__x86_64__)
    __builtin_cpu_init();
    if (!__builtin_cpu_supports(YOINK_CPU_LEVEL)) {
        std::fprintf(stderr,
                     "yoink: this build needs an %s processor, which this one is not; a build configured with "
                     "-DYOINK_BULLET_ARCH=x86-64 runs on it\n",
                     YOINK_CPU_LEVEL);
        return false;
    }
#endif
    return true;
}
}  // namespace yoink
