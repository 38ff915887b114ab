/*
 * Rescales the object each frame from the main camera found at begin; without a camera the scale
 * is left alone.
 */
#include "ui/no_scale.h"

#include <glm/glm.hpp>

#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace yoink {

namespace {
Ref<Camera> findMain(World& world) {
    Camera* c = Camera::main(world);
    return c ? Ref<Camera>(*c) : Ref<Camera>();
}
}  // namespace

void NoScaleOrthographic::onBegin() { mainCamera = findMain(world()); }

void NoScaleOrthographic::onFrame() {
    // An orthographic size of 10 gives scale 1, and 20 gives 2.
    if (mainCamera) transform().setLocalScale(Vec3(2 * mainCamera->orthographicSize / 20));
}

void NoScalePerspective::onBegin() { mainCamera = findMain(world()); }

void NoScalePerspective::onFrame() {
    if (!mainCamera) return;
    float d = glm::distance(transform().position(), mainCamera->transform().position());
    // Distance 10 gives scale 1, and 25 gives 2.5.
    transform().setLocalScale(Vec3(0.1f * d));
}

}  // namespace yoink
