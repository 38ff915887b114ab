#pragma once
// What a contact hook receives. Filled by the physics service after the step, never during it.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace yoink {

class Collider;
class SceneObject;

struct ContactPoint {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};  // points from the other collider toward this one
    float separation = 0;
};

struct Contact {
    Ref<Collider> collider;      // the other side's collider
    Ref<SceneObject> other;      // the other collider's body object, or its own object
    Ref<Collider> thisCollider;  // this side's collider
    std::vector<ContactPoint> points;
    Vec3 relativeVelocity{0, 0, 0};
};

}  // namespace yoink
