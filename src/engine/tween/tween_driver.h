#pragma once
// What a tween moves. The manager owns the timing (delay, ease, loops, callbacks); a driver
// only reads a start state and writes values. Write one to tween something the shortcuts do
// not cover; the manager never calls a driver whose target has died.
#include <variant>

#include "engine/core/math.h"

namespace yoink {

// A start value given with Tween::from().
using TweenValue = std::variant<float, Vec2, Vec3, Color>;

class TweenDriver {
public:
    virtual ~TweenDriver() = default;
    // Once, when the delay is over (or when a kill completes a tween that never started):
    // read the start state from the target.
    virtual void begin() {}
    // The tween's length in seconds once begun; `given` is the length it was created with
    // (a speed-based path turns a speed into a duration here).
    virtual float resolveDuration(float given) { return given; }
    // Writes the state at `eased`: 0 is the start, 1 the end; Back and Elastic go beyond.
    virtual void apply(float eased) = 0;
    // Writes the exact final state: the end, or the start for a yoyo that ends going back.
    virtual void finish(bool atEnd) = 0;
    // Start from `value` rather than from the target's state, and write it at once.
    // False when the value's type is not the driver's.
    virtual bool setFrom(const TweenValue&) { return false; }
};

}  // namespace yoink
