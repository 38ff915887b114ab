#pragma once
// Punches and shakes of a transform's local position, local scale or local rotation. They
// wobble around the value the transform has when they start and end exactly on it.
//
// vibrato: swings per second (at least one swing, or two shake stops, per tween; a shake
// makes at most 1000 stops).
// Punch: `punch` is the first swing's offset (degrees for rotations); the swings shrink to
// nothing by the end; elasticity 0..1 is how far each swing goes back behind the start
// (0: never behind, 1: as far behind as ahead).
// Shake: stops at random offsets of up to `strength` per axis; each stop heads back the other
// way, turned by up to `randomness` degrees (0: a straight back-and-forth, 180: anywhere);
// fadeOut shrinks the stops to nothing by the end. The offsets come from the world's seeded
// random source, drawn when the shake starts, unless a source is given.
#include <functional>

#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"

namespace yoink::tween {

Tween punchPosition(Transform& t, Vec3 punch, float duration, float vibrato = 10, float elasticity = 1);
Tween punchScale(Transform& t, Vec3 punch, float duration, float vibrato = 10, float elasticity = 1);
Tween punchRotation(Transform& t, Vec3 punch, float duration, float vibrato = 10, float elasticity = 1);

Tween shakePosition(Transform& t, float duration, Vec3 strength, float vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween shakeScale(Transform& t, float duration, Vec3 strength, float vibrato = 10, float randomness = 90,
                 bool fadeOut = true);
Tween shakeRotation(Transform& t, float duration, Vec3 strength, float vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
// The same strength on every axis.
Tween shakePosition(Transform& t, float duration, float strength, float vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween shakeScale(Transform& t, float duration, float strength, float vibrato = 10, float randomness = 90,
                 bool fadeOut = true);
Tween shakeRotation(Transform& t, float duration, float strength, float vibrato = 10, float randomness = 90,
                    bool fadeOut = true);

// A shake of an offset around zero, handed to `set` and zero again at the end: for what is not
// a transform (a camera's draw offset). It draws from `random`, which must outlive it, so a
// shake that only shows leaves the game's own source alone. `target` as for tween::value.
Tween shakeOffset(World& world, std::function<void(Vec3)> set, float duration, float strength, Random& random,
                  float vibrato = 10, float randomness = 90, bool fadeOut = true, const Object* target = nullptr);

}  // namespace yoink::tween
