#pragma once
// Joints link the Rigidbody on their own object to `connectedBody` (or to the world when it is
// unset). The two linked bodies do not collide with each other.
//
// Contract:
//  - The joint is built before the next step once both bodies are simulated; its frames are
//    taken from the bodies' poses at that moment (so build ragdolls in their rest pose).
//  - Removing either body, or the joint, removes the link; the joint is rebuilt when both
//    bodies are back. Limits are in degrees and apply at the next build.
//  - `anchor` and the axes are in the own object's local space.
#include "engine/core/component.h"
#include "engine/physics/physics_types.h"

namespace yoink {

class PhysicsWorld;
namespace physics_detail {
struct JointRec;
struct Access;
}  // namespace physics_detail

class Joint : public Component {
public:
    void fields(FieldList& f) override;

    Ref<Rigidbody> connectedBody;
    Vec3 anchor{0, 0, 0};
    Vec3 axis{1, 0, 0};
    // Call after changing the fields above at run time.
    void rebuild();

private:
    friend class PhysicsWorld;
    friend struct physics_detail::Access;
    void onEnable() override;
    void onDisable() override;
    PhysicsWorld* physics_ = nullptr;
    physics_detail::JointRec* rec_ = nullptr;
};

// Hinge about `axis` through `anchor`; the angle is 0 in the pose the joint was built in.
class HingeJoint final : public Joint {
    YOINK_COMPONENT(HingeJoint)
public:
    void fields(FieldList& f) override;
    bool useLimits = false;
    float minAngle = 0, maxAngle = 0;  // degrees
};

// Ragdoll joint: twist about `axis` within [lowTwistLimit, highTwistLimit], swing about
// `swingAxis` within +-swing1Limit and about axis x swingAxis within +-swing2Limit.
class CharacterJoint final : public Joint {
    YOINK_COMPONENT(CharacterJoint)
public:
    void fields(FieldList& f) override;
    Vec3 swingAxis{0, 1, 0};
    float lowTwistLimit = -20, highTwistLimit = 70;
    float swing1Limit = 40, swing2Limit = 40;
};

// Holds the two bodies in the relative pose they had when the joint was built.
class FixedJoint final : public Joint {
    YOINK_COMPONENT(FixedJoint)
};

}  // namespace yoink
