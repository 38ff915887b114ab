/*
 * Checks the geometry of SplinePath by itself and then the tweens that carry a transform along
 * one. The geometry tests compare a curved and a straight path through the same points; the
 * fixture tests step the world in frames of 0.02 s and watch the transform, ending with a path
 * loaded from JSON text. A path tween starts at the transform's own position, so expected lengths
 * are computed with that start put in front of the waypoints.
 */
#include <string>

#include "engine/core/scene_object.h"
#include "engine/data/loader.h"
#include "engine/tween/path_tween.h"
#include "engine/tween/tweens.h"
#include "world_fixture.h"

namespace yoink::test {
namespace {

// The first point is the origin, where a new object stands, so the tween test can pass the other
// four as waypoints and still expect the length of the whole path.
const std::vector<Vec3> kPoints = {{0, 0, 0}, {2, 0, 1}, {3, 2, 0}, {5, 2, 2}, {5, 4, 4}};

TEST(SplinePath, PassesThroughEveryPointOnACurveMeasuredForEvenSpeed) {
    const SplinePath curve(kPoints);
    const SplinePath straight(kPoints, SplinePath::Type::Linear);
    float chords = 0;
    for (std::size_t i = 0; i < kPoints.size(); ++i) {
        SCOPED_TRACE(i);
        // distanceOf(i) is the distance along the path at which point i lies, so feeding it to
        // pointAt must give the point back.
        EXPECT_LT(glm::length(curve.pointAt(curve.distanceOf(i)) - kPoints[i]), 1e-5f);
        if (i > 0) chords += glm::length(kPoints[i] - kPoints[i - 1]);
    }
    // Distances outside the path are clamped to its ends.
    EXPECT_EQ(curve.pointAt(curve.length() + 1), kPoints.back());
    EXPECT_EQ(curve.pointAt(-1), kPoints.front());
    EXPECT_NEAR(straight.length(), chords, 1e-4);
    EXPECT_GT(curve.length(), chords);

    // Between points the curve bends away from the straight line.
    const float mid = (curve.distanceOf(1) + curve.distanceOf(2)) / 2;
    const float midStraight = (straight.distanceOf(1) + straight.distanceOf(2)) / 2;
    // Half the distance between points 1 and 2 is taken on each path separately, since the curve
    // is longer and the same distance would fall elsewhere.
    EXPECT_GT(glm::length(curve.pointAt(mid) - straight.pointAt(midStraight)), 0.05f);

    // Equal steps along the path cover about equal ground (ten pieces per segment).
    const float step = curve.length() / 200;
    // Evenness is judged by the straight distance between neighbouring samples, which may differ
    // from the step by a tenth. An unmeasured spline parameter would bunch the samples up in some
    // places and spread them in others.
    for (int i = 0; i < 200; ++i) {
        const float d = glm::length(curve.pointAt(step * float(i + 1)) - curve.pointAt(step * float(i)));
        ASSERT_NEAR(d, step, step * 0.1f) << i;
    }
}

TEST(SplinePath, RepeatedAndMissingPointsGiveShortOrEmptyPaths) {
    const SplinePath repeated({{1, 1, 1}, {1, 1, 1}, {3, 1, 1}});
    // The repeated point is dropped, which leaves (1,1,1) and (3,1,1), a length of 2.
    EXPECT_EQ(repeated.points().size(), 2u);
    EXPECT_NEAR(repeated.length(), 2, 1e-5);
    const SplinePath single({{1, 2, 3}});
    EXPECT_EQ(single.length(), 0);
    EXPECT_EQ(single.pointAt(5), Vec3(1, 2, 3));
    EXPECT_EQ(SplinePath({}).pointAt(1), Vec3(0));
}

class PathTweenTest : public WorldTest {
protected:
    Transform& make() { return world.createObject("Crate").transform(); }
};

TEST_F(PathTweenTest, SpeedBasedPathVisitsEveryWaypointAndLandsOnTheLast) {
    Transform& t = make();
    const std::vector<Vec3> waypoints(kPoints.begin() + 1, kPoints.end());
    PathOptions o;
    // With this set, the 4 passed to path is a speed in units per second, so the expected time is
    // the path length divided by 4.
    o.speedBased = true;
    int completes = 0;
    Tween tw = tween::path(t, waypoints, 4, o).onComplete([&] { ++completes; });
    const float seconds = SplinePath(kPoints).length() / 4;
    std::vector<float> nearest(waypoints.size(), 1e9f);
    int framesRun = 0;
    while (tw.active() && framesRun < 1000) {
        frame();
        ++framesRun;
        for (std::size_t i = 0; i < waypoints.size(); ++i)
            nearest[i] = std::min(nearest[i], glm::length(t.position() - waypoints[i]));
    }
    // The tween ends on a whole frame, so the time may be off by one frame of 0.02 s, plus a
    // little for rounding.
    EXPECT_NEAR(float(framesRun) * 0.02f, seconds, 0.021f);
    for (float d : nearest) EXPECT_LT(d, 4 * 0.02f);  // within one frame's travel
    EXPECT_EQ(t.position(), waypoints.back());
    EXPECT_EQ(completes, 1);
}

TEST_F(PathTweenTest, APathCanBeKilledMidWayAndStaysWhereItWasLeft) {
    Transform& t = make();
    int completes = 0;
    bool grabbed = false;
    // The shooter's rule: on each update, let go once the object is grabbed.
    tween::path(t, {{0, 0, 10}, {10, 0, 10}}, 2)
        .onUpdate([&] {
            // The kill comes from inside the tween's own update; false leaves the transform where
            // that update put it.
            if (grabbed) Tweens::of(world).kill(t, false);
        })
        .onComplete([&] { ++completes; });
    // 50 frames are 1 s of the 2 s, so the object is well away from both ends when it is let go.
    frames(50);
    grabbed = true;
    frame();
    const Vec3 left = t.position();
    EXPECT_GT(glm::length(left), 1);
    EXPECT_LT(glm::length(left - Vec3(10, 0, 10)), glm::length(Vec3(10, 0, 10)) - 1);
    frames(100);
    EXPECT_EQ(t.position(), left);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(Tweens::of(world).isTweening(t));
}

TEST_F(PathTweenTest, LookAheadTurnsTheObjectAlongItsWay) {
    Transform& t = make();
    PathOptions o;
    o.lookAhead = 0.05f;
    tween::path(t, {{0, 0, 0}, {10, 0, 0}}, 1, o).ease(Ease::Linear);
    t.setPosition({0, 0, 0});
    // After 0.2 s of 1 s the object is on its way along +x, so its forward axis must have turned
    // from its initial direction to vec3::right.
    frames(10);
    EXPECT_NEAR(glm::dot(t.forward(), vec3::right), 1, 1e-4);
}

TEST_F(PathTweenTest, AnAuthoredPathLoadsItsEaseByNameAndPlays) {
    ComponentRegistry registry;
    // The registry has to know the TweenPath type before the loader meets it in the template.
    registerTweenComponents(registry);
    DataLoader loader(world, registry);
    ASSERT_TRUE(loader.loadTemplateText(R"({"template": "Launcher", "root": {"name": "Launcher", "components": [
        {"type": "TweenPath", "waypoints": [[0, 1, 0], [0, 1, 4]], "duration": 2, "speedBased": true,
         "ease": "InOutSine"}]}})",
                                        "launcher.json"))
        << ::testing::PrintToString(loader.errors());
    SceneObject& launcher = world.instantiate(*world.findTemplate("Launcher"));
    auto* path = launcher.getComponent<TweenPath>();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->ease, Ease::InOutSine);
    Transform& t = make();
    Tween tw = path->play(t);
    frames(10);
    // The path runs from the origin through both waypoints at 2 units per second. Its chords add
    // up to 5, so it takes a little over 2.5 s, and the 210 frames (4.2 s) run past the end.
    EXPECT_NEAR(tw.duration(), SplinePath({{0, 0, 0}, {0, 1, 0}, {0, 1, 4}}).length() / 2, 1e-5);
    frames(200);
    EXPECT_EQ(t.position(), Vec3(0, 1, 4));
}

}  // namespace
}  // namespace yoink::test
