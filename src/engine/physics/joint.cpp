// Joint components: fields and their life in the physics world.
#include "engine/physics/joint.h"

#include "engine/physics/impl.h"

namespace yoink {

using physics_detail::Access;

void Joint::fields(FieldList& f) {
    f("connectedBody", connectedBody);
    f("anchor", anchor);
    f("axis", axis);
}

void Joint::onEnable() {
    physics_ = &PhysicsWorld::of(world());
    Access::impl(*physics_).addJoint(*this);
}

void Joint::onDisable() {
    // No record means nothing to remove, as after the physics world's destructor has cleared it.
    if (rec_) Access::impl(*physics_).removeJoint(*rec_);
}

// Drops the constraint at once, but the new one waits for the queued joint pass. Its frames come
// from the poses at that time, so a hinge's zero angle moves to the pose it is rebuilt in.
void Joint::rebuild() {
    if (!rec_) return;
    auto& impl = Access::impl(*physics_);
    impl.dropConstraint(*rec_);
    impl.jointsQueued = true;
}

void HingeJoint::fields(FieldList& f) {
    Joint::fields(f);
    f("useLimits", useLimits);
    f("minAngle", minAngle);
    f("maxAngle", maxAngle);
}

void CharacterJoint::fields(FieldList& f) {
    Joint::fields(f);
    f("swingAxis", swingAxis);
    f("lowTwistLimit", lowTwistLimit);
    f("highTwistLimit", highTwistLimit);
    f("swing1Limit", swing1Limit);
    f("swing2Limit", swing2Limit);
}

}  // namespace yoink
