#pragma once
// Keeps the world-space UI in step with the screen-space canvases: an orthographic camera's
// world units take the size on screen that a canvas of the same reference resolution and match
// gives its units. At the reference shape nothing changes; on a portrait phone the camera sees
// more world above and below, so world-space screens keep their size beside the canvas ones
// instead of running off the sides.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace yoink {

class CanvasMatchedCamera : public Component {
    YOINK_COMPONENT(CanvasMatchedCamera)
public:
    Vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;
    float referenceSize = 0;  // the orthographic size at the reference; 0: the camera's at begin

    void fields(FieldList& f) override;
    // The orthographic size for a screen of `screen` pixels.
    float sizeFor(Vec2 screen) const;

protected:
    void onCreate() override;
    void onFrame() override;
};

}  // namespace yoink
