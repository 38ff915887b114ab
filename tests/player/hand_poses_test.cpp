#include "engine/anim/animator.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "player/hand_poses.h"
#include "player/scale_fade.h"
#include "world_fixture.h"

namespace yoink::test {
namespace {

// A hand with two bones per finger, the animator and the pose driver on the root.
class HandPosesTest : public WorldTest {
protected:
    SceneObject& hand = world.createObject("hand");
    Animator& animator = hand.addComponent<Animator>();
    HandPoses& poses = hand.addComponent<HandPoses>();

    std::vector<Ref<Transform>> finger(const char* name) {
        SceneObject& base = world.createObject(std::string(name) + "1", &hand);
        SceneObject& tip = world.createObject(std::string(name) + "2", &base);
        return {Ref<Transform>(base.transform()), Ref<Transform>(tip.transform())};
    }
    void SetUp() override {
        poses.thumb = finger("thumb");
        poses.index = finger("index");
        poses.middle = finger("middle");
        poses.ring = finger("ring");
        poses.pinky = finger("pinky");
        frame();
    }
    // How far a bone is bent toward the palm (degrees about its own x).
    static float curl(const Ref<Transform>& bone) { return quatToEuler(bone->localRotation()).x; }
    static float bend(const Ref<Transform>& bone) { return angleBetween(bone->localRotation(), identityQuat()); }
};

TEST_F(HandPosesTest, PointStraightensTheIndexAndCurlsTheOthersWithinASecond) {
    animator.SetBool(hand_anim::kIdle, false);
    animator.SetBool(hand_anim::kPoint, true);
    frame();
    // Eased, not snapped: one frame in, the middle finger is on its way.
    EXPECT_GT(curl(poses.middle[0]), 15);
    EXPECT_LT(curl(poses.middle[0]), 80);
    frames(50);
    EXPECT_EQ(poses.pose(), HandPose::Point);
    EXPECT_LT(bend(poses.index[0]), 2);
    EXPECT_LT(bend(poses.index[1]), 2);
    for (auto* f : {&poses.middle, &poses.ring, &poses.pinky}) {
        EXPECT_GT(curl((*f)[0]), 80);
        EXPECT_GT(bend((*f)[1]), 90);
    }
    // Back to the open hand once pointing ends.
    animator.SetBool(hand_anim::kPoint, false);
    animator.SetBool(hand_anim::kIdle, true);
    frames(50);
    EXPECT_LT(curl(poses.middle[0]), 20);
}

TEST_F(HandPosesTest, ThePoseOfHighestRankAmongTheBoolsWins) {
    struct Case {
        bool idle, point, ok, thumbUp;
        HandPose expected;
    };
    const Case cases[] = {
        {false, false, false, false, HandPose::Idle}, {true, false, false, false, HandPose::Idle},
        {true, true, false, false, HandPose::Point},  {false, true, true, false, HandPose::OK},
        {true, true, true, true, HandPose::ThumbUp},  {false, false, false, true, HandPose::ThumbUp},
    };
    for (const Case& c : cases) {
        animator.SetBool(hand_anim::kIdle, c.idle);
        animator.SetBool(hand_anim::kPoint, c.point);
        animator.SetBool(hand_anim::kOK, c.ok);
        animator.SetBool(hand_anim::kThumbUp, c.thumbUp);
        frame();
        EXPECT_EQ(poses.pose(), c.expected) << c.idle << c.point << c.ok << c.thumbUp;
    }
}

TEST_F(HandPosesTest, ADisabledAnimatorHoldsTheHandAndMissingBonesAreSkipped) {
    poses.ring[1].reset();
    world.destroy(poses.pinky[0]->object());
    frame();
    animator.setEnabled(false);
    const Quat held = poses.middle[0]->localRotation();
    animator.SetBool(hand_anim::kThumbUp, true);
    frames(20);
    EXPECT_LT(angleBetween(poses.middle[0]->localRotation(), held), 1e-3f);
    animator.setEnabled(true);
    frames(50);
    EXPECT_GT(curl(poses.middle[0]), 80);
    EXPECT_GT(curl(poses.ring[0]), 80);
}

// The blast's puff: grows from its start to its end scale and fades every renderer below it,
// on its own copy of the material.
TEST_F(HandPosesTest, ScaleFadeGrowsAndFadesOnItsOwnMaterialCopy) {
    world.assets().add<Material>("Fire", makeMaterial("Fire", {1, 0.7f, 0.2f, 1}, Shading::Unlit));
    auto shared = world.assets().find<Material>("Fire");
    SceneObject& fx = world.createObject("Fireball");
    fx.transform().setLocalScale(Vec3(2));
    auto& fade = fx.addComponent<ScaleFade>();
    fade.duration = 0.5f;
    fade.startScale = 0.25f;
    fade.endScale = 1.5f;
    fade.fadeFrom = 0.4f;
    auto& puff = world.createObject("Puff", &fx).addComponent<MeshRenderer>();
    puff.material = shared;
    frame();
    EXPECT_NEAR(fx.transform().localScale().x, 0.5f, 1e-4);
    frames(5);  // 0.1 s: growing, not fading yet
    EXPECT_GT(fx.transform().localScale().x, 0.5f);
    EXPECT_FLOAT_EQ(puff.color().a, 1);
    frames(25);
    EXPECT_NEAR(fx.transform().localScale().x, 3.0f, 1e-4);
    EXPECT_NEAR(puff.color().a, 0, 1e-4);
    EXPECT_FLOAT_EQ(shared->color.a, 1);  // other users of the material keep it opaque
}

}  // namespace
}  // namespace yoink::test
