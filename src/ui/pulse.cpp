/*
 * Swings an object's scale on a sine wave in unscaled time, around a base re-read whenever the
 * current scale is not the one set last frame.
 */
#include "ui/pulse.h"

#include <cmath>

#include "engine/core/world.h"

namespace yoink {

void Pulse::onBegin() {
    base = lastSet = transform().localScale();
    started = world().time().unscaledTime();
}

void Pulse::onFrame() {
    if (period <= 0) return;
    if (transform().localScale() != lastSet) base = transform().localScale();
    float t = world().time().unscaledTime() - started;
    float k = 1 + amount * std::sin(t / period * 6.2831853f);
    lastSet = base * k;
    transform().setLocalScale(lastSet);
}

}  // namespace yoink
