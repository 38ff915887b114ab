// Forces in every mode, torques, forces at a point, explosions.
#include "physics_fixture.h"

namespace yoink::test {
namespace {

struct ModeCase {
    ForceMode mode;
    float velocityAfterOneStep;  // mass 2, push 10 along x, step 0.02
};

class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ForceModeTest, EachModeScalesByMassAndTimeAsNamed) {
    SceneObject& b = box({0, 0, 0}, {1, 1, 1}, 2);
    rb(b).setUseGravity(false);
    frame();
    rb(b).addForce({10, 0, 0}, GetParam().mode);
    frame();
    EXPECT_NEAR(rb(b).velocity().x, GetParam().velocityAfterOneStep, 1e-5f);
    frame();  // a force acts for one step only
    EXPECT_NEAR(rb(b).velocity().x, GetParam().velocityAfterOneStep, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ModeCase{ForceMode::Force, 0.1f}, ModeCase{ForceMode::Acceleration, 0.2f},
                                           ModeCase{ForceMode::Impulse, 5}, ModeCase{ForceMode::VelocityChange, 10}));

TEST_F(PhysicsTest, TorquesAndOffCentreForcesSpinTheBody) {
    SceneObject& a = box({0, 0, 0});
    SceneObject& b = box({5, 0, 0});
    for (SceneObject* o : {&a, &b}) {
        rb(*o).setUseGravity(false);
        rb(*o).setAngularDrag(0);
    }
    frame();
    rb(a).addTorque({0, 2, 0}, ForceMode::VelocityChange);
    rb(b).addForceAtPosition({0, 0, 1}, {6, 0, 0}, ForceMode::Impulse);  // pushes its +x edge forward
    frame();
    EXPECT_NEAR(rb(a).angularVelocity().y, 2, 1e-4f);
    EXPECT_NEAR(rb(b).velocity().z, 1, 1e-5f);
    EXPECT_LT(rb(b).angularVelocity().y, -0.5f);  // +z at +x turns about -y
}

TEST_F(PhysicsTest, ForcesIgnoreKinematicBodiesAndWakeSleepingOnes) {
    SceneObject& k = box({0, 0, 0});
    rb(k).setKinematic(true);
    SceneObject& s = box({5, 0, 0});
    rb(s).setUseGravity(false);
    frame();
    rb(s).sleep();
    rb(k).addForce({0, 100, 0}, ForceMode::Impulse);
    rb(s).addForce({0, 1, 0}, ForceMode::VelocityChange);
    EXPECT_FALSE(rb(s).isSleeping());
    frames(5);
    EXPECT_FLOAT_EQ(pos(k).y, 0);
    EXPECT_NEAR(rb(s).velocity().y, 1, 1e-5f);
}

struct BlastCase {
    Vec3 body;      // where the body's centre of mass is; the blast is at the origin
    float upwards;  // upward modifier
    Vec3 expected;  // velocity change per unit of force (mass 1, impulse mode)
};

class ExplosionTest : public PhysicsTest, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(ExplosionTest, PushesAwayFromTheCentreFallingOffToNothingAtTheReach) {
    const BlastCase& c = GetParam();
    SceneObject& b = ball(c.body, 0.1f);
    rb(b).setUseGravity(false);
    frame();
    rb(b).addExplosionForce(10, {0, 0, 0}, 4, c.upwards, ForceMode::Impulse);
    Vec3 v = rb(b).velocity() / 10.f;
    EXPECT_NEAR(v.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(v.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(v.z, c.expected.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Blasts, ExplosionTest,
    ::testing::Values(BlastCase{{1, 0, 0}, 0, {0.75f, 0, 0}},    // a quarter of the reach: 3/4 strength
                      BlastCase{{0, 0, -3}, 0, {0, 0, -0.25f}},  // the push points away, whatever the side
                      BlastCase{{3.99f, 0, 0}, 0, {0.0025f, 0, 0}},
                      BlastCase{{4.01f, 0, 0}, 0, {0, 0, 0}},  // past the reach: untouched
                      BlastCase{{2, 0, 0}, 2, {0.5f * 0.70710678f, 0.5f * 0.70710678f, 0}}));  // lifted 45 degrees

TEST_F(PhysicsTest, AContinuousExplosionActsForOneStep) {
    SceneObject& b = ball({2, 0, 0}, 0.1f);
    rb(b).setUseGravity(false);
    frame();
    rb(b).addExplosionForce(100, {0, 0, 0}, 4);
    frames(3);
    EXPECT_NEAR(rb(b).velocity().x, 100 * 0.5f * 0.02f, 1e-4f);  // force x step / mass
}

}  // namespace
}  // namespace yoink::test
