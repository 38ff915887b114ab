#pragma once
// Plain types shared by the physics components and queries. No Bullet here.
#include <cstdint>
#include <span>

#include "engine/core/field_list.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace yoink {

class Collider;
class Rigidbody;
class SceneObject;

// How addForce and friends interpret their vector.
enum class ForceMode {
    Force,           // newtons, spread over the next step
    Acceleration,    // like Force, but ignores mass
    Impulse,         // newton-seconds, applied at once
    VelocityChange,  // like Impulse, but ignores mass
};
std::span<const EnumName> fieldEnumNames(ForceMode);

// Rigidbody constraint flags (world axes). The values are data: levels store them as numbers.
namespace freeze {
inline constexpr int kNone = 0;
inline constexpr int kPositionX = 2;
inline constexpr int kPositionY = 4;
inline constexpr int kPositionZ = 8;
inline constexpr int kRotationX = 16;
inline constexpr int kRotationY = 32;
inline constexpr int kRotationZ = 64;
inline constexpr int kPosition = kPositionX | kPositionY | kPositionZ;  // 14
inline constexpr int kRotation = kRotationX | kRotationY | kRotationZ;  // 112
inline constexpr int kAll = kPosition | kRotation;                      // 126
}  // namespace freeze

enum class CollisionDetection {
    Discrete,    // cheapest; a thin wall can be missed by a body faster than its own size per step
    Continuous,  // sweeps the body when it moves more than half its size in a step; bodies
                 // held by joints stay discrete (a clamped limb would fight its joints)
};
std::span<const EnumName> fieldEnumNames(CollisionDetection);

// Whether queries report trigger colliders.
enum class QueryTriggers { Ignore, Collide };

// Every layer but "Ignore Raycast": what a ray cast tests when given no mask.
inline constexpr std::uint32_t kDefaultRaycastLayers = ~layers::mask(layers::kIgnoreRaycast);

struct RaycastHit {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};  // surface normal at the hit, facing the ray
    float distance = 0;    // from the ray's origin, along its (normalised) direction
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // the body that owns the collider; absent for static colliders
    Ref<SceneObject> object;   // the body's object, or the collider's own when it has no body
};

}  // namespace yoink
