#include <gtest/gtest.h>

#include "engine/render/render_system.h"
#include "game/frame_rate_policy.h"
#include "world_fixture.h"

namespace yoink::test {
namespace {

// The policy against a headless renderer that draws nothing (only the chosen values matter),
// fed frames of given lengths.
class FrameRatePolicyTest : public WorldTest {
protected:
    RenderSystem* renderer = nullptr;
    FrameRatePolicy policy;

    void SetUp() override {
        std::string error;
        renderer = addHeadlessRenderer(world, 64, 36, &error);
        if (!renderer) GTEST_SKIP() << "no headless GL: " << error;
        renderer->setDrawEveryFrame(false);
    }
    void run(float seconds, float frame) {
        for (float t = 0; t < seconds; t += frame) {
            world.frame(frame);
            policy.frame(world, world.time().deltaTime());
        }
    }
    // Runs frames until the policy picks `samples` (at most `seconds`).
    void runUntilMsaa(int samples, float seconds, float frame) {
        for (float t = 0; t < seconds && policy.msaa() != samples; t += frame) run(frame, frame);
    }
    // Index of the first log line holding `text`, or -1.
    int lineOf(std::string_view text) const {
        for (std::size_t i = 0; i < logs.lines().size(); ++i)
            if (logs.lines()[i].text.find(text) != std::string::npos) return int(i);
        return -1;
    }
};

// kBehind misses 60 fps by a little, kSlow by far.
constexpr float kSlow = 1.0f / 30, kBehind = 1.0f / 45, kFast = 1.0f / 60;

TEST_F(FrameRatePolicyTest, StepsMsaaDownBeforeTheScaleAndBackUpAfterIt) {
    run(0.1f, kFast);
    EXPECT_EQ(policy.msaa(), 4);
    // A little behind, one step at a time. The window the slow frames start in is mostly fast:
    // the next one steps.
    runUntilMsaa(2, 0.6f, kBehind);
    EXPECT_EQ(policy.msaa(), 2);
    EXPECT_EQ(renderer->msaa(), 2);
    runUntilMsaa(1, 0.3f, kBehind);
    EXPECT_EQ(policy.msaa(), 1);
    EXPECT_EQ(policy.renderScale(), 1);  // the first 4-second window is not over
    run(3.5f, kSlow);
    EXPECT_EQ(policy.renderScale(), 0.75f);
    EXPECT_EQ(renderer->renderScale(), 0.75f);
    // Full rate again: the scale comes back first, then MSAA one step at a time.
    run(30, kFast);
    EXPECT_EQ(policy.renderScale(), 1);
    EXPECT_EQ(policy.msaa(), 4);
    EXPECT_LT(lineOf("render scale 0.75 -> 1"), lineOf("MSAA 1 -> 2"));
    EXPECT_LT(lineOf("MSAA 1 -> 2"), lineOf("MSAA 2 -> 4"));
    EXPECT_TRUE(logs.has("[FRAMERATE] MSAA 4 -> 2 (median frame 22.2 ms)"));
}

TEST_F(FrameRatePolicyTest, FramesFarBehindTurnMsaaStraightOff) {
    run(0.6f, kSlow);
    EXPECT_EQ(policy.msaa(), 1);
    EXPECT_TRUE(logs.has("[FRAMERATE] MSAA 4 -> 1 (median frame 33.3 ms)"));
    EXPECT_EQ(logs.count("MSAA 4 -> 2"), 0);
}

TEST_F(FrameRatePolicyTest, AStepUpThatDoesNotHoldIsTakenBackAndWaitsTwiceAsLong) {
    run(0.6f, kSlow);
    ASSERT_EQ(policy.msaa(), 1);
    run(7.5f, kFast);
    EXPECT_EQ(policy.msaa(), 1);
    runUntilMsaa(2, 1, kFast);  // the first try, after 8 s
    ASSERT_EQ(policy.msaa(), 2);
    run(0.3f, kSlow);  // 2x is too slow here
    EXPECT_EQ(policy.msaa(), 1);
    run(15, kFast);
    EXPECT_EQ(policy.msaa(), 1);  // the next try waits 16 s
    run(1.5f, kFast);
    EXPECT_EQ(policy.msaa(), 2);
    // Each step is logged once however often it is taken.
    EXPECT_EQ(logs.count("MSAA 2 -> 1"), 1);
    EXPECT_EQ(logs.count("MSAA 1 -> 2"), 1);
}

TEST_F(FrameRatePolicyTest, OneLongFrameAmongFastOnesIsNoSlowDevice) {
    run(1, kFast);
    run(0.3f, 0.3f);  // a scene load
    run(1, kFast);
    EXPECT_EQ(policy.msaa(), 4);
}

TEST_F(FrameRatePolicyTest, AFixedCountStaysAndTheScaleFollowsTheFrameRateAlone) {
    policy.fixedMsaa = 2;
    run(4.3f, kSlow);
    EXPECT_EQ(policy.msaa(), 2);
    EXPECT_EQ(renderer->msaa(), 2);
    EXPECT_EQ(policy.renderScale(), 0.75f);
}

TEST_F(FrameRatePolicyTest, HeadlessFramesKeepFullQuality) {
    run(20, kFast);
    EXPECT_EQ(policy.msaa(), 4);
    EXPECT_EQ(policy.renderScale(), 1);
    EXPECT_EQ(logs.count("[FRAMERATE]"), 0);
}

TEST(FrameRatePolicySetting, ReadsTheMsaaSetting) {
    struct Case {
        const char* text;
        int fixed;
    } cases[] = {{"auto", 0}, {"", 0}, {"off", 1}, {"2", 2}, {"4", 4}};
    for (const Case& c : cases) EXPECT_EQ(FrameRatePolicy::fixedMsaaFrom(c.text), c.fixed) << c.text;
}

}  // namespace
}  // namespace yoink::test
