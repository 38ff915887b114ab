#pragma once
// A simulated body. Its colliders are the enabled colliders on its object and on descendants
// that have no nearer Rigidbody of their own; together they form one compound shape.
//
// Contract:
//  - The body takes part in the simulation while the component is active and enabled; the
//    first one added to a world creates that world's PhysicsWorld if the app has not.
//  - Writing the object's transform moves the body: a dynamic body is teleported (keeping its
//    velocity), a kinematic one is driven there over the next step (so it pushes what it meets).
//    After each step a dynamic body's pose is written back to its transform.
//  - A kinematic body with no collider and nothing dynamic jointed to it (a living character's
//    limp limbs) is left out of the simulation until that changes: its velocity() is the one last
//    set, not its motion.
//  - Setters may be called from any hook, also from contact and trigger hooks: shape, mass and
//    flag changes are applied before the next step or query, never while the solver runs.
//  - Non-finite arguments are refused with an error in the log; the old value stays.
//  - Velocities are world-space, angular ones in radians per second.
#include "engine/core/component.h"
#include "engine/physics/physics_types.h"

namespace yoink {

class PhysicsWorld;
namespace physics_detail {
struct BodyRec;
struct Access;
}  // namespace physics_detail

class Rigidbody final : public Component {
    YOINK_COMPONENT(Rigidbody)
public:
    void fields(FieldList& f) override;

    float mass() const { return mass_; }
    void setMass(float kg);  // > 0
    // Linear and angular drag: each step loses drag x step of its speed.
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool on);
    // Off: the body collides with nothing (it still moves, falls and keeps its joints).
    bool detectCollisions() const { return detectCollisions_; }
    void setDetectCollisions(bool on);
    // freeze:: flags. Frozen axes also lose their current velocity.
    int constraints() const { return constraints_; }
    void setConstraints(int flags);
    // In the object's local space (scaled with it). Moving it does not move the object.
    Vec3 centerOfMass() const { return centerOfMass_; }
    void setCenterOfMass(Vec3 local);
    CollisionDetection collisionDetection() const { return collisionDetection_; }
    void setCollisionDetection(CollisionDetection mode);

    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 w);
    // The centre of mass in world space.
    Vec3 worldCenterOfMass() const;

    // A sleeping body does not move until something touches it, a force is added or its
    // transform is written.
    void sleep();
    void wakeUp();
    bool isSleeping() const;

    // Forces and torques ignore kinematic bodies and wake sleeping ones. Force and
    // Acceleration act during the next step only; Impulse and VelocityChange act at once.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    // A push away from `centre` (lowered by `upwardsModifier` for the direction only), falling
    // off linearly to zero at `radius` from the centre of mass; radius 0 means no falloff.
    void addExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

private:
    friend class PhysicsWorld;
    friend struct physics_detail::Access;
    void onEnable() override;
    void onDisable() override;
    bool simulated() const { return rec_ != nullptr; }
    void changed();  // queues a rebuild of mass, shape and flags

    float mass_ = 1, drag_ = 0, angularDrag_ = 0.05f;
    bool useGravity_ = true, isKinematic_ = false, detectCollisions_ = true;
    int constraints_ = freeze::kNone;
    Vec3 centerOfMass_{0, 0, 0};
    CollisionDetection collisionDetection_ = CollisionDetection::Continuous;
    // Velocities while the body is out of the simulation (inactive object, not yet added).
    Vec3 velocity_{0, 0, 0}, angularVelocity_{0, 0, 0};
    bool sleepRequested_ = false;  // sleep() before the body was built

    PhysicsWorld* physics_ = nullptr;
    physics_detail::BodyRec* rec_ = nullptr;
};

}  // namespace yoink
