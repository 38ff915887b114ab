#pragma once
// The headless world every engine and game test starts from.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace yoink::test {

class WorldTest : public ::testing::Test {
protected:
    World world;
    log::Capture logs;

    // The log goes to the capture only; a failing test prints what was logged.
    WorldTest() { log::setStderr(false); }
    void TearDown() override {
        if (HasFailure())
            for (const auto& l : logs.lines()) std::printf("  log: %s\n", l.text.c_str());
    }

    // Runs n frames of `dt` real seconds each (0.02 s by default: one physics step a frame).
    void frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) world.frame(dt);
    }
    void frame(float dt = 0.02f) { world.frame(dt); }
};

}  // namespace yoink::test
