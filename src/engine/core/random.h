#pragma once
// The one seeded random source of the game. Same seed, same game.
#include <cstdint>
#include <random>

#include "engine/core/math.h"

namespace yoink {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
    void seed(std::uint64_t s) { engine_.seed(s); }

    // Uniform in [min, max], both ends included; swapped bounds are accepted.
    float range(float min, float max);
    // Uniform int in [min, max); returns min when the range is empty.
    int range(int min, int max);
    // Uniform in [0, 1].
    float value() { return range(0.0f, 1.0f); }
    Vec3 insideUnitSphere();
    Vec3 onUnitSphere();
    Vec2 insideUnitCircle();
    // A uniformly distributed rotation.
    Quat rotation();

private:
    std::mt19937_64 engine_;
};

}  // namespace yoink
