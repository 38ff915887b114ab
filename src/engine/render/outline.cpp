/*
 * Puts enabled outlines in the world's RenderScene list, which holds plain pointers, and works out
 * the colour they are shown in.
 */
#include "engine/render/outline.h"

#include <algorithm>

#include "engine/render/render_scene.h"

namespace yoink {

namespace {
constexpr EnumName kModeNames[] = {{"OutlineAll", 0}, {"OutlineVisible", 1}};
}

std::span<const EnumName> fieldEnumNames(OutlineMode) { return kModeNames; }

Color Outline::displayColor() const {
    // The floor of 1 leaves ordinary colours unchanged and avoids dividing by zero for black; (2,
    // 1, 0.5) becomes (1, 0.5, 0.25).
    float top = std::max({outlineColor.r, outlineColor.g, outlineColor.b, 1.0f});
    return {outlineColor.r / top, outlineColor.g / top, outlineColor.b / top, std::clamp(outlineColor.a, 0.0f, 1.0f)};
}

void Outline::onEnable() { RenderScene::of(world()).outlines.add(this); }
void Outline::onDisable() { RenderScene::of(world()).outlines.remove(this); }

}  // namespace yoink
