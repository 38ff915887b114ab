/*
 * Starts a shake, a flash and a sound together, then runs the first two down on separate timers.
 * Play() sets the timers and onLateFrame() spends them, putting the target back and hiding the
 * flash when each ends.
 */
#include "engine/fx/feedbacks.h"

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/data/component_registry.h"

namespace yoink {

void Feedbacks::fields(FieldList& f) {
    f("shakeTarget", shakeTarget);
    f("shakeStrength", shakeStrength);
    f("shakeDuration", shakeDuration);
    f("flash", flash);
    f("flashDuration", flashDuration);
    f("sound", sound);
}

void Feedbacks::Play() {
    if (shakeTarget && shakeDuration > 0) {
        // A shake already running keeps its resting point.
        if (shakeLeft_ <= 0) shakeRest_ = shakeTarget->localPosition();
        shakeLeft_ = shakeDuration;
    }
    if (flash && flashDuration > 0) {
        flash->setActive(true);
        flashLeft_ = flashDuration;
    }
    if (sound) sound->play();
}

void Feedbacks::onLateFrame() {
    float dt = world().time().deltaTime();
    if (shakeLeft_ > 0 && shakeTarget) {
        shakeLeft_ -= dt;
        if (shakeLeft_ <= 0) {
            shakeTarget->setLocalPosition(shakeRest_);
        } else {
            // Strength fades linearly with the time left: 0.15 over 0.35 s gives 0.03 when 0.07 s
            // remain.
            float amount = shakeStrength * (shakeLeft_ / shakeDuration);
            Vec3 offset = world().random().insideUnitSphere() * amount;
            // Offsetting from the resting point, not the current position, keeps the random steps
            // from adding up to a drift.
            shakeTarget->setLocalPosition(shakeRest_ + offset);
        }
    }
    if (flashLeft_ > 0) {
        flashLeft_ -= dt;
        if (flashLeft_ <= 0 && flash) flash->setActive(false);
    }
}

void registerFxComponents(ComponentRegistry& registry) { registry.add<Feedbacks>(); }

}  // namespace yoink
