// Step cost of the reference scene through our layer and straight on Bullet, in one run.
//   bench_physics [variants]   (default 5; see ragdollPlace for why there are several)
// Each variant is built and timed on both sides, alternating, so machine noise hits both.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"
#include "reference_scene.h"

int main(int argc, char** argv) {
    int variants = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    yoink::log::setLevel(yoink::log::Level::Warning);
    std::printf("reference scene: %d ragdolls of 11 capsules, %d boxes, %d steps of %.2f s, %d variants\n",
                bench::kRagdolls, bench::kBoxes, bench::kSteps, bench::kStep, variants);
    double bare = 0, ours = 0;
    for (int v = 0; v < variants; ++v) {
        bench::Figures b = bench::runBare(v);
        bench::Figures o = bench::runOurs(v);
        std::printf("variant %d: bare %.3f ms/step (%d/%d asleep at the end), ours %.3f ms/step (%d/%d asleep)\n", v,
                    b.msPerStep, b.asleep, b.bodies, o.msPerStep, o.asleep, o.bodies);
        bare += b.msPerStep / variants;
        ours += o.msPerStep / variants;
    }
    std::printf("bare Bullet: %.3f ms/step (mean over variants)\n", bare);
    std::printf("our layer:   %.3f ms/step (mean over variants)\n", ours);
    std::printf("ratio ours/bare: %.3f\n", ours / bare);
    return 0;
}
