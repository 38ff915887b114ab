#include <gtest/gtest.h>

#include "engine/app/frame_times.h"

namespace yoink::app {
namespace {

TEST(FrameStats, MeanAndNearestRankP99) {
    struct Case {
        std::vector<double> periods;
        int frames;
        double mean, p99;
    } cases[] = {
        {{}, 0, 0, 0},
        {{0.010}, 1, 10, 10},
        // 99 fast frames and one slow: the slow one is above the 99th percentile ...
        {[] {
             std::vector<double> v(99, 0.016);
             v.push_back(0.100);
             return v;
         }(),
         100, 16.84, 16},
        // ... two slow ones in a hundred and one: the nearest rank reaches one of them.
        {[] {
             std::vector<double> v(99, 0.016);
             v.push_back(0.100);
             v.push_back(0.050);
             return v;
         }(),
         101, 17.17, 50},
    };
    for (const Case& c : cases) {
        FrameStats s = frameStats(c.periods);
        EXPECT_EQ(s.frames, c.frames);
        EXPECT_NEAR(s.meanMs, c.mean, 0.01);
        EXPECT_NEAR(s.p99Ms, c.p99, 1e-9);
    }
}

TEST(FrameClock, CountsOnlyFramesThatBeginPastTheWarmUpOnTheHostsClock) {
    FrameClock clock(1.0);
    clock.startAt(100, 0);
    clock.frameEndedAt(100.5, 0.5);  // the slow first frame (a load)
    clock.frameEndedAt(101.0, 1.0);  // began at 0.5 s: still warming up
    // Past the host's first second; the wall clock's periods are what is measured.
    for (int i = 1; i <= 10; ++i) clock.frameEndedAt(101.0 + 0.02 * i, 1.0 + 0.1 * i);
    EXPECT_EQ(clock.framesRun(), 12);
    FrameStats s = clock.stats();
    EXPECT_EQ(s.frames, 10);
    EXPECT_NEAR(s.meanMs, 20, 1e-6);
    EXPECT_NEAR(s.p99Ms, 20, 1e-6);
}

}  // namespace
}  // namespace yoink::app
