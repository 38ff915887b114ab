#pragma once
// Runs the world with no window: a fixed frame step, as fast as the CPU allows. The windowed
// host runs the very same World::frame.
#include <functional>

namespace yoink {

class World;

class HeadlessHost {
public:
    // 60 frames a game second by default.
    explicit HeadlessHost(World& world, float frameStep = 1.0f / 60.0f) : world_(world), step_(frameStep) {}

    float frameStep() const { return step_; }
    // Runs up to n frames; stops early when the world is asked to quit. Returns frames run.
    // `afterFrame`, when given, runs after each one (a clock).
    int runFrames(int n, const std::function<void()>& afterFrame = {});
    // Runs until `done` holds after a frame (true), the game quits or maxFrames pass (false).
    bool runUntil(const std::function<bool()>& done, int maxFrames);

private:
    World& world_;
    float step_;
};

}  // namespace yoink
