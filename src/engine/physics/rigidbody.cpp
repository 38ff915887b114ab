// Rigidbody: settings, velocities and sleep. Forces are in rigidbody_forces.cpp.
#include "engine/physics/rigidbody.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/impl.h"

namespace yoink {

using physics_detail::Access;

namespace {
constexpr EnumName kForceModes[] = {{"Force", 0}, {"Acceleration", 1}, {"Impulse", 2}, {"VelocityChange", 3}};
constexpr EnumName kDetection[] = {{"Discrete", 0}, {"Continuous", 1}};

// Only logs: each caller has to return by itself to keep the old value.
bool refuse(const Rigidbody& rb, const char* what) {
    log::errorf("Rigidbody.{} on '{}': non-finite value ignored", what, rb.object().name());
    return true;
}
}  // namespace

std::span<const EnumName> fieldEnumNames(ForceMode) { return kForceModes; }
std::span<const EnumName> fieldEnumNames(CollisionDetection) { return kDetection; }

void Rigidbody::fields(FieldList& f) {
    f("mass", mass_);
    f("drag", drag_);
    f("angularDrag", angularDrag_);
    f("useGravity", useGravity_);
    f("isKinematic", isKinematic_);
    f("detectCollisions", detectCollisions_);
    f("constraints", constraints_);
    f("centerOfMass", centerOfMass_);
    f("collisionDetection", collisionDetection_);
}

// addBody sets rec_ and queues the first build, so shape and mass are not ready until the next
// flush.
void Rigidbody::onEnable() {
    physics_ = &PhysicsWorld::of(world());
    physics_detail::Access::impl(*physics_).addBody(*this);
}

// removeBody copies the velocities back into this component and clears rec_, so enabling it again
// resumes the motion.
void Rigidbody::onDisable() {
    if (rec_) Access::impl(*physics_).removeBody(*rec_);
}

// Without a record there is nothing to mark: the build that follows onEnable reads the fields as
// they are then.
void Rigidbody::changed() {
    if (rec_) Access::impl(*physics_).markDirty(*rec_);
}

void Rigidbody::setMass(float kg) {
    // Zero is refused as well, because Bullet takes a mass of 0 to mean a body that cannot be
    // moved.
    if (!std::isfinite(kg) || kg <= 0) {
        log::errorf("Rigidbody.setMass on '{}': {} is not a positive mass; ignored", object().name(), kg);
        return;
    }
    mass_ = kg;
    changed();
}

void Rigidbody::setDrag(float d) {
    if (!std::isfinite(d) || d < 0) {
        refuse(*this, "setDrag");
        return;
    }
    drag_ = d;
    changed();
}

void Rigidbody::setAngularDrag(float d) {
    if (!std::isfinite(d) || d < 0) {
        refuse(*this, "setAngularDrag");
        return;
    }
    angularDrag_ = d;
    changed();
}

// Applied at once, since neither shape nor mass depends on it. The flag keeps Bullet from giving
// the body the world's gravity when it is added, and setGravity replaces the value the body
// already holds.
void Rigidbody::setUseGravity(bool on) {
    if (useGravity_ == on) return;
    useGravity_ = on;
    if (!rec_) return;
    btRigidBody& b = *rec_->body;
    if (on) {
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(physics_detail::toBt(physics_->gravity()));
        // A sleeping body would otherwise hang where it is, with gravity on but not acting.
        if (!isKinematic_) b.activate(true);
    } else {
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
}

void Rigidbody::setKinematic(bool on) {
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    changed();
}

void Rigidbody::setDetectCollisions(bool on) {
    if (detectCollisions_ == on) return;
    detectCollisions_ = on;
    changed();
}

void Rigidbody::setConstraints(int flags) {
    // Bits outside the freeze flags are dropped.
    constraints_ = flags & freeze::kAll;
    if (rec_) Access::impl(*physics_).applyConstraints(*rec_);
}

void Rigidbody::setCenterOfMass(Vec3 local) {
    if (!isFinite(local)) {
        refuse(*this, "setCenterOfMass");
        return;
    }
    centerOfMass_ = local;
    changed();
}

void Rigidbody::setCollisionDetection(CollisionDetection mode) {
    collisionDetection_ = mode;
    changed();
}

Vec3 Rigidbody::velocity() const { return rec_ ? physics_detail::toVec(rec_->body->getLinearVelocity()) : velocity_; }

void Rigidbody::setVelocity(Vec3 v) {
    if (!isFinite(v)) {
        refuse(*this, "setVelocity");
        return;
    }
    velocity_ = v;
    if (!rec_) return;
    btRigidBody& b = *rec_->body;
    // The factor is 0 on frozen axes: (1, 2, 3) with y frozen becomes (1, 0, 3).
    b.setLinearVelocity(physics_detail::toBt(v) * b.getLinearFactor());
    // Setting zero does not wake a sleeping body, so code may write it every frame.
    if (v != vec3::zero && !isKinematic_) b.activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return rec_ ? physics_detail::toVec(rec_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    if (!isFinite(w)) {
        refuse(*this, "setAngularVelocity");
        return;
    }
    angularVelocity_ = w;
    if (!rec_) return;
    btRigidBody& b = *rec_->body;
    b.setAngularVelocity(physics_detail::toBt(w) * b.getAngularFactor());
    if (w != vec3::zero && !isKinematic_) b.activate(true);
}

Vec3 Rigidbody::worldCenterOfMass() const {
    // A body left out of the world is not moved with its transform.
    if (rec_ && !rec_->dirty && rec_->inWorld)
        return physics_detail::toVec(rec_->body->getWorldTransform().getOrigin());
    // Also used while a rebuild is queued, when the body may still hold the old centre of mass.
    return transform().transformPoint(centerOfMass_);
}

void Rigidbody::sleep() {
    if (isKinematic_) return;
    if (!rec_ || rec_->dirty) {
        // A rebuild activates the body, so the wish is kept and rebuildBody carries it out at its
        // end.
        sleepRequested_ = true;
        return;
    }
    btRigidBody& b = *rec_->body;
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    b.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wakeUp() {
    // Cancels a sleep still waiting for a rebuild, which would otherwise undo this call.
    sleepRequested_ = false;
    if (rec_ && !isKinematic_) rec_->body->activate(true);
}

bool Rigidbody::isSleeping() const {
    // Until the body is built, the pending request is the answer.
    if (!rec_ || rec_->dirty) return sleepRequested_;
    return rec_->body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace yoink
