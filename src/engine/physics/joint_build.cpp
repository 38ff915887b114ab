// Joint components to Bullet constraints. Frames are taken from the bodies' current poses.
#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>

#include "engine/core/scene_object.h"
#include "engine/physics/records.h"

namespace yoink::physics_detail {

// Builds a right-handed world frame at `point`: x is the joint axis, z is the hint with its part
// along x removed, and y completes the set. A zero axis falls back to world right.
btTransform jointFrame(Vec3 point, Vec3 x, Vec3 hint) {
    x = normalizedOrZero(x);
    if (glm::length(x) == 0) x = vec3::right;
    Vec3 z = hint - glm::dot(hint, x) * x;
    // A hint parallel to x leaves nothing to normalise. For x = (0, 1, 0) with an up hint, z comes
    // out zero; crossing with up would be zero again, so forward is used once |x.y| reaches 0.9.
    if (glm::length(z) < 1e-5f) z = glm::abs(x.y) < 0.9f ? glm::cross(x, vec3::up) : glm::cross(x, vec3::forward);
    z = glm::normalize(z);
    Vec3 y = glm::cross(z, x);
    // Bullet takes the matrix row by row, so this order puts the axes in the columns.
    btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    return btTransform(basis, toBt(point));
}

namespace {
btTransform twistedAbout(const btTransform& frame, float radians) {
    return frame * btTransform(btQuaternion(btVector3(1, 0, 0), radians), btVector3(0, 0, 0));
}
}  // namespace

std::unique_ptr<btTypedConstraint> buildConstraint(Joint& j, BodyRec& a, BodyRec* b) {
    Pose own = worldPose(j.transform());
    // The anchor is scaled, rotated and then moved into world space.
    Vec3 anchor = own.p + own.q * (j.anchor * own.s);
    Vec3 axis = own.q * j.axis;
    btRigidBody& ra = *a.body;
    btRigidBody& rb = b ? *b->body : btTypedConstraint::getFixedBody();
    btTransform toA = ra.getWorldTransform().inverse();
    // With no second body the other side is the world, so its frame stays in world coordinates.
    btTransform toB = b ? rb.getWorldTransform().inverse() : btTransform::getIdentity();

    if (auto* hinge = dynamic_cast<HingeJoint*>(&j)) {
        // Bullet hinges about the frame's z axis.
        btTransform f = jointFrame(anchor, axis, own.q * vec3::up);
        // A quarter turn about y carries the frame's z onto the old x, the joint axis.
        btTransform zf = f * btTransform(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
        auto c = std::make_unique<btHingeConstraint>(ra, rb, toA * zf, toB * zf);
        if (hinge->useLimits) c->setLimit(hinge->minAngle * kDegToRad, hinge->maxAngle * kDegToRad);
        return c;
    }
    if (auto* ch = dynamic_cast<CharacterJoint*>(&j)) {
        // Twist about x; swing 1 about z (our swing axis), swing 2 about y.
        btTransform f = jointFrame(anchor, axis, own.q * ch->swingAxis);
        float low = ch->lowTwistLimit * kDegToRad, high = ch->highTwistLimit * kDegToRad;
        // Swapped limits are accepted; a negative span would otherwise reach setLimit. The
        // defaults -20 and 70 give a centre of 25 degrees and a half span of 45.
        if (high < low) std::swap(low, high);
        // Bullet's twist span is symmetric: centre the connected frame in the allowed range.
        btTransform fb = twistedAbout(f, 0.5f * (low + high));
        auto c = std::make_unique<btConeTwistConstraint>(ra, rb, toA * f, toB * fb);
        c->setLimit(ch->swing1Limit * kDegToRad, ch->swing2Limit * kDegToRad, 0.5f * (high - low));
        return c;
    }
    // Both sides get the same world frame, so the current relative pose is the one held.
    btTransform f(btQuaternion::getIdentity(), toBt(anchor));
    return std::make_unique<btFixedConstraint>(ra, rb, toA * f, toB * f);
}

}  // namespace yoink::physics_detail
