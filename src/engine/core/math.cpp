/*
 * Supplies rotations, angles and smoothing steps on top of GLM for callers that work in degrees.
 * Angles become radians just before the trigonometry and degrees again on the way out. wrap360
 * underlies both the Euler output and deltaAngle, and the quaternion angleBetween sets the step of
 * rotateTowards.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace yoink {

Quat angleAxis(float degrees, Vec3 axis) {
    float len = glm::length(axis);
    if (len < 1e-9f) return identityQuat();
    return glm::angleAxis(degrees * kDegToRad, axis / len);
}

Quat eulerToQuat(Vec3 d) {
    return angleAxis(d.y, vec3::up) * angleAxis(d.x, vec3::right) * angleAxis(d.z, vec3::forward);
}

// fmod keeps the sign, so -90 stays -90 and then becomes 270. Adding 360 to a tiny negative value
// can round to exactly 360, which the last test turns into 0.
static float wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

Vec3 quatToEuler(Quat q) {
    // Rotation matrix of Ry*Rx*Rz; read x from m[2][1] (row 1, column 2 in math order).
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm is column-major: m[col][row].
    float sx = -m[2][1];
    // Rounding can push the value just past 1, where asin would return NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Beyond this limit x is within about 0.8 degrees of +90 or -90, where y and z turn about
    // nearly the same axis and cannot be told apart.
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put everything into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrap360(x * kRadToDeg), wrap360(y * kRadToDeg), wrap360(z * kRadToDeg)};
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    float len = glm::length(forward);
    if (len < 1e-9f) return identityQuat();
    Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    // Looking straight up, f is (0, 1, 0) and the cross product vanishes. The fallback makes r (0,
    // 0, 1), then (-1, 0, 0), which leaves +z as the up axis.
    if (glm::length(r) < 1e-6f) {
        // up parallel to forward: pick any perpendicular right vector.
        r = glm::cross(std::fabs(f.x) < 0.9f ? vec3::right : vec3::forward, f);
        r = glm::cross(r, f);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: x, y, z axes
    return glm::normalize(glm::quat_cast(m));
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float dist = glm::length(d);
    // The zero test matters for a negative maxDelta, where equal points would otherwise reach the
    // division.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float angleBetween(Vec3 a, Vec3 b) {
    float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denom < 1e-15f) return 0;
    // Keeps acos in its domain when rounding takes parallel vectors slightly past 1.
    float c = std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f);
    return std::acos(c) * kRadToDeg;
}

float signedAngle(Vec3 a, Vec3 b, Vec3 axis) {
    float angle = angleBetween(a, b);
    // Only the sign comes from the axis: from +z to +x the cross product is +y, so about the up
    // axis the angle is +90.
    float s = glm::dot(axis, glm::cross(a, b));
    return s < 0 ? -angle : angle;
}

// Takes the short way round: 350 to 10 wraps -340 to 20, and 10 to 350 wraps to 340 and then
// becomes -20.
float deltaAngle(float current, float target) {
    float d = wrap360(target - current);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates exp(-x). With smoothTime 0.2 and deltaTime 0.02, x is 0.2 and decay about
    // 0.819.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec3 change = current - target;
    Vec3 originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    float len = glm::length(change);
    // Limits speed by shortening the distance still to cover: maxSpeed 5 with smoothTime 0.2
    // allows 1 unit. The target is then moved to match, and the real one is kept for the overshoot
    // test.
    if (len > maxChange && len > 0) change = change / len * maxChange;
    target = current - change;
    Vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    Vec3 out = target + (change + temp) * decay;
    // Never run past the target.
    if (glm::dot(originalTarget - current, out - originalTarget) > 0) {
        out = originalTarget;
        velocity = deltaTime > 0 ? (out - originalTarget) / deltaTime : Vec3(0);
    }
    return out;
}

float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends give 0 instead of dividing by zero. Reversed ends work too: from 10 to 0, 7.5 gives
// 0.25.
float inverseLerp(float a, float b, float v) { return a == b ? 0.0f : clamp01((v - a) / (b - a)); }
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

Vec3 normalizedOrZero(Vec3 v) {
    float len = glm::length(v);
    return len > 1e-5f ? v / len : Vec3(0);
}

float angleBetween(Quat a, Quat b) {
    // atan2 keeps small angles exact where acos of a dot product near 1 would round to 0.
    Quat d = glm::inverse(a) * b;
    // q and -q are the same rotation, so the absolute w picks the shorter turn and the result lies
    // in 0 to 180.
    return 2.0f * std::atan2(glm::length(Vec3(d.x, d.y, d.z)), std::fabs(d.w)) * kRadToDeg;
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = angleBetween(from, to);
    if (angle == 0.0f) return to;
    // The step is a fraction of the whole turn: 30 degrees out of 90 gives 1/3, and the cap at 1
    // stops it at `to`.
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

bool isFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool isFinite(Quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

}  // namespace yoink
