/*
 * Advances the game clocks once per frame: beginFrame moves time_ ahead, dueSteps counts the whole
 * fixed steps by which fixedTime_ lags behind it, and each enterStep then consumes one until
 * exitStep.
 */
#include "engine/core/time.h"

#include <algorithm>

namespace yoink {

void Time::beginFrame(float realDelta) {
    realDelta = std::max(realDelta, 0.0f);
    realTime_ += realDelta;
    float step = captureFramerate_ > 0 ? 1.0f / static_cast<float>(captureFramerate_) : realDelta;
    unscaledDeltaTime_ = step;
    unscaledTime_ += step;
    // The cap applies before the scale: at scale 2, a 1 s frame advances 2/3 s.
    deltaTime_ = std::min(step, maximumDeltaTime_) * timeScale_;
    if (heldFrames_ > 0) {
        --heldFrames_;
        deltaTime_ = 0;
    }
    time_ += deltaTime_;
    smoothDeltaTime_ = frameCount_ <= 1 ? deltaTime_ : smoothDeltaTime_ + (deltaTime_ - smoothDeltaTime_) * 0.2f;
    ++frameCount_;
}

int Time::dueSteps() const {
    // A small tolerance keeps 0.02 s frames from drifting into 0- or 2-step frames.
    double span = time_ - fixedTime_ + 1e-7;
    return span <= 0 ? 0 : static_cast<int>(span / fixedDeltaTime_);
}

void Time::enterStep() {
    fixedTime_ += fixedDeltaTime_;
    inStep_ = true;
}

void Time::exitStep() { inStep_ = false; }

}  // namespace yoink
