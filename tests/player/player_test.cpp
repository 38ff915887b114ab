/*
 * Puts a Player through hits, death, a win, a change of power-up, skins and a hazard, and checks
 * what becomes of its health, hand, camera and spawned item. The hand fixture supplies the player,
 * pointer, camera and game manager; the fixture here adds the feedback that hard hits play. Where
 * an effect needs the world to run, such as a fall or a spawn, the tests step frames before they
 * look.
 */
#include "engine/fx/feedbacks.h"
#include "hand_fixture.h"
#include "player/hand_poses.h"
#include "player/power_ups.h"

namespace yoink::test {
namespace {

class PlayerTest : public HandTest {
protected:
    Feedbacks* feedback = nullptr;
    void SetUp() override {
        HandTest::SetUp();
        auto& fx = world.createObject("HitFx");
        feedback = &fx.addComponent<Feedbacks>();
        feedback->flash = Ref<SceneObject>(world.createObject("Flash"));
        feedback->flash->setActive(false);
        player->OnGetHitFeedback = Ref<Feedbacks>(*feedback);
    }
};

TEST_F(PlayerTest, HitsLowerHealthAndOnlyHardOnesPlayTheFeedback) {
    struct Case {
        int power;
        int health;
        bool feedback;
    };
    // Health carries over between cases: 100 less 20 is 80, less 21 is 59, less 4 is 55. A hit of
    // 20 is silent and one of 21 plays, so the feedback needs more than 20.
    for (auto [power, health, fb] : {Case{20, 80, false}, Case{21, 59, true}, Case{4, 55, false}}) {
        player->Hit(power);
        EXPECT_EQ(player->health, health);
        EXPECT_EQ(feedback->isPlaying(), fb) << power;
        // Lets the feedback of the hard hit run out; otherwise the weak hit after it would still
        // find it playing.
        frames(20);
    }
    EXPECT_FALSE(player->isDead);
}

TEST_F(PlayerTest, DeathDropsTheHandAndTumblesTheCamera) {
    SceneObject& box = prop({0, 0.25f, 6});
    frames(3);
    press(pixelOf(box.transform().position()));
    ASSERT_TRUE(pointer->target);
    // The hit takes exactly the last 4 points, so reaching zero is already death.
    player->health = 4;
    player->Hit(4);
    EXPECT_TRUE(player->isDead);
    EXPECT_FALSE(pointer->target);
    // What the hand held is let go with its weight back: it falls instead of hanging in the air.
    EXPECT_FALSE(box.getComponent<Grabbable>()->isGrabbed);
    EXPECT_TRUE(box.getComponent<Rigidbody>()->useGravity());
    // Taken at the moment of death, so that the check 30 frames later proves a real fall of more
    // than 0.1, not just a gravity flag.
    const float heldAt = box.transform().position().y;
    EXPECT_FALSE(pointer->enabled());
    EXPECT_FALSE(pointer->AimLine->enabled());
    EXPECT_NE(cam->object().getComponent<Rigidbody>(), nullptr);
    // Only rotation about x is frozen, which leaves the falling camera free to turn about its
    // other axes.
    EXPECT_EQ(cam->object().getComponent<Rigidbody>()->constraints(), freeze::kRotationX);
    SceneObject* hand = pointer->LookAt->object().findChild("hand");
    ASSERT_NE(hand->getComponent<Rigidbody>(), nullptr);
    EXPECT_NEAR(hand->getComponent<BoxCollider>()->size().x, 0.22f, 1e-6);
    float y = cam->transform().position().y;
    frames(30);
    EXPECT_LT(cam->transform().position().y, y);
    EXPECT_LT(box.transform().position().y, heldAt - 0.1f);
    player->Hit(100);  // the dead ignore hits
    EXPECT_EQ(player->health, 0);
    frames(60);
    EXPECT_EQ(gm->currentState(), GameState::Playing);  // no level: the loop decides nothing
}

TEST_F(PlayerTest, AWinnerCannotDieAndGivesAThumbUp) {
    gm->SetState(GameState::Win);
    EXPECT_TRUE(animator->GetBool(hand_anim::kThumbUp));
    EXPECT_FALSE(pointer->AimLine->enabled());
    // A winner still loses health, here down to zero or lower; it is the death that the Win state
    // holds back.
    player->Hit(100);
    EXPECT_LE(player->health, 0);
    EXPECT_FALSE(player->isDead);
}

TEST_F(PlayerTest, TheSelectedPowerUpIsSpawnedAndReplacedOnChange) {
    // Registers a template with the world, which takes ownership, and returns the PlayerItem on
    // its root. The local height of 0.1 is there to show that the spawned item keeps its offset
    // from the spawn point.
    auto makeItem = [&](const char* id) {
        auto root = std::make_unique<SceneObject>(id);
        root->addComponent<PlayerItem>().id = id;
        root->transform().setLocalPosition({0, 0.1f, 0});
        return Ref<PlayerItem>(world.addTemplate(id, std::move(root)).getComponent<PlayerItem>());
    };
    // Chosen before the second player runs its first frame, which must spawn the item without any
    // change event.
    gm->playerItem = makeItem("bomb");
    auto& rig2 = world.createObject("Rig2");
    auto& spawn = world.createObject("Spawn", &rig2);
    auto& p2 = rig2.addComponent<Player>();
    p2.playerItemSpawn = Ref<Transform>(spawn.transform());
    frame();
    ASSERT_EQ(spawn.children().size(), 1u);
    EXPECT_EQ(spawn.children()[0]->name(), "bomb");
    EXPECT_FLOAT_EQ(spawn.children()[0]->transform().localPosition().y, 0.1f);
    gm->playerItem = makeItem("saw");
    // The event tells the player to swap. A single child afterwards shows that the bomb went when
    // the saw came.
    gm->OnPlayerItemChange.invoke();
    frame();
    ASSERT_EQ(spawn.children().size(), 1u);
    EXPECT_EQ(spawn.children()[0]->name(), "saw");
}

TEST_F(PlayerTest, SkinsGoOnThePointersMeshes) {
    // An empty skin is answered with a warning, and the player still takes a real one afterwards.
    player->setSkin({});
    EXPECT_TRUE(logs.has(log::Level::Warning, "No HandSkin set on Player"));
    auto skin = std::make_shared<HandSkin>();
    skin->id = "gold";
    world.assets().add("gold", skin);
    player->setSkin(world.assets().find<HandSkin>("gold"));
    EXPECT_TRUE(logs.has("NEW SKIN SET ON PLAYER: gold"));
}

TEST_F(PlayerTest, AHazardHitsOnceNearThePointUnderTheCamera) {
    auto& hazard = world.createObject("Spikes");
    hazard.addComponent<Dangerous>();
    // The distance is measured from a point 1 below the camera. At 1.2 to the side two frames do
    // no harm, at 0.99 one frame kills, so the reach ends between the two.
    Vec3 under = cam->transform().position() + Vec3{0, -1, 0};
    hazard.transform().setPosition(under + Vec3{1.2f, 0, 0});
    frames(2);
    EXPECT_EQ(player->health, 100);
    hazard.transform().setPosition(under + Vec3{0.99f, 0, 0});
    frame();
    EXPECT_TRUE(player->isDead);
}

}  // namespace
}  // namespace yoink::test
