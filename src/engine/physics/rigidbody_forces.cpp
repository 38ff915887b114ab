// Forces, impulses, torques and explosions.
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/impl.h"

namespace yoink {

using physics_detail::toBt;
using physics_detail::toVec;

namespace {
// The body forces may act on, or null (out of the simulation, kinematic, bad input).
btRigidBody* target(Rigidbody& rb, physics_detail::BodyRec* rec, bool finite, const char* what) {
    // Checked before the record, so bad input is logged even when the body is kinematic or out of
    // the simulation.
    if (!finite) {
        log::errorf("Rigidbody.{} on '{}': non-finite value ignored", what, rb.object().name());
        return nullptr;
    }
    if (!rec || rb.isKinematic()) return nullptr;
    return rec->body.get();
}

// The world inertia tensor (inverse of Bullet's inverse), for mass-free torque modes.
btVector3 timesInertia(const btRigidBody& b, const btVector3& v) {
    btMatrix3x3 inv = b.getInvInertiaTensorWorld();
    // A zero or nearly singular tensor cannot be inverted; the torque then comes out as zero
    // instead of infinite or NaN.
    if (btFabs(inv.determinant()) < 1e-12f) return btVector3(0, 0, 0);
    return inv.inverse() * v;
}
}  // namespace

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    btRigidBody* b = target(*this, rec_, isFinite(force), "addForce");
    // A zero force returns before activate, so adding nothing each frame lets the body sleep.
    if (!b || force == vec3::zero) return;
    btVector3 f = toBt(force);
    // Bullet divides by mass, so the mass-free modes multiply by it first: an acceleration of 2 on
    // mass 5 is applied as a force of 10, a velocity change of 3 as an impulse of 15.
    switch (mode) {
        case ForceMode::Force: b->applyCentralForce(f); break;
        case ForceMode::Acceleration: b->applyCentralForce(f * mass_); break;
        case ForceMode::Impulse: b->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: b->applyCentralImpulse(f * mass_); break;
    }
    b->activate(true);
}

void Rigidbody::addRelativeForce(Vec3 localForce, ForceMode mode) {
    // Turned by the object's rotation alone, so its scale does not change the strength.
    addForce(transform().rotation() * localForce, mode);
}

void Rigidbody::addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    btRigidBody* b = target(*this, rec_, isFinite(force) && isFinite(worldPoint), "addForceAtPosition");
    if (!b || force == vec3::zero) return;
    btVector3 f = toBt(force);
    // Bullet wants the point relative to the centre of mass; an arm of zero gives a push without
    // spin.
    btVector3 arm = toBt(worldPoint) - b->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: b->applyForce(f, arm); break;
        case ForceMode::Acceleration: b->applyForce(f * mass_, arm); break;
        case ForceMode::Impulse: b->applyImpulse(f, arm); break;
        case ForceMode::VelocityChange: b->applyImpulse(f * mass_, arm); break;
    }
    b->activate(true);
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
    btRigidBody* b = target(*this, rec_, isFinite(torque), "addTorque");
    if (!b || torque == vec3::zero) return;
    btVector3 t = toBt(torque);
    // Inertia plays the part mass has in addForce: Bullet multiplies by the inverse tensor, which
    // cancels the one put in here.
    switch (mode) {
        case ForceMode::Force: b->applyTorque(t); break;
        case ForceMode::Acceleration: b->applyTorque(timesInertia(*b, t)); break;
        case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: b->applyTorqueImpulse(timesInertia(*b, t)); break;
    }
    b->activate(true);
}

void Rigidbody::addExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier, ForceMode mode) {
    bool finite = std::isfinite(force) && isFinite(centre) && std::isfinite(radius) && std::isfinite(upwardsModifier);
    // Called for its checks and for the name in the log; the push itself goes through addForce.
    if (!target(*this, rec_, finite, "addExplosionForce")) return;
    Vec3 at = worldCenterOfMass();
    float distance = glm::length(at - centre);
    if (radius > 0 && distance >= radius) return;
    // Force 50 at distance 4 with radius 10 gives a falloff of 0.6, so 30. A radius of 0 or less
    // gives the full force at any distance.
    float falloff = radius > 0 ? 1 - distance / radius : 1;
    // The lowered centre tilts the push but leaves the distance alone: a body at (3, 0, 0), centre
    // at the origin and modifier 4 give the direction (0.6, 0.8, 0).
    Vec3 dir = normalizedOrZero(at - (centre - Vec3(0, upwardsModifier, 0)));
    // A body exactly at the lowered centre has no direction of its own and is pushed up.
    if (dir == vec3::zero) dir = vec3::up;
    addForce(dir * (force * falloff), mode);
}

}  // namespace yoink
