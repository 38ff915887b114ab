#pragma once
// The tween manager: one per world, advanced in the world's tween phase (after delayed calls
// and sequences, before onLateFrame). Game code reaches it with Tweens::of(world), which adds
// it on first use; the shortcuts in tween_shortcuts.h do that for you.
//
// Targets: a tween started with a target (an Object: a transform, a component, a scene
// object) stops silently once that target has been destroyed: no callback of it runs again.
// A tween without a target runs until it ends or is killed; its callbacks must not reach
// objects that may die first.
//
// Mutation: tweens may be started and killed from anywhere, callbacks included. A tween
// started inside the tween phase makes its first step in the next frame.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/world.h"
#include "engine/tween/tween.h"

namespace yoink {

class Tweens final : public Subsystem {
public:
    explicit Tweens(World& world);
    ~Tweens() override;

    // The world's manager, added on first use.
    static Tweens& of(World& world);

    // Starts a tween of `duration` seconds on `driver`; `target` (may be null) is watched for
    // liveness and is the key of kill(target).
    Tween start(std::unique_ptr<TweenDriver> driver, float duration, const Object* target);

    // Kills every tween with this id / on this target. Returns how many were killed.
    // With complete, each jumps to its final value and fires onComplete.
    int kill(const TweenId& id, bool complete = false);
    int kill(const Object& target, bool complete = false);
    int killAll(bool complete = false);

    bool isTweening(const TweenId& id) const;
    bool isTweening(const Object& target) const;
    std::size_t activeCount() const;

    // Advances every tween: `scaled` seconds for game-time tweens, `unscaled` for the others.
    // The world's tween phase calls it with the frame's deltas, except for tweens started
    // during that frame: like a delayed call, a tween counts from the game time it was
    // started at. Tests and tools may call it directly (then every tween advances).
    void advance(float scaled, float unscaled);

    // The world's seeded random source (shakes draw from it, so runs repeat).
    Random& random() { return world_.random(); }
    World& world() { return world_; }

    void run(Phase phase, World& world) override;

private:
    void advance(float scaled, float unscaled, std::int64_t skipBornInFrame);
    World& world_;
    std::shared_ptr<TweenPool> pool_;
};

}  // namespace yoink
