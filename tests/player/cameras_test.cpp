/*
 * Runs two camera components in a game world and checks how they move. The first shifts its look
 * target sideways while the pointer is held and turns toward it, but only in the Playing state,
 * which SetUp() therefore enters. The second trails a leader at the offset it started with.
 */
#include "engine/render/screen.h"
#include "game_fixture.h"
#include "player/cameras.h"

namespace yoink::test {
namespace {

class CamerasTest : public GameTest {
protected:
    GameManager* gm = nullptr;
    SceneObject* target = nullptr;
    SlightlyLookCamera* look = nullptr;
    void SetUp() override {
        gm = &makeManager();
        Screen::of(world).setSize(1000, 600);
        target = &world.createObject("LookTarget");
        target->transform().setPosition({0, 1, 10});
        auto& cam = world.createObject("Camera");
        look = &cam.addComponent<SlightlyLookCamera>();
        look->Target = Ref<Transform>(target->transform());
        gm->SetState(GameState::Playing);
        frame();
    }
    // Leaves the button down, so the hold lasts over later frames until the test releases it.
    void holdAt(Vec2 p) {
        world.input().moveMouse(p);
        world.input().mouseDown(0);
        frame();
    }
};

TEST_F(CamerasTest, LeansOnlyPastTheDeadZoneAndNoFurtherThanTheFactor) {
    struct Case {
        float x;
        float expectedOffset;
    };
    // Half width 500: 70 % to the right is x = 850; 45 % is 725; far off screen is clamped.
    for (auto [x, offset] : {Case{850, 0.35f}, Case{725, 0}, Case{4000, 0.5f}, Case{150, -0.35f}}) {
        // At x = 850 the pointer is (850 - 500) / 500 = 0.7 of the half width out, and half of
        // that gives the offset 0.35. At 725 the share is 0.45, inside the dead zone, so the
        // target returns to 0. At 4000 the share is cut to 1, which gives 0.5.
        holdAt({x, 300});
        EXPECT_NEAR(target->transform().position().x, offset, 1e-4) << x;
        EXPECT_NEAR(target->transform().position().y, 1, 1e-4);
    }
    world.input().mouseUp(0);
    frame();
    EXPECT_NEAR(target->transform().position().x, 0, 1e-6);  // snaps back at once
}

TEST_F(CamerasTest, TurnsGraduallyAndFreezesOutsidePlaying) {
    target->transform().setPosition({5, 1, 10});
    // SetUp() has already run a frame that may have turned the camera, so the angle is measured
    // from a known rotation.
    look->transform().setRotation(identityQuat());
    frame();
    float turned = angleBetween(identityQuat(), look->transform().rotation());
    EXPECT_GT(turned, 0);
    EXPECT_LT(turned, 5);
    gm->SetState(GameState::Win);
    Quat before = look->transform().rotation();
    holdAt({900, 300});
    // Compared exactly, without a tolerance, because outside Playing the rotation must not be
    // written at all.
    EXPECT_EQ(look->transform().rotation(), before);
}

TEST_F(CamerasTest, FollowKeepsItsOffsetWithSmoothingAndCanLockHeight) {
    auto& leader = world.createObject("leader");
    auto& follower = world.createObject("follower");
    follower.transform().setPosition({0, 2, -5});
    auto& follow = follower.addComponent<SimpleCameraFollow>();
    follow.target = Ref<Transform>(leader.transform());
    follow.lockY = true;
    // This frame runs before the leader moves, so the follower starts from its offset of (0, 2,
    // -5).
    frame();
    leader.transform().setPosition({10, 3, 0});
    frame();
    float x1 = follower.transform().position().x;
    EXPECT_GT(x1, 0);
    EXPECT_LT(x1, 10);
    frames(300);
    EXPECT_NEAR(follower.transform().position().x, 10, 1e-2);
    EXPECT_NEAR(follower.transform().position().z, -5, 1e-2);
    // The leader rose to 3, yet the follower stays at its own height of 2 while x and z settle at
    // leader plus offset, 10 and -5.
    EXPECT_FLOAT_EQ(follower.transform().position().y, 2);
}

}  // namespace
}  // namespace yoink::test
