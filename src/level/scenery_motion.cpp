/*
 * Moves, turns, expires or holds objects from engine hooks. SineMove and AutoDestroy store their
 * starting position or time in onBegin, and onFrame measures from it.
 */
#include "level/scenery_motion.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"

namespace yoink {

float SineMove::simpleSine(float time, float period) { return std::sin(2.0f * 3.14159265358979f * time / period); }

void SineMove::onBegin() { startPos = transform().position(); }

void SineMove::onFrame() {
    // With duration 4 and offset 1 the sine is 1 at time 0, which puts the object at startPos +
    // values.
    float s = simpleSine(world().time().time() + offset, duration);
    transform().setPosition(startPos + s * values);
}

void Rotator::onFrame() { transform().rotate(vec3::down, rotationSpeed * world().time().deltaTime(), Space::Self); }

void AutoDestroy::onBegin() { startTime = world().time().time(); }

void AutoDestroy::onFrame() {
    if (world().time().time() > startTime + maxLifeSeconds) world().destroy(object());
}

void AudioInAnimation::onEnable() { transform().setParent(nullptr, true); }

void FreezeAllUntilCollision::onBegin() {
    if (auto* body = getComponent<Rigidbody>()) body->setConstraints(freeze::kAll);
}

void FreezeAllUntilCollision::onContact(const Contact&) {
    if (auto* body = getComponent<Rigidbody>()) body->setConstraints(freeze::kNone);
    // Removes this component alone, not the object, unlike AutoDestroy.
    world().destroy(*this);
}

}  // namespace yoink
