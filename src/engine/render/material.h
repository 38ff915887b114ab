#pragma once
// Materials: a colour, a shading model, an optional pattern and an accent colour. Materials are named assets
// shared by every renderer that uses them (world.assets().add<Material>("Box", ...)); a
// renderer that changes its own colour gets its own copy first (Renderer::materialInstance).
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/asset.h"
#include "engine/core/field_list.h"
#include "engine/core/math.h"

namespace yoink {

enum class Shading {
    Lit,    // main and bounce light, sky ambient
    Unlit,  // the colour as it is
};
std::span<const EnumName> fieldEnumNames(Shading);

// A second colour laid over the first in the mesh's own space (before its transform), so it
// sticks to the surface as the object moves. Procedural meshes stand along y, so stripes
// spiral round capsules and cylinders and still cross the flat faces of boxes.
enum class Pattern {
    None,
    Stripes,  // bands slanted 45 degrees between x and y, half a cell each colour
    Checks,   // a 3D checkerboard, two squares of each colour across a cell
    Dots,     // one round spot per cell
};
std::span<const EnumName> fieldEnumNames(Pattern);

struct Material {
    static constexpr std::string_view kAssetType = "Material";
    std::string name = "Material";
    Color color{1, 1, 1, 1};  // alpha below 1 (here or in the pattern) draws blended, after the opaque objects
    Shading shading = Shading::Lit;
    Pattern pattern = Pattern::None;
    Color patternColor{0, 0, 0, 1};
    float patternScale = 0.1f;  // one cell (the repeat), in mesh units
    // Laid over `color` (by its alpha; 0, the default, leaves it) on the accent parts of a
    // skinned renderer.
    Color accentColor{1, 1, 1, 0};

    void fields(FieldList& f) {
        f("color", color);
        f("shading", shading);
        f("pattern", pattern);
        f("patternColor", patternColor);
        f("patternScale", patternScale);
        f("accentColor", accentColor);
    }
    // The colour of an accent part: the accent over the main colour, keeping its alpha.
    Color accented() const {
        const float a = accentColor.a;
        return {color.r + (accentColor.r - color.r) * a, color.g + (accentColor.g - color.g) * a,
                color.b + (accentColor.b - color.b) * a, color.a};
    }
    // A cell too small to see (or not a number) is reported and put back to the default.
    void check(const BadField& bad);
};

// A material asset made in code.
inline std::shared_ptr<Material> makeMaterial(std::string name, Color color, Shading shading = Shading::Lit) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->color = color;
    m->shading = shading;
    return m;
}

}  // namespace yoink
