/*
 * Pins an object to the edges of a camera's view by turning two screen corners into world points
 * and offsetting from them. The camera is settled at begin, then place() runs each frame, so a
 * changed screen size or distance shows on the next one.
 */
#include "ui/screen_anchor.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "game/ui_camera.h"

namespace yoink {

void ScreenAnchor::fields(FieldList& f) {
    f("viewCamera", viewCamera);
    f("cameraPlaneZ", cameraPlaneZ);
    f("top", top);
    f("bottom", bottom);
    f("left", left);
    f("right", right);
    f("verticalCenter", verticalCenter);
    f("lookAtCamera", lookAtCamera);
}

void ScreenAnchor::onBegin() {
    if (!viewCamera)
        if (Camera* c = uiCamera(world())) viewCamera = Ref<Camera>(*c);
    faceCamera();
}

void ScreenAnchor::faceCamera() {
    if (lookAtCamera && viewCamera) transform().lookAt(viewCamera->transform().position());
}

void ScreenAnchor::place() {
    if (!viewCamera) return;
    const Vec2 screen = Screen::of(world()).size();
    const Vec3 tr = viewCamera->screenToWorldPoint({screen.x, screen.y, cameraPlaneZ});
    const Vec3 bl = viewCamera->screenToWorldPoint({0, 0, cameraPlaneZ});
    Vec3 p = transform().position();
    // With the top edge at y = 5 and verticalCenter = 1 this gives 1.5; a top or bottom distance
    // then overwrites it.
    if (verticalCenter != kOff) p.y = 0.5f * tr.y - verticalCenter;
    if (top != kOff) p.y = tr.y - top;
    else if (bottom != kOff) p.y = bl.y + bottom;
    if (left != kOff) p.x = bl.x + left;
    else if (right != kOff) p.x = tr.x - right;
    transform().setPosition(p);
    faceCamera();
}

}  // namespace yoink
