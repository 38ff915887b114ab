/*
 * Computes the viewport once and hands it to the camera on the same object, if there is one.
 */
#include "ui/force_aspect_ratio.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"

namespace yoink {

Vec4 ForceAspectRatio::viewportFor(float width, float height) {
    // For 1280 x 960, a is 0.75, giving {0, 0.125, 1, 0.75}.
    const float a = (width / height) / (16.0f / 9.0f);
    if (a < 1) return {0, (1 - a) / 2, 1, a};
    return {(1 - 1 / a) / 2, 0, 1 / a, 1};
}

void ForceAspectRatio::onBegin() {
    Camera* cam = getComponent<Camera>();
    if (!cam) return;
    Vec2 s = Screen::of(world()).size();
    cam->viewportRect = viewportFor(s.x, s.y);
}

}  // namespace yoink
