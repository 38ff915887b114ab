/*
 * Checks the rotation conventions, the movement and angle helpers, the seeded random numbers and
 * the poses of transforms in a hierarchy. Rotations are mostly compared by what they do to a
 * vector, because a quaternion and its negative are the same rotation though their components
 * differ. The transform tests need a world to create objects in; the others call the functions
 * directly.
 */
#include <gtest/gtest.h>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "world_fixture.h"

namespace yoink {
namespace {

void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathTest, AxisConventions) {
    // +90 about y takes forward to right; +90 about x takes forward to down.
    expectNear(angleAxis(90, vec3::up) * vec3::forward, vec3::right);
    expectNear(angleAxis(90, vec3::right) * vec3::forward, vec3::down);
    expectNear(angleAxis(90, vec3::forward) * vec3::right, vec3::up);
}

TEST(MathTest, EulerComposesZThenXThenY) {
    Vec3 e{30, 50, 70};
    Quat q = eulerToQuat(e);
    // In a product the rightmost rotation acts first: 70 about z, then 30 about x, then 50 about
    // y.
    Quat manual = angleAxis(50, vec3::up) * angleAxis(30, vec3::right) * angleAxis(70, vec3::forward);
    expectNear(q * Vec3(1, 2, 3), manual * Vec3(1, 2, 3));
    // Round trip, including angles past 180 and negative ones.
    for (Vec3 angles : {Vec3{10, 20, 30}, Vec3{-45, 200, 15}, Vec3{80, -90, 170}, Vec3{0, 359, 0}}) {
        Quat a = eulerToQuat(angles);
        Quat b = eulerToQuat(quatToEuler(a));
        // Different Euler angles can describe one rotation, so the rotated vectors are compared
        // and not the angles. The tolerance is wider for the extra conversions.
        expectNear(a * Vec3(1, 2, 3), b * Vec3(1, 2, 3), 1e-3f);
    }
}

TEST(MathTest, LookRotationAimsForwardAndKeepsUp) {
    Quat q = lookRotation({1, 0, 1});
    expectNear(q * vec3::forward, glm::normalize(Vec3{1, 0, 1}));
    expectNear(q * vec3::up, vec3::up);
    expectNear(lookRotation({0, 1, 0}) * vec3::forward, vec3::up);  // up parallel to forward
    // A zero direction has no aim, and forward is left where it was.
    expectNear(lookRotation({0, 0, 0}) * vec3::forward, vec3::forward);
}

TEST(MathTest, MoveTowardsNeverOvershoots) {
    expectNear(moveTowards(Vec3{0, 0, 0}, Vec3{10, 0, 0}, 3), {3, 0, 0});
    expectNear(moveTowards(Vec3{0, 0, 0}, Vec3{1, 0, 0}, 3), {1, 0, 0});
    EXPECT_FLOAT_EQ(moveTowards(5.0f, 4.0f, 0.25f), 4.75f);
    // The short way across 360: 20, not -340.
    EXPECT_FLOAT_EQ(deltaAngle(350, 10), 20);
}

TEST(MathTest, RandomIsSeededAndInclusive) {
    // Both generators must make the same calls in the same order to stay in step, which is why b
    // also draws an integer whose value is not used.
    Random a(7), b(7);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        float x = a.range(0.0f, 1.0f);
        EXPECT_EQ(x, b.range(0.0f, 1.0f));
        EXPECT_GE(x, 0.0f);
        EXPECT_LE(x, 1.0f);
        int k = a.range(2, 5);
        b.range(2, 5);
        EXPECT_GE(k, 2);
        // The integer range leaves out its upper bound, giving 2, 3 or 4, while the float check
        // allows 1.0 itself.
        EXPECT_LT(k, 5);
        sawMin |= k == 2;
    }
    EXPECT_TRUE(sawMin);
    EXPECT_NEAR(glm::length(a.rotation()), 1.0f, 1e-5f);
}

using TransformTest = test::WorldTest;

TEST_F(TransformTest, WorldPoseThroughTheHierarchy) {
    auto& parent = world.createObject("p");
    parent.transform().setPosition({1, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    auto& child = world.createObject("c", &parent);
    child.transform().setLocalPosition({0, 0, 1});
    // Scale comes first, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), turns to
    // (2, 0, 0) and moves by (1, 0, 0).
    expectNear(child.transform().position(), {3, 0, 0});
    expectNear(child.transform().forward(), vec3::right);
    child.transform().setPosition({1, 5, 0});
    // The inverse path: (1, 5, 0) less the parent's position is (0, 5, 0), the turn about y leaves
    // it alone, and halving gives 2.5.
    expectNear(child.transform().localPosition(), {0, 2.5f, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalValues) {
    auto& a = world.createObject("a");
    a.transform().setPosition({5, 0, 0});
    auto& b = world.createObject("b");
    b.transform().setPosition({1, 1, 1});
    b.transform().setParent(&a.transform(), true);
    expectNear(b.transform().position(), {1, 1, 1});
    expectNear(b.transform().localPosition(), {-4, 1, 1});
    // With false the local values stay, so b jumps to (-4, 1, 1) in the world.
    b.transform().setParent(nullptr, false);
    expectNear(b.transform().position(), {-4, 1, 1});
    EXPECT_EQ(b.parent(), nullptr);
    EXPECT_EQ(world.activeScene().roots().size(), 2u);
    // A cycle is refused.
    a.transform().setParent(&b.transform());
    // a already hangs under b, so this call changes nothing and b remains a root.
    b.transform().setParent(&a.transform());
    EXPECT_EQ(b.parent(), nullptr);
}

TEST_F(TransformTest, RotateInOwnOrWorldSpace) {
    auto& o = world.createObject("o");
    o.transform().setEulerAngles({0, 90, 0});
    o.transform().rotate(vec3::right, 90, Space::Self);  // own x is world -z
    expectNear(o.transform().forward(), vec3::down);
    o.transform().setEulerAngles({0, 90, 0});
    o.transform().rotate(vec3::right, 90, Space::World);
    // Forward already lies along world x, so turning about that axis does not move it.
    expectNear(o.transform().forward(), vec3::right);
    o.transform().lookAt(Vec3{0, 0, -10});
    expectNear(o.transform().forward(), vec3::back);
}

}  // namespace
}  // namespace yoink
