#pragma once
// Plain math on GLM. Coordinates: left-handed, x right, y up, z forward.
// Rotation formulas are the usual ones (a +90 degree turn about y takes +z to +x);
// handedness only matters at the projection, which the renderer owns.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace yoink {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

namespace vec3 {
inline constexpr Vec3 zero{0, 0, 0};
inline constexpr Vec3 one{1, 1, 1};
inline constexpr Vec3 up{0, 1, 0};
inline constexpr Vec3 down{0, -1, 0};
inline constexpr Vec3 right{1, 0, 0};
inline constexpr Vec3 left{-1, 0, 0};
inline constexpr Vec3 forward{0, 0, 1};
inline constexpr Vec3 back{0, 0, -1};
}  // namespace vec3

inline Quat identityQuat() { return Quat(1, 0, 0, 0); }

// Rotation of `degrees` about `axis` (need not be normalised; a zero axis gives identity).
Quat angleAxis(float degrees, Vec3 axis);

// Euler angles in degrees, applied z first, then x, then y (so q = Ry * Rx * Rz).
Quat eulerToQuat(Vec3 degrees);
// Inverse of eulerToQuat; each angle in [0, 360).
Vec3 quatToEuler(Quat q);

// Rotation that turns +z toward `forward` with +y as close to `up` as possible.
// A zero `forward` gives identity.
Quat lookRotation(Vec3 forward, Vec3 up = vec3::up);

// Step from `current` toward `target` by at most `maxDelta`, never overshooting.
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta);
float moveTowards(float current, float target, float maxDelta);

// Smallest angle between two directions, in degrees.
float angleBetween(Vec3 a, Vec3 b);
// Signed angle from a to b about `axis`, in degrees.
float signedAngle(Vec3 a, Vec3 b, Vec3 axis);
// Difference of two angles in degrees, in (-180, 180].
float deltaAngle(float current, float target);

// Critically damped approach of `target`, carrying `velocity` between calls (no overshoot of
// the target; `maxSpeed` caps the speed).
Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime, float maxSpeed = 3.4e38f);

float lerpUnclamped(float a, float b, float t);
float inverseLerp(float a, float b, float v);
float clamp01(float v);
Vec3 normalizedOrZero(Vec3 v);
Quat rotateTowards(Quat from, Quat to, float maxDegrees);
float angleBetween(Quat a, Quat b);
bool isFinite(Vec3 v);
bool isFinite(Quat q);

}  // namespace yoink
