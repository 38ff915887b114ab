// The shipped enemy templates and their test scene, loaded from the real assets: no data
// errors, every variant wired, and a scripted grab and throw in which an enemy runs in, is
// thrown at another, and both end as ragdolls lying still on the floor. With YOINK_SHOTS=DIR
// set, the run also saves headless screenshots of its moments there.
#include <gtest/gtest.h>

#include "app/game_app.h"
#include "enemies/enemy.h"
#include "enemies/enemy_check.h"
#include "enemies/enemy_pose_driver.h"
#include "enemies/weapon.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "game/game_manager.h"
#include "game/tags_layers.h"
#include "player/gravity_gun_pointer.h"
#include "player/player.h"

#include "shipped_game.h"

namespace yoink::test {
namespace {

class EnemyTemplatesTest : public ShippedGame {
protected:
    void SetUp() override {
        ShippedGame::SetUp();
        app->loadData();
    }
    // Data errors in the enemy files (other files are not this test's business).
    std::vector<std::string> enemyDataErrors() const {
        std::vector<std::string> out;
        for (const std::string& e : app->loader().errors())
            for (const char* f : {"/Enemy", "/Bullet", "/Pistol", "/Shield", "/Hat", "/HealthBar", "/Marker",
                                  "/Spawner", "/Launcher", "enemies.json"})
                if (e.find(f) != std::string::npos) {
                    out.push_back(e);
                    break;
                }
        return out;
    }
    bool until(const std::function<bool()>& done, int max) {
        for (int i = 0; i < max && !done(); ++i) frames(1);
        return done();
    }
    Enemy& enemy(const char* name) {
        SceneObject* o = world().find(name);
        if (!o || !o->getComponent<Enemy>()) throw std::runtime_error(std::string("no enemy ") + name);
        return *o->getComponent<Enemy>();
    }
    // Every bone of a frozen ragdoll lies on the floor (y 0): its centre above it by about its
    // collider's thickness (none sunk through), and none still standing.
    static void expectLyingOnTheFloor(const Enemy& e) {
        auto* d = e.object().getComponent<EnemyPoseDriver>();
        ASSERT_TRUE(d);
        float top = -1e9f;
        for (const Ref<Transform>* bone : {&d->pelvis, &d->torso, &d->head, &d->upperArmL, &d->lowerArmL, &d->upperArmR,
                                           &d->lowerArmR, &d->upperLegL, &d->lowerLegL, &d->upperLegR, &d->lowerLegR}) {
            ASSERT_TRUE(*bone);
            EXPECT_GT((*bone)->position().y, 0.02f) << (*bone)->object().name();
            top = std::max(top, (*bone)->position().y);
        }
        EXPECT_LT(top, 0.8f);
    }
};

TEST_F(EnemyTemplatesTest, LoadWithoutErrorsAndEveryVariantIsWired) {
    auto errors = enemyDataErrors();
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(checkEnemyTemplates(world()).empty());
    for (const char* name : {"Enemy", "EnemyShooter", "EnemyShield", "EnemyHat", "EnemyBrute", "EnemyInstantKill"}) {
        SCOPED_TRACE(name);
        SceneObject* t = world().findTemplate(name);
        ASSERT_TRUE(t);
        Enemy* e = t->getComponent<Enemy>();
        ASSERT_TRUE(e);
        EXPECT_EQ(t->tag(), "CanGrab");
        EXPECT_TRUE(e->characterMesh && e->deadMaterial && e->ragdollHeadBody && e->InstantKillEffect);
        EXPECT_TRUE(e->weaponHolder && e->hatHolder && e->shieldHolder);
        EXPECT_EQ(t->getComponentsInChildren<Rigidbody>(true).size(), 12u);  // its own and eleven limbs
        EXPECT_EQ(t->getComponentsInChildren<Joint>(true).size(), 10u);
        auto* skin = t->getComponent<SkinnedMeshRenderer>();
        ASSERT_TRUE(skin);
        for (auto& part : skin->parts) EXPECT_TRUE(part.bone);
        auto* driver = t->getComponent<EnemyPoseDriver>();
        ASSERT_TRUE(driver);
        EXPECT_TRUE(driver->pelvis && driver->head && driver->lowerLegR);
    }
    Enemy& shooter = *world().findTemplate("EnemyShooter")->getComponent<Enemy>();
    ASSERT_TRUE(shooter.weaponOfChoice && shooter.WarningUIMarker);
    Gun* gun = shooter.weaponOfChoice->getComponent<Gun>();
    ASSERT_TRUE(gun);
    EXPECT_TRUE(gun->bulletSpawnPoint && gun->BulletTemplate && gun->ShootFX);
    EXPECT_TRUE(world().findTemplate("EnemyBrute")->getComponent<Enemy>()->HealthBar);
}

TEST_F(EnemyTemplatesTest, ALimbWithoutABodyIsADataFaultNotACrash) {
    SceneObject& broken = world().addTemplate("Broken", World::copyTree(*world().findTemplate("Enemy")));
    SceneObject& lonely = broken.addChild(std::make_unique<SceneObject>("Lonely"));
    lonely.addComponent<BoxCollider>();
    auto faults = checkEnemyTemplates(world());
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0], "Broken: object 'Enemy/Lonely': ragdoll limb has a BoxCollider but no Rigidbody");
    // Played anyway, it dies as a ragdoll of the limbs that have bodies; the stray stays off.
    ASSERT_TRUE(app->start("EnemyTest"));
    Enemy& e = world().instantiate(*broken.getComponent<Enemy>());
    frames(2);
    EXPECT_EQ(e.limbs().size(), 11u);
    e.die();
    frames(10);
    EXPECT_TRUE(e.ragdoll());
    EXPECT_FALSE(e.object().findChild("Lonely")->getComponent<BoxCollider>()->enabled());
}

TEST_F(EnemyTemplatesTest, AThrownEnemyAndTheOneItHitsEndAsRagdollsLyingOnTheFloor) {
    ASSERT_TRUE(app->start("EnemyTest"));
    frames(2);
    // Just the two runners: nobody shoots the player mid-throw.
    for (Enemy* e : world().findObjectsOfType<Enemy>())
        if (e->object().name() != "Runner" && e->object().name() != "Runner (1)") world().destroy(e->object());
    for (const char* n : {"Spawner", "Launcher"})
        if (SceneObject* o = world().find(n)) world().destroy(*o);
    Enemy& thrown = enemy("Runner");
    Enemy& target = enemy("Runner (1)");
    target.runSpeed = 0;
    const float startZ = thrown.transform().position().z;
    frames(100);
    shot("1-running");
    EXPECT_LT(thrown.transform().position().z, startZ - 1.5f);    // it ran in
    EXPECT_NEAR(thrown.transform().position().y, 0.875f, 0.05f);  // on its feet, on the floor

    auto* pointer = world().findObjectOfType<GravityGunPointer>();
    Camera* cam = Camera::main(world());
    ASSERT_TRUE(pointer && cam);
    Vec3 s = cam->worldToScreenPoint(thrown.transform().position());
    world().input().moveMouse({s.x, s.y});
    world().input().mouseDown(0);
    ASSERT_TRUE(until([&] { return thrown.isGrabbed; }, 20));
    ASSERT_TRUE(until(
        [&] { return glm::distance(thrown.transform().position(), pointer->FloatPoint->position()) < 0.05f; }, 80));
    frames(30);  // held past the grace
    shot("2-held");
    // The other one waits in the path of the throw (the pointer's impulse along its float
    // point's axis), close enough that the flight has not risen over it.
    const Vec3 f = pointer->FloatPoint->forward();
    const Vec3 flight = glm::normalize(Vec3{-0.75f * pointer->LaunchSpeed * f.x, 0, -pointer->LaunchSpeed * f.z});
    Vec3 ahead = pointer->FloatPoint->position() + 1.4f * flight;
    target.transform().setPosition({ahead.x, 0.875f, ahead.z});
    target.ownBody()->setVelocity({0, 0, 0});
    frames(1);
    world().input().mouseUp(0);
    ASSERT_TRUE(until([&] { return !thrown.isAlive; }, 100));
    EXPECT_TRUE(until([&] { return !target.isAlive; }, 50));
    frames(10);
    shot("3-hit");
    for (Enemy* e : {&thrown, &target}) {
        EXPECT_TRUE(e->ragdoll()) << e->object().name();
        EXPECT_EQ(e->object().tag(), "Untagged");
    }
    EXPECT_TRUE(until([&] { return thrown.frozen() && target.frozen(); }, 500));
    frames(5);
    shot("4-at-rest");
    for (Enemy* e : {&thrown, &target}) {
        SCOPED_TRACE(e->object().name());
        EXPECT_EQ(e->object().layer(), layers::kDeadEnemy);
        expectLyingOnTheFloor(*e);
    }
}

}  // namespace
}  // namespace yoink::test

namespace yoink::test {
namespace {

TEST_F(EnemyTemplatesTest, AShooterStaysOnTheGroundWhileItShoots) {
    ASSERT_TRUE(app->start("EnemyTest"));
    frames(2);
    GameManager* gm = GameManager::Instance();
    ASSERT_TRUE(gm && gm->player);
    gm->player->health = 1000000;  // the bullets land; the player must not die and stop the play
    std::vector<std::pair<Enemy*, float>> shooters;
    for (Enemy* e : world().findObjectsOfType<Enemy>())
        if (e->object().getComponentInChildren<Weapon>()) shooters.emplace_back(e, e->transform().position().y);
    ASSERT_FALSE(shooters.empty());
    int shots = 0;
    world().time().setTimeScale(1);
    for (int i = 0; i < 1500; ++i) {  // 30 s: several shots each
        frames(1);
        shots = std::max(shots, logs.count("[GUN]"));
    }
    for (auto [e, y] : shooters) EXPECT_NEAR(e->transform().position().y, y, 0.1f) << e->object().name();
}

}  // namespace
}  // namespace yoink::test
