/*
 * Tests the tween engine through its public handles: values must land exactly on their ends,
 * completion must fire exactly once, and kills, dead targets, time scales and callbacks must not
 * disturb that. Most tests start a tween, step the world in frames of 0.02 s and compare frame
 * counts worked out by hand, so a change of the default step would break their numbers. Tables of
 * cases send many kinds of tween through one sequence of checks. Callbacks write into locals of
 * the test, which therefore have to outlive the tweens that hold them.
 */
#include <functional>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/tween/tween_shortcuts.h"
#include "engine/tween/tweens.h"
#include "world_fixture.h"

namespace yoink::test {
namespace {

class TweenTest : public WorldTest {
protected:
    Transform& make(Vec3 position = {0, 0, 0}, SceneObject* parent = nullptr) {
        Transform& t = world.createObject("Target", parent).transform();
        t.setLocalPosition(position);
        return t;
    }
    Tweens& tweens() { return Tweens::of(world); }
};

// Counts callbacks; tests read them after frames.
struct Calls {
    int starts = 0, updates = 0, completes = 0;
    // The callbacks capture this, so the Calls object must stay alive and in place for as long as
    // the tween can fire.
    Tween& watch(Tween& t) {
        return t.onStart([this] { ++starts; }).onUpdate([this] { ++updates; }).onComplete([this] { ++completes; });
    }
};

// ---- landing exactly, after the delay -------------------------------------------------------

struct Kind {
    const char* name;
    std::function<Tween(World&, Transform&)> start;  // ends on `end`
    std::function<Vec4(const Transform&)> read;      // the tweened value
    Vec4 end;
};

Vec4 v4(Vec3 v) { return Vec4(v, 0); }

// A target for value tweens: an "anchored position", an alpha, a fill amount.
struct Widget {
    Vec2 anchored{0, 0};
    Color color{1, 1, 1, 1};
    float fill = 0;
};
// Global because the table's lambdas capture nothing; each case resets it before starting.
Widget g_widget;

const Kind kKinds[] = {
    {"move",
     [](World&, Transform& t) {
         return tween::move(t, {1.25f, -2, 3.5f}, 0.5f);
     },
     [](const Transform& t) { return v4(t.position()); }, v4({1.25f, -2, 3.5f})},
    {"moveLocal",
     [](World&, Transform& t) {
         return tween::moveLocal(t, {0.1f, 0.2f, 0.3f}, 0.5f);
     },
     [](const Transform& t) { return v4(t.localPosition()); }, v4({0.1f, 0.2f, 0.3f})},
    {"scale",
     [](World&, Transform& t) {
         return tween::scale(t, {0.65f, 0.65f, 0.65f}, 0.5f);
     },
     [](const Transform& t) { return v4(t.localScale()); }, v4({0.65f, 0.65f, 0.65f})},
    {"scaleX", [](World&, Transform& t) { return tween::scaleX(t, 0.37f, 0.5f); },
     [](const Transform& t) { return v4(t.localScale()); }, v4({0.37f, 1, 1})},
    {"rotateLocal",
     [](World&, Transform& t) {
         return tween::rotateLocal(t, {42, 0, -180}, 0.5f);
     },
     [](const Transform& t) {
         Quat q = t.localRotation();
         return Vec4(q.x, q.y, q.z, q.w);
     },
     [] {
         // Built by the same conversion and normalisation that the landing is expected to use,
         // because the test compares the components exactly.
         Quat q = glm::normalize(eulerToQuat({42, 0, -180}));
         return Vec4(q.x, q.y, q.z, q.w);
     }()},
    {"anchored Vec2",
     [](World& w, Transform& t) {
         return tween::value(
             w, [] { return g_widget.anchored; }, [](Vec2 v) { g_widget.anchored = v; }, Vec2{0, 350}, 0.5f, &t);
     },
     [](const Transform&) { return Vec4(g_widget.anchored, 0, 0); }, Vec4(0, 350, 0, 0)},
    {"alpha",
     [](World& w, Transform& t) {
         return tween::fade(
             w, [] { return g_widget.color; }, [](Color c) { g_widget.color = c; }, 0.3f, 0.5f, &t);
     },
     [](const Transform&) { return Vec4(g_widget.color.r, g_widget.color.g, g_widget.color.b, g_widget.color.a); },
     Vec4(1, 1, 1, 0.3f)},
    {"float",
     [](World& w, Transform& t) {
         return tween::value(
             w, [] { return g_widget.fill; }, [](float v) { g_widget.fill = v; }, 0.7f, 0.5f, &t);
     },
     [](const Transform&) { return Vec4(g_widget.fill, 0, 0, 0); }, Vec4(0.7f, 0, 0, 0)},
};

// Includes curves that overshoot or swing around the end, where landing exactly cannot be taken
// from a value that merely came close.
const Ease kEases[] = {kDefaultEase, Ease::Linear, Ease::OutBack, Ease::InOutElastic, Ease::InExpo, Ease::OutBounce};

TEST_F(TweenTest, EveryKindLandsExactlyOnItsEndAfterItsDelay) {
    for (const Kind& k : kKinds)
        for (Ease e : kEases) {
            SCOPED_TRACE(std::string(k.name) + " " + std::string(easeName(e)));
            g_widget = {};
            SceneObject& parent = world.createObject("Parent");
            // The offset parent makes world and local positions differ, so a move that wrote the
            // local position, or a moveLocal that wrote the world one, would miss its end.
            parent.transform().setLocalPosition({5, 0, 0});
            Transform& t = make({0, 1, 0}, &parent);
            const Vec4 before = k.read(t);
            Calls calls;
            Tween tw = k.start(world, t).delay(0.3f).ease(e);
            calls.watch(tw);

            // The delay of 0.3 s is 15 frames: after 14 nothing has started, and the next one
            // starts the tween without moving the value yet.
            frames(14);
            EXPECT_EQ(calls.starts, 0);
            frame();  // the delay is over: the start value is written
            EXPECT_EQ(calls.starts, 1);
            EXPECT_EQ(k.read(t), before);
            // 0.5 s are 25 frames, counted from the frame that wrote the start value.
            frames(24);  // one frame short of 0.5 s
            EXPECT_TRUE(tw.active());
            EXPECT_EQ(calls.completes, 0);
            frame();
            EXPECT_EQ(k.read(t), k.end);
            EXPECT_FALSE(tw.active());
            EXPECT_EQ(calls.starts, 1);
            EXPECT_EQ(calls.completes, 1);
            // A finished tween must not write again.
            frames(3);
            EXPECT_EQ(k.read(t), k.end);
            world.destroyImmediate(parent);
        }
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEndsUnlessFromFixesItNow) {
    Transform& a = make({0, 0, 0});
    tween::move(a, {10, 0, 0}, 1).delay(0.2f).ease(Ease::Linear);
    frames(5);
    a.setPosition({4, 0, 0});  // moved during the delay: the tween starts from here
    // Five frames finish the 0.2 s delay and 25 more are half of the 1 s: halfway from 4 to 10 is
    // 7. Had the start been read at creation, the result would be 5.
    frames(5 + 25);
    EXPECT_NEAR(a.position().x, 7, 1e-4);

    // The door's from-rotation shows at once, through the whole delay.
    Transform& door = make();
    tween::rotateLocal(door, {35, 0, -180}, 1).from(Vec3{14, 0, -180}).delay(1.25f).ease(Ease::OutBack);
    const Quat shown = glm::normalize(eulerToQuat({14, 0, -180}));
    // Checked before any frame has run, so from() itself must have written the rotation.
    EXPECT_EQ(door.localRotation(), shown);
    // 60 frames are 1.2 s, just short of the 1.25 s delay.
    frames(60);
    EXPECT_EQ(door.localRotation(), shown);

    // A value of the wrong type is refused and reported.
    Transform& b = make({1, 1, 1});
    // A float cannot be the start of a Vec3 tween, so the position stays and one log line is
    // expected.
    tween::move(b, {2, 2, 2}, 1).from(0.5f);
    EXPECT_EQ(b.position(), Vec3(1, 1, 1));
    EXPECT_EQ(logs.count("[TWEEN] from()"), 1);
}

// ---- completion exactly once ------------------------------------------------------------------

TEST_F(TweenTest, OneHugeStepCompletesExactlyOnceOnTheFinalValue) {
    struct Case {
        const char* name;
        bool unscaled;
        int loops;
        LoopType type;
        float end;  // a yoyo with an even count ends back at the start (0)
    };
    const Case cases[] = {
        {"scaled", false, 1, LoopType::Restart, 5},     {"unscaled", true, 1, LoopType::Restart, 5},
        {"restart x3", false, 3, LoopType::Restart, 5}, {"yoyo x3", true, 3, LoopType::Yoyo, 5},
        {"yoyo x2", false, 2, LoopType::Yoyo, 0},
    };
    // Raises the cap on the frame step, which would otherwise cut the 100 s step down before the
    // tweens see it.
    world.time().setMaximumDeltaTime(1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float v = 0;
        Calls calls;
        Tween t = tween::value(
                      world, [&] { return v; }, [&](float x) { v = x; }, 5.0f, 0.5f)
                      .delay(0.25f)
                      .loops(c.loops, c.type)
                      .unscaled(c.unscaled)
                      .ease(Ease::OutElastic);
        calls.watch(t);
        // The longest case needs 0.25 s of delay and three loops of 0.5 s, 1.75 s in all, so this
        // single step must start, loop and complete it.
        frame(100);
        EXPECT_EQ(v, c.end);
        EXPECT_EQ(calls.starts, 1);
        EXPECT_EQ(calls.completes, 1);
        EXPECT_FALSE(t.active());
        t.kill(true);  // late kills of a finished tween change nothing
        tweens().killAll(true);
        frames(3, 100);
        EXPECT_EQ(calls.completes, 1);
        EXPECT_EQ(v, c.end);
    }
}

TEST_F(TweenTest, AKillWithCompleteInsideTheCompletionDoesNotFireItAgain) {
    float v = 0;
    int completes = 0;
    // Declared before it is assigned so that the completion callback can capture the handle of its
    // own tween.
    Tween t;
    t = tween::value(
            world, [&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.1f)
            .id("again")
            .onComplete([&] {
                ++completes;
                // Both kills arrive while the completion is still running, once by handle and once
                // by id; either could fire it a second time or recurse without end.
                t.kill(true);
                tweens().kill(TweenId{"again"}, true);
            });
    frames(10);
    EXPECT_EQ(completes, 1);
    t = tween::value(
            world, [&] { return v; }, [&](float x) { v = x; }, 2.0f, 0.1f)
            .onComplete([&] {
                ++completes;
                t.kill(true);
            });
    // Here the completion itself is caused by a kill, and the nested kill in the callback must
    // again do nothing: the count goes from 1 to 2, not further.
    t.kill(true);
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(v, 2.0f);
}

// ---- kills ----------------------------------------------------------------------------------

TEST_F(TweenTest, KillCompletesOrFreezesAsAskedAndOnlyTheChosenTweens) {
    enum class By { Handle, IntId, TextId, Target };
    struct Case {
        const char* name;
        By by;
        bool complete;
    };
    const Case cases[] = {
        {"handle, complete", By::Handle, true},  {"handle, freeze", By::Handle, false},
        {"int id, complete", By::IntId, true},   {"int id, freeze", By::IntId, false},
        {"text id, complete", By::TextId, true}, {"text id, freeze", By::TextId, false},
        {"target, complete", By::Target, true},  {"target, freeze", By::Target, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = make();
        Transform& other = make();
        Calls calls, otherCalls;
        Tween tw = tween::move(t, {10, 0, 0}, 1).ease(Ease::Linear).id(7);
        // Replaces the number 7 with a text id for the cases that kill by text.
        if (c.by == By::TextId) tw.id("count");
        calls.watch(tw);
        Tween bystander = tween::move(other, {10, 0, 0}, 1).ease(Ease::Linear).id(8);
        otherCalls.watch(bystander);
        frames(25);
        const Vec3 midway = t.position();
        // 25 linear frames are half of the 1 s, so x is halfway to 10.
        ASSERT_NEAR(midway.x, 5, 1e-3);

        // Starts at 1 because the kill by handle gives no count to store; the other three
        // overwrite it with the number of tweens they killed.
        int killed = 1;
        switch (c.by) {
            case By::Handle: tw.kill(c.complete); break;
            case By::IntId: killed = tweens().kill(TweenId{7}, c.complete); break;
            case By::TextId: killed = tweens().kill(TweenId{"count"}, c.complete); break;
            case By::Target: killed = tweens().kill(t, c.complete); break;
        }
        EXPECT_EQ(killed, 1);
        EXPECT_EQ(t.position(), c.complete ? Vec3(10, 0, 0) : midway);
        EXPECT_EQ(calls.completes, c.complete ? 1 : 0);
        EXPECT_FALSE(tweens().isTweening(t));
        // Further frames show that a frozen tween does not resume and a completed one does not
        // fire again.
        frames(10);
        EXPECT_EQ(t.position(), c.complete ? Vec3(10, 0, 0) : midway);
        EXPECT_EQ(calls.completes, c.complete ? 1 : 0);

        EXPECT_TRUE(bystander.active());
        EXPECT_EQ(otherCalls.completes, 0);
        // Ended here so that it does not run on into the next case.
        bystander.kill();
    }
}

TEST_F(TweenTest, KillWithCompleteBeforeTheDelayEndsStillLandsOnTheEnd) {
    Transform& t = make({1, 0, 0});
    Calls calls;
    Tween tw = tween::moveLocal(t, {3, 0, 0}, 1).delay(5);
    calls.watch(tw);
    frames(2);
    // Only 0.04 s of the 5 s delay have passed, so the tween has not yet read a start value when
    // it is told to complete.
    tweens().kill(t, true);
    EXPECT_EQ(t.localPosition(), Vec3(3, 0, 0));
    EXPECT_EQ(calls.completes, 1);
}

// ---- targets that die -----------------------------------------------------------------------

TEST_F(TweenTest, ATweenWhoseTargetDiedStopsSilently) {
    SceneObject& obj = world.createObject("Doomed");
    Transform& t = obj.transform();
    Calls calls;
    Tween moveIt = tween::move(t, {5, 0, 0}, 1);
    calls.watch(moveIt);
    float fill = 0;
    // This tween writes a plain float, so it is the &t at the end that ties it to the object's
    // life; without it the fill would run on to 1.
    Tween fillIt = tween::value(
                       world, [&] { return fill; }, [&](float v) { fill = v; }, 1.0f, 1, &t)
                       .onComplete([&] { ++calls.completes; });
    frames(10);
    const int updates = calls.updates;
    const float fillWhenDestroyed = fill;
    world.destroy(obj);
    frame();  // the target lives to the end of this frame
    frames(100);
    // destroy takes effect at the end of the frame, so exactly one more update is due after it.
    EXPECT_EQ(calls.updates, updates + 1);
    EXPECT_EQ(calls.completes, 0);
    EXPECT_FALSE(moveIt.active());
    EXPECT_FALSE(fillIt.active());
    EXPECT_EQ(tweens().activeCount(), 0u);
    EXPECT_GT(fill, fillWhenDestroyed);
    EXPECT_LT(fill, 1.0f);
    // Stopping for a dead target is normal and must not be logged.
    EXPECT_TRUE(logs.lines().empty());
}

TEST_F(TweenTest, KillWithCompleteOnADeadTargetCallsNothing) {
    SceneObject& obj = world.createObject("Doomed");
    int completes = 0;
    tween::scale(obj.transform(), 2, 1).id(1).onComplete([&] { ++completes; });
    world.destroyImmediate(obj);
    // The tween is still found by its id and counted as killed, but its completion is not called.
    EXPECT_EQ(tweens().kill(TweenId{1}, true), 1);
    EXPECT_EQ(completes, 0);
}

// ---- time -----------------------------------------------------------------------------------

// Starts a tween and a delayed call of the same length from its first onFrame.
class Starter : public Component {
    YOINK_COMPONENT(Starter)
public:
    std::int64_t tweenDone = -1, callDone = -1;

protected:
    void onFrame() override {
        // onFrame runs every frame, yet both timers must start just once and in the same frame.
        if (started_) return;
        started_ = true;
        // The setter ignores its value, since only the frame of completion matters here.
        tween::value(
            world(), nullptr, [](float) {}, 1.0f, 0.5f, this)
            .onComplete([this] { tweenDone = world().time().frameCount(); });
        invokeAfter(0.5f, [this] { callDone = world().time().frameCount(); });
    }

private:
    bool started_ = false;
};

TEST_F(TweenTest, ATweenStartedInAHookCountsFromThenLikeADelayedCall) {
    auto& s = world.createObject("Starter").addComponent<Starter>();
    frames(40);
    EXPECT_GT(s.callDone, 0);
    // Compares the two frame numbers with each other rather than with a fixed one, so the test
    // holds whichever frame the hook first runs in.
    EXPECT_EQ(s.tweenDone, s.callDone);
}

TEST_F(TweenTest, GameTimeTweensFollowTheTimeScaleAndUnscaledOnesDoNot) {
    Transform& scaled = make();
    Transform& real = make();
    tween::move(scaled, {1, 0, 0}, 0.5f).ease(Ease::Linear);
    tween::move(real, {1, 0, 0}, 0.5f).ease(Ease::Linear).unscaled();
    world.time().setTimeScale(0);
    frames(10);
    EXPECT_EQ(scaled.position().x, 0);
    // With game time stopped, ten real frames are 0.2 s of 0.5 s, which is 0.4 of the way.
    EXPECT_NEAR(real.position().x, 0.4f, 1e-5);
    world.time().setTimeScale(0.5f);
    // 20 frames at half speed give the scaled tween 0.2 s, again 0.4, while the unscaled one has
    // had 0.6 s in all and is finished.
    frames(20);
    EXPECT_NEAR(scaled.position().x, 0.4f, 1e-5);
    EXPECT_EQ(real.position().x, 1);
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilled) {
    Transform& t = make();
    int completes = 0;
    Tween tw = tween::moveLocal(t, {0, 2, 0}, 0.2f).ease(Ease::Linear).loops(-1, LoopType::Yoyo).onComplete([&] {
        ++completes;
    });
    float lowest = 10, highest = -10;
    for (int i = 0; i < 200; ++i) {
        frame();
        lowest = std::min(lowest, t.localPosition().y);
        highest = std::max(highest, t.localPosition().y);
    }
    EXPECT_TRUE(tw.active());
    EXPECT_EQ(completes, 0);
    // One pass takes 10 frames, 0.2 units each, so the extremes must come within one frame's step
    // of 0 and 2.
    EXPECT_LT(lowest, 0.21f);
    EXPECT_GT(highest, 1.79f);
    // An endless yoyo has no last loop to end on; completing it lands on the end value, not back
    // at the start.
    tw.kill(true);
    EXPECT_EQ(t.localPosition(), Vec3(0, 2, 0));
    EXPECT_EQ(completes, 1);
}

// ---- callbacks that start and kill tweens ---------------------------------------------------

TEST_F(TweenTest, CallbacksMayChainNewTweensAndKillTheirOwn) {
    // A count-down: each run restarts itself from its completion, three times.
    float angle = 0;
    int runs = 0;
    std::function<void()> countDown = [&] {
        // The first three calls each start a tween and the fourth, made by the third completion,
        // returns at once, hence 4 runs. Three tweens of 0.1 s fit well into the 30 frames.
        if (++runs > 3) return;
        tween::value(
            world, [&] { return angle; }, [&](float a) { angle = a; }, 1.57f, 0.1f)
            .from(7.85f)
            .ease(Ease::Linear)
            .id("count")
            .onComplete(countDown);
    };
    countDown();
    frames(30);
    EXPECT_EQ(runs, 4);
    EXPECT_EQ(angle, 1.57f);
    // The id is reused by each run, so this also shows that no earlier run was left behind.
    EXPECT_FALSE(tweens().isTweening(TweenId{"count"}));

    // A path-like follower that lets go mid-way from its own update.
    Transform& t = make();
    bool grabbed = false;
    int completes = 0;
    tween::move(t, {10, 0, 0}, 1)
        .ease(Ease::Linear)
        .onUpdate([&] {
            // Kills the tween while its own update callback is running, so the tween must stop
            // without completing.
            if (grabbed) tweens().kill(t, false);
        })
        .onComplete([&] { ++completes; });
    // 20 frames bring x to 4 and the next one to about 4.2, which is why letGo must stay below 5.
    frames(20);
    grabbed = true;
    frame();
    const Vec3 letGo = t.position();
    frames(60);
    EXPECT_EQ(t.position(), letGo);
    EXPECT_LT(letGo.x, 5);
    EXPECT_EQ(completes, 0);
}

}  // namespace
}  // namespace yoink::test
