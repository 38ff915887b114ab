// Our portable single-precision math against the C library's own, which the program's names no
// longer reach: it is looked up past the executable (RTLD_NEXT).
#include <dlfcn.h>

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/portable_math.h"

namespace {

using Unary = float (*)(float);
using Binary = float (*)(float, float);

template <class F>
F systemOf(const char* name) {
    // dlsym gives null when no later library has the name; run and run2 turn that into a skipped
    // benchmark instead of a call through null.
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

std::vector<float> spread(float lo, float hi) {
    std::vector<float> xs(1024);
    // The points are evenly spaced from lo, with hi itself left out: for -1 to 1 the last is -1 +
    // 2 * 1023 / 1024, about 0.998. The count must stay 1,024, as run2 masks its index with 1023.
    for (std::size_t i = 0; i < xs.size(); ++i) xs[i] = lo + (hi - lo) * static_cast<float>(i) / 1024.0f;
    return xs;
}

// 1,024 calls over the range the game's angles and easing take.
void run(benchmark::State& state, Unary f, float lo, float hi) {
    if (!f) return state.SkipWithError("not found");
    const std::vector<float> xs = spread(lo, hi);
    for (auto _ : state)
        for (float x : xs) benchmark::DoNotOptimize(f(x));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(xs.size()));
}

// The second argument walks another range at a step that never lines up with the first.
void run2(benchmark::State& state, Binary f, float lo, float hi, float lo2, float hi2) {
    if (!f) return state.SkipWithError("not found");
    const std::vector<float> xs = spread(lo, hi), ys = spread(lo2, hi2);
    // 389 is odd and so shares no factor with 1,024: the masked index goes 0, 389, 778, 143 and
    // on, visiting each ys entry exactly once per pass.
    for (auto _ : state)
        for (std::size_t i = 0; i < xs.size(); ++i) benchmark::DoNotOptimize(f(xs[i], ys[(i * 389) & 1023]));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(xs.size()));
}

float sincosOurs(float x) {
    float s, c;
    yoink::pmath::sincos(x, &s, &c);
    // Adding the two results uses both and gives the one-argument shape that run takes, so one
    // item here is a sine and cosine pair.
    return s + c;
}

using SincosFn = void (*)(float, float*, float*);
// A Unary has no room for an extra argument, so the looked-up function reaches sincosSystem
// through this variable; BM_Sincos must set it before calling run.
SincosFn systemSincos = nullptr;
float sincosSystem(float x) {
    float s, c;
    systemSincos(x, &s, &c);
    return s + c;
}

void BM_Sincos(benchmark::State& s, bool ours) {
    systemSincos = systemOf<SincosFn>("sincosf");
    // A failed lookup passes null on to run, which skips the system case; our own case runs either
    // way.
    run(s, ours ? sincosOurs : systemSincos ? sincosSystem : nullptr, -6.3f, 6.3f);
}

// The stringised name and "f" join into one literal, so sin looks up "sinf". The last BENCHMARK
// has no semicolon because each use supplies it.
#define UNARY(fn, lo, hi)                                                                    \
    void BM_##fn##_ours(benchmark::State& s) { run(s, yoink::pmath::fn, lo, hi); }           \
    void BM_##fn##_system(benchmark::State& s) { run(s, systemOf<Unary>(#fn "f"), lo, hi); } \
    BENCHMARK(BM_##fn##_ours);                                                               \
    BENCHMARK(BM_##fn##_system)

UNARY(sin, -6.3f, 6.3f);
UNARY(cos, -6.3f, 6.3f);
// The range stops short of the poles at plus and minus pi/2, about 1.571.
UNARY(tan, -1.5f, 1.5f);
UNARY(asin, -1, 1);
UNARY(acos, -1, 1);
UNARY(atan, -10, 10);
UNARY(exp, -10, 10);
UNARY(exp2, -10, 10);
UNARY(log, 0.001f, 100);
UNARY(log2, 0.001f, 100);
UNARY(log10, 0.001f, 100);
BENCHMARK_CAPTURE(BM_Sincos, ours, true);
BENCHMARK_CAPTURE(BM_Sincos, system, false);

void BM_atan2_ours(benchmark::State& s) { run2(s, yoink::pmath::atan2, -3, 3, -3, 3); }
void BM_atan2_system(benchmark::State& s) { run2(s, systemOf<Binary>("atan2f"), -3, 3, -3, 3); }
// The base stays above zero, so fractional and negative exponents still have a real result.
void BM_pow_ours(benchmark::State& s) { run2(s, yoink::pmath::pow, 0.01f, 4, -3, 3); }
void BM_pow_system(benchmark::State& s) { run2(s, systemOf<Binary>("powf"), 0.01f, 4, -3, 3); }
BENCHMARK(BM_atan2_ours);
BENCHMARK(BM_atan2_system);
BENCHMARK(BM_pow_ours);
BENCHMARK(BM_pow_system);

}  // namespace
