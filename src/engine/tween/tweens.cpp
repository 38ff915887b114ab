/*
 * Keeps tween records in a pool of reusable slots and moves the live ones forward by a time step.
 * start fills a slot and hands back a handle made of slot and generation; advance then passes
 * records to step, which waits out the delay, has the driver write values and fires callbacks.
 * Ending or killing a tween goes through release, which retires its generation at once but leaves
 * the clean-up to sweep. Callbacks may start and kill tweens midway, so Busy holds sweep back
 * until the outermost operation is over.
 */
#include "engine/tween/tweens.h"

#include <cmath>
#include <utility>

#include "engine/tween/tween_pool.h"

namespace yoink {

namespace {

// Same slack as delayed calls: 25 frames of 0.02 s end a 0.5 s tween.
constexpr float kSlack = 1e-5f;

// Loops count from 0, and unless the type is Restart the odd ones run backward. Three such loops
// end on loop 2, forward; two end on loop 1, backward.
bool goesForward(const TweenRecord& r, std::int64_t loop) { return r.loopType == LoopType::Restart || loop % 2 == 0; }

// Direction of the last loop: a yoyo with an even number of loops ends back at the start.
bool endsForward(const TweenRecord& r) { return r.loops < 0 || goesForward(r, r.loops - 1); }

// Guards nest: a kill made from a callback inside advance raises the count to 2 and sweeps nothing
// when it returns. Without this, release could destroy a driver or callback that is still running.
struct Busy {
    TweenPool& pool;
    explicit Busy(TweenPool& p) : pool(p) { ++pool.busy; }
    ~Busy() {
        if (--pool.busy == 0) pool.sweep();
    }
};

// The driver begins before the duration is resolved, so the result can depend on the start value
// just read. A negative, infinite or NaN duration becomes 0, which ends the tween in its first
// step.
void begin(TweenRecord& r) {
    r.started = true;
    r.driver->begin();
    float d = r.driver->resolveDuration(r.duration);
    r.duration = std::isfinite(d) && d > 0 ? d : 0;
}

}  // namespace

// ---- pool ----------------------------------------------------------------------------------

void TweenPool::release(TweenRecord& r) {
    // A repeated release does nothing, so liveCount drops once and the slot is queued once.
    if (!r.live) return;
    r.live = false;
    ++r.generation;
    --liveCount;
    dying.push_back(r.slot);
    if (busy == 0) sweep();
}

void TweenPool::sweep() {
    for (std::uint32_t s : dying) {
        TweenRecord& r = slots[s];
        r.driver.reset();
        r.targetLife.reset();
        r.target = nullptr;
        r.id = {};
        r.onStart = r.onUpdate = r.onComplete = nullptr;
        freeSlots.push_back(s);
    }
    dying.clear();
}

void TweenPool::kill(TweenRecord& r, bool complete) {
    if (!r.live) return;
    Busy busyNow(*this);
    if (!complete || r.targetDead()) {
        release(r);
        return;
    }
    // A tween killed during its delay still has to read its start value before it can finish;
    // onStart does not fire on this path.
    if (!r.started) begin(r);
    r.driver->finish(endsForward(r));
    auto done = std::move(r.onComplete);
    release(r);
    if (done) done();
}

// ---- manager -------------------------------------------------------------------------------

Tweens::Tweens(World& world) : world_(world), pool_(std::make_shared<TweenPool>()) {}

Tweens::~Tweens() {
    for (TweenRecord& r : pool_->slots) pool_->release(r);
}

Tweens& Tweens::of(World& world) {
    if (auto* t = world.subsystem<Tweens>()) return *t;
    return world.addSubsystem<Tweens>(world);
}

Tween Tweens::start(std::unique_ptr<TweenDriver> driver, float duration, const Object* target) {
    TweenPool& p = *pool_;
    std::uint32_t slot;
    if (!p.freeSlots.empty()) {
        slot = p.freeSlots.back();
        p.freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(p.slots.size());
        p.slots.emplace_back().slot = slot;
    }
    TweenRecord& r = p.slots[slot];
    const std::uint32_t generation = r.generation;
    // The reset wipes the previous tween's setup, but the generation must survive it: release has
    // already raised it, so handles to the old tween do not match the new one.
    r = TweenRecord{};
    r.slot = slot;
    r.generation = generation;
    r.live = true;
    r.bornInPass = p.pass;
    r.bornInFrame = world_.time().frameCount();
    r.driver = std::move(driver);
    r.target = target;
    if (target) r.targetLife = target->lifeToken();
    r.duration = std::isfinite(duration) && duration > 0 ? duration : 0;
    ++p.liveCount;
    return Tween(pool_, slot, generation);
}

namespace {
template <class Match>
int killWhere(TweenPool& p, bool complete, Match&& match) {
    // Collect first: completions may start tweens that match too, and those live on.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> hits;
    for (TweenRecord& r : p.slots)
        if (r.live && match(r)) hits.emplace_back(r.slot, r.generation);
    Busy busy(p);
    int n = 0;
    // The lookup skips hits that an earlier completion has already killed, so they are not
    // counted.
    for (auto [slot, generation] : hits)
        if (TweenRecord* r = p.find(slot, generation)) {
            p.kill(*r, complete);
            ++n;
        }
    return n;
}
}  // namespace

int Tweens::kill(const TweenId& id, bool complete) {
    if (std::holds_alternative<std::monostate>(id)) return 0;
    return killWhere(*pool_, complete, [&](const TweenRecord& r) { return r.id == id; });
}

int Tweens::kill(const Object& target, bool complete) {
    return killWhere(*pool_, complete, [&](const TweenRecord& r) { return r.onTarget(target); });
}

int Tweens::killAll(bool complete) {
    return killWhere(*pool_, complete, [](const TweenRecord&) { return true; });
}

bool Tweens::isTweening(const TweenId& id) const {
    if (std::holds_alternative<std::monostate>(id)) return false;
    for (const TweenRecord& r : pool_->slots)
        if (r.live && !r.targetDead() && r.id == id) return true;
    return false;
}

bool Tweens::isTweening(const Object& target) const {
    for (const TweenRecord& r : pool_->slots)
        if (r.live && r.onTarget(target)) return true;
    return false;
}

// Includes tweens whose target has died but which have not been stepped since; isTweening leaves
// those out.
std::size_t Tweens::activeCount() const { return pool_->liveCount; }

void Tweens::run(Phase phase, World& world) {
    if (phase == Phase::Tweens)
        advance(world.time().deltaTime(), world.time().unscaledDeltaTime(), world.time().frameCount());
}

namespace {

// Needs a duration above 0. Backward loops mirror the time before easing, so they retrace the same
// curve: a quarter of the way in, a backward loop evaluates the ease at 0.75.
void applyAt(TweenRecord& r) {
    const bool forward = goesForward(r, r.loopsDone);
    const float t = r.position / r.duration;
    r.driver->apply(evaluate(r.ease, forward ? t : 1 - t));
}

// One tween's share of a frame.
void step(TweenPool& p, TweenRecord& r, float dt) {
    // Copied up front because a callback may kill this tween, after which the record no longer
    // carries this generation.
    const std::uint32_t slot = r.slot, generation = r.generation;
    if (r.targetDead()) {
        p.release(r);
        return;
    }
    if (!r.started) {
        if (r.delayLeft - dt > kSlack) {
            r.delayLeft -= dt;
            return;
        }
        // Time beyond the delay counts towards the tween: with 0.01 s of delay left and a 0.02 s
        // step, it starts 0.01 s in. The clamp covers a delay ended early by the slack.
        dt = std::max(0.0f, dt - r.delayLeft);
        r.delayLeft = 0;
        begin(r);
        if (auto fn = std::move(r.onStart)) {
            fn();
            if (!p.still(slot, generation)) return;
        }
    }

    r.position += dt;
    if (r.duration > 0 && r.position < r.duration - kSlack) {
        applyAt(r);
        if (r.onUpdate) r.onUpdate();
        return;
    }
    // A zero duration skips this branch and ends at once, even with endless loops.
    if (r.duration > 0 && r.loops != 1) {
        // Whole loops this frame ran through; a huge step may cover many.
        const double cycles = std::max(1.0, std::floor((static_cast<double>(r.position) + kSlack) / r.duration));
        if (r.loops < 0 || static_cast<double>(r.loopsDone) + cycles < r.loops) {
            r.loopsDone += static_cast<std::int64_t>(cycles);
            // With a duration of 0.5 and a position of 1.2, two loops are done and 0.2 s carries
            // over. The clamp matters when the slack counted a loop slightly early, which would
            // leave a negative position.
            r.position = std::max(0.0f, static_cast<float>(r.position - cycles * r.duration));
            applyAt(r);
            if (r.onUpdate) r.onUpdate();
            return;
        }
    }
    // The end: exact final value, one last update, then the completion.
    r.driver->finish(endsForward(r));
    // An onUpdate that kills the tween here also cancels its onComplete.
    if (r.onUpdate) {
        r.onUpdate();
        if (!p.still(slot, generation)) return;
    }
    auto done = std::move(r.onComplete);
    p.release(r);
    if (done) done();
}

}  // namespace

void Tweens::advance(float scaled, float unscaled) { advance(scaled, unscaled, -1); }

void Tweens::advance(float scaled, float unscaled, std::int64_t skipBornInFrame) {
    TweenPool& p = *pool_;
    Busy busy(p);
    p.pass = ++p.passCount;
    // Slots appended by callbacks lie beyond n and are not visited. A new tween placed in a free
    // slot further on is, so bornInPass has to exclude it.
    const std::size_t n = p.slots.size();
    for (std::size_t i = 0; i < n; ++i) {
        TweenRecord& r = p.slots[i];
        if (r.live && r.bornInPass != p.pass && r.bornInFrame != skipBornInFrame)
            step(p, r, r.unscaled ? unscaled : scaled);
    }
    p.pass = 0;
}

}  // namespace yoink
