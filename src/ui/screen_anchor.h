#pragma once
// Keeps a world-space UI object at a distance from the edges of a camera's view, measured on
// the plane `cameraPlaneZ` in front of the camera, whatever the screen's shape. -1 switches a
// distance off (the object keeps that coordinate); other negative distances are past the edge,
// outside the view. Top wins over bottom, left over right.
#include "engine/core/component.h"

namespace yoink {

class Camera;

class ScreenAnchor : public Component {
    YOINK_COMPONENT(ScreenAnchor)
public:
    static constexpr float kOff = -1;

    Ref<Camera> viewCamera;  // none: the camera tagged "UICamera", taken at begin
    float cameraPlaneZ = 10;
    float top = kOff, bottom = kOff, left = kOff, right = kOff;
    // Not the middle of the view: y = half the top edge's y minus this (with the camera at the
    // origin, a quarter of the view above the centre).
    float verticalCenter = kOff;
    bool lookAtCamera = false;

    void fields(FieldList& f) override;
    // Places the object now (also done each frame).
    void place();

protected:
    void onBegin() override;
    void onFrame() override { place(); }

private:
    void faceCamera();
};

}  // namespace yoink
