/*
 * Runs levels and their scenery in a simulated world and checks the result after a counted number
 * of frames. Level tests instantiate a template, which settles the enemy total and the coin value,
 * then kill, hide or move enemies and read the counters back. Scenery tests add a component to a
 * bare object and step time until its effect can be measured. A frame is 0.02 s, so 25 frames make
 * half a second.
 */
#include "engine/physics/physics.h"
#include "engine/render/shapes.h"
#include "game_fixture.h"
#include "level/backgrounds.h"
#include "level/level_check.h"
#include "level/scenery_motion.h"

namespace yoink::test {
namespace {

using LevelTest = GameTest;

// Three active enemies plus a spawner standing for 5 make 8; the inactive enemy adds nothing. The
// template's 999 coins are overwritten with 150 on instantiation.
TEST_F(LevelTest, CountsActiveEnemiesAndSpawnerCountsAndPaysOneFifty) {
    SceneObject& t = levelTemplate("L", 3, {5}, 1);
    t.getComponent<Level>()->coinsValue = 999;
    Level& level = world.instantiate(*t.getComponent<Level>());
    EXPECT_EQ(level.totalEnemies, 8);
    EXPECT_EQ(level.coinsValue, 150);
    EXPECT_EQ(level.aliveEnemiesLastCount, 3);
    EXPECT_TRUE(logs.has("LEVEL LOADED WITH 8 ENEMIES AND COINVALUE 150"));
    // The inactive one is not listened to.
    auto enemies = level.object().getComponentsInChildren<Enemy>(true);
    enemies.back()->die();
    EXPECT_EQ(level.killedEnemies, 0);
    enemies.front()->die();
    EXPECT_EQ(level.killedEnemies, 1);
    EXPECT_TRUE(logs.has("[Level] 1 / 8 Enemies killed."));
    // A spawner's death adds one kill, from 1 to 2, not the 5 it was counted for.
    level.object().getComponentInChildren<EnemySpawner>()->OnDie.invoke();
    EXPECT_EQ(level.killedEnemies, 2);
}

// The alive count reads the world's list of foes: it must still count only this level's
// living, active enemies as the tree changes.
TEST_F(LevelTest, TheAliveCountSeesOnlyThisLevelsLivingActiveEnemies) {
    Level& level = world.instantiate(*levelTemplate("L", 3).getComponent<Level>());
    Level& other = world.instantiate(*levelTemplate("M", 2).getComponent<Level>());
    auto mine = level.object().getComponentsInChildren<Enemy>();
    ASSERT_EQ(mine.size(), 3u);
    // The changes add up: each one runs on the tree the previous one left.
    const std::function<void()> changes[] = {
        [] {},
        [&] { mine[0]->die(); },
        [&] { mine[1]->object().setActive(false); },
        [&] { mine[1]->object().setActive(true); },
        [&] { mine[2]->transform().setParent(&other.transform()); },
        [&] { level.object().setActive(false); },
    };
    // From 3, a death leaves 2, hiding one 1, showing it again 2, moving one to the other level 1,
    // switching the level off 0.
    const int expected[] = {3, 2, 1, 2, 1, 0};
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        changes[i]();
        EXPECT_EQ(level.CountAllEnemiesDeadOrAlive(), expected[i]) << "change " << i;
        EXPECT_EQ(level.aliveEnemiesLastCount, expected[i]) << "change " << i;
    }
    EXPECT_EQ(other.CountAllEnemiesDeadOrAlive(), 3);
}

TEST_F(LevelTest, PeriodicCheckAtFiveSecondsThenEveryThree) {
    Level& level = world.instantiate(*levelTemplate("L", 1, {4}).getComponent<Level>());
    level.object().getComponentInChildren<Enemy>()->die();
    frames(250);  // 5.0 s: not strictly past the first check yet
    EXPECT_EQ(level.killedEnemies, 1);
    frame();
    EXPECT_EQ(level.killedEnemies, 5);  // the waiting spawner's enemies are given up
    // The next check is set 3 s after the frame that ran this one, 5.02 s, and not after the
    // nominal 5 s.
    EXPECT_NEAR(level.nextExtraCountTime, 5.02f + 3, 1e-3);
}

TEST_F(LevelTest, SineMoveAndRotatorFollowGameTime) {
    auto& mover = world.createObject("m");
    auto& sine = mover.addComponent<SineMove>();
    sine.duration = 2;
    // The height follows a sine with one full turn per duration: with 2 s, a quarter turn at 0.5 s
    // gives 1 and three quarters at 1.5 s give -1.
    sine.values = {0, 1, 0};
    auto& spinner = world.createObject("s");
    spinner.addComponent<Rotator>().rotationSpeed = 90;
    frames(25);  // 0.5 s
    EXPECT_NEAR(mover.transform().position().y, 1, 1e-3);
    // 45 degrees about the own down axis turns forward halfway to the left.
    EXPECT_NEAR(spinner.transform().forward().x, -std::sqrt(0.5f), 1e-3);
    frames(50);  // 1.5 s
    EXPECT_NEAR(mover.transform().position().y, -1, 1e-3);
    world.time().setTimeScale(0);
    Quat before = spinner.transform().rotation();
    world.frame(0.02f);
    EXPECT_NEAR(angleBetween(before, spinner.transform().rotation()), 0, 1e-3);
}

TEST_F(LevelTest, AutoDestroyAfterItsLifetimeAndAudioLeavesItsParent) {
    Ref<SceneObject> o(world.createObject("fx"));
    o->addComponent<AutoDestroy>();
    // After 500 frames, 10.0 s, the object still exists; at 10.04 s it is gone and the Ref turns
    // false.
    frames(500);
    EXPECT_TRUE(o);
    frames(2);
    EXPECT_FALSE(o);

    auto& parent = world.createObject("anim");
    parent.transform().setPosition({3, 0, 0});
    auto& sound = world.createObject("sound", &parent);
    sound.transform().setLocalPosition({1, 0, 0});
    // Adding the component detaches the sound at once, without a frame in between, and keeps its
    // world position: 3 + 1 = 4.
    sound.addComponent<AudioInAnimation>().maxLifeSeconds = 1;
    EXPECT_EQ(sound.parent(), nullptr);
    EXPECT_FLOAT_EQ(sound.transform().position().x, 4);
}

TEST_F(LevelTest, FrozenUntilTheFirstCollisionThenFreeForGood) {
    auto& floor = world.createObject("floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().setSize({10, 1, 10});
    auto& crate = world.createObject("crate");
    crate.transform().setPosition({0, 3, 0});
    crate.addComponent<BoxCollider>();
    auto& body = crate.addComponent<Rigidbody>();
    crate.addComponent<FreezeAllUntilCollision>();
    frames(50);
    EXPECT_NEAR(crate.transform().position().y, 3, 1e-4);  // hangs in the air
    // The ball lands on the hanging crate; this first contact clears the constraints and removes
    // the component, but not the body.
    auto& ball = world.createObject("ball");
    ball.transform().setPosition({0, 5, 0});
    ball.addComponent<SphereCollider>().setRadius(0.3f);
    ball.addComponent<Rigidbody>();
    frames(120);
    EXPECT_EQ(crate.getComponent<FreezeAllUntilCollision>(), nullptr);
    EXPECT_EQ(body.constraints(), freeze::kNone);
    EXPECT_LT(crate.transform().position().y, 1);  // fell to the floor
}

TEST_F(LevelTest, BackgroundGradientsTakeTheThemeColoursTheirWay) {
    const Color blue{0, 0, 1, 1}, red{1, 0, 0, 1};
    auto& poly = world.createObject("poly");
    auto& shape = poly.addComponent<RegularPolygon>();
    // The first colour becomes the gradient's end and the second its start.
    poly.addComponent<BackgroundGradientPoly>().SetColors(blue, red);
    EXPECT_EQ(shape.fill, FillType::LinearGradient);
    EXPECT_EQ(shape.fillColorStart, red);
    EXPECT_EQ(shape.fillColorEnd, blue);
    auto& quadObj = world.createObject("quad");
    auto& quad = quadObj.addComponent<Quad>();
    quadObj.addComponent<BackgroundGradientQuad>().SetColors(blue, red);
    EXPECT_EQ(quad.colorTopLeft, red);  // crosswise
    EXPECT_EQ(quad.colorBottomRight, blue);
}

}  // namespace
}  // namespace yoink::test

namespace yoink::test {
namespace {

// A level that can never be won, or that is won with an enemy alive, is a data error at load.
TEST_F(GameTest, LevelsWithoutEnemiesOrWithNegativeCountsAreLoadErrors) {
    levelTemplate("Good", 2, {3});
    levelTemplate("Empty", 0);
    levelTemplate("Negative", 1, {-1});
    const std::vector<std::string> faults = checkLevelTemplates(world);
    ASSERT_EQ(faults.size(), 2u) << ::testing::PrintToString(faults);
    std::string all;
    for (const auto& f : faults) all += f + "\n";
    EXPECT_NE(all.find("Empty: object 'Empty': the level has no enemies and could never be won"), std::string::npos)
        << all;
    EXPECT_NE(all.find("EnemySpawner stands for -1 enemies"), std::string::npos) << all;
    // Played anyway, the spawner's -1 does not cancel the enemy out.
    Level& level = world.instantiate(*world.findTemplate("Negative")->getComponent<Level>());
    // The negative count is taken as 0, so 1 + 0 = 1; a plain sum would give 0.
    EXPECT_EQ(level.totalEnemies, 1);
}

}  // namespace
}  // namespace yoink::test
