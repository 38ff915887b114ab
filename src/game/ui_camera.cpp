/*
 * Looks the UI camera up afresh by tag on every call, keeping no pointer between calls.
 */
#include "game/ui_camera.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/tags_layers.h"

namespace yoink {

Camera* uiCamera(World& world) {
    SceneObject* o = world.findWithTag(tags::kUICamera);
    return o ? o->getComponent<Camera>() : nullptr;
}

}  // namespace yoink
