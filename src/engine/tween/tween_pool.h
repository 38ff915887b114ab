#pragma once
// Internal: the tween records behind Tween handles and the Tweens manager.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/tween/tween.h"

namespace yoink {

struct TweenRecord {
    std::uint32_t slot = 0;
    std::uint32_t generation = 1;
    bool live = false;
    std::uint64_t bornInPass = 0;  // pass number it was started in (0: outside a pass)
    std::int64_t bornInFrame = 0;  // the world's frame count when it was started

    std::unique_ptr<TweenDriver> driver;
    const Object* target = nullptr;
    std::shared_ptr<bool> targetLife;  // null when there is no target

    TweenId id;
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    int loops = 1;
    std::int64_t loopsDone = 0;
    bool unscaled = false;
    bool started = false;
    float delayLeft = 0;
    float duration = 0;
    float position = 0;  // seconds into the current loop

    std::function<void()> onStart, onUpdate, onComplete;

    bool targetDead() const { return targetLife && !*targetLife; }
    bool onTarget(const Object& o) const { return target == &o && !targetDead(); }
};

struct TweenPool {
    std::deque<TweenRecord> slots;  // a deque: records stay put while callbacks start tweens
    std::vector<std::uint32_t> freeSlots;
    std::uint64_t pass = 0;  // the advance in progress, 0 outside
    std::uint64_t passCount = 0;
    std::size_t liveCount = 0;
    int busy = 0;                      // advances and kills in progress
    std::vector<std::uint32_t> dying;  // released, cleared once nothing is busy

    TweenRecord* find(std::uint32_t slot, std::uint32_t generation) {
        if (slot >= slots.size()) return nullptr;
        TweenRecord& r = slots[slot];
        return r.live && r.generation == generation ? &r : nullptr;
    }
    bool still(std::uint32_t slot, std::uint32_t generation) { return find(slot, generation) != nullptr; }

    // Ends the record: handles see it gone at once; its driver and callbacks are dropped,
    // and the slot reused, only when no advance or kill is running (sweep).
    void release(TweenRecord& r);
    void sweep();
    // Stops `r`; with complete (and a live target) writes the final value and fires
    // onComplete once.
    void kill(TweenRecord& r, bool complete);
};

}  // namespace yoink
