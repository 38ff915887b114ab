#pragma once
// What makes the autoplay bot play like a person (--autoplay --human): it waits a reaction time
// before pressing on something it has just noticed and before letting go of something it has
// aimed, steers by glances (a moving target is followed where it was a moment ago), presses a
// little off the point it aims at, drags no faster than a finger does and throws a little off
// where it means to. The bot's choices stay the plain bot's; this only holds them back and
// blurs them, from a random source of its own so that its draws do not shift the game's rolls.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"

namespace yoink {

class SceneObject;

struct HumanTraits {
    float reactionSeconds = 0.25f;                  // from noticing a target to the press: the mean ...
    float reactionSpread = 0.08f;                   // ... its standard deviation ...
    float reactionMin = 0.15f, reactionMax = 0.6f;  // ... and the bounds no hand goes past
    float pressError = 0.035f;                      // standard deviation of the press point, in screen heights
    float throwError = 0.06f;                       // of the point the throw aims at, in screen heights
    float dragSpeed = 0.8f;                         // fastest drag, in screen heights a second
    float lookInterval = 0.15f;                     // seconds between the glances that steer the finger
    float aimTolerance = 0.02f;                     // the finger this close to its goal counts as aimed
    float aimPatience = 1.0f;                       // game seconds at the hand before letting go aimed or not
};

class HumanPlayer {
public:
    // `screenHeight` in pixels scales the errors.
    HumanPlayer(std::uint64_t seed, float screenHeight, HumanTraits traits = {})
        : random_(seed), traits_(traits), height_(screenHeight) {}

    // True once `target` has been the thing to act on for a reaction time. A new target (and
    // every target after a let-go) draws a new reaction time, press error and throw error.
    bool reacted(SceneObject& target, float now);
    // The hand is free again: whatever comes next is noticed anew.
    void letGo() {
        noticed_ = {};
        lookedAt_ = -1;
        aimedAfter_ = -1;
    }
    // Where the eye last saw a thing now at `point`: refreshed once a glance.
    Vec2 look(Vec2 point, float now);
    // Where a press meant for `aim` lands.
    Vec2 pressAt(Vec2 aim) const { return aim + pressError_; }
    // The throw's goal as the eye judges it: `goal`, off by this press's throw error.
    Vec2 throwGoal(Vec2 goal) const { return goal + throwError_; }
    // The finger's next point on its way from `from` to `to`, `dt` seconds later.
    Vec2 drag(Vec2 from, Vec2 to, float dt) const;
    // Whether a held thing at the hand is let go now, `atHandFor` seconds after it arrived: a
    // reaction time after the finger first got near `goal`, or once patience runs out.
    bool readyToThrow(Vec2 finger, Vec2 goal, float atHandFor);

private:
    float normal(float mean, float deviation);
    float reactionTime();

    Random random_;
    HumanTraits traits_;
    float height_;
    Ref<SceneObject> noticed_;
    float noticedAt_ = 0, reaction_ = 0;
    Vec2 pressError_{0, 0}, throwError_{0, 0};
    Vec2 looked_{0, 0};
    float lookedAt_ = -1;
    float aimedAfter_ = -1, letGoReaction_ = 0;
};

}  // namespace yoink
