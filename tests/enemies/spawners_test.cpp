// The generators: enemy spawners with the level's accounting, the extra-object spawner, the
// launcher and the path launcher, and the trajectory preview.
#include "enemies/enemy_spawner.h"
#include "enemies/extra_spawner.h"
#include "enemies/object_shooter.h"
#include "enemies/trajectory_simulation.h"
#include "enemies_fixture.h"
#include "engine/render/line_renderer.h"
#include "engine/tween/path_tween.h"
#include "engine/tween/tweens.h"

namespace yoink::test {
namespace {

// Drives the spawners, launchers and trajectory preview frame by frame and compares what appears,
// and when, with times worked out by hand. The spawner tests build a level from a template, tune
// its spawner before frames run and watch the level's children for new enemies; the launcher tests
// count objects by tag and name. Game state decides the start: a level begun while playing arms
// its spawner by itself, one begun in Start waits for Activate().
class SpawnerTest : public EnemyTest {
protected:
    Level* level = nullptr;
    EnemySpawner* spawner = nullptr;

    // A level with `enemies` of its own and one spawner of `count`, made current.
    void makeLevel(int enemies, int count) {
        SceneObject& t = levelTemplate("SpawnLevel", enemies, {count});
        // Set on the template before it is copied, so the spawner of the instance already has
        // something to make.
        t.getComponentInChildren<EnemySpawner>(true)->enemyTemplate = Ref<Enemy>(enemyTemplate());
        level = &world.instantiate(*t.getComponent<Level>());
        level->nextExtraCountTime = 1e9f;  // the test sets the living count itself
        gm->level = Ref<Level>(*level);
        spawner = level->object().getComponentInChildren<EnemySpawner>();
    }
    Enemy& enemyTemplate() {
        if (SceneObject* t = world.findTemplate("Grunt")) return *t->getComponent<Enemy>();
        auto root = std::make_unique<SceneObject>("Grunt");
        root->addComponent<Enemy>();
        return *world.addTemplate("Grunt", std::move(root)).getComponent<Enemy>();
    }
    std::vector<Enemy*> made() const {
        std::vector<Enemy*> out;
        // The level's own enemies are children too, so the name separates the spawned ones from
        // them.
        for (Enemy* e : level->object().getComponentsInChildren<Enemy>())
            if (e->object().name() == "Grunt") out.push_back(e);
        return out;
    }
    // Times at which the number of spawned enemies grew, up to `until`.
    std::vector<float> spawnTimes(float until) {
        std::vector<float> out;
        // Starts from the enemies already there, so a second call reports new arrivals only. Two
        // arrivals in one frame would give one time.
        std::size_t seen = made().size();
        while (now() < until) {
            frame();
            if (made().size() > seen) out.push_back(now());
            seen = made().size();
        }
        return out;
    }
};

TEST_F(SpawnerTest, MakesItsCountOnItsOwnClockFromActivationOnly) {
    gm->SetState(GameState::Start);  // not armed at begin
    makeLevel(0, 3);
    spawner->spawnRate = 2;
    spawner->startDelay = 1;
    spawner->runSpeed = 2.5f;
    auto& waypoint = world.createObject("Waypoint");
    spawner->preTarget = Ref<Transform>(waypoint.transform());
    spawner->transform().setPosition({1, 0.85f, 12});
    while (now() < 10 - 1e-4f) frame();
    EXPECT_FALSE(spawner->active());
    spawner->Activate();
    auto early = spawnTimes(12);
    // Re-arming here at 12 s would move the first enemy from 13 s to 15 s, which the time checks
    // below would catch.
    spawner->Activate();  // changes nothing
    // Running on to 20 s passes 19 s, when a fourth enemy would be due, so three times show that
    // the count stops it.
    auto times = spawnTimes(20);
    EXPECT_TRUE(early.empty());
    ASSERT_EQ(times.size(), 3u);
    // Each comes on the first frame after it is due and the next is due spawnRate later.
    for (std::size_t i = 0; i < 3; ++i) {
        // Due times are 10 + 1 + 2 = 13, then 15 and 17. Each arrival can be up to a frame late
        // and the next is timed from it, so the allowed lateness grows: 13.021, 15.042, 17.063.
        EXPECT_GT(times[i], 13 + 2 * float(i) + 1e-4f) << i;
        EXPECT_LE(times[i], 13 + 2 * float(i) + 0.021f * float(i + 1)) << i;
    }
    for (Enemy* e : made()) {
        EXPECT_EQ(e->runSpeed, 2.5f);
        EXPECT_EQ(e->preTarget.get(), &waypoint.transform());
        EXPECT_EQ(e->object().parent(), &level->object());
    }
}

TEST_F(SpawnerTest, PausesWhileTheLevelLastCountedMoreThanTheCap) {
    makeLevel(0, 5);  // playing: armed at its begin
    level->aliveEnemiesLastCount = 51;
    frame();
    const float armed = now();
    auto none = spawnTimes(armed + 2.1f);
    EXPECT_TRUE(none.empty());
    // 50 is still allowed and 51 is not. The count falls just after the refused attempt, and no
    // enemy comes early to make up for it.
    level->aliveEnemiesLastCount = 50;
    // The refused attempt at 2 s put the next one 2 s later.
    auto times = spawnTimes(armed + 4.1f);
    ASSERT_EQ(times.size(), 1u);
    EXPECT_NEAR(times[0], armed + 4, 0.05f);
}

TEST_F(SpawnerTest, SpawnedEnemiesCountInTheLevelsTotalAndKills) {
    makeLevel(1, 2);
    // One enemy of its own plus the two its spawner will make: they are in the total before they
    // exist.
    EXPECT_EQ(level->totalEnemies, 3);
    spawner->spawnRate = 0.1f;
    frames(20);
    ASSERT_EQ(made().size(), 2u);
    for (Enemy* e : made()) e->die();
    EXPECT_EQ(level->killedEnemies, 2);
    frames(20);
    // Deaths free no places: the spawner's count is of enemies made, not of enemies living.
    EXPECT_EQ(made().size(), 2u);
}

TEST_F(SpawnerTest, ExtraSpawnerDropsOneThingPerCheckWhenFewAreLeft) {
    auto t = std::make_unique<SceneObject>("Crate");
    t->setTag("CanGrab");
    SceneObject& crate = world.addTemplate("Crate", std::move(t));
    auto& s = world.createObject("Extra").addComponent<ExtraSpawner>();
    s.toSpawnTemplates = {Ref<SceneObject>(crate)};
    s.transform().setPosition({0, 1, 6});
    struct Case {
        int left;
        bool drops;
    };
    for (auto c : {Case{3, false}, Case{2, true}, Case{0, true}}) {
        SCOPED_TRACE(c.left);
        // Destroyed objects stay until the frame ends, so the frame that follows is needed before
        // the new ones are set out.
        for (SceneObject* o : world.findAllWithTag("CanGrab")) world.destroy(*o);
        frame();
        for (int i = 0; i < c.left; ++i) world.createObject("Thing").setTag("CanGrab");
        seconds(1.02f);  // exactly one check
        // Fewer than three left brings one drop: 3 stays 3, 2 becomes 3 and 0 becomes 1. The crate
        // carries the tag, so it enters the same count.
        EXPECT_EQ(int(world.findAllWithTag("CanGrab").size()), c.left + (c.drops ? 1 : 0));
    }
    for (SceneObject* o : world.findAllWithTag("CanGrab")) {
        if (o->name() != "Crate") continue;
        Vec3 off = o->transform().position() - Vec3{0, 1, 6};
        EXPECT_LE(std::abs(off.x), 0.1f);
        // The crate has no body, so nothing pulls it down and its height stays that of the
        // spawner; the scatter is sideways only.
        EXPECT_EQ(off.y, 0);
        EXPECT_LE(std::abs(off.z), 0.1f);
    }
}

class LauncherTest : public EnemyTest {
protected:
    // The flag decides the name as well as the body, so balls() can tell a Stone, which has no
    // Rigidbody, from a Ball.
    SceneObject& ballTemplate(bool body = true) {
        auto t = std::make_unique<SceneObject>(body ? "Ball" : "Stone");
        t->setTag("CanGrab");
        t->addComponent<SphereCollider>().setRadius(0.2f);
        if (body) t->addComponent<Rigidbody>();
        t->addComponent<Grabbable>();
        return world.addTemplate(body ? "Ball" : "Stone", std::move(t));
    }
    std::vector<SceneObject*> balls(const char* name = "Ball") {
        std::vector<SceneObject*> out;
        for (SceneObject* o : world.findAllWithTag("CanGrab"))
            if (o->name() == name) out.push_back(o);
        return out;
    }
};

TEST_F(LauncherTest, TheLauncherThrowsUpItsAxisEveryIntervalOnlyWhilePlaying) {
    gm->SetState(GameState::Start);
    auto& o = world.createObject("Launcher");
    o.transform().setPosition({0, 1, 8});
    o.transform().setRotation(angleAxis(-30, vec3::right));
    auto& l = o.addComponent<ObjectShooter>();
    l.objectTemplate = Ref<SceneObject>(ballTemplate());
    l.force = 3;
    l.shootInterval = 1;
    seconds(3);
    EXPECT_TRUE(balls().empty());
    gm->SetState(GameState::Playing);
    seconds(1.06f);
    auto now1 = balls();
    ASSERT_EQ(now1.size(), 1u);
    // Up its own y axis at force / mass.
    Vec3 v = now1[0]->getComponent<Rigidbody>()->velocity();
    Vec3 up = o.transform().up();
    // Normalizing leaves the direction: a product of 0.98 or more means within about 11 degrees of
    // the axis.
    EXPECT_NEAR(glm::dot(glm::normalize(v), up), 1, 0.02f);
    gm->SetState(GameState::Start);
    seconds(3);
    gm->SetState(GameState::Playing);
    frame();  // the launch that fell due meanwhile, and only one
    EXPECT_EQ(balls().size(), 2u);
    // A template without a body is placed, not thrown.
    l.objectTemplate = Ref<SceneObject>(ballTemplate(false));
    l.Launch();
    ASSERT_EQ(balls("Stone").size(), 1u);
    EXPECT_EQ(balls("Stone")[0]->transform().position(), o.transform().position());
}

TEST_F(LauncherTest, ThePathLauncherStopsAtMaxObjectsAndLetsGrabbedOnesGo) {
    auto& o = world.createObject("PathLauncher");
    o.transform().setPosition({0, 2, 10});
    auto& path = o.addComponent<TweenPath>();
    // From the launcher at z 10 it is 2 units to z 8 and 2 more to z 6, so at 2 units per second a
    // ball travels for 2 s.
    path.waypoints = {{0, 2, 8}, {0, 2, 6}};
    path.duration = 2;  // units per second
    auto& l = o.addComponent<ObjectShooterPath>();
    l.objectTemplate = Ref<SceneObject>(ballTemplate());
    l.shootInterval = 1;
    l.initialDelay = 0.5f;
    l.maxObjects = 2;
    seconds(0.6f);
    auto first = balls();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->getComponent<Rigidbody>()->constraints(), freeze::kAll);
    Ref<SceneObject> grabbed(*first[0]);
    seconds(1);  // halfway along (2 of 4 units), the second one leaves
    ASSERT_EQ(balls().size(), 2u);
    EXPECT_NEAR(grabbed->transform().position().z, 8, 0.15f);
    EXPECT_TRUE(Tweens::of(world).isTweening(grabbed->transform()));
    grabbed->getComponent<Grabbable>()->OnGrab();
    frame();
    EXPECT_FALSE(Tweens::of(world).isTweening(grabbed->transform()));  // the path let go
    // Five more intervals go by. Letting go of the grabbed ball opens no place for a third.
    seconds(5);
    EXPECT_EQ(l.launched(), 2);
    EXPECT_EQ(balls().size(), 2u);
    // The other one hangs at the last waypoint, frozen.
    SceneObject* other = balls()[0] == grabbed.get() ? balls()[1] : balls()[0];
    EXPECT_NEAR(glm::distance(other->transform().position(), Vec3{0, 2, 6}), 0, 1e-3);
}

TEST_F(LauncherTest, TheTrajectoryPreviewStepsTheFlightAndLeavesTheRunningGame) {
    auto& o = world.createObject("Preview");
    auto& line = o.addComponent<LineRenderer>();
    auto& sim = o.addComponent<TrajectorySimulation>();
    auto& ball = world.createObject("Thrown");
    ball.addComponent<Rigidbody>();
    ball.transform().setPosition({0, 0, 0});
    sim.SimulatePath(ball, {0, 5, 1}, 1, 0);
    EXPECT_EQ(sim.pointCount(), 1);  // from the ground: the start only
    ball.transform().setPosition({0, 2, 0});
    sim.SimulatePath(ball, {0, 5, 1}, 1, 0);
    ASSERT_GE(sim.pointCount(), 3);
    const float dt = 0.02f;
    // This is the way covered per step, not a speed, so gravity enters as dt * dt: the first step
    // rises 0.1 - 0.003924 = 0.096 and reaches y 2.096.
    Vec3 d = Vec3{0, 5, 1} * dt;
    Vec3 p{0, 2, 0};
    std::vector<Vec3> kept;  // after steps 1, 11, 21, ...
    for (int i = 0; p.y > 0; ++i) {
        // Gravity is added before the move; the other order would shift each point after the
        // start.
        d = d + Vec3{0, -9.81f, 0} * dt * dt;
        p += d;
        if (i % 10 == 0) kept.push_back(p);
    }
    // The extra point is the start, which is why points() is read from k + 1.
    ASSERT_EQ(sim.pointCount(), int(kept.size()) + 1);
    for (std::size_t k = 0; k < kept.size(); ++k) EXPECT_LT(glm::distance(sim.points()[k + 1], kept[k]), 1e-3f) << k;
    EXPECT_EQ(line.positionCount(), sim.pointCount());
    // In a running game it switches its line off and goes at begin.
    Ref<TrajectorySimulation> alive(sim);
    frame();
    EXPECT_FALSE(line.enabled());
    EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace yoink::test
