/*
 * Looks the tween up afresh on each call of a handle, through a weak pointer to the pool plus a
 * slot and generation. A vanished pool, a released record or a reused slot with another generation
 * all yield null, and the call then changes nothing. Setters write straight into the record and
 * return the handle for chaining.
 */
#include "engine/tween/tween.h"

#include <cassert>

#include "engine/core/log.h"
#include "engine/tween/tween_pool.h"

namespace yoink {

TweenRecord* Tween::record() const {
    auto pool = pool_.lock();
    return pool ? pool->find(slot_, generation_) : nullptr;
}

Tween& Tween::delay(float seconds) {
    // Ignored once the tween has started; a negative delay becomes 0.
    if (auto* r = record(); r && !r->started) r->delayLeft = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::ease(Ease e) {
    if (auto* r = record()) r->ease = e;
    return *this;
}

Tween& Tween::ease(std::string_view name) {
    if (auto e = easeFromName(name)) return ease(*e);
    log::warnf("[TWEEN] unknown ease '{}'", name);
    return *this;
}

Tween& Tween::id(int value) {
    if (auto* r = record()) r->id = value;
    return *this;
}

Tween& Tween::id(std::string value) {
    if (auto* r = record()) r->id = std::move(value);
    return *this;
}

Tween& Tween::loops(int count, LoopType type) {
    if (auto* r = record()) {
        // Any negative count becomes -1, which means forever, and 0 becomes a single run.
        r->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        r->loopType = type;
    }
    return *this;
}

Tween& Tween::unscaled(bool on) {
    if (auto* r = record()) r->unscaled = on;
    return *this;
}

Tween& Tween::from(const TweenValue& value) {
    // The driver writes the value to the target at once, so a dead target has to be ruled out
    // first.
    if (auto* r = record(); r && !r->targetDead())
        if (!r->driver->setFrom(value)) log::error("[TWEEN] from(): the value's type does not fit this tween");
    return *this;
}

Tween& Tween::onStart(std::function<void()> fn) {
    if (auto* r = record()) r->onStart = std::move(fn);
    return *this;
}

Tween& Tween::onUpdate(std::function<void()> fn) {
    if (auto* r = record()) r->onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
    if (auto* r = record()) r->onComplete = std::move(fn);
    return *this;
}

bool Tween::active() const { return record() != nullptr; }

bool Tween::started() const {
    auto* r = record();
    return r && r->started;
}

float Tween::elapsed() const {
    auto* r = record();
    return r ? r->position : 0;
}

float Tween::duration() const {
    auto* r = record();
    return r ? r->duration : 0;
}

void Tween::kill(bool complete) {
    // Keeps the pool alive for the whole call, since completing the tween can run a callback that
    // drops the pool's other owners.
    auto pool = pool_.lock();
    if (!pool) return;
    if (auto* r = pool->find(slot_, generation_)) pool->kill(*r, complete);
}

}  // namespace yoink
