// The shipped test scene, loaded from the real assets: the rig's wiring, props at rest, and a
// grab, pull and throw done through injected pointer input. With YOINK_SHOTS=DIR set, the run
// also renders headless and saves screenshots of each moment there (for a look by eye).
#include <gtest/gtest.h>

#include "app/game_app.h"
#include "enemies/enemy.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/key_codes.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/outline.h"
#include "engine/render/render_system.h"
#include "engine/render/shapes.h"
#include "game/game_manager.h"
#include "player/grabbable.h"
#include "player/gravity_gun_pointer.h"
#include "player/hand_poses.h"
#include "player/player.h"
#include "player/power_ups.h"

#include "shipped_game.h"

namespace yoink::test {
namespace {

class HandSceneTest : public ShippedGame {
protected:
    // SetUp() stores these results instead of asserting them; the first test checks them.
    bool loaded = false, started = false;
    GravityGunPointer* pointer = nullptr;
    Camera* cam = nullptr;

    void SetUp() override {
        ShippedGame::SetUp();
        loaded = app->loadData();
        started = app->start("HandTest");
        frames(5);
        pointer = world().findObjectOfType<GravityGunPointer>();
        cam = Camera::main(world());
    }

    // Drops the depth, so the point has to lie in front of the camera for the pixel to mean
    // anything.
    Vec2 pixelOf(Vec3 p) const {
        Vec3 s = cam->worldToScreenPoint(p);
        return {s.x, s.y};
    }
    // The mouse moves before the button goes down, so the press lands at the new place. The frame
    // after it lets the game handle the press.
    void press(Vec2 at) {
        world().input().moveMouse(at);
        world().input().mouseDown(0);
        frames(1);
    }
    // Runs a frame as well, so the throw has already happened on return and a test can read the
    // velocity at once.
    void lift() {
        world().input().mouseUp(0);
        frames(1);
    }
    bool until(const std::function<bool()>& done, int max) {
        for (int i = 0; i < max && !done(); ++i) frames(1);
        return done();
    }
    // Throws on a missing object, which fails the test with the name in the message instead of
    // passing a null on.
    SceneObject& named(const char* name) {
        SceneObject* o = world().find(name);
        if (!o) throw std::runtime_error(std::string("no object ") + name);
        return *o;
    }
    // Presses on `o`, holds until it floats at the float point, and returns the press pixel.
    Vec2 grab(SceneObject& o) {
        // The pixel is taken from the object's centre before the press. If something else is
        // picked at that pixel, the target check fails.
        Vec2 at = pixelOf(o.transform().position());
        press(at);
        EXPECT_EQ(pointer->target.get(), &o) << o.name();
        EXPECT_TRUE(until(
            [&] { return glm::distance(o.transform().position(), pointer->FloatPoint->position()) < 0.05f; }, 60));
        // The object has since moved away from this pixel, but the mouse is still there, so a test
        // can swing the hand relative to it.
        return at;
    }
};

TEST_F(HandSceneTest, LoadsWithoutErrorsAndTheRigIsWired) {
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(app->loader().errors().empty()) << app->loader().errors().front();
    ASSERT_TRUE(started);
    // The one error a test scene may log: it has no level list to play.
    for (const auto& l : logs.lines())
        if (l.text.rfind("[LEVELGROUP]", 0) != 0) {
            // rfind() from position 0 matches only at the start of the text, so an error that
            // merely mentions the tag further on still fails.
            EXPECT_NE(l.level, log::Level::Error) << l.text;
        }

    GameManager* gm = GameManager::Instance();
    ASSERT_TRUE(gm);
    // No press was sent, so the test scene must reach Playing by itself within SetUp()'s five
    // frames.
    EXPECT_EQ(gm->currentState(), GameState::Playing);
    EXPECT_EQ(gm->playerItems.size(), 2u);
    ASSERT_TRUE(gm->player);
    ASSERT_TRUE(pointer);
    ASSERT_TRUE(cam);
    // The pointer found by type must be the player's own, or the other tests would watch the wrong
    // one.
    EXPECT_EQ(gm->player->gravityGun.get(), pointer);
    EXPECT_TRUE(gm->player->playerItemSpawn && gm->player->damageIndicator && gm->player->OnGetHitFeedback);
    EXPECT_FALSE(gm->player->damageIndicator->object().activeInHierarchy());
    for (bool set : {bool(pointer->AimLine), bool(pointer->AimStart), bool(pointer->FloatPoint), bool(pointer->LookAt),
                     bool(pointer->handMesh), bool(pointer->sleeveMesh)})
        EXPECT_TRUE(set);
    EXPECT_TRUE(pointer->LookAt->find("hand"));
    EXPECT_FALSE(pointer->AimLine->object().activeSelf());
    // The sign matters: the throw's impulse runs along minus LaunchSpeed times the float point's
    // forward, so a negative speed sends things forward. With -10 and a forward z of 1, the z part
    // is +10.
    EXPECT_LT(pointer->LaunchSpeed, 0);
    SceneObject* volume = world().findWithTag("Player");
    ASSERT_TRUE(volume);
    EXPECT_TRUE(volume->getComponent<BoxCollider>()->isTrigger());

    // The hand sits in the lower right quarter of the view, in front of the camera.
    Vec3 wrist = cam->worldToScreenPoint(pointer->LookAt->position());
    // Screen y grows upward from the bottom edge: the wrist must be right of pixel 704 and below
    // 288 in the 1280 by 720 view.
    EXPECT_GT(wrist.x, 0.55f * 1280);
    EXPECT_LT(wrist.y, 0.4f * 720);
    EXPECT_GT(wrist.z, 0);

    // Everything grabbable rests where it was put: nothing sinks through the floor or drifts.
    std::vector<std::pair<SceneObject*, Vec3>> props;
    // Start positions are read after SetUp()'s five frames, so drift is measured from there.
    for (SceneObject* o : world().findAllWithTag("CanGrab")) props.emplace_back(o, o->transform().position());
    // Keeps the loop below from passing on an empty list.
    EXPECT_GE(props.size(), 10u);
    frames(100);
    for (auto& [o, start] : props) {
        EXPECT_GT(o->transform().position().y, 0.1f) << o->name();
        EXPECT_LT(glm::distance(o->transform().position(), start), 0.05f) << o->name();
    }
    shot("idle");
}

TEST_F(HandSceneTest, APressedCrateFloatsBeforeTheHandAndIsThrownDownRange) {
    SceneObject& crate = named("Crate");
    const Vec3 start = crate.transform().position();
    Vec2 at = grab(crate);
    HandPoses* poses = pointer->object().getComponent<HandPoses>();
    ASSERT_TRUE(poses);
    frames(20);
    EXPECT_EQ(poses->pose(), HandPose::Point);
    EXPECT_TRUE(crate.getComponent<Grabbable>()->isGrabbed);
    EXPECT_TRUE(crate.getComponent<Outline>()->enabled());
    EXPECT_TRUE(pointer->AimLine->object().activeInHierarchy());
    // Held in view, above the floor and in front of the camera.
    Vec3 held = cam->worldToScreenPoint(crate.transform().position());
    EXPECT_GT(held.z, 0.5f);
    EXPECT_GT(crate.transform().position().y, 0.8f);
    shot("holding_crate");

    // Swing the hand right while holding: the crate follows the float point.
    world().input().moveMouse(at + Vec2{250, 40});
    // The button stays down during the swing; fifteen frames are enough for the crate to catch up
    // to within 0.05 of the float point.
    frames(15);
    EXPECT_LT(glm::distance(crate.transform().position(), pointer->FloatPoint->position()), 0.05f);
    shot("holding_crate_swung");

    // Read before the release, so the message shows the direction the crate was thrown in, not
    // where the hand points afterwards.
    Vec3 f = pointer->FloatPoint->forward();
    lift();
    Rigidbody* body = crate.getComponent<Rigidbody>();
    EXPECT_FALSE(crate.getComponent<Grabbable>()->isGrabbed);
    EXPECT_TRUE(body->useGravity());
    const Vec3 v = body->velocity();
    EXPECT_GT(v.z, 8) << "thrown along the float point's forward " << f.x << "," << f.y << "," << f.z;
    EXPECT_GT(v.y, 0) << "a throw leaves slightly upward";
    frames(6);
    shot("thrown_crate");
    frames(60);
    // start was taken before the grab, so this is the gain over the crate's resting place, not
    // over the float point.
    EXPECT_GT(crate.transform().position().z, start.z + 4);
    EXPECT_FALSE(pointer->target);
    EXPECT_EQ(poses->pose(), HandPose::Idle);
}

TEST_F(HandSceneTest, AThrownBombLightsItsFuseAndExplodesWhereItLands) {
    SceneObject& bomb = named("Bomb");
    // The explosion destroys the bomb, after which the plain reference must not be used. The Ref
    // can still be asked and then tests false.
    Ref<SceneObject> alive(bomb);
    auto* item = bomb.getComponent<PlayerItemBomb>();
    ASSERT_TRUE(item);
    // The size grows with the item's level: level 1 gives 0.495 and level 2 gives 0.57.
    EXPECT_NEAR(bomb.transform().localScale().x, 0.42f + 0.075f * static_cast<float>(item->level), 1e-4);
    grab(bomb);
    frames(10);
    SceneObject* fuse = bomb.transform().find("Fuse") ? &bomb.transform().find("Fuse")->object() : nullptr;
    ASSERT_TRUE(fuse);
    EXPECT_TRUE(fuse->activeInHierarchy());
    shot("holding_bomb");
    lift();
    Explosion* blast = nullptr;
    // The condition also stores the blast it finds. until() evaluates it once more on return, so
    // the pointer comes from that last look.
    EXPECT_TRUE(until([&] { return (blast = world().findObjectOfType<Explosion>()) != nullptr; }, 150));
    EXPECT_FALSE(alive);
    ASSERT_TRUE(blast);
    EXPECT_GT(blast->transform().position().z, 4.5f);  // it flew down range first
    // Taken while the blast still exists. After the 88 frames that follow, only this Ref may be
    // tested, as the raw pointer no longer has an object behind it.
    Ref<SceneObject> fx(blast->object());
    frames(8);
    shot("explosion");
    frames(80);
    EXPECT_FALSE(fx) << "the blast's object ends by itself";
}

TEST_F(HandSceneTest, AThrownSawFliesStraightDownRangeAndCannotBeRegrabbed) {
    SceneObject& saw = named("BuzzSaw");
    grab(saw);
    frames(10);
    shot("holding_saw");
    // The direction is saved before the release, while from is read after it, so only free flight
    // is compared with it.
    const Vec3 f = pointer->FloatPoint->forward();
    lift();
    const Vec3 from = saw.transform().position();
    frames(30);
    Vec3 moved = saw.transform().position() - from;
    EXPECT_GT(moved.z, 1.0f);
    // A dot product above 0.999 allows about 2.6 degrees between path and aim, which leaves little
    // room for a falling arc.
    EXPECT_GT(glm::dot(glm::normalize(moved), f), 0.999f) << "along the float point's forward";
    // Checks the tag only; no second press is tried.
    EXPECT_FALSE(saw.compareTag("CanGrab"));
    shot("saw_flying");
}

// Enemies run at a point behind the hand; one pushed past it on the side ends there, and must
// still be inside the player's volume, or it stands behind the hand for good and the level can
// never be won (seen in play on level 25).
TEST_F(HandSceneTest, ThePointEnemiesRunAtIsInsideThePlayersVolume) {
    const auto* volume = named("PlayerVolume").getComponent<BoxCollider>();
    ASSERT_NE(volume, nullptr);
    ASSERT_TRUE(volume->isTrigger());
    for (float height : {0.9f, 1.1f}) {  // a runner's and a brute's middle
        const Vec3 target{Enemy::kDefaultTarget.x, height, Enemy::kDefaultTarget.z};
        const Vec3 local = volume->transform().inverseTransformPoint(target) - volume->center();
        const Vec3 half = volume->size() * 0.5f;
        EXPECT_TRUE(std::abs(local.x) <= half.x && std::abs(local.y) <= half.y && std::abs(local.z) <= half.z)
            << "at height " << height << ": " << local.x << ", " << local.y << ", " << local.z;
    }
}

// The same in play: a runner of the shipped template beside or behind the hand, where a shove
// leaves one, runs for the point and reaches the hand.
TEST_F(HandSceneTest, ARunnerPushedPastTheHandStillReachesIt) {
    for (Vec3 start : {Vec3{-4, 0.875f, -2}, Vec3{4, 0.875f, -2}, Vec3{-1, 0.875f, -6}}) {
        SCOPED_TRACE(testing::Message() << "from " << start.x << ", " << start.z);
        Enemy& e = world().instantiate(*world().findTemplate("Enemy")->getComponent<Enemy>());
        e.transform().setPosition(start);
        EXPECT_TRUE(until([&] { return e.attacking(); }, 600));
        EXPECT_TRUE(e.isAlive);
        world().destroy(e.object());
        frames(1);
    }
}

TEST_F(HandSceneTest, CapturePosesTurnTheHandUp) {
    HandPoses* poses = pointer->object().getComponent<HandPoses>();
    struct Case {
        int key;
        HandPose pose;
        const char* name;
    };
    // Nothing resets the hand between the cases, so ThumbUp is reached straight from OK.
    for (Case c : {Case{key::O, HandPose::OK, "pose_ok"}, Case{key::T, HandPose::ThumbUp, "pose_thumbup"}}) {
        world().input().keyDown(c.key);
        frames(1);
        world().input().keyUp(c.key);
        // The key is down for a single frame, yet the pose must still hold forty frames after its
        // release.
        frames(40);
        EXPECT_EQ(poses->pose(), c.pose) << c.name;
        shot(c.name);
    }
}

}  // namespace
}  // namespace yoink::test
