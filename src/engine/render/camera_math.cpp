/*
 * Builds a camera's matrices and converts points between screen and world from a CameraView alone.
 * The point functions skip the matrices: they scale by halfExtent() and apply the camera's
 * rotation and position directly, so a lens change must be made in both halfExtent() and
 * projectionMatrix().
 */
#include "engine/render/camera_math.h"

#include <glm/gtc/matrix_transform.hpp>

namespace yoink {

namespace {
// Normalised device x, y of a screen point in this view's pixel rectangle.
Vec2 toNdc(const CameraView& v, Vec3 screen) {
    // In a rectangle starting at 0 and 1280 wide, x 320 gives 0.25 * 2 - 1 = -0.5.
    return {(screen.x - v.pixelRect.x) / v.pixelRect.z * 2 - 1, (screen.y - v.pixelRect.y) / v.pixelRect.w * 2 - 1};
}

// Half the view's extent at distance 1 (perspective) or at any distance (orthographic).
Vec2 halfExtent(const CameraView& v) {
    // A field of view of 60 degrees gives tan(30°), about 0.577.
    float halfH =
        v.projection == Projection::Perspective ? std::tan(v.fieldOfView * kDegToRad * 0.5f) : v.orthographicSize;
    return {halfH * v.aspect(), halfH};
}
}  // namespace

// A rectangle without height gives 1 instead of a division by zero.
float CameraView::aspect() const { return pixelRect.w > 0 ? pixelRect.z / pixelRect.w : 1.0f; }

Mat4 CameraView::viewMatrix() const {
    Mat4 world = glm::translate(Mat4(1), position) * glm::mat4_cast(rotation);
    return glm::inverse(world);
}

Mat4 CameraView::projectionMatrix() const {
    if (projection == Projection::Perspective)
        return glm::perspectiveLH_NO(fieldOfView * kDegToRad, aspect(), nearClip, farClip);
    Vec2 h = halfExtent(*this);
    return glm::orthoLH_NO(-h.x, h.x, -h.y, h.y, nearClip, farClip);
}

Vec3 screenToWorldPoint(const CameraView& v, Vec3 screen) {
    Vec2 ndc = toNdc(v, screen);
    Vec2 h = halfExtent(v);
    // A perspective view widens with distance: at z 10 and 60 degrees its half height is 5.77.
    float scale = v.projection == Projection::Perspective ? screen.z : 1.0f;
    Vec3 local{ndc.x * h.x * scale, ndc.y * h.y * scale, screen.z};
    return v.position + v.rotation * local;
}

Ray screenPointToRay(const CameraView& v, Vec3 screen) {
    Vec3 nearPoint = screenToWorldPoint(v, {screen.x, screen.y, v.nearClip});
    if (v.projection == Projection::Orthographic) return {nearPoint, glm::normalize(v.rotation * vec3::forward)};
    // Needs nearClip above zero, or the near point is the camera position and there is no
    // direction to normalise.
    return {nearPoint, glm::normalize(nearPoint - v.position)};
}

Vec3 worldToScreenPoint(const CameraView& v, Vec3 world) {
    Vec3 local = glm::inverse(v.rotation) * (world - v.position);
    Vec2 h = halfExtent(v);
    Vec2 ndc{local.x / h.x, local.y / h.y};
    if (v.projection == Projection::Perspective) {
        // Points on the camera plane have no projection; keep them finite and far off-screen.
        float z = std::abs(local.z) < 1e-6f ? 1e-6f : local.z;
        // Behind the camera z is negative and mirrors x and y, so callers must check the returned
        // z before using them.
        ndc /= z;
    }
    return {v.pixelRect.x + (ndc.x + 1) * 0.5f * v.pixelRect.z, v.pixelRect.y + (ndc.y + 1) * 0.5f * v.pixelRect.w,
            local.z};
}

}  // namespace yoink
