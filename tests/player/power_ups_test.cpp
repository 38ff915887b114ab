/*
 * These tests cover the purchasable items, the explosion a bomb leaves behind, and the sound
 * manager. Items take their level before the first frame, since that is when they work out their
 * size and strength. Bomb and saw then run through real physics steps, and the results are read
 * from the bodies, the enemies and the log. The sound manager is checked through the clips and
 * flags of its audio sources.
 */
#include "enemies/enemy.h"
#include "engine/audio/audio_system.h"
#include "hand_fixture.h"
#include "player/power_ups.h"
#include "services/sound_clips.h"
#include "services/sound_manger.h"

namespace yoink::test {
namespace {

using PowerUpTest = HandTest;

// Levels 0 to 9 have a price of their own. Levels outside that range, such as 10 and -1, get the
// first price, 150, instead of reading past the table.
TEST_F(PowerUpTest, PriceTableAndUpgrade) {
    auto& item = world.createObject("item").addComponent<PlayerItem>();
    item.id = "bomb";
    struct Case {
        int level, price;
    };
    for (auto [level, price] :
         {Case{0, 150}, Case{1, 300}, Case{8, 5500}, Case{9, 6000}, Case{10, 150}, Case{-1, 150}}) {
        item.level = level;
        EXPECT_EQ(item.getPrice(), price) << level;
    }
    item.level = 3;
    // An upgrade raises the level by one, stores the new level under the item's id and reports
    // that same new level, here 4 in all three places.
    item.Upgrade();
    EXPECT_EQ(item.level, 4);
    EXPECT_EQ(prefs->getInt("bomb"), 4);
    EXPECT_EQ(analytics.calls.back(), "design:UI:PowerUp1:Level4");
}

// A bomb template with its explosion template, at `level`.
struct BombSet {
    SceneObject* bomb;
    Explosion* blast;
};

class BombTest : public PowerUpTest {
protected:
    // Builds a bomb that is ready to start. The caller must run a frame before reading sizes, as
    // the level takes effect there. Both returned pointers are borrowed from the world, and the
    // bomb's dangles once it is destroyed.
    BombSet makeBomb(int level, Vec3 at) {
        auto blastRoot = std::make_unique<SceneObject>("Blast");
        auto& blast = blastRoot->addComponent<Explosion>();
        // The world takes over the root here. `blast` stays valid because the object itself does
        // not move, only its ownership.
        world.addTemplate("Blast", std::move(blastRoot));
        auto& bomb = prop(at);
        auto& item = bomb.addComponent<PlayerItemBomb>();
        item.level = level;
        auto& fuse = world.createObject("Fuse", &bomb);
        fuse.setActive(false);
        item.FuseParticles = Ref<Transform>(fuse.transform());
        bomb.addComponent<Explosive>().ExplosionTemplate = Ref<Explosion>(blast);
        return {&bomb, &blast};
    }
};

// The expected numbers follow straight lines: scale 0.42 + 0.075 x level, force 100 + 17 x level,
// radius 1 + 0.15 x level, and the blast's scale is 1.5 times the bomb's. Level 5 gives 0.795,
// 185, 1.75 and 1.1925.
TEST_F(BombTest, ScalesWithLevelAndWritesItsBlastIntoTheTemplate) {
    struct Case {
        int level;
        float scale, blastScale, force, radius;
    };
    for (auto c : {Case{1, 0.495f, 0.7425f, 117, 1.15f}, Case{5, 0.795f, 1.1925f, 185, 1.75f},
                   Case{10, 1.17f, 1.755f, 270, 2.5f}}) {
        auto [bomb, blast] = makeBomb(c.level, {0, 3, 8});
        frame();
        EXPECT_NEAR(bomb->transform().localScale().x, c.scale, 1e-4);
        EXPECT_NEAR(blast->transform().localScale().x, c.blastScale, 1e-4);
        EXPECT_NEAR(blast->force, c.force, 1e-3);
        EXPECT_NEAR(blast->radius, c.radius, 1e-4);
        world.destroy(*bomb);
        frame();
    }
    // Comes from the last case, whose force at level 10 is 270.
    EXPECT_TRUE(logs.has("EXPLOSIVE:270"));
}

TEST_F(BombTest, ExplodesOnAHardEnoughContactAndDamagesByDistance) {
    auto [bomb, blast] = makeBomb(10, {0, 4, 8});  // radius 2.5: hurt within 1.25
    // The bomb destroys itself when it explodes, so its end is seen through a Ref that turns
    // empty; the plain pointer could not tell.
    Ref<SceneObject> bombRef(*bomb);
    auto makeEnemy = [&](float x, int hp, bool shielded) {
        auto& o = world.createObject("Enemy");
        o.transform().setPosition({x, 0.5f, 8});
        o.addComponent<SphereCollider>().setRadius(0.3f);
        o.addComponent<Rigidbody>().setKinematic(false);
        auto& e = o.addComponent<Enemy>();
        e.hitPoints = hp;
        // The shield is a bare object; what counts for the damage is that the reference is set.
        if (shielded) e.shieldOfChoice = Ref<SceneObject>(world.createObject("ShieldOf"));
        return &e;
    };
    Enemy* near3 = makeEnemy(0.4f, 3, false);  // 0.16 x radius from the blast... after it lands
    Enemy* nearShield = makeEnemy(-0.4f, 1, true);
    // At 1.6 this one is inside the blast's radius of 2.5 but beyond the 1.25 that hurts. It keeps
    // its 3 hit points, and the blast still sets noSleep on it.
    Enemy* far3 = makeEnemy(1.6f, 3, false);
    Enemy* nearOne = makeEnemy(0, 1, false);
    (void)nearOne;
    EXPECT_TRUE(until([&] { return !bombRef; }, 200));  // falls, hits something, explodes
    frames(2);
    EXPECT_EQ(near3->hitPoints, 2);
    // A single hit point would not survive the blast, so being alive shows that the shield took
    // it.
    EXPECT_TRUE(nearShield->isAlive);
    EXPECT_EQ(far3->hitPoints, 3);
    EXPECT_TRUE(far3->noSleep);
}

// The blast pushes from below the bomb: what stands beside it goes up and away, never down into
// the floor.
TEST_F(BombTest, ABlastThrowsWhatIsBesideItUpAndOut) {
    // The bodies share height 1 with the blast. A push straight out from its centre would be
    // level, so the upward speed checked below can come only from a lower origin.
    auto body = [&](float x) {
        auto& o = world.createObject("Beside");
        o.transform().setPosition({x, 1, 8});
        o.addComponent<SphereCollider>().setRadius(0.2f);
        auto& b = o.addComponent<Rigidbody>();
        b.setKinematic(false);
        return &b;
    };
    Rigidbody* left = body(-0.8f);
    Rigidbody* right = body(0.8f);
    frame();
    auto& blast = world.createObject("Blast").addComponent<Explosion>();
    blast.transform().setPosition({0, 1, 8});
    // Has to be set before the next frame, because the explosion reads it when it begins. At 0.8
    // to either side both bodies are well inside.
    blast.radius = 3;
    frame();  // it explodes at its begin; the push lands in the next step
    frame();
    EXPECT_GT(left->velocity().y, 1);
    EXPECT_GT(right->velocity().y, 1);
    EXPECT_LT(left->velocity().x, -0.5f);
    EXPECT_GT(right->velocity().x, 0.5f);
}

// Level 10 gives a scale of 2. Once let go, the saw is kinematic, so gravity no longer bends its
// path, and it loses its tag, so the hand cannot catch it again.
TEST_F(PowerUpTest, TheSawFliesStraightUngrabbableAfterItIsLetGo) {
    SceneObject& saw = prop({0, 0.3f, 6});
    auto& item = saw.addComponent<PlayerItemBuzzSaw>();
    item.level = 10;
    auto& blade = world.createObject("Blade", &saw);
    item.inner = Ref<Transform>(blade.transform());
    frame();
    EXPECT_NEAR(saw.transform().localScale().x, 2, 1e-5);
    Quat still = blade.transform().localRotation();
    frames(3);
    EXPECT_EQ(blade.transform().localRotation(), still);  // not picked up yet: the blade rests
    press(pixelOf(saw.transform().position()));
    frames(5);
    lift();
    // The change to free flight shows one frame after the lift, so the distance is measured from
    // here on.
    frame();
    EXPECT_TRUE(saw.getComponent<Rigidbody>()->isKinematic());
    EXPECT_EQ(saw.tag(), "Untagged");
    Vec3 a = saw.transform().position();
    frame();
    Vec3 step = saw.transform().position() - a;
    // 0.08 in a frame of 0.02 s is a speed of 4 units a second, along the float point's forward
    // direction.
    EXPECT_NEAR(glm::length(step), 0.08f, 1e-4);
    EXPECT_NEAR(glm::dot(glm::normalize(step), pointer->FloatPoint->forward()), 1, 1e-4);
}

TEST_F(PowerUpTest, SoundManagerOperations) {
    // The hand asked for it already, so it was made on demand, bare.
    addGameClips(world.assets());
    auto makeClip = [&](const char* n) { return AudioSystem::of(world).clip(n); };
    auto& sm = *SoundManger::Instance();
    SceneObject& o = sm.object();
    EXPECT_EQ(o.name(), "SoundManger");
    sm.bgmSource = Ref<AudioSource>(o.addComponent<AudioSource>());
    // Click and boom share this source, which is why one cuts the other. Select and release share
    // the next one in the same way.
    sm.audio = Ref<AudioSource>(o.addComponent<AudioSource>());
    sm.selectSource = Ref<AudioSource>(o.addComponent<AudioSource>());
    sm.bgm = makeClip("bgm");
    sm.click = makeClip("click");
    sm.boom = makeClip("boom");
    sm.select = makeClip("select");
    sm.release = makeClip("release");
    // If clips were missing, the comparisons below would find null equal to null and pass without
    // proving anything, so the test stops here.
    ASSERT_TRUE(sm.boom && sm.click && sm.select && sm.release && sm.bgm);
    sm.PlayeBGM();
    EXPECT_TRUE(sm.bgmSource->isPlaying() && sm.bgmSource->loop);
    sm.PlayBoom();
    sm.PlayClick();  // a click cuts the boom
    EXPECT_EQ(sm.audio->clip.get(), sm.click.get());
    sm.PlayRelease();  // no select running: nothing
    EXPECT_FALSE(sm.selectSource->isPlaying());
    sm.PlaySelect();
    EXPECT_TRUE(sm.selectSource->loop);
    sm.PlayRelease();
    EXPECT_EQ(sm.selectSource->clip.get(), sm.release.get());
    EXPECT_FALSE(sm.selectSource->loop);
    sm.PlayRelease();  // the second in a row changes nothing
    EXPECT_EQ(sm.selectSource->clip.get(), sm.release.get());
    sm.PlaySelect();
    // Stopping also takes the clip away, so a release after it finds no select sound to follow and
    // stays silent.
    sm.SelectSoureStop();
    EXPECT_FALSE(sm.selectSource->clip);
    sm.PlayRelease();
    EXPECT_FALSE(sm.selectSource->isPlaying());
    sm.audio->mute = true;
    sm.Reset();
    EXPECT_FALSE(sm.audio->mute);
    // A second one removes itself and the music is not restarted.
    Ref<SceneObject> dup(world.createObject("Dup"));
    dup->addComponent<SoundManger>();
    frame();
    EXPECT_FALSE(dup);
    EXPECT_EQ(SoundManger::Instance(), &sm);
}

}  // namespace
}  // namespace yoink::test
