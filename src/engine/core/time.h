#pragma once
// Game time. Advanced only by World::frame; nothing in game logic reads the wall clock.
#include <cstdint>

namespace yoink {

class Time {
public:
    // Scaled game time at the start of this frame (inside a physics step: the fixed time).
    float time() const { return static_cast<float>(inStep_ ? fixedTime_ : time_); }
    // Scaled frame delta (inside a physics step: the fixed step).
    float deltaTime() const { return inStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    // Real seconds since start-up, as fed by the host (fixed steps when headless).
    float realtimeSinceStartup() const { return static_cast<float>(realTime_); }
    float fixedTime() const { return static_cast<float>(fixedTime_); }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    float smoothDeltaTime() const { return smoothDeltaTime_; }
    float timeScale() const { return timeScale_; }
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    std::int64_t frameCount() const { return frameCount_; }
    int targetFrameRate() const { return targetFrameRate_; }
    int captureFramerate() const { return captureFramerate_; }
    bool inFixedStep() const { return inStep_; }

    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    void setFixedDeltaTime(float s) { fixedDeltaTime_ = s > 0 ? s : fixedDeltaTime_; }
    // Caps the game time one frame may advance, which bounds the physics steps per frame.
    void setMaximumDeltaTime(float s) { maximumDeltaTime_ = s > 0 ? s : maximumDeltaTime_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    // With a rate > 0 every frame advances game time by exactly 1 / rate, whatever real time did.
    void setCaptureFramerate(int fps) { captureFramerate_ = fps < 0 ? 0 : fps; }
    // A hit-stop: the next `frames` frames advance no game time (no physics steps, game-time
    // waits or tweens) whatever the scale; unscaled and real time go on. Counted in frames, so
    // a run repeats whatever the wall clock did. A longer hold already running is kept.
    void holdFrames(int frames) { heldFrames_ = frames > heldFrames_ ? frames : heldFrames_; }
    int heldFrames() const { return heldFrames_; }

    // Engine side (World::frame).
    void beginFrame(float realDelta);
    // Number of fixed steps due this frame.
    int dueSteps() const;
    void enterStep();
    void exitStep();

private:
    double time_ = 0, fixedTime_ = 0, unscaledTime_ = 0, realTime_ = 0;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0, smoothDeltaTime_ = 0;
    float fixedDeltaTime_ = 0.02f, timeScale_ = 1, maximumDeltaTime_ = 1.0f / 3.0f;
    std::int64_t frameCount_ = 0;
    int targetFrameRate_ = -1, captureFramerate_ = 0, heldFrames_ = 0;
    bool inStep_ = false;
};

}  // namespace yoink
