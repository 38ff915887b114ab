// Step cost of the reference scene through our layer and straight on Bullet, in one run.
//   bench_physics [--ragdolls N] [--variants V]
// Without --ragdolls: a table for 10, 50, 100 and 200 ragdolls (the 200 boxes at every size);
// the last line is the ratio at the reference size (50). With it: that size alone.
// Each variant is built and timed on both sides, alternating, so machine noise hits both.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/log.h"
#include "reference_scene.h"

namespace {

struct Row {
    int ragdolls;
    double bare, ours;  // mean ms per step over the variants
    double ratio() const { return ours / bare; }
};

Row measure(int ragdolls, int variants) {
    Row r{ragdolls, 0, 0};
    for (int v = 0; v < variants; ++v) {
        bench::Figures b = bench::runBare(v, ragdolls);
        bench::Figures o = bench::runOurs(v, ragdolls);
        std::printf(
            "  %3d ragdolls, variant %d: bare %.3f ms/step (%d/%d asleep at the end), ours %.3f ms/step (%d/%d "
            "asleep)\n",
            ragdolls, v, b.msPerStep, b.asleep, b.bodies, o.msPerStep, o.asleep, o.bodies);
        r.bare += b.msPerStep / variants;
        r.ours += o.msPerStep / variants;
    }
    return r;
}

int usage() {
    std::fprintf(stderr, "usage: bench_physics [--ragdolls N] [--variants V]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int variants = 5, only = 0;
    for (int i = 1; i < argc; ++i) {
        if (i + 1 < argc && !std::strcmp(argv[i], "--ragdolls")) only = std::atoi(argv[++i]);
        else if (i + 1 < argc && !std::strcmp(argv[i], "--variants")) variants = std::atoi(argv[++i]);
        else return usage();
    }
    if (variants < 1 || only < 0) return usage();
    yoink::log::setLevel(yoink::log::Level::Warning);
    std::vector<int> sizes = only > 0 ? std::vector<int>{only} : std::vector<int>{10, 50, 100, 200};
    std::printf("reference scene: ragdolls of 11 capsules, %d boxes, %d steps of %.2f s, %d variants\n", bench::kBoxes,
                bench::kSteps, bench::kStep, variants);
    std::vector<Row> rows;
    for (int n : sizes) rows.push_back(measure(n, variants));
    std::printf("%-9s %14s %14s %8s\n", "ragdolls", "bare ms/step", "ours ms/step", "ratio");
    for (const Row& r : rows) std::printf("%-9d %14.3f %14.3f %8.3f\n", r.ragdolls, r.bare, r.ours, r.ratio());
    const Row& ref =
        only > 0 ? rows.front()
                 : *std::find_if(rows.begin(), rows.end(), [](const Row& r) { return r.ragdolls == bench::kRagdolls; });
    std::printf("bare Bullet: %.3f ms/step (mean over variants)\n", ref.bare);
    std::printf("our layer:   %.3f ms/step (mean over variants)\n", ref.ours);
    std::printf("ratio ours/bare: %.3f\n", ref.ratio());
    return 0;
}
