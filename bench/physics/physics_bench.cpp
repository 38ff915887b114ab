// Step cost of the reference scene through our layer and straight on Bullet.
//   bench_physics [--ragdolls N] [--variants V] [--runs R] [--steps S]
// Without --ragdolls: a table for 10, 50, 100 and 200 ragdolls (the 200 boxes at every size);
// the last line is the ratio at the reference size (50). With it: that size alone.
// Both sides hand Bullet the same numbers, so they run one simulation (each variant line says
// how far apart their bodies ended: 0 m when they did) and the ratio is the layer's own cost.
// Each run times every size and variant on both sides, stepping them in lockstep, so machine
// noise hits both; the table holds the median over the runs (5), of each run's mean over the
// variants (1), each stepped 500 times (--steps S: fewer, as for a run under valgrind).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/cpu_clock.h"
#include "engine/core/log.h"
#include "reference_scene.h"

namespace {

struct Row {
    int ragdolls;
    double bare, ours;  // ms per step
    double ratio() const { return ours / bare; }
};

// The farthest any body ended from its twin on the other side: 0 when both ran one simulation.
double apart(const bench::Figures& a, const bench::Figures& b) {
    if (a.ends.size() != b.ends.size()) return INFINITY;
    double most = 0;
    for (std::size_t i = 0; i < a.ends.size(); ++i) most = std::max(most, double(glm::length(a.ends[i] - b.ends[i])));
    return most;
}

double threadMs() { return yoink::threadCpuMicros() * 1e-3; }

// Both sides step in lockstep, each step timed on its own and the side going first alternating,
// so a burst of load from elsewhere on the machine lands on both rather than on one side's run.
Row measure(int ragdolls, int variants, int steps, bool verbose) {
    Row r{ragdolls, 0, 0};
    for (int v = 0; v < variants; ++v) {
        std::unique_ptr<bench::Scene> bare = bench::buildBare(v, ragdolls), ours = bench::buildOurs(v, ragdolls);
        double bareMs = 0, ourMs = 0;
        auto timed = [](bench::Scene& scene, double& total) {
            const double t0 = threadMs();
            scene.step();
            total += threadMs() - t0;
        };
        for (int s = 0; s < steps; ++s) {
            if (s % 2 == 0) {
                timed(*bare, bareMs);
                timed(*ours, ourMs);
            } else {
                timed(*ours, ourMs);
                timed(*bare, bareMs);
            }
        }
        const bench::Figures b = bare->figures(), o = ours->figures();
        bareMs /= steps;
        ourMs /= steps;
        if (verbose)
            std::printf(
                "  %3d ragdolls, variant %d: bare %.3f ms/step, ours %.3f ms/step, %d/%d asleep at the end "
                "(bare %d), bodies apart by %g m\n",
                ragdolls, v, bareMs, ourMs, o.asleep, o.bodies, b.asleep, apart(b, o));
        r.bare += bareMs / variants;
        r.ours += ourMs / variants;
    }
    return r;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

int usage() {
    std::fprintf(stderr, "usage: bench_physics [--ragdolls N] [--variants V] [--runs R] [--steps S]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int variants = 1, runs = 5, only = 0, steps = bench::kSteps;
    for (int i = 1; i < argc; ++i) {
        if (i + 1 < argc && !std::strcmp(argv[i], "--ragdolls")) only = std::atoi(argv[++i]);
        else if (i + 1 < argc && !std::strcmp(argv[i], "--variants")) variants = std::atoi(argv[++i]);
        else if (i + 1 < argc && !std::strcmp(argv[i], "--runs")) runs = std::atoi(argv[++i]);
        else if (i + 1 < argc && !std::strcmp(argv[i], "--steps")) steps = std::atoi(argv[++i]);
        else return usage();
    }
    if (variants < 1 || runs < 1 || only < 0 || steps < 1) return usage();
    yoink::log::setLevel(yoink::log::Level::Warning);
    std::vector<int> sizes = only > 0 ? std::vector<int>{only} : std::vector<int>{10, 50, 100, 200};
    std::printf(
        "reference scene: ragdolls of 11 capsules, %d boxes, %d steps of %.2f s, %d variant(s), %d run(s), thread CPU "
        "time\n",
        bench::kBoxes, steps, bench::kStep, variants, runs);
    std::vector<std::vector<Row>> perSize(sizes.size());
    for (int run = 0; run < runs; ++run)
        for (std::size_t s = 0; s < sizes.size(); ++s)
            perSize[s].push_back(measure(sizes[s], variants, steps, run == 0));

    std::printf("%-9s %14s %14s %8s %18s\n", "ragdolls", "bare ms/step", "ours ms/step", "ratio", "ratio min..max");
    std::vector<Row> rows;
    for (std::size_t s = 0; s < sizes.size(); ++s) {
        std::vector<double> bare, ours, ratio;
        for (const Row& r : perSize[s]) {
            bare.push_back(r.bare);
            ours.push_back(r.ours);
            ratio.push_back(r.ratio());
        }
        Row m{sizes[s], median(bare), median(ours)};
        rows.push_back(m);
        const auto [lo, hi] = std::minmax_element(ratio.begin(), ratio.end());
        std::printf("%-9d %14.3f %14.3f %8.3f %11.3f..%.3f\n", m.ragdolls, m.bare, m.ours, median(ratio), *lo, *hi);
    }
    const std::size_t refAt =
        only > 0 ? 0
                 : static_cast<std::size_t>(std::find(sizes.begin(), sizes.end(), bench::kRagdolls) - sizes.begin());
    std::vector<double> refRatios;
    for (const Row& r : perSize[refAt]) refRatios.push_back(r.ratio());
    std::printf("bare Bullet: %.3f ms/step (median over runs)\n", rows[refAt].bare);
    std::printf("our layer:   %.3f ms/step (median over runs)\n", rows[refAt].ours);
    std::printf("ratio ours/bare: %.3f\n", median(refRatios));
    return 0;
}
