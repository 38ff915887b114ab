// Our portable single-precision math against the C library's own, which the program's names no
// longer reach: it is looked up past the executable (RTLD_NEXT).
#include <dlfcn.h>

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/portable_math.h"

namespace {

using Unary = float (*)(float);

Unary systemOf(const char* name) { return reinterpret_cast<Unary>(dlsym(RTLD_NEXT, name)); }

// 1,024 calls over the range the game's angles and easing take.
void run(benchmark::State& state, Unary f, float lo, float hi) {
    if (!f) {
        state.SkipWithError("not found");
        return;
    }
    std::vector<float> xs(1024);
    for (std::size_t i = 0; i < xs.size(); ++i) xs[i] = lo + (hi - lo) * static_cast<float>(i) / 1024.0f;
    for (auto _ : state)
        for (float x : xs) benchmark::DoNotOptimize(f(x));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(xs.size()));
}

void BM_SinOurs(benchmark::State& s) { run(s, yoink::pmath::sin, -6.3f, 6.3f); }
void BM_SinSystem(benchmark::State& s) { run(s, systemOf("sinf"), -6.3f, 6.3f); }
void BM_AcosOurs(benchmark::State& s) { run(s, yoink::pmath::acos, -1, 1); }
void BM_AcosSystem(benchmark::State& s) { run(s, systemOf("acosf"), -1, 1); }
void BM_ExpOurs(benchmark::State& s) { run(s, yoink::pmath::exp, -10, 10); }
void BM_ExpSystem(benchmark::State& s) { run(s, systemOf("expf"), -10, 10); }
BENCHMARK(BM_SinOurs);
BENCHMARK(BM_SinSystem);
BENCHMARK(BM_AcosOurs);
BENCHMARK(BM_AcosSystem);
BENCHMARK(BM_ExpOurs);
BENCHMARK(BM_ExpSystem);

}  // namespace
