#pragma once
// Fits its camera's viewport to 16:9 inside the screen at begin, with bars above and below
// on narrower screens and left and right on wider ones. Later size changes are not followed.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace yoink {

class ForceAspectRatio : public Component {
    YOINK_COMPONENT(ForceAspectRatio)
public:
    // The normalised viewport (x, y, width, height) for a screen of width x height pixels.
    static Vec4 viewportFor(float width, float height);

protected:
    void onBegin() override;
};

}  // namespace yoink
