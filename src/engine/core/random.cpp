/*
 * Turns raw 64-bit draws into bounded numbers, then into points, directions and rotations; all
 * share one engine, so an extra or reordered draw shifts later results.
 */
#include "engine/core/random.h"

#include <cmath>

namespace yoink {

float Random::range(float min, float max) {
    if (max < min) std::swap(min, max);
    // 24 random bits mapped onto [0, 1] inclusive.
    double u = static_cast<double>(engine_() >> 40) / static_cast<double>((1u << 24) - 1);
    return static_cast<float>(min + (max - min) * u);
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    // Widened first because max - min can overflow int: -2^31 to 2^31 - 1 spans 2^32 - 1.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(engine_() % span));
}

Vec3 Random::onUnitSphere() {
    for (;;) {
        // Braces fix the draw order as x, y, z; parentheses would not.
        Vec3 v{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        float l2 = glm::dot(v, v);
        // Dropping the cube's corners keeps directions even; the lower bound avoids dividing by
        // almost zero.
        if (l2 > 1e-6f && l2 <= 1.0f) return v / std::sqrt(l2);
    }
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        Vec3 v{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (glm::dot(v, v) <= 1.0f) return v;
    }
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        Vec2 v{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (glm::dot(v, v) <= 1.0f) return v;
    }
}

Quat Random::rotation() {
    // Shoemake's method: uniform over SO(3).
    float u1 = value(), u2 = range(0.0f, 6.2831853f), u3 = range(0.0f, 6.2831853f);
    // a^2 + b^2 = 1, so normalize only removes rounding error.
    float a = std::sqrt(1 - u1), b = std::sqrt(u1);
    return glm::normalize(Quat(b * std::cos(u3), a * std::sin(u2), a * std::cos(u2), b * std::sin(u3)));
}

}  // namespace yoink
