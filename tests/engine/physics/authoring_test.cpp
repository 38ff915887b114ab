// The authoring conveniences of the level data: a mesh that takes its shape's size from the
// collider, and a ramp given by rise and run. Each must give what the long form gave.
#include "engine/render/mesh_renderer.h"
#include "physics_fixture.h"

namespace yoink::test {
namespace {

void expectNear(Vec3 a, Vec3 b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class AuthoringTest : public PhysicsTest {};

TEST_F(AuthoringTest, AFittedMeshHasTheBoundsOfTheSameMeshSizedByHand) {
    struct Case {
        const char* shape;
        std::function<void(SceneObject&)> collider;
        MeshShape longForm;
    };
    MeshShape box{.shape = "box", .size = {2, 0.5f, 3}};
    MeshShape sphere{.shape = "sphere", .radius = 0.7f};
    MeshShape capsule{.shape = "capsule", .radius = 0.2f, .height = 1.5f};
    const Case cases[] = {
        {"box",
         [](SceneObject& o) {
             o.addComponent<BoxCollider>().setSize({2, 0.5f, 3});
         },
         box},
        {"sphere", [](SceneObject& o) { o.addComponent<SphereCollider>().setRadius(0.7f); }, sphere},
        {"capsule",
         [](SceneObject& o) {
             auto& c = o.addComponent<CapsuleCollider>();
             c.setRadius(0.2f);
             c.setHeight(1.5f);
         },
         capsule},
    };
    for (const Case& c : cases) {
        SceneObject& fitted = world.createObject("Fitted");
        fitted.transform().setPosition({1, 2, 3});
        fitted.transform().setLocalScale({2, 2, 2});
        c.collider(fitted);
        auto& r = fitted.addComponent<MeshRenderer>();
        r.mesh.shape = c.shape;
        r.mesh.fitCollider = true;
        SceneObject& byHand = world.createObject("ByHand");
        byHand.transform().setPosition({1, 2, 3});
        byHand.transform().setLocalScale({2, 2, 2});
        byHand.addComponent<MeshRenderer>().mesh = c.longForm;
        Bounds want = byHand.getComponent<MeshRenderer>()->bounds();
        expectNear(r.bounds().min, want.min);
        expectNear(r.bounds().max, want.max);
        // The copy fits its own collider, and follows a later change of it.
        SceneObject& copy = world.instantiate(fitted);
        if (auto* b = copy.getComponent<BoxCollider>()) b->setSize({4, 1, 1});
        else if (auto* s = copy.getComponent<SphereCollider>()) s->setRadius(1);
        else copy.getComponent<CapsuleCollider>()->setHeight(3);
        EXPECT_NE(copy.getComponent<MeshRenderer>()->bounds().size(), want.size()) << c.shape;
        expectNear(r.bounds().size(), want.size());
    }
}

TEST_F(AuthoringTest, AFittedMeshWithoutAColliderKeepsItsOwnSize) {
    SceneObject& o = world.createObject("Alone");
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = MeshShape{.shape = "box", .size = {3, 1, 1}, .fitCollider = true};
    expectNear(r.bounds().size(), {3, 1, 1});
}

// A detached ramp, as the loader leaves it in a template: no hook has run yet.
std::unique_ptr<SceneObject> rampTemplate(float yaw) {
    auto o = std::make_unique<SceneObject>("Ramp");
    auto& mesh = o->addComponent<MeshRenderer>();
    mesh.mesh = MeshShape{.shape = "box", .fitCollider = true};
    auto& r = o->addComponent<Ramp>();
    r.foot = {-2.8f, 0, 13.5f};
    r.rise = 2;
    r.run = 4;
    r.width = 2.2f;
    r.thickness = 0.3f;
    r.yaw = yaw;
    return o;
}

TEST_F(AuthoringTest, ARampIsTheBoxItsRiseAndRunDescribe) {
    floor(-5);
    SceneObject& ramp = world.instantiate(*rampTemplate(0));
    // The long form: a box of length sqrt(20) turned up by atan(2 / 4), its top face's middle
    // at the ramp's half height.
    const float angle = glm::degrees(std::atan2(2.0f, 4.0f));
    SceneObject& byHand = world.createObject("ByHand");
    byHand.transform().setLocalEulerAngles({-angle, 0, 0});
    byHand.transform().setPosition(Vec3{-2.8f, 1, 15.5f} - byHand.transform().rotation() * Vec3{0, 0.15f, 0});
    byHand.addComponent<MeshRenderer>().mesh = MeshShape{.shape = "box", .size = {2.2f, 0.3f, std::sqrt(20.0f)}};
    ASSERT_NE(ramp.getComponent<BoxCollider>(), nullptr);
    expectNear(ramp.getComponent<BoxCollider>()->size(), {2.2f, 0.3f, std::sqrt(20.0f)});
    expectNear(ramp.transform().position(), byHand.transform().position());
    EXPECT_NEAR(std::abs(glm::dot(ramp.transform().rotation(), byHand.transform().rotation())), 1, 1e-6f);
    expectNear(ramp.getComponent<MeshRenderer>()->bounds().min, byHand.getComponent<MeshRenderer>()->bounds().min);
    expectNear(ramp.getComponent<MeshRenderer>()->bounds().max, byHand.getComponent<MeshRenderer>()->bounds().max);
    frames(1);
    // Walking up it: a quarter of the run is a quarter of the rise.
    for (float along : {1.0f, 3.0f}) {
        auto hit = physics.raycast({-2.8f, 5, 13.5f + along}, {0, -1, 0});
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->object.get(), &ramp);
        EXPECT_NEAR(hit->point.y, along / 2, 1e-3f);
    }
    // A copy of the live ramp stands where it does.
    expectNear(world.instantiate(ramp).transform().position(), ramp.transform().position());
}

TEST_F(AuthoringTest, ATurnedRampClimbsTowardsItsYaw) {
    floor(-5);
    world.instantiate(*rampTemplate(90));
    frames(1);
    auto hit = physics.raycast({-2.8f + 3, 5, 13.5f}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 1.5f, 1e-3f);
}

}  // namespace
}  // namespace yoink::test
