// Joints: a ragdoll that settles, hinge limits, links removed at run time, no self-collision.
#include "physics_fixture.h"

namespace yoink::test {
namespace {

class JointTest : public PhysicsTest {
protected:
    struct Limb {
        const char* name;
        float radius, cylinder;
        Vec3 offset;
        float rollDegrees;  // about z
    };
    struct Link {
        int limb, parent;
        bool hinge;
        Vec3 anchor, axis, swingAxis;
        float a, b, twist;  // hinge: min, max; cone: swing1, swing2, twist
    };
    static constexpr Limb kLimbs[11] = {
        {"Pelvis", 0.15f, 0.20f, {0, 1, 0}, 0},          {"Spine", 0.15f, 0.28f, {0, 1.2f, 0}, 0},
        {"Head", 0.10f, 0.05f, {0, 1.6f, 0}, 0},         {"UpperLegL", 0.07f, 0.45f, {-0.18f, 0.65f, 0}, 0},
        {"LowerLegL", 0.05f, 0.37f, {-0.18f, 0.2f, 0}, 0}, {"UpperLegR", 0.07f, 0.45f, {0.18f, 0.65f, 0}, 0},
        {"LowerLegR", 0.05f, 0.37f, {0.18f, 0.2f, 0}, 0},  {"UpperArmL", 0.05f, 0.33f, {-0.35f, 1.45f, 0}, 90},
        {"LowerArmL", 0.04f, 0.25f, {-0.7f, 1.45f, 0}, 90}, {"UpperArmR", 0.05f, 0.33f, {0.35f, 1.45f, 0}, -90},
        {"LowerArmR", 0.04f, 0.25f, {0.7f, 1.45f, 0}, -90},
    };
    static constexpr Link kLinks[10] = {
        {1, 0, true, {0, 1.1f, 0}, {1, 0, 0}, {}, -45, 90, 0},
        {2, 1, false, {0, 1.48f, 0}, {0, 1, 0}, {1, 0, 0}, 45, 45, 90},
        {3, 0, false, {-0.18f, 0.9f, 0}, {0, -1, 0}, {1, 0, 0}, 45, 45, 0},
        {4, 3, true, {-0.18f, 0.4f, 0}, {1, 0, 0}, {}, 0, 90, 0},
        {5, 0, false, {0.18f, 0.9f, 0}, {0, -1, 0}, {1, 0, 0}, 45, 45, 0},
        {6, 5, true, {0.18f, 0.4f, 0}, {1, 0, 0}, {}, 0, 90, 0},
        {7, 1, false, {-0.2f, 1.45f, 0}, {-1, 0, 0}, {0, 1, 0}, 90, 90, 0},
        {8, 7, true, {-0.55f, 1.45f, 0}, {0, 1, 0}, {}, -90, 0, 0},
        {9, 1, false, {0.2f, 1.45f, 0}, {1, 0, 0}, {0, 1, 0}, 90, 90, 0},
        {10, 9, true, {0.55f, 1.45f, 0}, {0, 1, 0}, {}, -90, 0, 0},
    };

    // The eleven-capsule ragdoll, its limbs children of one root, placed at `at`.
    std::vector<SceneObject*> ragdoll(Vec3 at) {
        SceneObject& root = world.createObject("Ragdoll");
        root.transform().setPosition(at);
        std::vector<SceneObject*> limbs;
        for (const Limb& l : kLimbs) {
            SceneObject& o = world.createObject(l.name, &root);
            o.transform().setLocalPosition(l.offset);
            o.transform().setLocalRotation(angleAxis(l.rollDegrees, vec3::forward));
            auto& cap = o.addComponent<CapsuleCollider>();
            cap.setRadius(l.radius);
            cap.setHeight(l.cylinder + 2 * l.radius);
            auto& body = o.addComponent<Rigidbody>();
            body.setDrag(0.05f);
            body.setAngularDrag(0.85f);
            limbs.push_back(&o);
        }
        for (const Link& k : kLinks) {
            SceneObject& o = *limbs[k.limb];
            Transform& t = o.transform();
            Joint* j;
            if (k.hinge) {
                auto& h = o.addComponent<HingeJoint>();
                h.useLimits = true;
                h.minAngle = k.a;
                h.maxAngle = k.b;
                j = &h;
            } else {
                auto& c = o.addComponent<CharacterJoint>();
                c.swingAxis = t.inverseTransformDirection(k.swingAxis);
                c.swing1Limit = k.a;
                c.swing2Limit = k.b;
                c.lowTwistLimit = -k.twist;
                c.highTwistLimit = k.twist;
                j = &c;
            }
            j->connectedBody = Ref<Rigidbody>(limbs[k.parent]->getComponent<Rigidbody>());
            j->anchor = t.inverseTransformPoint(at + k.anchor);
            j->axis = t.inverseTransformDirection(k.axis);
        }
        return limbs;
    }
};

TEST_F(JointTest, ADroppedRagdollComesToRestInOnePiece) {
    floor();
    const Vec3 at{0, 0.3f, 0};
    auto limbs = ragdoll(at);
    // Each joint's anchor as seen from the connected limb: the two must stay together.
    std::vector<Vec3> onParent;
    for (const Link& k : kLinks) onParent.push_back(limbs[k.parent]->transform().inverseTransformPoint(at + k.anchor));
    seconds(8);
    for (SceneObject* l : limbs) {
        EXPECT_TRUE(rb(*l).isSleeping()) << l->name();
        EXPECT_GT(pos(*l).y, 0) << l->name();
        EXPECT_LT(pos(*l).y, 0.5f) << l->name();  // lying down, not standing
    }
    for (std::size_t i = 0; i < std::size(kLinks); ++i) {
        SceneObject& limb = *limbs[kLinks[i].limb];
        Vec3 mine = limb.transform().transformPoint(limb.getComponent<Joint>()->anchor);
        Vec3 theirs = limbs[kLinks[i].parent]->transform().transformPoint(onParent[i]);
        EXPECT_LT(glm::distance(mine, theirs), 0.02f) << limb.name();
    }
}

struct HingeCase {
    bool limited;
    float lowestDegrees;  // the arm's lowest angle below horizontal, at least / at most
};

class HingeTest : public PhysicsTest, public ::testing::WithParamInterface<HingeCase> {};

TEST_P(HingeTest, LimitsStopTheSwing) {
    // An arm hinged to the world at the origin about z, starting horizontal along +x.
    SceneObject& arm = box({1, 0, 0}, {2, 0.2f, 0.2f});
    auto& hinge = arm.addComponent<HingeJoint>();
    hinge.anchor = {-1, 0, 0};
    hinge.axis = {0, 0, 1};
    hinge.useLimits = GetParam().limited;
    hinge.minAngle = -30;
    hinge.maxAngle = 10;
    float lowest = 0;
    for (int i = 0; i < 100; ++i) {
        frame();
        lowest = std::min(lowest, std::atan2(pos(arm).y, pos(arm).x) * kRadToDeg);
    }
    EXPECT_NEAR(glm::length(pos(arm)), 1, 0.02f);  // still on its pivot
    if (GetParam().limited) EXPECT_NEAR(lowest, -30, 3);
    else EXPECT_LT(lowest, -80);
}

INSTANTIATE_TEST_SUITE_P(Limits, HingeTest, ::testing::Values(HingeCase{true, -30}, HingeCase{false, -90}));

TEST_F(JointTest, RemovingAJointOrItsConnectedBodyFreesTheOtherBody) {
    SceneObject& hung = box({0, 5, 0});
    hung.addComponent<FixedJoint>();  // to the world
    SceneObject& anchor = box({3, 5, 0});
    rb(anchor).setKinematic(true);
    SceneObject& pendant = box({3, 3.5f, 0});
    pendant.addComponent<FixedJoint>().connectedBody = Ref<Rigidbody>(rb(anchor));
    seconds(0.5f);
    EXPECT_NEAR(pos(hung).y, 5, 1e-3f);
    EXPECT_NEAR(pos(pendant).y, 3.5f, 1e-3f);

    world.destroy(*hung.getComponent<FixedJoint>());
    world.destroy(anchor);
    seconds(0.5f);
    EXPECT_LT(pos(hung).y, 4);
    EXPECT_LT(pos(pendant).y, 2.5f);
}

TEST_F(JointTest, LinkedBodiesDoNotCollideWithEachOther) {
    SceneObject& a = box({0, 0, 0});
    SceneObject& b = box({0.5f, 0, 0});  // overlapping by half
    for (SceneObject* o : {&a, &b}) rb(*o).setUseGravity(false);
    b.addComponent<FixedJoint>().connectedBody = Ref<Rigidbody>(rb(a));
    auto& log = a.addComponent<Recorder>();
    seconds(0.5f);
    EXPECT_TRUE(log.contacts.empty());
    EXPECT_NEAR(pos(b).x - pos(a).x, 0.5f, 1e-3f);
}

}  // namespace
}  // namespace yoink::test
