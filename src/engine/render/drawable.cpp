/*
 * Keeps the world's list of drawables in step with enabling and disabling, and sorts by the
 * transform's position by default.
 */
#include "engine/render/drawable.h"

#include "engine/core/transform.h"
#include "engine/render/render_scene.h"

namespace yoink {

Vec3 Drawable::sortPoint() const { return transform().position(); }
void Drawable::onEnable() { RenderScene::of(world()).drawables.add(this); }
void Drawable::onDisable() { RenderScene::of(world()).drawables.remove(this); }

}  // namespace yoink
