/*
 * Tests 2D shapes against world points and rays. Both queries end in overlapPoint, which maps the
 * point into the collider's local frame first. Each query gathers the active colliders afresh, so
 * nothing is kept between calls.
 */
#include "engine/physics2d/collider2d.h"

#include <cmath>
#include <limits>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/data/component_registry.h"

namespace yoink {

Vec2 Collider2D::toLocal(Vec2 worldPoint) const {
    const Transform& t = transform();
    // The object's own z puts the point on its plane. The offset comes off after scale is undone,
    // so it is in local units.
    Vec3 local = t.inverseTransformPoint({worldPoint.x, worldPoint.y, t.position().z});
    return Vec2(local.x, local.y) - offset;
}

bool BoxCollider2D::overlapPoint(Vec2 worldPoint) const {
    Vec2 p = toLocal(worldPoint);
    return std::fabs(p.x) <= size.x * 0.5f && std::fabs(p.y) <= size.y * 0.5f;
}

bool CircleCollider2D::overlapPoint(Vec2 worldPoint) const {
    Vec2 p = toLocal(worldPoint);
    return glm::dot(p, p) <= radius * radius;
}

namespace physics2d {

std::vector<Collider2D*> all(World& world) {
    std::vector<Collider2D*> out;
    for (Collider2D* c : world.findObjectsOfType<Collider2D>())
        if (c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

bool anyOverlap(World& world, Vec2 worldPoint) {
    for (Collider2D* c : all(world))
        if (c->overlapPoint(worldPoint)) return true;
    return false;
}

std::optional<RaycastHit2D> raycast(World& world, Vec3 origin, Vec3 direction, std::uint32_t mask) {
    std::optional<RaycastHit2D> best;
    float bestDistance = std::numeric_limits<float>::infinity();
    Vec3 dir = normalizedOrZero(direction);
    for (Collider2D* c : all(world)) {
        if (!(mask & (1u << c->object().layer()))) continue;
        float planeZ = c->transform().position().z;
        float t;
        // A ray parallel to the plane hits only if it starts within 1e-4 of it, at distance 0.
        if (std::fabs(dir.z) < 1e-6f) {
            if (std::fabs(origin.z - planeZ) > 1e-4f) continue;
            t = 0;
        } else {
            // From z -10 towards a plane at 0 with dir.z 0.5, t is 20; a negative t lies behind
            // the origin.
            t = (planeZ - origin.z) / dir.z;
            if (t < 0) continue;
        }
        Vec3 p = origin + dir * t;
        // On equal distances the earlier collider in the list wins.
        if (t < bestDistance && c->overlapPoint({p.x, p.y})) {
            bestDistance = t;
            best = RaycastHit2D{c, {p.x, p.y}, t};
        }
    }
    return best;
}

}  // namespace physics2d
void registerPhysics2dComponents(ComponentRegistry& registry) {
    registry.add<BoxCollider2D>();
    registry.add<CircleCollider2D>();
}

}  // namespace yoink
