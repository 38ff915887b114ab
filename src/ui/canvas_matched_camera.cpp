/*
 * Sets the orthographic size of the camera on its object anew each frame, so a change of screen
 * size is followed.
 */
#include "ui/canvas_matched_camera.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"

namespace yoink {

void CanvasMatchedCamera::fields(FieldList& f) {
    f("referenceResolution", referenceResolution);
    f("matchWidthOrHeight", matchWidthOrHeight);
    f("referenceSize", referenceSize);
}

float CanvasMatchedCamera::sizeFor(Vec2 screen) const {
    // At the reference a world unit spans refHeight / (2 size) pixels; it grows with the canvas.
    const float k = referenceScale(screen, referenceResolution, matchWidthOrHeight);
    // With k at 1 and a height equal to the reference, this returns referenceSize. The max
    // prevents a division by zero.
    return referenceSize * screen.y / (k * std::max(referenceResolution.y, 1.0f));
}

void CanvasMatchedCamera::onCreate() {
    // The camera's own size must be saved before onFrame overwrites it.
    if (Camera* c = object().getComponent<Camera>(); c && referenceSize <= 0) referenceSize = c->orthographicSize;
    onFrame();
}

void CanvasMatchedCamera::onFrame() {
    if (Camera* c = object().getComponent<Camera>(); c && referenceSize > 0)
        c->orthographicSize = sizeFor(Screen::of(world()).size());
}

}  // namespace yoink
