#pragma once
// A handle on one running tween. Handles are cheap to copy and safe to keep: once the tween
// has finished or been killed (or its manager is gone) every call is a no-op and active()
// is false.
//
// Set a tween up right after creating it, in the same frame:
//   tween::scale(t, {2, 2, 2}, 0.3f).delay(0.1f).ease(Ease::OutBack).onComplete([] { ... });
// Setters chain; they change a tween that has already started only where noted.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "engine/tween/ease.h"
#include "engine/tween/tween_driver.h"

namespace yoink {

struct TweenPool;
struct TweenRecord;

enum class LoopType {
    Restart,  // every loop runs start -> end
    Yoyo,     // every other loop runs end -> start
};

// A tween's group name for kills: none, a number or a text.
using TweenId = std::variant<std::monostate, int, std::string>;

class Tween {
public:
    Tween() = default;

    // Game seconds to wait before starting (unscaled seconds with unscaled()).
    Tween& delay(float seconds);
    Tween& ease(Ease e);
    // An unknown name logs a warning and keeps the current ease.
    Tween& ease(std::string_view name);
    Tween& id(int id);
    Tween& id(std::string id);
    // `count` runs in all; -1 loops forever (it never completes unless killed with complete).
    Tween& loops(int count, LoopType type = LoopType::Restart);
    // Runs on unscaled time: ignores the time scale (pause menus, toasts).
    Tween& unscaled(bool on = true);
    // Starts from `value` instead of the target's current state, and writes it now, before
    // the delay runs. A value of the wrong type logs an error and changes nothing.
    Tween& from(const TweenValue& value);

    // Callbacks run inside the tween phase of the frame. onStart: once, when the delay is
    // over. onUpdate: after every write of a value, the last one included. onComplete: once,
    // after the final value is written, even when one frame overshoots the end by far; not
    // on a kill without complete. None of them runs once the target has died.
    Tween& onStart(std::function<void()> fn);
    Tween& onUpdate(std::function<void()> fn);
    Tween& onComplete(std::function<void()> fn);

    bool active() const;
    // True once the delay is over.
    bool started() const;
    // Seconds since the start (within the current loop); 0 during the delay.
    float elapsed() const;
    float duration() const;

    // Stops the tween. With complete: the final value is written and onComplete fires.
    void kill(bool complete = false);

private:
    friend class Tweens;
    Tween(std::weak_ptr<TweenPool> pool, std::uint32_t slot, std::uint32_t generation)
        : pool_(std::move(pool)), slot_(slot), generation_(generation) {}
    TweenRecord* record() const;

    std::weak_ptr<TweenPool> pool_;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace yoink
