#pragma once
// Keep an object's apparent size whatever the camera: NoScaleOrthographic follows the main
// camera's orthographic size, NoScalePerspective the object's distance from it.
#include "engine/core/component.h"

namespace yoink {

class Camera;

class NoScaleOrthographic : public Component {
    YOINK_COMPONENT(NoScaleOrthographic)
public:
    Ref<Camera> mainCamera;  // found at begin

protected:
    void onBegin() override;
    void onFrame() override;
};

class NoScalePerspective : public Component {
    YOINK_COMPONENT(NoScalePerspective)
public:
    Ref<Camera> mainCamera;  // found at begin

protected:
    void onBegin() override;
    void onFrame() override;
};

}  // namespace yoink
