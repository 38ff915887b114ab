#include "engine/render/material.h"

#include <fmt/format.h>

#include <cmath>

namespace yoink {

namespace {
constexpr EnumName kShadingNames[] = {{"Lit", 0}, {"Unlit", 1}};
constexpr EnumName kPatternNames[] = {{"None", 0}, {"Stripes", 1}, {"Checks", 2}, {"Dots", 3}};
// Finer cells than this alias into noise at any distance the game shows a mesh.
constexpr float kMinPatternScale = 0.001f;

// Data may give an enum as a number; one outside the named values would reach the shader.
template <class E, std::size_t N>
void checkNamed(E& value, const EnumName (&names)[N], std::string_view field, const BadField& bad) {
    const int v = static_cast<int>(value);
    if (v >= 0 && v < int(N)) return;
    bad(field, fmt::format("{} is not one of {} to {}; using {}", v, names[0].name, names[N - 1].name, names[0].name));
    value = static_cast<E>(0);
}
}  // namespace

std::span<const EnumName> fieldEnumNames(Shading) { return kShadingNames; }
std::span<const EnumName> fieldEnumNames(Pattern) { return kPatternNames; }

void Material::check(const BadField& bad) {
    checkNamed(shading, kShadingNames, "shading", bad);
    checkNamed(pattern, kPatternNames, "pattern", bad);
    if (!(patternScale >= kMinPatternScale) || !std::isfinite(patternScale)) {
        const float fallback = Material{}.patternScale;
        bad("patternScale", fmt::format("a pattern cell must be at least {} units, got {}; using {}", kMinPatternScale,
                                        patternScale, fallback));
        patternScale = fallback;
    }
}

}  // namespace yoink
