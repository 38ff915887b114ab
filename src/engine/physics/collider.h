#pragma once
// Collision shapes. A collider with no Rigidbody on its object or an ancestor is static; one
// under a body becomes part of that body's compound shape (its pose relative to the body is
// taken when the body is built, so move child colliders by moving the body).
//
// Contract:
//  - A collider takes part while the component is active and enabled; adding, enabling,
//    disabling and removing at run time are all allowed, also inside contact hooks (applied
//    before the next step or query).
//  - A trigger collider reports onTriggerEnter instead of blocking; a pair of colliders only
//    reports when at least one side has a body (static triggers do not see static colliders).
//  - Sizes follow the object's world scale. Filtering uses the layer of the body's object
//    (or the static collider's own object) against the world's layer collision matrix.
#include "engine/core/component.h"
#include "engine/physics/physics_types.h"

namespace yoink {

class PhysicsWorld;
namespace physics_detail {
struct ColliderRec;
struct Access;
}  // namespace physics_detail

class Collider : public Component {
public:
    void fields(FieldList& f) override;

    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool on);
    // Centre of the shape in the object's local space.
    Vec3 center() const { return center_; }
    void setCenter(Vec3 local);

    // The body this collider belongs to (itself or the nearest ancestor's), if any.
    Ref<Rigidbody> attachedRigidbody() const;
    // The body's object, or this collider's own object when it is static: "the other object"
    // that a contact reports.
    SceneObject& bodyObject() const;

protected:
    void changed();  // queues a rebuild of the shape
    Vec3 center_{0, 0, 0};

private:
    friend class PhysicsWorld;
    friend struct physics_detail::Access;
    void onEnable() override;
    void onDisable() override;

    bool isTrigger_ = false;
    PhysicsWorld* physics_ = nullptr;
    physics_detail::ColliderRec* rec_ = nullptr;
};

class BoxCollider final : public Collider {
    YOINK_COMPONENT(BoxCollider)
public:
    void fields(FieldList& f) override;
    // Full edge lengths, in the object's local space.
    Vec3 size() const { return size_; }
    void setSize(Vec3 size);

private:
    Vec3 size_{1, 1, 1};
};

class SphereCollider final : public Collider {
    YOINK_COMPONENT(SphereCollider)
public:
    void fields(FieldList& f) override;
    float radius() const { return radius_; }
    void setRadius(float r);

private:
    float radius_ = 0.5f;
};

enum class Axis { X = 0, Y = 1, Z = 2 };
std::span<const EnumName> fieldEnumNames(Axis);

class CapsuleCollider final : public Collider {
    YOINK_COMPONENT(CapsuleCollider)
public:
    void fields(FieldList& f) override;
    float radius() const { return radius_; }
    void setRadius(float r);
    // Total length along `direction`, caps included (never less than two radii).
    float height() const { return height_; }
    void setHeight(float h);
    Axis direction() const { return direction_; }
    void setDirection(Axis axis);

private:
    float radius_ = 0.5f;
    float height_ = 2;
    Axis direction_ = Axis::Y;
};

}  // namespace yoink
