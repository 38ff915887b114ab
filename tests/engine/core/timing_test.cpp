/*
 * Drives the world's clock by hand, one frame at a time, and checks when delayed calls and
 * sequences run. Timer counts its calls in ticks and appends to marks after its waits, so the
 * length of marks tells how far a sequence has got. Frames are 0.02 s of real time unless a test
 * passes another length, which turns waits into whole frame counts. The tests cover time scale,
 * frame holds, cancelling, destruction, nesting and the limit on steps in a long frame.
 */
#include "engine/core/sequence.h"

#include "recorder.h"
#include "world_fixture.h"

namespace yoink::test {
namespace {

class Timer : public Component {
    YOINK_COMPONENT(Timer)
public:
    int ticks = 0;
    std::vector<float> marks;  // game time at each mark
    void operations(OperationList& ops) override {
        ops("Tick", [this] { ++ticks; });
    }

    // Leaves one mark after each of its three waits: game time, real time, then a single frame.
    Sequence waits(float game, float real) {
        co_await waitSeconds(game);
        marks.push_back(world().time().time());
        co_await waitRealSeconds(real);
        marks.push_back(world().time().time());
        co_await nextFrame();
        marks.push_back(world().time().time());
    }
    Sequence inner() {
        co_await waitSeconds(0.1f);
        marks.push_back(1);
    }
    Sequence outer() {
        marks.push_back(0);
        co_await inner();
        marks.push_back(2);
    }
    Sequence selfStopping() {
        marks.push_back(0);
        co_await nextFrame();
        stopAllSequences();
        marks.push_back(1);  // runs to the next wait, then ends
        co_await nextFrame();
        // Reached only if the stop did not take hold at the wait above.
        marks.push_back(2);
    }
};

struct ScaleCase {
    float scale;
    // At scale 1 a frame adds 0.02 s of game time, so 0.5 s takes 25 frames; at 0.2 it adds 0.004
    // s, which makes 125.
    int framesForHalfSecond;  // frames of 0.02 s real until a 0.5 s game wait ends; -1 never
};

class TimeScaleTest : public WorldTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(TimeScaleTest, DelayedCallsAndGameWaitsStretchWithTheTimeScale) {
    auto [scale, expected] = GetParam();
    world.time().setTimeScale(scale);
    auto& t = world.createObject("t").addComponent<Timer>();
    t.invoke("Tick", 0.5f);
    t.startSequence(t.waits(0.5f, 0.1f));
    // Left at -1 if the call or the wait does not end, which is what the case with scale 0
    // expects.
    int callFrame = -1, waitFrame = -1;
    // Enough frames for the slowest finite case: 125 for the game wait, 5 for the real one and 1
    // for the last.
    for (int f = 1; f <= 300; ++f) {
        frame();
        if (callFrame < 0 && t.ticks == 1) callFrame = f;
        if (waitFrame < 0 && !t.marks.empty()) waitFrame = f;
    }
    EXPECT_EQ(callFrame, expected);
    EXPECT_EQ(waitFrame, expected);
    if (expected > 0) {
        // The real-time wait does not stretch: 0.1 s is 5 frames whatever the scale.
        ASSERT_EQ(t.marks.size(), 3u);
        EXPECT_LE(t.ticks, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, TimeScaleTest,
                         ::testing::Values(ScaleCase{1.0f, 25}, ScaleCase{0.2f, 125}, ScaleCase{0.0f, -1}));

// A hit-stop is counted in frames, so it holds game time for the same frames whatever real
// time the frames took.
class HoldTest : public WorldTest, public ::testing::WithParamInterface<float> {};

TEST_P(HoldTest, AHoldFreezesGameTimeForItsFramesWhateverTheRealDelta) {
    const float dt = GetParam();
    int steps = 0;
    auto& r = world.createObject("r").addComponent<Recorder>();
    r.atStep = [&](Recorder&) { ++steps; };
    auto& t = world.createObject("t").addComponent<Timer>();
    frames(3, dt);
    const float gameBefore = world.time().time(), realBefore = world.time().unscaledTime();
    const int stepsBefore = steps;
    // Shorter than the smallest tested frame, 1/144 s or about 0.007 s, so the first frame that is
    // not held makes it due.
    t.invoke("Tick", 0.001f);  // due at the very next moment of game time
    world.time().holdFrames(4);
    // The longer hold wins. If the two added up to 6, the fifth frame below would still be frozen;
    // if the later one replaced the first, time would move in the third.
    world.time().holdFrames(2);  // a shorter one does not cut the running one short
    frames(4, dt);
    // Compared exactly, as a held frame adds nothing at all; the real time below is a sum of
    // floats and needs a tolerance.
    EXPECT_EQ(world.time().time(), gameBefore);
    EXPECT_EQ(world.time().deltaTime(), 0);
    EXPECT_EQ(steps, stepsBefore);
    EXPECT_EQ(t.ticks, 0);
    EXPECT_NEAR(world.time().unscaledTime() - realBefore, 4 * dt, 1e-5f);
    frame(dt);
    EXPECT_GT(world.time().time(), gameBefore);
    EXPECT_EQ(world.time().heldFrames(), 0);
    EXPECT_EQ(t.ticks, 1);
}

INSTANTIATE_TEST_SUITE_P(RealDeltas, HoldTest, ::testing::Values(1.0f / 144, 0.02f, 1.0f / 30, 0.25f));

using TimingTest = WorldTest;

TEST_F(TimingTest, RealWaitRunsUnderTimeScaleZero) {
    world.time().setTimeScale(0);
    auto& t = world.createObject("t").addComponent<Timer>();
    // The zero wait ends in frame 1, where the 0.1 s real wait begins. Five frames later, in frame
    // 6, comes the second mark, and frame 7 brings the third.
    t.startSequence(t.waits(0.0f, 0.1f));
    frames(1);
    ASSERT_EQ(t.marks.size(), 1u);  // a zero wait ends at the first sequence pass
    frames(4);
    EXPECT_EQ(t.marks.size(), 1u);
    frames(1);
    EXPECT_EQ(t.marks.size(), 2u);
    frames(1);
    EXPECT_EQ(t.marks.size(), 3u);
}

TEST_F(TimingTest, RepeatingCallsAndCancel) {
    auto& t = world.createObject("t").addComponent<Timer>();
    // The first call is due at 0.1 s and the rest 0.1 s apart, so the tenth falls on the last of
    // the 50 frames.
    t.invokeRepeating("Tick", 0.1f, 0.1f);
    frames(50);  // 1 s
    EXPECT_EQ(t.ticks, 10);
    EXPECT_TRUE(t.isInvoking("Tick"));
    t.cancelInvoke();
    frames(20);
    EXPECT_EQ(t.ticks, 10);
    EXPECT_FALSE(t.isInvoking("Tick"));
}

TEST_F(TimingTest, CallsAndSequencesDieWithTheirComponent) {
    auto& t = world.createObject("t").addComponent<Timer>();
    t.invoke("Tick", 0.1f);
    t.startSequence(t.waits(0.1f, 0));
    world.destroy(t.object());
    frames(20);
    // Asks the scheduler, since t refers to a component that is gone by now.
    EXPECT_EQ(world.scheduler().sequenceCount(), 0u);
}

TEST_F(TimingTest, SequencesStopWhenTheObjectIsDeactivated) {
    auto& t = world.createObject("t").addComponent<Timer>();
    t.startSequence(t.waits(0.1f, 0));
    t.object().setActive(false);
    // Activating the object again does not bring the stopped sequence back, though 20 frames are
    // 0.4 s and its wait was 0.1 s.
    t.object().setActive(true);
    frames(20);
    EXPECT_TRUE(t.marks.empty());
}

TEST_F(TimingTest, NestedSequenceResumesItsParent) {
    auto& t = world.createObject("t").addComponent<Timer>();
    t.startSequence(t.outer());
    EXPECT_EQ(t.marks, (std::vector<float>{0}));  // ran to its first wait inside the call
    // The inner wait of 0.1 s takes all 5 frames, so the parent has to resume in the same frame in
    // which its child ends.
    frames(5);
    EXPECT_EQ(t.marks, (std::vector<float>{0, 1, 2}));
}

TEST_F(TimingTest, StoppingFromInsideEndsAtTheNextWait) {
    auto& t = world.createObject("t").addComponent<Timer>();
    t.startSequence(t.selfStopping());
    frames(4);
    EXPECT_EQ(t.marks, (std::vector<float>{0, 1}));
    EXPECT_EQ(world.scheduler().sequenceCount(), 0u);
}

TEST_F(TimingTest, UnknownOperationIsLogged) {
    auto& t = world.createObject("t").addComponent<Timer>();
    t.invoke("Nope", 0.1f);
    EXPECT_EQ(logs.count("cannot invoke 'Nope'"), 1);
}

TEST_F(TimingTest, CaptureFramerateFixesGameTimePerFrame) {
    // At 50 frames a second each frame counts as 0.02 s of game time, whatever real delta it is
    // given: two make 0.04 s.
    world.time().setCaptureFramerate(50);
    frame(0.5f);
    frame(0.001f);
    EXPECT_FLOAT_EQ(world.time().time(), 0.04f);
    EXPECT_EQ(world.time().frameCount(), 2);
}

TEST_F(TimingTest, StepsPerFrameAreBounded) {
    Journal j;
    auto& r = world.createObject("r").addComponent<Recorder>();
    r.journal = &j;
    frame(5.0f);  // a long hitch: at most maximumDeltaTime of game time
    long steps = std::count(j.begin(), j.end(), "r.step");
    EXPECT_EQ(steps, static_cast<long>(world.time().maximumDeltaTime() / 0.02f));
    // The journal is a local that dies before the fixture's world, so the recorder must let go of
    // it first.
    r.journal = nullptr;
}

}  // namespace
}  // namespace yoink::test
