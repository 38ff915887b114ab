#pragma once
// 2D colliders for world-space buttons: shapes in the x-y plane of their object, tested by
// point and by camera ray. No dynamics; a handful of them per scene.
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace yoink {

class World;
class ComponentRegistry;

class Collider2D : public Component {
public:
    Vec2 offset{0, 0};

    // Is the world point's (x, y) inside the shape (in the object's plane)?
    virtual bool overlapPoint(Vec2 worldPoint) const = 0;

protected:
    // The point in the collider's own 2D frame (scale and rotation undone).
    Vec2 toLocal(Vec2 worldPoint) const;
};

class BoxCollider2D final : public Collider2D {
    YOINK_COMPONENT(BoxCollider2D)
public:
    Vec2 size{1, 1};
    void fields(FieldList& f) override {
        f("offset", offset);
        f("size", size);
    }
    bool overlapPoint(Vec2 worldPoint) const override;
};

class CircleCollider2D final : public Collider2D {
    YOINK_COMPONENT(CircleCollider2D)
public:
    float radius = 0.5f;
    void fields(FieldList& f) override {
        f("offset", offset);
        f("radius", radius);
    }
    bool overlapPoint(Vec2 worldPoint) const override;
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point{0, 0};
    float distance = 0;
};

namespace physics2d {
// Every enabled 2D collider on an active object of the loaded scenes, in creation order.
std::vector<Collider2D*> all(World& world);
// Colliders containing the point.
bool anyOverlap(World& world, Vec2 worldPoint);
// The first collider (nearest along the ray) crossed by the ray from `origin` along
// `direction`, where the ray meets each collider's object plane (z of the object). Layers in
// `mask` only; the default skips "Ignore Raycast".
std::optional<RaycastHit2D> raycast(World& world, Vec3 origin, Vec3 direction, std::uint32_t mask = ~(1u << 2));
}  // namespace physics2d

// Registers BoxCollider2D and CircleCollider2D with the data loader's registry.
void registerPhysics2dComponents(ComponentRegistry& registry);

}  // namespace yoink
