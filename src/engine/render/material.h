#pragma once
// Materials: a colour and a shading model. Materials are named assets shared by every
// renderer that uses them (world.assets().add<Material>("Box", ...)); a renderer that
// changes its own colour gets its own copy first (Renderer::materialInstance).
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

struct Material {
    static constexpr std::string_view kAssetType = "Material";
    std::string name = "Material";
    Color color{1, 1, 1, 1};  // alpha below 1 draws blended, after the opaque objects
    Shading shading = Shading::Lit;

    void fields(FieldList& f) {
        f("color", color);
        f("shading", shading);
    }
    bool transparent() const { return color.a < 0.999f; }
};

// A material asset made in code.
inline std::shared_ptr<Material> makeMaterial(std::string name, Color color, Shading shading = Shading::Lit) {
    return std::make_shared<Material>(Material{std::move(name), color, shading});
}

}  // namespace yoink
