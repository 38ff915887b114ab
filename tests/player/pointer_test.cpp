/*
 * These tests drive the hand's pointer with simulated touches and check what it grabs, pulls and
 * throws. Each test places props in the fixture's world, runs frames so they settle, then presses,
 * drags or lifts at the pixel where a prop is seen. The checks read the pointer's target and flags
 * as well as the grabbed object's components. The pixel is computed from the prop's position just
 * before use, because a prop that has moved is seen somewhere else.
 */
#include "enemies/enemy.h"
#include "enemies/enemy_pose_driver.h"
#include "engine/physics2d/collider2d.h"
#include "engine/ui/event_system.h"
#include "game/tags_layers.h"
#include "hand_fixture.h"
#include "player/hand_poses.h"

namespace yoink::test {
namespace {

// Covers the strip left of x = 200 at any height, so a press at (100, 300) lands on it, while one
// near the middle of the screen, around x = 400, passes it by.
class Blocker : public UiElement {
    YOINK_COMPONENT(Blocker)
public:
    bool hitTest(Vec2 p, const UiRect&) const override { return p.x < 200; }
};

using PointerTest = HandTest;

// Follows one grab from the press to the float point. The press already includes a step, so the
// effects of the grab are checked without running another frame.
TEST_F(PointerTest, APressOnAPropGrabsItInTheFirstStepAndPullsItTwice) {
    SceneObject& box = prop({1, 0.25f, 6});
    frames(5);
    Vec3 start = box.transform().position();
    Vec2 at = pixelOf(start);
    press(at);
    EXPECT_EQ(pointer->target.get(), &box);
    EXPECT_TRUE(box.getComponent<Grabbable>()->isGrabbed);
    EXPECT_FALSE(box.getComponent<Rigidbody>()->useGravity());
    // The step that grabs also pulls twice, 2 x 0.35 = 0.7. The next step adds a single 0.35,
    // which gives the 1.05 checked after the drag.
    EXPECT_NEAR(glm::distance(start, box.transform().position()), 0.7f, 1e-3);
    EXPECT_TRUE(animator->GetBool(hand_anim::kPoint));
    EXPECT_EQ(haptics.calls(), (std::vector<platform::HapticKind>{platform::HapticKind::MediumImpact}));
    // The hand aims at half the touch's offset from the centre added to the touch.
    Vec3 p = cam->screenToWorldPoint({1.5f * at.x - 200, at.y + 30, 3});
    // The aim is kept inside a box of world space, x within -1.6 to 1.6 and y within 0.25 to 5.5;
    // the depth stays as the camera gave it.
    Vec3 aim{std::clamp(p.x, -1.6f, 1.6f), std::clamp(p.y, 0.25f, 5.5f), p.z};
    Vec3 expected = glm::normalize(aim - pointer->LookAt->position());
    // The hand's rotation carries a fixed turn of (0, -90, 20) degrees. Taking it off again leaves
    // the direction the hand points in. A dot product within 1e-4 of 1 allows an error of about
    // 0.8 degrees.
    Vec3 pointing = pointer->LookAt->rotation() * glm::inverse(eulerToQuat({0, -90, 20})) * vec3::forward;
    EXPECT_NEAR(glm::dot(pointing, expected), 1, 1e-4);
    // Held: 0.35 a step toward the float point, weightless, until it is there.
    drag(at);
    EXPECT_NEAR(glm::distance(start, box.transform().position()), 1.05f, 1e-3);
    EXPECT_TRUE(
        until([&] { return glm::distance(box.transform().position(), pointer->FloatPoint->position()) < 1e-3f; }));
}

// The first step of a press looks under the touch itself, and later steps look under the steered
// point. With H = 600 a press at y = 100 steers to 0.3 x 600 + 0.5 x 100 = 230, so a box placed
// there is missed at first and then caught by a touch that has not moved.
TEST_F(PointerTest, ALaterGrabUsesTheSteeredPointAndNoOffset) {
    // Held still, the steered point is (s.x, 0.3 H + 0.5 s.y) = (400, 230) for a press at (400, 100).
    Ray ray = cam->screenPointToRay({400, 230, 0});
    // Solves the ray for height 0.25, so the box lies exactly under pixel (400, 230).
    float t = (0.25f - ray.origin.y) / ray.direction.y;
    SceneObject& box = prop(ray.origin + ray.direction * t);
    // Kinematic, so that neither gravity nor contacts move the box off the ray before the press.
    box.getComponent<Rigidbody>()->setKinematic(true);
    frame();
    press({400, 100});
    EXPECT_FALSE(pointer->target);
    EXPECT_TRUE(pointer->isAttracting);
    drag({400, 100});
    EXPECT_EQ(pointer->target.get(), &box);
}

// Where a press starts decides for its whole length: dragging it off the panel onto the box still
// grabs nothing. Lifting ends that state, and a new press at the box works.
TEST_F(PointerTest, APressThatStartsOverTheUiIsIgnoredUntilTheNextPress) {
    world.createObject("EventSystem").addComponent<EventSystem>();
    world.createObject("Panel").addComponent<Blocker>();
    SceneObject& box = prop({0, 0.25f, 6});
    frames(3);
    press({100, 300});
    EXPECT_FALSE(pointer->isAttracting);
    drag(pixelOf(box.transform().position()));
    EXPECT_FALSE(pointer->target);
    lift();
    press(pixelOf(box.transform().position()));
    EXPECT_EQ(pointer->target.get(), &box);
}

// A step is due each 0.02 s. From an empty remainder, a frame of 0.005 s runs none, and the next
// one of 0.016 s brings the sum to 0.021 s and runs one. The press must be remembered between the
// two, even if the button is already up again.
TEST_F(PointerTest, APressInAFrameWithoutAStepIsTakenByTheNextStep) {
    // A display faster than the 50 steps a second has frames that run none.
    SceneObject& box = prop({1, 0.25f, 6});
    frames(5);
    for (bool quick : {false, true}) {
        SCOPED_TRACE(quick ? "pressed and lifted in that frame" : "held");
        world.input().moveMouse(pixelOf(box.transform().position()));
        world.input().mouseDown(0);
        if (quick) world.input().mouseUp(0);
        frame(0.005f);
        EXPECT_FALSE(pointer->target);
        frame(0.016f);
        // The recorded calls add up over both rounds: one after the held press, two after the
        // quick one. The second proves that the quick press did grab, although its target is
        // already gone.
        EXPECT_EQ(haptics.calls().size(), quick ? 2u : 1u);  // the grab's
        if (quick) {
            EXPECT_FALSE(pointer->target);  // caught and let go in that step
        } else {
            EXPECT_EQ(pointer->target.get(), &box);
            lift();
        }
        // Lets the box come to rest before the next round asks for its pixel.
        frames(30);
    }
    // Over the UI, such a press is ignored as any other.
    world.createObject("EventSystem").addComponent<EventSystem>();
    world.createObject("Panel").addComponent<Blocker>();
    world.input().moveMouse({100, 300});
    world.input().mouseDown(0);
    frame(0.005f);
    frame(0.016f);
    EXPECT_FALSE(pointer->isAttracting);
}

// The same press on the same box is made twice under a 2D collider seen by the UI camera. In the
// Start state the collider takes it, and in Playing it is no obstacle.
TEST_F(PointerTest, OutsidePlayingStepsOverWorldButtonsAreSkipped) {
    auto& uiCam = world.createObject("UICamera");
    uiCam.setTag("UICamera");
    uiCam.addComponent<Camera>().projection = Projection::Orthographic;
    uiCam.transform().setPosition({0, 0, -10});
    world.createObject("Button").addComponent<BoxCollider2D>().size = {100, 100};
    SceneObject& box = prop({0, 0.25f, 6});
    frames(3);
    gm->SetState(GameState::Start);
    press(pixelOf(box.transform().position()));
    EXPECT_FALSE(pointer->isAttracting);
    lift();
    gm->SetState(GameState::Playing);
    press(pixelOf(box.transform().position()));
    EXPECT_EQ(pointer->target.get(), &box);
}

// Lifting launches a prop that has arrived at the float point and merely drops one still on its
// way. Forty held frames at 0.35 a step cover up to 14 units, plenty for a box at z = 8; with none
// held, the box has made just the pulls of the press.
TEST_F(PointerTest, ThrowOnlyFromTheFloatPoint) {
    struct Case {
        int holdFrames;
        bool thrown;
    };
    for (auto [hold, thrown] : {Case{40, true}, Case{0, false}}) {
        SceneObject& box = prop({0, 0.25f, 8});
        frames(3);
        press(pixelOf(box.transform().position()));
        // The pixel is computed anew in each round, so the touch follows the box while it is
        // pulled in.
        for (int i = 0; i < hold; ++i) drag(pixelOf(box.transform().position()));
        lift();
        auto* body = box.getComponent<Rigidbody>();
        EXPECT_FALSE(pointer->target);
        EXPECT_TRUE(body->useGravity());
        EXPECT_FALSE(box.getComponent<Grabbable>()->isGrabbed);
        // LaunchSpeed -10 with the float point facing +z throws it forward.
        if (thrown) EXPECT_GT(body->velocity().z, 5) << hold;
        else EXPECT_LT(std::fabs(body->velocity().z), 1) << hold;
        // The old box has to be gone before the next case puts another in the same place.
        world.destroy(box);
        frame();
    }
}

// Letting go with no target must leave neither flag set, and the press after it has to grab
// normally.
TEST_F(PointerTest, ATapOnNothingThrowsNothingAndTheNextPressWorks) {
    press({400, 590});
    lift();
    EXPECT_FALSE(pointer->isAttracting);
    EXPECT_FALSE(pointer->isLaunching);
    SceneObject& box = prop({0, 0.25f, 6});
    frames(3);
    press(pixelOf(box.transform().position()));
    EXPECT_EQ(pointer->target.get(), &box);
}

// The second argument leaves the Rigidbody out. The hand needs one to pull a prop, so it logs the
// problem once and keeps its target empty.
TEST_F(PointerTest, AGrabbableWithoutABodyIsReportedAndNotGrabbed) {
    SceneObject& ghost = prop({0, 1, 6}, false);
    frames(2);
    press(pixelOf(ghost.transform().position()));
    EXPECT_FALSE(pointer->target);
    EXPECT_EQ(logs.count("is tagged CanGrab but has no Rigidbody"), 1);
}

// The press goes to the enemy's pixel, yet the shield becomes the target. It is cut loose from its
// parent, put on layer 0 and has the body and Grabbable a prop needs, while the enemy loses its
// reference to it and stays where it stood.
TEST_F(PointerTest, GrabbingAShieldedEnemyTearsTheShieldOff) {
    Enemy& enemy = shieldedEnemy({0, 1, 6});
    SceneObject& enemyObj = enemy.object();
    SceneObject& shield = *enemy.shieldOfChoice;
    Animator& anim = *enemyObj.getComponent<Animator>();
    frames(2);
    Vec3 enemyAt = enemyObj.transform().position();
    press(pixelOf(enemyAt));
    EXPECT_EQ(pointer->target.get(), &shield);
    EXPECT_EQ(shield.parent(), nullptr);
    EXPECT_EQ(shield.layer(), 0);
    ASSERT_NE(shield.getComponent<Rigidbody>(), nullptr);
    EXPECT_NE(shield.getComponent<Grabbable>(), nullptr);
    EXPECT_FALSE(enemy.shieldOfChoice);
    EXPECT_FALSE(anim.GetBool(enemy_anim::kShield));
    EXPECT_FALSE(enemy.isGrabbed);
    EXPECT_NEAR(glm::distance(enemyObj.transform().position(), enemyAt), 0, 1e-4);
}

}  // namespace
}  // namespace yoink::test
