#pragma once
// Camera maths on a plain snapshot, usable with no GL context (game logic, tests, the
// renderer). Left-handed: the camera looks along its +z, x right, y up. Screen points are
// pixels, origin bottom-left; their z is the distance in front of the camera along its
// forward axis (not along the ray).
#include "engine/core/math.h"

namespace yoink {

struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};  // unit length
    Vec3 point(float distance) const { return origin + direction * distance; }
};

enum class Projection { Perspective, Orthographic };

struct CameraView {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Projection projection = Projection::Perspective;
    float fieldOfView = 60;      // vertical, degrees
    float orthographicSize = 5;  // half the view height in world units
    float nearClip = 0.3f;
    float farClip = 1000;
    Vec4 pixelRect{0, 0, 1280, 720};  // x, y, width, height in screen pixels

    float aspect() const;
    Mat4 viewMatrix() const;        // world to camera
    Mat4 projectionMatrix() const;  // camera to clip (GL convention, depth -1..1)
    Mat4 viewProjection() const { return projectionMatrix() * viewMatrix(); }
};

// The ray from the near plane through `screen` (x, y; z is ignored).
Ray screenPointToRay(const CameraView& view, Vec3 screen);
// The world point under (x, y) at distance z in front of the camera.
Vec3 screenToWorldPoint(const CameraView& view, Vec3 screen);
// Pixels (x, y) and the distance in front of the camera (z, negative behind it).
Vec3 worldToScreenPoint(const CameraView& view, Vec3 world);

}  // namespace yoink
