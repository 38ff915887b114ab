#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/scene_load.h"
#include "engine/core/time.h"

namespace yoink {

namespace {
// Frame deltas are floats: 25 frames of 0.02 s add up to a hair under 0.5 s. Without slack a
// 0.5 s wait would end one frame late.
constexpr double kTimeSlack = 1e-5;
}  // namespace

Scheduler::~Scheduler() {
    for (auto& r : sequences_)
        if (r.root) r.root.destroy();
}

void Scheduler::invoke(Component& owner, std::string operation, std::function<void()> fn, double due, float interval) {
    calls_.push_back({Ref<Component>(owner), &owner, std::move(operation), std::move(fn), due, interval, nextOrder_++});
}

void Scheduler::cancel(const Component& owner) {
    for (auto& c : calls_)
        if (c.ownerKey == &owner) c.cancelled = true;
}

void Scheduler::cancel(const Component& owner, std::string_view operation) {
    for (auto& c : calls_)
        if (c.ownerKey == &owner && c.operation == operation) c.cancelled = true;
}

bool Scheduler::isInvoking(const Component& owner, std::string_view operation) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return !c.cancelled && c.ownerKey == &owner && c.owner && (operation.empty() || c.operation == operation);
    });
}

void Scheduler::start(Component& owner, Sequence sequence, const Time& time) {
    Sequence::Handle h = sequence.release();
    if (!h) return;
    if (!driveGuarded(h, time)) return;
    sequences_.push_back({Ref<Component>(owner), &owner, h, time.frameCount()});
}

void Scheduler::stopSequences(const Component& owner) {
    for (auto& r : sequences_)
        if (r.ownerKey == &owner && r.root) {
            if (r.root == current_) {
                currentStopped_ = true;
            } else {
                r.root.destroy();
            }
            r.root = {};
        }
    if (!running_) std::erase_if(sequences_, [](const Running& r) { return !r.root; });
}

void Scheduler::fixDeadline(Sequence::Handle leaf, const Time& time) {
    auto& p = leaf.promise();
    if (!p.fresh) return;
    p.fresh = false;
    switch (p.wait) {
        case Sequence::WaitKind::Game: p.amount += time.time(); break;
        case Sequence::WaitKind::Real: p.amount += time.unscaledTime(); break;
        case Sequence::WaitKind::Frame: p.frame = time.frameCount(); break;
        default: break;
    }
}

bool Scheduler::ready(Sequence::Handle leaf, const Time& time) {
    auto& p = leaf.promise();
    switch (p.wait) {
        case Sequence::WaitKind::None: return true;
        case Sequence::WaitKind::Game: return time.time() + kTimeSlack >= p.amount;
        case Sequence::WaitKind::Real: return time.unscaledTime() + kTimeSlack >= p.amount;
        case Sequence::WaitKind::Frame: return time.frameCount() > p.frame;
        case Sequence::WaitKind::Until: return !p.until || p.until();
        case Sequence::WaitKind::Load: return !p.load || p.load->isDone();
    }
    return true;
}

bool Scheduler::drive(Sequence::Handle root, const Time& time) {
    for (;;) {
        Sequence::Handle leaf = root;
        while (leaf.promise().child) leaf = leaf.promise().child;
        fixDeadline(leaf, time);
        if (!leaf.done()) {
            if (!ready(leaf, time)) return true;
            leaf.promise().wait = Sequence::WaitKind::None;
            leaf.resume();
            if (!leaf.done()) {
                // It waits again, or started a nested sequence: fix that deadline and stop.
                Sequence::Handle l = leaf;
                while (l.promise().child) l = l.promise().child;
                fixDeadline(l, time);
                return true;
            }
        }
        // The leaf ended: hand control back to its parent at once.
        if (leaf == root) return false;
        Sequence::Handle parent = leaf.promise().parent;
        parent.promise().child = {};
        leaf.destroy();
        parent.promise().wait = Sequence::WaitKind::None;
    }
}

bool Scheduler::driveGuarded(Sequence::Handle root, const Time& time) {
    Sequence::Handle outer = std::exchange(current_, root);
    bool outerStopped = std::exchange(currentStopped_, false);
    bool alive = drive(root, time);
    bool stopped = currentStopped_;
    current_ = outer;
    currentStopped_ = outerStopped;
    // Ended, or stopped from inside itself: the frame goes now, never while it runs.
    if (stopped || !alive) {
        root.destroy();
        return false;
    }
    return true;
}

void Scheduler::run(const Time& time) {
    running_ = true;
    const double now = time.time() + kTimeSlack;
    // Delayed calls: the due ones in (due, order) order. Calls are only appended or marked while
    // this runs (erasing waits for the end), so their indices stay valid.
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < calls_.size(); ++i)
        if (!calls_[i].cancelled && calls_[i].due <= now) due.push_back(i);
    std::sort(due.begin(), due.end(), [&](std::size_t a, std::size_t b) {
        return calls_[a].due != calls_[b].due ? calls_[a].due < calls_[b].due : calls_[a].order < calls_[b].order;
    });
    for (std::size_t i : due) {
        if (calls_[i].cancelled) continue;
        Component* owner = calls_[i].owner.get();
        if (!owner || owner->destroyRequested()) {
            calls_[i].cancelled = true;
            continue;
        }
        std::function<void()> fn = calls_[i].fn;  // the call may add calls and move the vector
        if (calls_[i].interval < 0) calls_[i].cancelled = true;
        else calls_[i].due += std::max(calls_[i].interval, 1e-6f);
        fn();
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled || !c.owner; });

    // Sequences started during this pass already ran to their first wait.
    const std::size_t count = sequences_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Running& r = sequences_[i];
        if (!r.root) continue;
        Component* owner = r.owner.get();
        if (!owner || owner->destroyRequested()) {
            r.root.destroy();
            r.root = {};
            continue;
        }
        if (r.startedFrame == time.frameCount()) continue;
        Sequence::Handle h = r.root;
        // The vector may grow inside; index again afterwards.
        if (!driveGuarded(h, time)) sequences_[i].root = {};
    }
    std::erase_if(sequences_, [](const Running& r) { return !r.root; });
    running_ = false;
}

}  // namespace yoink
