// Contact and trigger hooks: once per touch, both sides, the other-object rule, relative
// velocity, and world changes made inside the hooks.
#include "physics_fixture.h"

namespace yoink::test {
namespace {

using ContactTest = PhysicsTest;

TEST_F(ContactTest, ATouchReportsOnceOnBothSidesAndAgainAfterParting) {
    SceneObject& ground = floor();
    auto& groundLog = ground.addComponent<Recorder>();
    SceneObject& b = box({0, 1, 0});
    auto& boxLog = b.addComponent<Recorder>();
    seconds(2);  // lands, may rock, rests
    // The count stays at one through the landing, any rocking and the rest that follows: a lasting
    // touch is not reported again.
    ASSERT_EQ(boxLog.contacts.size(), 1u);
    ASSERT_EQ(groundLog.contacts.size(), 1u);
    const Contact& mine = boxLog.contacts[0];
    EXPECT_EQ(mine.other.get(), &ground);
    // collider is the shape on the other side and thisCollider the one on the receiving side, so
    // the two swap meaning between the logs.
    EXPECT_EQ(mine.collider.get(), ground.getComponent<Collider>());
    EXPECT_EQ(mine.thisCollider.get(), b.getComponent<Collider>());
    ASSERT_FALSE(mine.points.empty());
    EXPECT_NEAR(mine.points[0].normal.y, 1, 1e-3f);  // from the other side toward this one
    EXPECT_NEAR(groundLog.contacts[0].points[0].normal.y, -1, 1e-3f);
    EXPECT_EQ(groundLog.contacts[0].other.get(), &b);

    // Lifting the box ends the touch, which makes the second landing a new one. Each side must
    // gain exactly one entry.
    b.transform().setPosition({0, 1.5f, 0});
    seconds(2);
    EXPECT_EQ(boxLog.contacts.size(), 2u);
    EXPECT_EQ(groundLog.contacts.size(), 2u);
}

class ArrivalSpeedTest : public PhysicsTest, public ::testing::WithParamInterface<float> {};

// The ball touches the wall's face at 5.5 when its centre is at 5.25, so even the slowest speed
// gets there in little over half a second. The contact must carry the velocity from before the
// collision was resolved, because afterwards the ball has been stopped or thrown back.
TEST_P(ArrivalSpeedTest, RelativeVelocityIsTheArrivalSpeed) {
    const float speed = GetParam();
    SceneObject& wall = box({6, 0, 0}, {1, 4, 4}, 0, "Wall");
    SceneObject& b = ball({0, 0, 0}, 0.25f);
    rb(b).setUseGravity(false);
    rb(b).setVelocity({speed, 0, 0});
    auto& log = b.addComponent<Recorder>();
    auto& wallLog = wall.addComponent<Recorder>();
    seconds(1);
    ASSERT_EQ(log.contacts.size(), 1u);
    ASSERT_EQ(wallLog.contacts.size(), 1u);
    EXPECT_NEAR(glm::length(log.contacts[0].relativeVelocity), speed, 1e-3f);
    EXPECT_NEAR(log.contacts[0].relativeVelocity.x, speed, 1e-3f);  // this side's velocity minus the other's
    EXPECT_NEAR(wallLog.contacts[0].relativeVelocity.x, -speed, 1e-3f);
}

// Either side of the thresholds the game compares with, and a throw fast enough for the
// continuous sweep.
INSTANTIATE_TEST_SUITE_P(Speeds, ArrivalSpeedTest, ::testing::Values(9.99f, 10.01f, 12.99f, 13.01f, 60.f));

TEST_F(ContactTest, TwoMovingBodiesReportTheirVelocityDifference) {
    SceneObject& a = ball({0, 0, 0});
    SceneObject& b = ball({3, 0, 0});
    for (SceneObject* o : {&a, &b}) rb(*o).setUseGravity(false);
    rb(a).setVelocity({4, 0, 0});
    rb(b).setVelocity({-1.5f, 0, 0});
    auto& log = a.addComponent<Recorder>();
    seconds(1);
    ASSERT_GE(log.contacts.size(), 1u);
    // The difference is signed, this side minus the other: 4 - (-1.5) = 5.5.
    EXPECT_NEAR(log.contacts[0].relativeVelocity.x, 5.5f, 1e-3f);
}

TEST_F(ContactTest, TheOtherObjectIsTheBodyObjectOrTheStaticCollidersOwn) {
    floor();
    // The body sits on the enemy and its only collider on the hand, while on the static side the
    // brick has the collider and its parent Wall has none. Each side can therefore name either a
    // parent or a child, and the checks tell which.
    SceneObject& enemy = world.createObject("Enemy");
    enemy.transform().setPosition({0, 3, 0});
    enemy.addComponent<Rigidbody>();
    SceneObject& hand = world.createObject("Hand", &enemy);
    hand.transform().setLocalPosition({0, -1, 0});
    auto& handCollider = hand.addComponent<SphereCollider>();
    handCollider.setRadius(0.3f);
    auto& handLog = hand.addComponent<Recorder>();
    auto& enemyLog = enemy.addComponent<Recorder>();

    SceneObject& wall = world.createObject("Wall");
    wall.transform().setPosition({0, 0.5f, 0});
    SceneObject& brick = world.createObject("Brick", &wall);
    brick.addComponent<BoxCollider>();
    auto& brickLog = brick.addComponent<Recorder>();
    seconds(1);

    EXPECT_TRUE(handLog.contacts.empty());  // the hook runs on the body's object
    ASSERT_EQ(enemyLog.contacts.size(), 1u);
    EXPECT_EQ(enemyLog.contacts[0].thisCollider.get(), &handCollider);
    // A static collider is named by its own object, not by the parent it hangs from.
    EXPECT_EQ(enemyLog.contacts[0].other.get(), &brick);
    ASSERT_EQ(brickLog.contacts.size(), 1u);
    // A collider with a body is named by the body's object, here the enemy and not the hand that
    // touched.
    EXPECT_EQ(brickLog.contacts[0].other.get(), &enemy);
    EXPECT_EQ(brickLog.contacts[0].collider.get(), &handCollider);
}

TEST_F(ContactTest, DisabledComponentsHearContactsToo) {
    floor();
    SceneObject& b = box({0, 1, 0});
    auto& log = b.addComponent<Recorder>();
    // Disabling a component does not stop its contact hooks, so code in a hook can't take being
    // enabled for granted.
    log.setEnabled(false);
    seconds(1);
    EXPECT_EQ(log.contacts.size(), 1u);
}

TEST_F(ContactTest, TriggersReportEachEntryOnBothSidesWithoutBlocking) {
    SceneObject& zone = world.createObject("Zone");
    zone.addComponent<BoxCollider>().setTrigger(true);
    auto& zoneLog = zone.addComponent<Recorder>();
    SceneObject& b = ball({-3, 0, 0}, 0.25f);
    rb(b).setUseGravity(false);
    rb(b).setVelocity({5, 0, 0});
    auto& ballLog = b.addComponent<Recorder>();
    SceneObject& wall = box({0, 3, 0}, {1, 1, 1}, 0, "StaticNearZone");  // static: never reported
    // At 0.9 its underside is at 0.4, inside the zone that reaches up to 0.5, yet above the
    // passing ball, whose top is at 0.25. It overlaps the zone without getting in the ball's way.
    wall.transform().setPosition({0, 0.9f, 0});
    seconds(2);
    // Unhindered, the ball goes from -3 to 7 in two seconds.
    EXPECT_GT(pos(b).x, 5);  // passed through
    ASSERT_EQ(zoneLog.triggers.size(), 1u);
    EXPECT_EQ(zoneLog.triggers[0].get(), b.getComponent<Collider>());
    ASSERT_EQ(ballLog.triggers.size(), 1u);
    EXPECT_EQ(ballLog.triggers[0].get(), zone.getComponent<Collider>());
    EXPECT_TRUE(zoneLog.contacts.empty());

    rb(b).setVelocity({-5, 0, 0});  // back through it: a second entry
    seconds(2);
    EXPECT_EQ(zoneLog.triggers.size(), 2u);
}

TEST_F(ContactTest, ABodysOwnTriggerSeesOthersButNotItself) {
    SceneObject& b = box({0, 5, 0});
    rb(b).setUseGravity(false);
    // The sensor is a child without a body, so it joins the parent's body and its entries arrive
    // at the parent's recorder. It encloses the box's own solid collider, which must not count as
    // an entry.
    SceneObject& sense = world.createObject("Sense", &b);
    auto& senseBox = sense.addComponent<BoxCollider>();
    senseBox.setSize({3, 3, 3});
    senseBox.setTrigger(true);
    auto& log = b.addComponent<Recorder>();
    seconds(0.2f);
    EXPECT_TRUE(log.triggers.empty());
    // It spans z from 1.0 to 1.4: inside the sensor, which reaches 1.5, but clear of the solid
    // box, which ends at 0.5. A static collider counts here because the sensor belongs to a body.
    SceneObject& visitor = ball({0, 5, 1.2f}, 0.2f, false, "Visitor");  // static, inside the sensor
    seconds(0.2f);
    ASSERT_EQ(log.triggers.size(), 1u);
    EXPECT_EQ(log.triggers[0].get(), visitor.getComponent<Collider>());
}

TEST_F(ContactTest, HooksMayDestroyAddAndChangeBodiesMidStep) {
    floor();
    std::vector<SceneObject*> crowd;
    // The rising heights spread the landings over different steps, so later hooks run in a world
    // that earlier ones have already changed.
    for (int i = 0; i < 6; ++i) crowd.push_back(&box({i * 1.5f, 1 + 0.2f * i, 0}));
    int hooks = 0;
    for (SceneObject* o : crowd) {
        auto& log = o->addComponent<Recorder>();
        // The hook runs long after this loop has ended, so it needs its own copy of the pointer;
        // the other captures refer to things that outlive the simulation below.
        SceneObject* self = o;
        log.onHit = [&, self](const Contact& c) {
            ++hooks;
            // The object is still used further down in this hook, so destroying it must leave it
            // usable until the hook has returned.
            world.destroy(*self);
            // The floor has no Rigidbody and is skipped; only another body is switched to
            // kinematic.
            if (SceneObject* other = c.other.get(); other && other->getComponent<Rigidbody>())
                rb(*other).setKinematic(true);
            self->getComponent<Collider>()->setEnabled(false);
            // The new box has no recorder and is frozen in the air, so it neither adds to the hook
            // count nor falls into the others.
            box(pos(*self) + Vec3(0, 3, 0), {0.3f, 0.3f, 0.3f}).getComponent<Rigidbody>()->setConstraints(freeze::kAll);
        };
    }
    seconds(2);
    EXPECT_EQ(hooks, 6);
    // All six originals are gone and each left one new body behind.
    EXPECT_EQ(physics.bodyCount(), 6u);
    EXPECT_TRUE(physics.raycast({0, 10, 0}, vec3::down).has_value());
}

TEST_F(ContactTest, TheLayerMatrixDecidesWhichLayersMeet) {
    const int ghosts = 9;
    physics.setLayersCollide(ghosts, layers::kDefault, false);
    // Asked with the layers the other way round, since a pair's setting must not depend on their
    // order.
    EXPECT_FALSE(physics.layersCollide(layers::kDefault, ghosts));
    floor();
    SceneObject& ghost = box({-2, 1, 0});
    ghost.setLayer(ghosts);
    SceneObject& solid = box({2, 1, 0});
    seconds(1);
    EXPECT_LT(pos(ghost).y, -1);
    EXPECT_NEAR(pos(solid).y, 0.5f, 0.05f);

    solid.setLayer(ghosts);  // a layer change applies from the next step
    seconds(1);
    EXPECT_LT(pos(solid).y, -1);
}

// In a world at rest nothing moves between steps; a layer change alone must still be seen.
TEST_F(ContactTest, ALayerChangeInAWorldAtRestAppliesFromTheNextStep) {
    const int ghosts = 9;
    physics.setLayersCollide(ghosts, layers::kDefault, false);
    SceneObject& slab = floor();
    SceneObject& crate = box({0, 0.5f, 0});
    // Long enough for the crate to fall asleep, so no movement of its own can prompt a fresh look
    // at the pair.
    seconds(4);
    ASSERT_TRUE(rb(crate).isSleeping());
    const float rest = pos(crate).y;
    // The floor changes layer and the crate does not, so the change has to reach a contact that
    // already exists from the other side.
    slab.setLayer(ghosts);
    rb(crate).wakeUp();
    frame();
    // One step of free fall is 9.81 * 0.02 * 0.02, about 0.004, well past the margin of 0.001. A
    // change that took effect a step late would leave the crate at rest here.
    EXPECT_LT(pos(crate).y, rest - 1e-3f);
}

}  // namespace
}  // namespace yoink::test
