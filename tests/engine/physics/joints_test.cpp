// Joints: a ragdoll that settles, hinge limits, links removed at run time, no self-collision, and
// limp kinematic bodies left out of the simulation until they matter.
#include "physics_fixture.h"
#include "reference_ragdoll.h"

namespace yoink::test {
namespace {

using bench::kLinks;
using bench::Link;

class JointTest : public PhysicsTest {
protected:
    // The reference scene's ragdoll, with its damping, placed at `at`.
    std::vector<SceneObject*> ragdoll(Vec3 at) { return bench::buildRagdoll(world, at, 0.05f, 0.85f); }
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

// A kinematic body with no collider is left out of the simulation, and must come back the
// moment a collider, a dynamic partner or its own dynamics make it matter.
TEST_F(JointTest, LimpKinematicBodiesJoinTheSimulationWhenTheyMatter) {
    auto limp = [&](Vec3 at, const char* name) -> SceneObject& {
        SceneObject& o = world.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<Rigidbody>().setKinematic(true);
        return o;
    };
    SceneObject& upper = limp({0, 5, 0}, "Upper");
    SceneObject& lower = limp({0, 4, 0}, "Lower");
    auto& knee = lower.addComponent<HingeJoint>();
    knee.anchor = {0, 0.5f, 0};
    knee.connectedBody = Ref<Rigidbody>(rb(upper));
    // The same with the joint on the anchor's side.
    SceneObject& hook = limp({-3, 5, 0}, "Hook");
    SceneObject& pendant = limp({-3, 4, 0}, "Pendant");
    hook.addComponent<FixedJoint>().connectedBody = Ref<Rigidbody>(rb(pendant));
    SceneObject& lone = limp({5, 5, 0}, "Lone");
    seconds(0.2f);
    EXPECT_EQ(physics.simulatedBodyCount(), 0u);
    // Left out, a body still answers where it is.
    lone.transform().setPosition({5, 6, 0});
    frame();
    EXPECT_NEAR(glm::distance(rb(lone).worldCenterOfMass(), Vec3{5, 6, 0}), 0, 1e-5f);

    // The lower limb goes limp-to-live as a ragdoll's does: collider on, dynamic. The upper one
    // stays kinematic and collider-less, but now anchors something dynamic.
    lower.addComponent<CapsuleCollider>();
    rb(lower).setKinematic(false);
    rb(pendant).setKinematic(false);
    // A kinematic body given a collider collides again.
    lone.addComponent<BoxCollider>();
    seconds(1);
    EXPECT_EQ(physics.simulatedBodyCount(), 5u);
    EXPECT_NEAR(pos(lower).y, 4, 0.05f) << "the knee holds the lower limb under its anchor";
    EXPECT_NEAR(pos(pendant).y, 4, 0.05f) << "the hook holds the pendant";
    SceneObject& dropped = box({5, 7, 0});
    seconds(1);
    EXPECT_GT(pos(dropped).y, 5.4f) << "the box lands on the kinematic one";

    // A limp body made dynamic falls, with no collider of its own.
    SceneObject& faller = limp({-5, 5, 0}, "Faller");
    seconds(0.2f);
    EXPECT_EQ(physics.simulatedBodyCount(), 6u);
    rb(faller).setKinematic(false);
    seconds(0.5f);
    EXPECT_LT(pos(faller).y, 4.5f);
}

TEST_F(JointTest, ALimpBodyReparentedWhileLeftOutIsWrittenBackAfterItsNewParent) {
    SceneObject& child = world.createObject("Child");
    child.transform().setPosition({0, 11, 0});
    child.addComponent<Rigidbody>().setKinematic(true);
    SceneObject& parent = box({0, 10, 0});
    for (SceneObject* o : {&child, &parent}) rb(*o).setUseGravity(false);
    seconds(0.1f);
    child.transform().setParent(&parent.transform(), true);
    seconds(0.1f);
    // Both glide side by side from here: the child must keep its place above the parent.
    rb(child).setKinematic(false);
    for (SceneObject* o : {&child, &parent}) rb(*o).setVelocity({1, 0, 0});
    seconds(0.5f);
    EXPECT_NEAR(pos(parent).x, 0.5f, 1e-3f);
    EXPECT_NEAR(glm::distance(pos(child), pos(parent) + Vec3{0, 1, 0}), 0, 1e-3f);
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
