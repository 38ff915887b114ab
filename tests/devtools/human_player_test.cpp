#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "devtools/human_player.h"
#include "engine/core/world.h"

namespace yoink {
namespace {

// Seconds from the first sight of `target` at `from` until `reacted` says yes, in 1 ms steps.
float reactionFor(HumanPlayer& person, SceneObject& target, float from) {
    float t = from;
    while (!person.reacted(target, t)) t += 0.001f;
    return t - from;
}

TEST(HumanPlayerTest, ReactsAfterAHumanDelayCountedFromEachNewTarget) {
    World world;
    SceneObject& a = world.createObject("a");
    SceneObject& b = world.createObject("b");
    HumanPlayer person(7, 720);
    const HumanTraits traits;
    float sum = 0;
    const int n = 200;
    for (int i = 0; i < n; ++i) {
        const float start = static_cast<float>(i) * 10;
        const float r = reactionFor(person, i % 2 ? a : b, start);  // a new target each time
        EXPECT_GE(r, traits.reactionMin - 0.0015f);
        EXPECT_LE(r, traits.reactionMax + 0.0015f);
        sum += r;
    }
    EXPECT_NEAR(sum / n, traits.reactionSeconds, 0.02f);
    // The same target stays noticed; letting go makes it new again.
    EXPECT_TRUE(person.reacted(a, 5000));
    (void)reactionFor(person, a, 6000);
    EXPECT_TRUE(person.reacted(a, 6001));
    person.letGo();
    EXPECT_FALSE(person.reacted(a, 6002));
}

TEST(HumanPlayerTest, DragsNoFasterThanAFingerAndArrives) {
    const float h = 720;
    const HumanPlayer person(1, h);
    const float dt = 1.0f / 60, most = HumanTraits{}.dragSpeed * h * dt;
    Vec2 finger{0, 0};
    const Vec2 goal{1000, 600};
    int frames = 0;
    while (finger != goal && frames < 1000) {
        const Vec2 next = person.drag(finger, goal, dt);
        ASSERT_LE(glm::distance(next, finger), most + 1e-3f);
        finger = next;
        ++frames;
    }
    EXPECT_EQ(finger, goal);
    EXPECT_GE(frames, static_cast<int>(glm::distance(Vec2{0, 0}, goal) / most));
}

TEST(HumanPlayerTest, MissesByAFewPixelsAndTheSameSeedMissesTheSameWay) {
    World world;
    SceneObject& target = world.createObject("target");
    const float h = 720;
    HumanPlayer a(3, h), b(3, h);
    float sum = 0;
    for (int i = 0; i < 500; ++i) {
        a.letGo(), b.letGo();  // each press a new one
        (void)a.reacted(target, static_cast<float>(i)), (void)b.reacted(target, static_cast<float>(i));
        const Vec2 p = a.pressAt({640, 360});
        EXPECT_EQ(p, b.pressAt({640, 360}));
        EXPECT_EQ(a.throwGoal({0, 0}), b.throwGoal({0, 0}));
        sum += glm::distance(p, Vec2{640, 360});
    }
    // A round spread of deviation d on each axis misses by d * sqrt(pi / 2) on average.
    const float expected = HumanTraits{}.pressError * h * std::sqrt(std::numbers::pi_v<float> / 2);
    EXPECT_NEAR(sum / 500, expected, 0.15f * expected);
}

}  // namespace
}  // namespace yoink
