// Enemy behaviour: heading and running, waypoints, punching, shooting clock, resting, speed
// changes and the hit-point bonus.
#include "enemies/enemy_change.h"
#include "enemies_fixture.h"
#include "game/tags_layers.h"

namespace yoink::test {
namespace {

using EnemyBehaviourTest = EnemyTest;

// The direction the enemy faces and runs: its local -z.
Vec3 facing(const Enemy& e) { return -e.transform().forward(); }
// Drops the height and rescales to length 1, so the dot product of two results is the cosine of
// the angle between them. The input needs some horizontal extent, since a vertical vector would be
// divided by a length of zero.
Vec3 flat(Vec3 v) { return glm::normalize(Vec3{v.x, 0, v.z}); }

TEST_F(EnemyBehaviourTest, RunsLevelAtTheDefaultTargetOnlyWhilePlaying) {
    Enemy& e = makeEnemy(3, 10);
    frame();
    const Vec3 start = e.transform().position();
    frames(10);
    const Vec3 toTarget = flat(Enemy::kDefaultTarget - start);
    EXPECT_NEAR(glm::dot(facing(e), toTarget), 1, 1e-4);
    EXPECT_NEAR(facing(e).y, 0, 1e-4);
    Vec3 moved = e.transform().position() - start;
    // Ten frames of 0.02 s at run speed 1 make 0.2 units. Height is left out so that vertical
    // movement does not count as running.
    EXPECT_NEAR(glm::length(Vec3{moved.x, 0, moved.z}), 10 * 0.02f, 0.01f);
    EXPECT_NEAR(glm::dot(flat(moved), toTarget), 1, 1e-3);
    EXPECT_FLOAT_EQ(e.animatorInUse()->GetFloat(enemy_anim::kRunSpeed), 1);
    // Waiting: no running and "RunSpeed" 0.
    gm->SetState(GameState::Start);
    frame();
    const Vec3 stopped = e.transform().position();
    frames(10);
    EXPECT_NEAR(glm::distance(stopped, e.transform().position()), 0, 1e-3);
    EXPECT_FLOAT_EQ(e.animatorInUse()->GetFloat(enemy_anim::kRunSpeed), 0);
}

TEST_F(EnemyBehaviourTest, AWaypointIsDroppedWithinItsRadius) {
    struct Case {
        float distance;
        bool kept;
    };
    // The two distances straddle a radius of 0.35: at 0.36 the waypoint survives the frame, at
    // 0.34 it is cleared.
    for (auto c : {Case{0.36f, true}, Case{0.34f, false}}) {
        SCOPED_TRACE(c.distance);
        // Run speed 0 keeps the enemy at the distance under test; a running enemy would close in
        // and could drop the waypoint in both cases.
        Enemy& e = makeEnemy(0, 10, {.runSpeed = 0});
        auto& waypoint = world.createObject("Waypoint");
        waypoint.transform().setPosition({c.distance, 0.85f, 10});
        e.preTarget = Ref<Transform>(waypoint.transform());
        frame();
        // This frame it heads for the waypoint either way.
        EXPECT_NEAR(glm::dot(facing(e), Vec3{1, 0, 0}), 1, 1e-3);
        EXPECT_EQ(static_cast<bool>(e.preTarget), c.kept);
        frame();
        // The drop shows in the heading one frame late: a kept waypoint still pulls along +x, a
        // dropped one leaves the default target.
        Vec3 want = c.kept ? Vec3{1, 0, 0} : flat(Enemy::kDefaultTarget - e.transform().position());
        EXPECT_NEAR(glm::dot(facing(e), want), 1, 1e-3);
        world.destroy(e.object());
        frame();
    }
}

TEST_F(EnemyBehaviourTest, APunchHitsFourAFrameAndThePlayerDiesOnThe25th) {
    Enemy& e = makeEnemy(0, 3);
    frame();
    touchPlayer(e);
    EXPECT_TRUE(e.attacking());
    EXPECT_TRUE(e.animatorInUse()->IsTriggerSet(enemy_anim::kPunch));
    // Four points a frame take 96 in 24 frames, so the 4 left over mean the player started at 100,
    // and the 25th frame uses up the rest.
    frames(24);
    EXPECT_EQ(player->health, 4);
    EXPECT_FALSE(player->isDead);
    frame();
    EXPECT_TRUE(player->isDead);
}

TEST_F(EnemyBehaviourTest, PunchingSlowsTheEnemyToATinyRemainder) {
    // Enough health to outlast the loop: 60 frames at 4 points cost 240, and a dead player would
    // make the puncher turn, which would break the heading check at the end.
    player->health = 1000000;
    Enemy& e = makeEnemy(0, 3);
    frame();
    touchPlayer(e);
    const Quat before = e.transform().rotation();
    float expected = 1;
    for (int i = 0; i < 60; ++i) {
        frame();
        // Mirrors the slowdown step by step in float. Fifty steps of 0.02 from 1 do not land
        // exactly on zero but leave a rounding remainder, and since that is below 0.01 nothing
        // more is taken off. The last ten frames check that the speed then stays put.
        if (expected > 0.01f) expected -= 0.02f;
        ASSERT_FLOAT_EQ(e.runSpeed, expected) << i;
    }
    EXPECT_GT(e.runSpeed, 0);
    EXPECT_LT(e.runSpeed, 1e-6f);
    // While the player lives the punching enemy keeps its heading.
    EXPECT_LT(angleBetween(before, e.transform().rotation()), 1e-3f);
}

TEST_F(EnemyBehaviourTest, OnceThePlayerIsDeadThePuncherTurnsToTheSideSlowly) {
    Enemy& e = makeEnemy(0, 3);
    frame();
    touchPlayer(e);
    // Sets the flag directly, so the turn can be watched from its first frame without punching
    // through the player's health.
    player->isDead = true;
    const Vec3 pos = e.transform().position();
    const Quat away =
        lookRotation(Vec3{Enemy::kDefaultTarget.x, pos.y, Enemy::kDefaultTarget.z} - pos) * angleAxis(140, vec3::up);
    // The enemy runs along its local -z, so its rotation is 180 degrees from one that looks at the
    // target. The wanted rotation is 140 degrees from that look, which leaves 180 - 140 = 40 to
    // turn.
    const float start = angleBetween(e.transform().rotation(), away);
    EXPECT_NEAR(start, 40, 0.5f);
    frame();
    // Factor 2 x turnSpeed x dt = 0.08 of the way per frame.
    EXPECT_NEAR(angleBetween(e.transform().rotation(), away), start * 0.92f, 0.3f);
    // With 0.92 of the angle left after each frame, 61 frames bring 40 degrees down to about 0.25,
    // well inside the limit of 1. The wanted rotation is worked out again below because it depends
    // on where the enemy now stands.
    frames(60);
    const Vec3 at = e.transform().position();
    const Quat awayNow =
        lookRotation(Vec3{Enemy::kDefaultTarget.x, at.y, Enemy::kDefaultTarget.z} - at) * angleAxis(140, vec3::up);
    EXPECT_LT(angleBetween(e.transform().rotation(), awayNow), 1);
}

TEST_F(EnemyBehaviourTest, LeavingPlayWhilePunchingEndsTheAttackAndResetsTwoSecondsLater) {
    for (bool grabbedMeanwhile : {false, true}) {
        SCOPED_TRACE(grabbedMeanwhile);
        // The previous pass left the game in Start, and the enemy has to be punching in play
        // before play can be left.
        gm->SetState(GameState::Playing);
        Enemy& e = makeEnemy(0, 3);
        frame();
        touchPlayer(e);
        Animator& a = *e.animatorInUse();
        gm->SetState(GameState::Start);
        frame();
        EXPECT_FALSE(e.attacking());
        // A grab in the two seconds between the end of the attack and the reset cancels the reset,
        // so the running trigger stays unset and the punch trigger stays set.
        if (grabbedMeanwhile) e.OnGrab();
        // With the frame that ended the attack this makes 99 frames, or 1.98 s, just short of the
        // reset; the two frames after it carry the time past 2 s.
        frames(98);
        EXPECT_FALSE(a.IsTriggerSet(enemy_anim::kRunning));
        frames(2);
        EXPECT_EQ(a.IsTriggerSet(enemy_anim::kRunning), !grabbedMeanwhile);
        EXPECT_EQ(a.IsTriggerSet(enemy_anim::kPunch), grabbedMeanwhile);
        world.destroy(e.object());
        frame();
    }
}

// The decisions of a shooter: when nextShot moves, and what each decision did.
struct Decision {
    float at;
    // Both are read right after the frame in which nextShot changed: warned is the marker being
    // active, hopped an upward speed above 1.
    bool warned, hopped;
};

class ShooterTest : public EnemyTest {
protected:
    int shots = 0;  // bullets made (at most one is in the air at a time here)

    // Steps the world frame by frame and notes each change of nextShot. Setting the clock for the
    // first time is a change too, so a run begun at -1 yields one entry more than there were
    // decisions.
    std::vector<Decision> run(Enemy& e, float seconds) {
        std::vector<Decision> out;
        float last = e.nextShot();
        int flying = bullets();
        for (int i = 0; i < int(seconds / 0.02f); ++i) {
            frame();
            // Counts rises only, so a bullet that disappears does not reduce the total. This has
            // to come before the continue below, because bullets also appear in frames where
            // nextShot stands still.
            if (bullets() > flying) shots += bullets() - flying;
            flying = bullets();
            if (e.nextShot() == last) continue;
            last = e.nextShot();
            out.push_back({now(), e.WarningUIMarker->object().activeSelf(), e.ownBody()->velocity().y > 1});
        }
        return out;
    }
    int bullets() { return static_cast<int>(world.findObjectsOfType<Bullet>().size()); }
};

TEST_F(ShooterTest, TheClockStartsWithPlayAndDecidesAfterTheDelayThenEveryInterval) {
    gm->SetState(GameState::Start);
    Enemy& e = makeEnemy(0, 8, {.gun = true});
    e.shootStartDelay = 2;
    frames(50);  // not playing: the clock waits
    EXPECT_EQ(e.nextShot(), -1);
    EXPECT_TRUE(e.shooter());
    EXPECT_EQ(e.runSpeed, 0);
    EXPECT_TRUE(logs.has("GOT GUN!!"));
    gm->SetState(GameState::Playing);
    // The clock is set in the first playing frame, which is one step of 0.02 s after the present
    // time.
    const float playFrom = now() + 0.02f;
    auto d = run(e, 13);
    ASSERT_EQ(d.size(), 4u);  // the clock set, then decisions at 2, 7, 12 s
    EXPECT_NEAR(d[0].at, playFrom, 1e-4);
    EXPECT_TRUE(e.animatorInUse()->IsTriggerSet(enemy_anim::kGun));
    // Each decision comes on the first frame after it is due, and the next is due an interval on.
    EXPECT_GE(d[1].at - playFrom, 2 - 1e-4);
    // The delay of 2 s, at most one frame of 0.02 s for the decision to be noticed, and a little
    // slack for rounding.
    EXPECT_LE(d[1].at - playFrom, 2.021f);
    for (std::size_t i = 1; i < 4; ++i) {
        if (i > 1) {
            EXPECT_NEAR(d[i].at - d[i - 1].at, 5, 0.021f) << i;
        }
        EXPECT_TRUE(d[i].warned) << i;
        EXPECT_TRUE(d[i].hopped) << i;
    }
    // One bullet for each decision. The last decision, at 12 s, has the final second of the run to
    // bring out its shot.
    EXPECT_EQ(shots, 3);
}

TEST_F(ShooterTest, WithChanceZeroOrWhileHeldTheClockRunsButNothingFires) {
    struct Case {
        float chance;
        bool held;
    };
    // The held case has chance 1, so nothing but the hold can keep it from firing.
    for (auto c : {Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.held);
        Enemy& e = makeEnemy(0, 8, {.gun = true});
        e.randomShootChance = c.chance;
        // Sets the clock before run() takes its first reading, so the entries below are all
        // decisions, unlike in the test above.
        frame();
        if (c.held) e.isGrabbed = true;
        auto d = run(e, 11);
        ASSERT_EQ(d.size(), 3u);  // decisions just after 0, 5 and 10 s
        for (auto& x : d) {
            EXPECT_FALSE(x.warned);
            EXPECT_FALSE(x.hopped);
        }
        EXPECT_EQ(shots, 0);
        world.destroy(e.object());
        frame();
    }
}

TEST_F(EnemyBehaviourTest, AStandingEnemyRestsBelowAQuarterOfAStep) {
    struct Case {
        float speed;
        bool sleeps;
    };
    for (auto c : {Case{0.15f, true}, Case{0.16f, false}}) {
        SCOPED_TRACE(c.speed);
        Enemy& e = makeEnemy(0, 8, {.runSpeed = 0});
        frames(5);
        Rigidbody& body = *e.ownBody();
        // Woken first, so that a sleep left over from the five settling frames cannot pass for one
        // caused by the speed set here.
        body.wakeUp();
        body.setVelocity({0, 0, c.speed});
        frame();
        EXPECT_EQ(body.isSleeping(), c.sleeps);
        world.destroy(e.object());
        frame();
    }
}

TEST_F(EnemyBehaviourTest, RotationsAreAllFrozenAtBeginThenOnlyTipping) {
    Enemy& e = makeEnemy(0, 8);
    frame();
    EXPECT_EQ(e.ownBody()->constraints(), 112);
    EXPECT_EQ(e.object().layer(), layers::kEnemy);
    // With the first frame this makes 0.98 s, and the next step reaches 1.04 s, so the change
    // falls at about one second. Going from 112 to 80 clears the 32 bit and leaves the other two
    // locks, 16 and 64, in place.
    seconds(0.96f);
    EXPECT_EQ(e.ownBody()->constraints(), 112);
    seconds(0.06f);
    EXPECT_EQ(e.ownBody()->constraints(), 80);
}

TEST_F(EnemyBehaviourTest, EnemyChangeCountsFromTheFirstPlayingFrame) {
    gm->SetState(GameState::Start);
    Enemy& e = makeEnemy(0, 8);
    auto& change = e.object().addComponent<EnemyChange>();
    change.runSpeed = 3;
    // Longer than the five seconds the change takes, so a count that began before play would
    // already have altered the speed.
    seconds(8);
    EXPECT_EQ(e.runSpeed, 1);
    gm->SetState(GameState::Playing);
    seconds(4.98f);
    EXPECT_EQ(e.runSpeed, 1);
    seconds(0.06f);
    EXPECT_EQ(e.runSpeed, 3);
    EXPECT_FALSE(change.enabled());
}

TEST_F(EnemyBehaviourTest, MultiHitEnemiesGainAPointPerPassThroughTheLevelsAndABar) {
    struct Case {
        int levelIndex, hitPoints;
        bool emptyList;
        int expected;
        const char* line;  // null: nothing logged
    };
    // The bonus is the level index divided by the number of levels, rounded down: 25 / 10 gives 2,
    // so 3 points become 5. Index 1000 would give 100 but is held to 6. An enemy with one point
    // gets no bonus and logs nothing, and an empty level list gives 0.
    for (auto c : {Case{0, 3, false, 3, "EXTRA HITPOINTS:0"}, Case{25, 3, false, 5, "EXTRA HITPOINTS:2"},
                   Case{1000, 3, false, 9, "EXTRA HITPOINTS:6"}, Case{25, 1, false, 1, nullptr},
                   Case{25, 3, true, 3, "EXTRA HITPOINTS:0"}}) {
        SCOPED_TRACE(c.levelIndex);
        logs.clear();
        // A copy, put back at the end of each pass because the cases share one game manager.
        auto kept = gm->Levels;
        ASSERT_EQ(kept.size(), 10u);
        if (c.emptyList) gm->Levels.clear();
        gm->progress().setLevelIndex(c.levelIndex);
        Enemy& e = makeEnemy(0, 8, {.hitPoints = c.hitPoints, .healthBar = true});
        frame();
        EXPECT_EQ(e.hitPoints, c.expected);
        EXPECT_EQ(logs.count("EXTRA HITPOINTS:"), c.line ? 1 : 0);
        if (c.line) {
            EXPECT_TRUE(logs.has(c.line));
        }
        auto bars = world.findObjectsOfType<EnemyHealthBar>();
        // The number of points given to the enemy decides whether there is a bar: a one-point
        // enemy gets none even though healthBar is set.
        ASSERT_EQ(bars.size(), c.hitPoints > 1 ? 1u : 0u);
        if (!bars.empty()) {
            EXPECT_EQ(bars[0]->enemy.get(), &e);
            EXPECT_EQ(bars[0]->total(), c.expected);
        }
        gm->Levels = kept;
        world.destroy(e.object());
        // Bars are objects of their own, so they are removed here to keep the next case's search
        // down to its own bar.
        for (auto* b : bars) world.destroy(b->object());
        frame();
    }
}

}  // namespace
}  // namespace yoink::test
