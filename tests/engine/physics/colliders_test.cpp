// Colliders: static vs attached, compounds, run-time changes, sizes and scale, copies.
#include "physics_fixture.h"

namespace yoink::test {
namespace {

using ColliderTest = PhysicsTest;

// How far along -dir from the origin the first surface met by a ray along dir lies.
float surfaceAlong(PhysicsWorld& physics, Vec3 from, Vec3 dir) {
    auto hit = physics.raycast(from, dir);
    // For a ray straight down this is the height of the surface: a hit at y = 3.5 gives 3.5. A
    // miss gives a value so far off that any comparison with a real distance fails. It needs dir
    // to have length 1.
    return hit ? glm::dot(hit->point, -dir) : -1e9f;
}

TEST_F(ColliderTest, ChildCollidersFormOneCompoundBody) {
    floor();
    SceneObject& dumbbell = world.createObject("Dumbbell");
    dumbbell.transform().setPosition({0, 3, 0});
    auto& body = dumbbell.addComponent<Rigidbody>();
    // The ends have colliders but no Rigidbody of their own, so both belong to the body on the
    // parent.
    for (float x : {-1.f, 1.f}) {
        SceneObject& end = world.createObject("End", &dumbbell);
        end.transform().setLocalPosition({x, 0, 0});
        end.addComponent<SphereCollider>().setRadius(0.4f);
    }
    seconds(3);
    EXPECT_NEAR(pos(dumbbell).y, 0.4f, 0.03f);  // both ends rest on the floor
    auto all = physics.raycastAll({-5, 0.4f, 0}, vec3::right);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_NE(all[0].collider, all[1].collider);
    // Each end is a separate hit with its own collider, yet body and object are those of the
    // dumbbell, not of the child that carries the shape.
    for (auto& hit : all) {
        EXPECT_EQ(hit.rigidbody.get(), &body);
        EXPECT_EQ(hit.object.get(), &dumbbell);
    }
}

TEST_F(ColliderTest, CollidersComeAndGoAtRunTime) {
    floor();
    SceneObject& b = world.createObject("Late");
    b.transform().setPosition({0, 2, 0});
    b.addComponent<Rigidbody>();  // no collider yet: nothing to stand on
    frame();
    auto& shape = b.addComponent<BoxCollider>();
    seconds(2);
    EXPECT_NEAR(pos(b).y, 0.5f, 0.03f);

    // A body that was resting on the floor must lose its support when its only shape goes, whether
    // that is disabled, as here, or destroyed, as below.
    shape.setEnabled(false);
    seconds(1);
    EXPECT_LT(pos(b).y, -1);

    SceneObject& c = box({3, 2, 0});
    seconds(0.2f);
    world.destroy(*c.getComponent<BoxCollider>());
    seconds(1);
    EXPECT_LT(pos(c).y, -1);
}

// A spawned ragdoll turns its limbs' colliders off before any step has seen them: the rest
// keep their places and work, whatever walks the colliders meanwhile, teardown included.
TEST_F(ColliderTest, CollidersTurnedOffBeforeAnyStepLeaveTheRestWhole) {
    floor();
    std::vector<SceneObject*> pads;
    for (int i = 0; i < 6; ++i) pads.push_back(&box({i * 3.f, 1, 0}, {2, 0.2f, 2}, 0));
    for (int i : {1, 2, 4}) pads[static_cast<std::size_t>(i)]->getComponent<BoxCollider>()->setEnabled(false);
    physics.setLayersCollide(0, 0, true);  // a walk over every collider
    SceneObject& onPad = ball({15, 3, 0});
    SceneObject& throughPad = ball({12, 3, 0});
    seconds(1.5f);
    EXPECT_NEAR(pos(onPad).y, 1.6f, 0.05f);
    EXPECT_NEAR(pos(throughPad).y, 0.5f, 0.05f);
    pads[5]->getComponent<BoxCollider>()->setEnabled(false);  // and the world goes with it so
}

TEST_F(ColliderTest, AddingABodyTakesOverAStaticColliderAndRemovingItGivesItBack) {
    floor();
    // A mass of 0 makes the helper leave out the Rigidbody, so the collider starts as static.
    SceneObject& shield = box({0, 2, 0}, {1, 1, 1}, 0, "Shield");
    seconds(0.5f);
    EXPECT_FLOAT_EQ(pos(shield).y, 2);  // static: hangs in the air
    auto& body = shield.addComponent<Rigidbody>();
    seconds(1.5f);
    EXPECT_NEAR(pos(shield).y, 0.5f, 0.03f);
    world.destroy(body);
    // The frame between removing the body and moving the object lets the collider turn static
    // first; the new position then has to reach it by the static route.
    frame();
    shield.transform().setPosition({0, 3, 0});
    seconds(0.5f);
    EXPECT_FLOAT_EQ(pos(shield).y, 3);
    EXPECT_NEAR(surfaceAlong(physics, {0, 10, 0}, vec3::down), 3.5f, 1e-4f);  // static again, where it was put
}

TEST_F(ColliderTest, StaticCollidersFollowTheirTransform) {
    SceneObject& wall = box({0, 0, 0}, {1, 1, 1}, 0);
    frame();
    wall.transform().setPosition({0, 0, 4});
    frame();
    // There is no floor in this test, so a miss at the old place proves that no shape was left
    // behind.
    EXPECT_FALSE(physics.raycast({0, 5, 0}, vec3::down));
    EXPECT_TRUE(physics.raycast({0, 5, 4}, vec3::down));
}

// The expected sizes are measured from the centre, so they compare directly with what surfaceAlong
// returns.
struct CapsuleCase {
    Axis direction;
    Vec3 scale;
    float alongAxis;  // half of the total length, world units
    float across;     // radius, world units
};

class CapsuleTest : public PhysicsTest, public ::testing::WithParamInterface<CapsuleCase> {};

TEST_P(CapsuleTest, HeightIncludesTheCapsAndFollowsScaleAndDirection) {
    const CapsuleCase& c = GetParam();
    SceneObject& o = world.createObject("Capsule");
    o.transform().setLocalScale(c.scale);
    auto& cap = o.addComponent<CapsuleCollider>();
    cap.setRadius(0.5f);
    cap.setHeight(3);
    cap.setDirection(c.direction);
    Vec3 axis(0), side(0);
    axis[static_cast<int>(c.direction)] = 1;
    // The enum's value doubles as the vector index. The next axis round, with 3 wrapping to 0, is
    // at right angles to the capsule and so measures its radius.
    side[(static_cast<int>(c.direction) + 1) % 3] = 1;
    // Bullet's ray against a rounded shape is good to a few millimetres.
    EXPECT_NEAR(surfaceAlong(physics, axis * 10.f, -axis), c.alongAxis, 5e-3f);
    EXPECT_NEAR(surfaceAlong(physics, side * 10.f, -side), c.across, 5e-3f);
}

// Height 3 gives a half length of 1.5, and a scale of 2 doubles it to 3 and the radius to 1.
// Squashed to 0.25 along the axis, the half length would be 0.375, less than the radius of 0.5, so
// it is held at 0.5 and the shape is a ball.
INSTANTIATE_TEST_SUITE_P(
    Capsules, CapsuleTest,
    ::testing::Values(CapsuleCase{Axis::Y, {1, 1, 1}, 1.5f, 0.5f}, CapsuleCase{Axis::X, {1, 1, 1}, 1.5f, 0.5f},
                      CapsuleCase{Axis::Z, {1, 1, 1}, 1.5f, 0.5f}, CapsuleCase{Axis::Y, {2, 2, 2}, 3, 1},
                      CapsuleCase{Axis::Y, {1, 0.25f, 1}, 0.5f, 0.5f}));  // never shorter than its caps

TEST_F(ColliderTest, ScaledAndOffsetShapesAndAScaleChangeAtRunTime) {
    SceneObject& b = ball({0, 0, 0}, 0.5f, false);
    b.getComponent<SphereCollider>()->setCenter({0, 1, 0});
    b.transform().setLocalScale({2, 2, 2});
    EXPECT_NEAR(surfaceAlong(physics, {0, 10, 0}, vec3::down), 3, 1e-3f);  // centre 2 up, radius 1
    frame();
    // The centre's offset must shrink together with the radius: 2 + 1 becomes 1 + 0.5. Rescaling
    // the radius alone would leave the top at 2.5.
    b.transform().setLocalScale({1, 1, 1});
    frame();
    EXPECT_NEAR(surfaceAlong(physics, {0, 10, 0}, vec3::down), 1.5f, 1e-3f);
}

// The copy's settings reach the body it builds: a kinematic trigger capsule along z.
TEST_F(ColliderTest, ACopyBuildsItsBodyFromTheCopiedSettings) {
    auto root = std::make_unique<SceneObject>("Crate");
    auto& shape = root->addComponent<CapsuleCollider>();
    shape.setTrigger(true);
    shape.setHeight(4);
    shape.setDirection(Axis::Z);
    auto& body = root->addComponent<Rigidbody>();
    body.setMass(3);
    body.setKinematic(true);
    body.setConstraints(freeze::kRotation);
    SceneObject& tmpl = world.addTemplate("Crate", std::move(root));
    SceneObject& copy = world.instantiate(tmpl);
    auto* c = copy.getComponent<CapsuleCollider>();
    EXPECT_TRUE(c->isTrigger());
    EXPECT_FLOAT_EQ(c->height(), 4);
    EXPECT_EQ(c->direction(), Axis::Z);
    EXPECT_FLOAT_EQ(rb(copy).mass(), 3);
    EXPECT_TRUE(rb(copy).isKinematic());
    EXPECT_EQ(rb(copy).constraints(), freeze::kRotation);
    EXPECT_TRUE(physics.raycast({0, 0, -10}, vec3::forward, 100, layers::kAll, QueryTriggers::Collide));
}

}  // namespace
}  // namespace yoink::test
