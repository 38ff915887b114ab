// Guns, bullets and the warning marker.
#include "enemies_fixture.h"
#include "engine/render/line_renderer.h"

namespace yoink::test {
namespace {

class GunTest : public EnemyTest {
protected:
    // A bullet flying along -z from `at`, begun and then turned (its begin aims it at random).
    Bullet& flying(Vec3 at, float speed = 5) {
        Bullet& b = world.instantiate(bulletTemplate(), at, identityQuat());
        b.Speed = speed;
        frame();
        b.transform().setPositionAndRotation(at, identityQuat());
        return b;
    }
    Vec3 playerPoint() const { return Bullet::playerPoint(cam->transform()); }
};

TEST_F(GunTest, AShotStartsBehindTheMuzzleAtTheGunsSpeedAndFliesAtThePlayer) {
    Gun& gun = world.instantiate(gunTemplate(true), Vec3{0.5f, 1.2f, 8}, lookRotation({0, 0, -1}));
    gun.BulletSpeed = 7;
    frame();
    const Vec3 muzzle = gun.bulletSpawnPoint->position();
    const Vec3 barrel = gun.bulletSpawnPoint->forward();
    for (int shot = 0; shot < 20; ++shot) {
        gun.Shoot();
        EXPECT_TRUE(gun.ShootFX->activeSelf());
        auto bullets = world.findObjectsOfType<Bullet>();
        Bullet& b = *bullets.back();
        EXPECT_LT(glm::distance(b.transform().position(), muzzle - 0.3f * barrel), 1e-5f);
        EXPECT_EQ(b.Speed, 7);
        frame();  // begin aims it
        // Where its line meets the camera's plane: within a unit sideways, 0.5 to 1.5 below.
        Vec3 p = b.transform().position(), dir = -b.transform().forward();
        Vec3 cross = p + dir * ((cam->transform().position().z - p.z) / dir.z);
        const Vec3 c = cam->transform().position();
        EXPECT_LE(std::abs(cross.x - c.x), 1 + 1e-4f);
        EXPECT_LE(cross.y, c.y - 0.5f + 1e-4f);
        EXPECT_GE(cross.y, c.y - 1.5f - 1e-4f);
        world.destroy(b.object());
    }
}

TEST_F(GunTest, ABulletMovesOneStepAtATimeAndHitsThePlayerWithinHalfAUnit) {
    struct Case {
        float miss;
        bool hits;
    };
    // The miss first: a hit player's camera tumbles away.
    for (auto c : {Case{0.51f, false}, Case{0.49f, true}}) {
        SCOPED_TRACE(c.miss);
        Bullet& b = flying(playerPoint() + Vec3{c.miss, 0, 3});
        Ref<SceneObject> alive(b.object());
        const float z = b.transform().position().z;
        frame();
        EXPECT_NEAR(b.transform().position().z, z - 0.1f, 1e-5);  // 5 units/s, one 0.02 s step
        seconds(1);
        EXPECT_EQ(player->isDead, c.hits);
        EXPECT_EQ(static_cast<bool>(alive), !c.hits);
        if (!c.hits) {
            // It flies on until its two seconds are up.
            seconds(0.9f);
            EXPECT_TRUE(alive);
            seconds(0.2f);
            EXPECT_FALSE(alive);
        }
    }
}

TEST_F(GunTest, ALookAheadHitOnAnEnemyStopsTheBulletAtThePointAndPushesTheEnemy) {
    Enemy& e = makeEnemy(0, 5, {.runSpeed = 0});
    frames(3);
    Bullet& b = flying({0, 1, 7});
    EXPECT_TRUE(until([&] { return b.hit(); }, 30));
    // Put on the capsule's front (z 5.25) in the step, then jostled by the enemy it pushed.
    EXPECT_NEAR(b.transform().position().z, 5.25f, 0.15f);
    EXPECT_FALSE(b.getComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(b.getComponent<TrailRenderer>()->enabled());
    // An impulse of 2 x Speed along the flight: the enemy (mass 1) is knocked back hard.
    EXPECT_LT(e.ownBody()->velocity().z, -5);
    // A stopped bullet passing the player later does nothing.
    b.transform().setPosition(playerPoint());
    frames(3);
    EXPECT_FALSE(player->isDead);
}

TEST_F(GunTest, ACaughtBulletLivesTwoSecondsFromItsRelease) {
    Bullet& b = flying({0, 3, 30}, 0.5f);
    Ref<SceneObject> alive(b.object());
    seconds(1.9f);
    b.OnGrab();
    EXPECT_TRUE(b.hit());
    EXPECT_FALSE(b.getComponent<Rigidbody>()->isKinematic());
    b.getComponent<Rigidbody>()->setUseGravity(false);
    seconds(10);
    ASSERT_TRUE(alive);  // b is used below
    b.OnRelease();
    seconds(1.96f);
    EXPECT_TRUE(alive);
    seconds(0.06f);
    EXPECT_FALSE(alive);
}

TEST_F(GunTest, ADebugGunFiresEverySecondFromItsBeginInAnyState) {
    gm->SetState(GameState::Start);
    bulletTemplate().MaxLifeSeconds = 100;
    Gun& gun = world.instantiate(gunTemplate(true), Vec3{0, 1, 30}, identityQuat());
    gun.autoDebugShoot = true;
    frame();
    const float begun = now();
    std::vector<float> shots;
    std::size_t seen = 0;
    while (now() < begun + 3.5f) {
        frame();
        std::size_t n = world.findObjectsOfType<Bullet>().size();
        if (n > seen) shots.push_back(now() - begun);
        seen = n;
    }
    ASSERT_EQ(shots.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(shots[i], float(i + 1), 1e-3) << i;
}

using MarkerTest = EnemyTest;

TEST_F(MarkerTest, AWarningShowsForOneAndAHalfSecondsAndASecondOneDoesNotExtendIt) {
    auto& o = world.createObject("Marker");
    auto& m = o.addComponent<InGameUIMarker>();
    auto& followed = world.createObject("Target");
    followed.transform().setPosition({1, 2, 3});
    m.offset = {0, 1.5f, 0};
    m.target = Ref<Transform>(followed.transform());
    o.setActive(false);
    frame();
    m.Warn();
    frame();
    EXPECT_TRUE(o.activeSelf());
    EXPECT_EQ(o.transform().position(), (Vec3{1, 3.5f, 3}));
    seconds(1);
    m.Warn();
    seconds(0.46f);
    EXPECT_TRUE(o.activeSelf());
    seconds(0.04f);
    EXPECT_FALSE(o.activeSelf());
    // With its target gone it stays where it was.
    m.Warn();
    world.destroy(followed);
    frames(2);
    EXPECT_EQ(o.transform().position(), (Vec3{1, 3.5f, 3}));
}

TEST_F(MarkerTest, AShooterWarnsAtEachAnnouncementAndAGrabHidesItAtOnce) {
    Enemy& e = makeEnemy(0, 8, {.gun = true});
    frames(2);
    SceneObject& marker = e.WarningUIMarker->object();
    EXPECT_TRUE(marker.activeSelf());
    EXPECT_EQ(e.WarningUIMarker->target.get(), &e.transform());
    seconds(0.2f);
    e.OnGrab();
    EXPECT_FALSE(marker.activeSelf());
    seconds(1.5f);
    EXPECT_FALSE(marker.activeSelf());
}

}  // namespace
}  // namespace yoink::test
