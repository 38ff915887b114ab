/*
 * Keeps enabled lights registered in their world's RenderScene, which is the list find() searches.
 */
#include "engine/render/light.h"

#include "engine/core/transform.h"
#include "engine/render/render_scene.h"

namespace yoink {

namespace {
constexpr EnumName kRoleNames[] = {{"Main", 0}, {"Bounce", 1}};
}

std::span<const EnumName> fieldEnumNames(LightRole) { return kRoleNames; }

Light* Light::find(World& world, LightRole role) {
    // With several lights of one role, the earliest in the list wins. Disabled lights have removed
    // themselves, so no enabled check is needed.
    for (Light* l : RenderScene::of(world).lights)
        if (l->role == role) return l;
    return nullptr;
}

Vec3 Light::direction() const { return glm::normalize(transform().forward()); }

void Light::onEnable() { RenderScene::of(world()).lights.add(this); }
void Light::onDisable() { RenderScene::of(world()).lights.remove(this); }

}  // namespace yoink
