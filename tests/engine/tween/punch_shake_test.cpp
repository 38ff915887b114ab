/*
 * Runs a table of punches and shakes through the same checks: each must move the transform
 * noticeably, then leave it at exactly the pose it had, whether it ends by itself or is killed
 * with complete. Separate tests cover how a wobble behaves on the way and that a seed makes shakes
 * repeatable. Poses are compared without tolerance at the end, so small leftovers from summing
 * offsets would fail.
 */
#include <functional>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/tween/punch_shake.h"
#include "engine/tween/tweens.h"
#include "world_fixture.h"

namespace yoink::test {
namespace {

// The local pose a wobble starts from, and how far the transform is from it now.
struct Pose {
    Vec3 position, scale;
    Quat rotation;
    static Pose of(const Transform& t) { return {t.localPosition(), t.localScale(), t.localRotation()}; }
    friend bool operator==(const Pose&, const Pose&) = default;
};

// Adds lengths and an angle, which works because each case in the table moves just one of the
// three; the result is then in that case's own unit.
float distance(const Pose& a, const Pose& b) {
    return glm::length(a.position - b.position) + glm::length(a.scale - b.scale) + angleBetween(a.rotation, b.rotation);
}

struct Case {
    const char* name;
    std::function<Tween(Transform&)> start;
    float least;  // the smallest farthest excursion expected
};

// The expected excursions lie well below the strengths asked for, as a wobble need not reach its
// full strength on a sampled frame.
const Case kCases[] = {
    {"punch position",
     [](Transform& t) {
         return tween::punchPosition(t, {0, 0.5f, 0}, 0.5f, 10, 1);
     },
     0.3f},
    {"punch scale",
     [](Transform& t) {
         return tween::punchScale(t, {4, 4, 4}, 0.3f, 10, 1);
     },
     2.0f},
    {"punch rotation",
     [](Transform& t) {
         return tween::punchRotation(t, {0, 0, 30}, 0.4f, 10, 1);
     },
     15.0f},
    {"shake position", [](Transform& t) { return tween::shakePosition(t, 0.5f, 0.3f, 10, 90, true); }, 0.1f},
    {"shake scale", [](Transform& t) { return tween::shakeScale(t, 0.4f, 1, 10, 90, true); }, 0.4f},
    {"shake rotation", [](Transform& t) { return tween::shakeRotation(t, 0.2f, 90, 10, 90, true); }, 20.0f},
    {"shake, no fade", [](Transform& t) { return tween::shakePosition(t, 0.5f, 0.3f, 20, 180, false); }, 0.1f},
};

class WobbleTest : public WorldTest {
protected:
    // Position, scale and rotation all differ from the defaults, so a wobble that ended at zero or
    // identity would be caught.
    Transform& make() {
        Transform& t = world.createObject("Star").transform();
        t.setLocalPosition({1, 2, 3});
        t.setLocalScale({2, 2, 2});
        t.setLocalEulerAngles({10, 20, 30});
        return t;
    }
};

TEST_F(WobbleTest, PunchesAndShakesMoveAwayAndEndExactlyWhereTheyStarted) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Transform& t = make();
        const Pose start = Pose::of(t);
        int completes = 0;
        Tween tw = c.start(t).onComplete([&] { ++completes; });
        float farthest = 0;
        for (int i = 0; tw.active(); ++i) {
            // 100 frames are 2 s, four times the longest case, so a tween that never ends fails
            // here instead of hanging the test.
            ASSERT_LT(i, 100) << "never ended";
            frame();
            farthest = std::max(farthest, distance(Pose::of(t), start));
        }
        EXPECT_GT(farthest, c.least);
        EXPECT_EQ(Pose::of(t), start);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(WobbleTest, KilledWithCompleteMidWayTheyAreBackAtTheStart) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Transform& t = make();
        const Pose start = Pose::of(t);
        c.start(t);
        // 7 frames are 0.14 s, still inside the shortest case of 0.2 s.
        frames(7);
        // Without a real displacement here, the comparison after the kill would prove nothing.
        ASSERT_GT(distance(Pose::of(t), start), 1e-3f);
        Tweens::of(world).kill(t, true);
        EXPECT_EQ(Pose::of(t), start);
    }
}

TEST_F(WobbleTest, FadingShakesCalmDownAndStiffPunchesNeverSwingBehind) {
    Transform& shaken = make();
    const Vec3 home = shaken.localPosition();
    Tween shake = tween::shakePosition(shaken, 1, 1, 20, 90, true).ease(Ease::Linear);
    float early = 0, late = 0;
    for (int i = 0; shake.active(); ++i) {
        ASSERT_LT(i, 100) << "never ended";
        frame();
        const float d = glm::length(shaken.localPosition() - home);
        // The shake lasts 50 frames: the first 15 count as early, those from 35 on as late, and
        // the middle is ignored.
        if (i < 15) early = std::max(early, d);
        else if (i >= 35) late = std::max(late, d);
    }
    EXPECT_GT(early, 2 * late);

    Transform& punched = make();
    const Vec3 start = punched.localPosition();
    Tween punch = tween::punchPosition(punched, {1, 0, 0}, 1, 5, 0);
    for (int i = 0; punch.active(); ++i) {
        ASSERT_LT(i, 100) << "never ended";
        frame();
        // With a last argument of 0 the punch may return to its start but not swing past it to the
        // other side.
        EXPECT_GE(punched.localPosition().x - start.x, -1e-5f);
    }
}

TEST(Wobble, ShakesRepeatWithTheSameSeed) {
    // Each run builds a fresh world, so the seed is the only thing that fixes the path.
    auto run = [] {
        World world;
        world.random().seed(42);
        Transform& t = world.createObject("Cam").transform();
        tween::shakePosition(t, 0.5f, 1);
        std::vector<Vec3> path;
        for (int i = 0; i < 20; ++i) {
            world.frame(0.02f);
            path.push_back(t.localPosition());
        }
        return path;
    };
    EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace yoink::test
