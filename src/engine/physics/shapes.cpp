// Collider components to Bullet shapes, sized by the object's world scale.
#include <algorithm>

#include "engine/physics/records.h"

namespace yoink::physics_detail {

namespace {
// Floor for every extent, so a size or scale of 0 still makes a shape with some volume.
constexpr float kMinSize = 1e-4f;
constexpr float kBoxMargin = 0.04f;

float maxAbs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }
}  // namespace

std::unique_ptr<btCollisionShape> buildShape(const Collider& c, Vec3 scale) {
    // Mirrored objects have negative scale; only its amount matters for size.
    Vec3 s = glm::abs(scale);
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        Vec3 half = glm::max(glm::abs(box->size()) * s * 0.5f, Vec3(kMinSize));
        auto shape = std::make_unique<btBoxShape>(toBt(half));
        // Bullet keeps the margin inside the box; a thin box needs a thinner one.
        shape->setMargin(std::min(kBoxMargin, 0.25f * std::min({half.x, half.y, half.z})));
        return shape;
    }
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        // A sphere cannot be stretched, so the largest axis wins: radius 0.5 at scale (1, 2, 1)
        // becomes 1.
        float r = std::max(std::abs(sphere->radius()) * std::max({s.x, s.y, s.z}), kMinSize);
        return std::make_unique<btSphereShape>(r);
    }
    if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
        // The direction doubles as an index into the scale: 0 is x, 1 is y, 2 is z.
        int axis = static_cast<int>(capsule->direction());
        float along = s[axis];
        float across = axis == 0 ? maxAbs(s.y, s.z) : axis == 1 ? maxAbs(s.x, s.z) : maxAbs(s.x, s.y);
        float r = std::max(std::abs(capsule->radius()) * across, kMinSize);
        // Bullet's capsule height leaves out the two caps: height 2 with radius 0.5 gives a
        // cylinder of 1. A height below the diameter gives 0, which is a sphere.
        float cylinder = std::max(std::abs(capsule->height()) * along - 2 * r, 0.f);
        if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
        if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        return std::make_unique<btCapsuleShape>(r, cylinder);
    }
    // Other collider types get a tiny sphere, so the result is never null.
    return std::make_unique<btSphereShape>(kMinSize);
}

float smallestHalfExtent(const btCollisionShape& shape) {
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 half = (hi - lo) * 0.5f;
    // The floor matters to applyContinuous, because a motion threshold of 0 turns Bullet's sweep
    // off.
    return std::max(std::min({half.x(), half.y(), half.z()}), kMinSize);
}

}  // namespace yoink::physics_detail
