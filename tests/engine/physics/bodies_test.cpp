// Bodies: gravity, write-back, teleports and kinematic drive, flags, sleep, constraints.
#include "physics_fixture.h"

namespace yoink::test {
namespace {

using BodyTest = PhysicsTest;

// One second of free fall drops 4.905 by the formula. Fifty steps of 0.02 s that update speed
// before position drop 9.81 * 0.0004 * 1275, about 5.0, which is why the height has the wider
// tolerance.
TEST_F(BodyTest, FallsUnderGravityAndWritesItsPoseBack) {
    SceneObject& b = box({0, 10, 0});
    seconds(1);
    EXPECT_NEAR(rb(b).velocity().y, -9.81f, 0.01f);
    EXPECT_NEAR(pos(b).y, 10 - 0.5f * 9.81f, 0.15f);
    EXPECT_FLOAT_EQ(pos(b).x, 0);
}

TEST_F(BodyTest, RestsOnAStaticFloorAndFallsAsleep) {
    floor();
    SceneObject& b = box({0, 2, 0});
    // The fall of 1.5 units takes about 0.55 s; the rest of the time lets the box settle and go to
    // sleep.
    seconds(4);
    EXPECT_NEAR(pos(b).y, 0.5f, 0.03f);
    EXPECT_TRUE(rb(b).isSleeping());
}

TEST_F(BodyTest, WritingTheTransformTeleportsADynamicBodyAndKeepsItsVelocity) {
    SceneObject& b = box({0, 0, 0});
    rb(b).setUseGravity(false);
    rb(b).setVelocity({1, 0, 0});
    frame();
    b.transform().setPosition({5, 5, 5});
    frame();
    // The 5 that was written plus one step of 0.02 s at speed 1. The ray below checks that the
    // collider moved along with the transform.
    EXPECT_NEAR(pos(b).x, 5.02f, 1e-4f);
    EXPECT_FLOAT_EQ(pos(b).y, 5);
    EXPECT_FLOAT_EQ(rb(b).velocity().x, 1);
    auto hit = physics.raycast({5, 20, 5}, vec3::down);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object.get(), &b);
}

TEST_F(BodyTest, AKinematicBodyIsDrivenByItsTransformAndPushesDynamicOnes) {
    SceneObject& pusher = box({0, 0.5f, 0});
    rb(pusher).setKinematic(true);
    SceneObject& target = ball({2, 0.5f, 0}, 0.5f);
    rb(target).setUseGravity(false);
    // Moving 0.1 per frame of 0.02 s is a speed of 5. The last position is 0.1 * 29 = 2.9, which
    // puts the pusher's front face at 3.4, so the ball that started at 2 must have been driven
    // ahead of it.
    for (int i = 0; i < 30; ++i) {
        pusher.transform().setPosition({0.1f * i, 0.5f, 0});
        frame();
    }
    EXPECT_NEAR(pos(pusher).x, 2.9f, 1e-5f);  // nothing moves it but us
    EXPECT_NEAR(pos(pusher).y, 0.5f, 1e-6f);
    EXPECT_GT(pos(target).x, 3.5f);
    EXPECT_GT(rb(target).velocity().x, 1);
}

TEST_F(BodyTest, KinematicTogglesMidFlightHoldAndReleaseTheBody) {
    SceneObject& b = box({0, 10, 0});
    seconds(0.5f);
    rb(b).setKinematic(true);
    frame();
    // Read one frame after the switch, so the comparison covers only the time in which the body
    // must hang still.
    float held = pos(b).y;
    seconds(0.5f);
    EXPECT_FLOAT_EQ(pos(b).y, held);
    rb(b).setKinematic(false);
    // The fall starts again from rest: half a second gives a speed of about 4.9 and a drop of
    // about 1.2, just past the bounds below.
    rb(b).setVelocity(vec3::zero);
    seconds(0.5f);
    EXPECT_LT(pos(b).y, held - 1);
    EXPECT_LT(rb(b).velocity().y, -4);
}

TEST_F(BodyTest, WithoutGravityOrCollisionDetection) {
    floor();
    SceneObject& floating = box({-3, 2, 0});
    rb(floating).setUseGravity(false);
    SceneObject& ghost = box({3, 2, 0});
    // Gravity still acts on this one: in 1.5 s it falls about 11 units.
    rb(ghost).setDetectCollisions(false);
    seconds(1.5f);
    EXPECT_FLOAT_EQ(pos(floating).y, 2);
    EXPECT_LT(pos(ghost).y, -3);  // straight through the floor
}

TEST_F(BodyTest, SleepHoldsABodyUntilSomethingTouchesIt) {
    floor();
    SceneObject& sleeper = box({0, 3, 0});
    // The request has to carry over to the body once it is built; if it were lost, the box would
    // fall during the next second.
    rb(sleeper).sleep();  // before the body is even built
    EXPECT_TRUE(rb(sleeper).isSleeping());
    seconds(1);
    EXPECT_FLOAT_EQ(pos(sleeper).y, 3);
    EXPECT_TRUE(rb(sleeper).isSleeping());

    // The small box has 1.25 units to fall before it touches, about 0.5 s. That leaves a second
    // for the woken sleeper to drop below 2.
    box({0, 5, 0}, {0.5f, 0.5f, 0.5f});  // falls onto it
    seconds(1.5f);
    EXPECT_LT(pos(sleeper).y, 2);

    SceneObject& other = box({5, 3, 0});
    frame();
    // Here the body exists and has already begun to fall, so sleeping must also take away its
    // speed, as the zero velocity below shows.
    rb(other).sleep();
    float asleepAt = pos(other).y;
    seconds(0.5f);
    EXPECT_FLOAT_EQ(pos(other).y, asleepAt);
    EXPECT_FLOAT_EQ(rb(other).velocity().y, 0);
    rb(other).wakeUp();
    EXPECT_FALSE(rb(other).isSleeping());
    seconds(0.5f);
    EXPECT_LT(pos(other).y, 2);
}

// One constraint flag with the axis, 0 to 2 for x to z, that it must hold still.
struct FreezeCase {
    int flags;
    int axis;       // the axis the flag names
    bool rotation;  // a rotation flag (else position)
};

class FreezeTest : public PhysicsTest, public ::testing::WithParamInterface<FreezeCase> {};

// Gives the body the same push along, and the same turn about, all three axes, so that the frozen
// one is the only one that may come out different. A speed of 1 for 0.5 s moves each free axis by
// 0.5.
TEST_P(FreezeTest, ConstraintFlagsFreezeWhatTheyNameAndNothingElse) {
    const FreezeCase& c = GetParam();
    SceneObject& b = box({0, 0, 0});
    rb(b).setUseGravity(false);
    rb(b).setConstraints(c.flags);
    frame();
    rb(b).addForce({1, 1, 1}, ForceMode::VelocityChange);
    rb(b).addTorque({1, 1, 1}, ForceMode::VelocityChange);
    seconds(0.5f);
    Vec3 p = pos(b), w = rb(b).angularVelocity();
    for (int axis = 0; axis < 3; ++axis) {
        bool frozenMove = !c.rotation && axis == c.axis;
        bool frozenTurn = c.rotation && axis == c.axis;
        if (frozenMove) EXPECT_FLOAT_EQ(p[axis], 0) << "axis " << axis;
        else EXPECT_NEAR(p[axis], 0.5f, 0.02f) << "axis " << axis;
        // Turning is held to a looser bound than moving: a free axis only has to keep more than
        // 0.1 of the speed of 1 it was given.
        if (frozenTurn) EXPECT_NEAR(w[axis], 0, 1e-5f) << "axis " << axis;
        else EXPECT_GT(std::abs(w[axis]), 0.1f) << "axis " << axis;
    }
}

// Each flag is tried alone, so one that acted on the wrong axis would fail twice: on the axis left
// free and on the axis wrongly held.
INSTANTIATE_TEST_SUITE_P(
    EachFlag, FreezeTest,
    ::testing::Values(FreezeCase{freeze::kPositionX, 0, false}, FreezeCase{freeze::kPositionY, 1, false},
                      FreezeCase{freeze::kPositionZ, 2, false}, FreezeCase{freeze::kRotationX, 0, true},
                      FreezeCase{freeze::kRotationY, 1, true}, FreezeCase{freeze::kRotationZ, 2, true}));

TEST_F(BodyTest, FreezingEverythingHoldsABodyAgainstGravityAndHitsUntilCleared) {
    floor();
    SceneObject& held = box({0, 3, 0});
    rb(held).setConstraints(freeze::kAll);
    // Being 0.3 off centre and five times as heavy, it would tip a box that was free to turn.
    box({0.3f, 6, 0}, {0.5f, 0.5f, 0.5f}, 5);  // lands on its corner
    seconds(2);
    EXPECT_FLOAT_EQ(pos(held).y, 3);
    EXPECT_NEAR(glm::angle(held.transform().rotation()), 0, 1e-5f);
    // The box has stood still for two seconds by now. Clearing the flags must be enough to make it
    // fall, with no call to wakeUp.
    rb(held).setConstraints(freeze::kNone);
    seconds(1.5f);
    EXPECT_LT(pos(held).y, 1);
}

TEST_F(BodyTest, UprightConstraintLetsTheBodyTurnOnlyAboutTheVertical) {
    SceneObject& b = box({0, 0, 0});
    rb(b).setUseGravity(false);
    rb(b).setConstraints(freeze::kRotationX | freeze::kRotationZ);  // 80
    frame();
    // The turns about x and z are the stronger ones, so a leak through the constraint would show
    // as a tilt: up.y stays 1 only while the box is upright.
    rb(b).addTorque({3, 2, 3}, ForceMode::VelocityChange);
    seconds(1);
    Vec3 up = b.transform().up();
    EXPECT_NEAR(up.y, 1, 1e-5f);
    EXPECT_GT(std::abs(b.transform().eulerAngles().y), 1);
}

TEST_F(BodyTest, DragTakesItsShareOfSpeedEachStep) {
    // Steps of 0.02 s: a drag of 1 keeps 98 % a step; at 1 / step or more nothing is kept.
    const struct { float drag, speedAfterTen; } cases[] = {{1, 10 * std::pow(0.98f, 10.f)}, {50, 0}, {80, 0}};
    // The share kept per step is 1 - drag * 0.02, and not below zero. Drag 1 leaves 10 * 0.98^10,
    // about 8.17, after ten steps; drag 50 gives exactly 0; drag 80 would give -0.6 and throw the
    // body backwards if it were not held at 0.
    for (const auto& c : cases) {
        SceneObject& b = box({0, 0, 0});
        rb(b).setUseGravity(false);
        rb(b).setDrag(c.drag);
        rb(b).setVelocity({10, 0, 0});
        frames(10);
        EXPECT_NEAR(rb(b).velocity().x, c.speedAfterTen, 1e-3f) << "drag " << c.drag;
        // The next case puts its box in the same place, so this one must be gone at once or the
        // two would collide.
        world.destroyImmediate(b);
    }
}

TEST_F(BodyTest, ContinuousDetectionStopsSmallFastBodiesAtThinWalls) {
    for (CollisionDetection mode : {CollisionDetection::Continuous, CollisionDetection::Discrete}) {
        // A world for each mode, so that the first bullet and wall cannot get in the way of the
        // second.
        World w;
        SceneObject& wall = w.createObject("Wall");
        wall.transform().setPosition({5, 0, 0});
        wall.addComponent<BoxCollider>().setSize({0.05f, 4, 4});
        SceneObject& bullet = w.createObject("Bullet");
        bullet.addComponent<SphereCollider>().setRadius(0.05f);
        auto& body = bullet.addComponent<Rigidbody>();
        body.setUseGravity(false);
        body.setCollisionDetection(mode);
        // At 150 the bullet covers 3 units a step, from 0 to 3 to 6, and is at no step near the
        // 0.05 thick wall at 5. Only a check of the path between steps can find the hit.
        body.setVelocity({150, 0, 0});
        for (int i = 0; i < 10; ++i) w.frame(0.02f);
        if (mode == CollisionDetection::Continuous) EXPECT_LT(bullet.transform().position().x, 5);
        else EXPECT_GT(bullet.transform().position().x, 5);  // the cheap mode tunnels, as documented
    }
}

TEST_F(BodyTest, NonFiniteValuesAreRefusedWithAnError) {
    SceneObject& b = box({0, 0, 0});
    rb(b).setUseGravity(false);
    rb(b).setVelocity({1, 0, 0});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    rb(b).setVelocity({nan, 0, 0});
    rb(b).addForce({inf, 0, 0}, ForceMode::Impulse);
    rb(b).addExplosionForce(10, {nan, 0, 0}, 5);
    rb(b).setMass(-1);
    rb(b).setMass(nan);
    // The refused velocity, force and explosion make three, and the masses -1 and NaN are counted
    // apart. Each refusal leaves the old value, so the mass is still 1 and the speed still the 1
    // set before.
    EXPECT_EQ(logs.count("non-finite value ignored"), 3);
    EXPECT_EQ(logs.count("is not a positive mass"), 2);
    EXPECT_FLOAT_EQ(rb(b).mass(), 1);
    frame();
    EXPECT_FLOAT_EQ(rb(b).velocity().x, 1);
    EXPECT_TRUE(isFinite(pos(b)));

    // A broken transform is reported once and ignored; the body carries on from where it was.
    b.transform().setPosition({nan, 0, 0});
    // Several frames see the same broken position, and still only one message may appear.
    frames(3);
    EXPECT_EQ(logs.count("non-finite transform ignored"), 1);
    b.transform().setPosition({0, 0, 0});
    frame();
    // A finite position is accepted again, and the speed of 1 has survived: one step carries the
    // body 0.02 from where it was put.
    EXPECT_NEAR(pos(b).x, 0.02f, 1e-5f);
}

TEST_F(BodyTest, BodiesUnderParentsWriteBackPosesThatMatchTheSimulation) {
    // Siblings under a turned, scaled holder, and a body hanging under a falling one with
    // children of its own: each written transform must sit where its body is, every step,
    // including steps where game code moves the holder.
    SceneObject& holder = world.createObject("Holder");
    holder.transform().setPosition({1, 5, 2});
    holder.transform().setRotation(angleAxis(30, vec3::up));
    // With this scale and the turn above, a sibling's local offset of 1 is 2 world units in a
    // turned direction. Write-back has to undo both to get from the body's pose to a local one.
    holder.transform().setLocalScale({2, 2, 2});
    std::vector<SceneObject*> checked;
    for (float x : {-1.f, 0.f, 1.f}) {
        SceneObject& o = world.createObject("Sibling", &holder);
        o.transform().setLocalPosition({x, 0, 0});
        o.addComponent<SphereCollider>().setRadius(0.1f);
        o.addComponent<Rigidbody>();
        checked.push_back(&o);
    }
    SceneObject& top = box({-6, 8, 0});
    rb(top).setVelocity({1, 0, 0});
    checked.push_back(&top);
    SceneObject* parent = &top;
    for (int depth = 0; depth < 2; ++depth)
        for (float z : {-1.f, 1.f}) {
            SceneObject& o = world.createObject("Nested", parent);
            o.transform().setLocalPosition({0, -1, z});
            o.addComponent<SphereCollider>().setRadius(0.1f);
            // Each nested body gets its own sideways speed, so it drifts away from its parent and
            // its local position has to change every step.
            o.addComponent<Rigidbody>().setVelocity({0, 0, z});
            checked.push_back(&o);
            // The z = 1 child comes last in the inner loop, so both children of a level share a
            // parent before the next level hangs from this one. The result is a chain with bodies
            // at three depths.
            if (z > 0) parent = &o;
        }
    for (int f = 0; f < 20; ++f) {
        if (f == 10) holder.transform().setPosition({1, 6, 2});
        frame();
        for (SceneObject* o : checked) {
            // The colliders are centred on their objects, so the centre of mass, which is the
            // simulation's side, must equal the written transform position.
            Vec3 want = rb(*o).worldCenterOfMass(), got = pos(*o);
            ASSERT_LT(glm::length(want - got), 1e-4f) << o->name() << " after frame " << f;
        }
    }
}

TEST_F(BodyTest, AKinematicChildFollowsTheObjectItHangsFrom) {
    // An enemy's inert limb: moved only through its parent.
    SceneObject& runner = world.createObject("Runner");
    SceneObject& limb = world.createObject("Limb", &runner);
    limb.transform().setLocalPosition({0, 1, 0});
    limb.addComponent<BoxCollider>();
    limb.addComponent<Rigidbody>().setKinematic(true);
    // Builds the limb's body at its first place, so that the move below has to reach a body that
    // already exists.
    frame();
    runner.transform().setPosition({4, 0, 0});
    frame();
    auto hit = physics.raycast({4, 10, 0}, vec3::down);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object.get(), &limb);
    // The limb's centre is 1 above the runner, and half its unit box makes 1.5.
    EXPECT_NEAR(hit->point.y, 1.5f, 1e-4f);
    // A collider without a body follows a moved ancestor too, and stays put while none moves.
    SceneObject& step = world.createObject("Step", &runner);
    step.transform().setLocalPosition({0, 0, 3});
    step.addComponent<BoxCollider>();
    frame();
    runner.transform().setPosition({-4, 0, 0});
    // The first frame takes up the move; the second, in which nothing moves, must leave the
    // collider there.
    frames(2);
    hit = physics.raycast({-4, 10, 3}, vec3::down);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object.get(), &step);
    EXPECT_NEAR(hit->point.y, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace yoink::test
