#pragma once
// Ready-made tweens. Each starts at once on the target's world manager (Tweens::of) and
// returns its handle for further setup (delay, ease, id, callbacks, loops).
//
// Start values are read when the delay is over, not when the tween is made (use from() to
// fix them now). The final value is written exactly: a move to (1, 2, 3) ends at (1, 2, 3).
// Transform tweens have the transform as their target: kill(transform) stops them, and they
// end silently when the object is destroyed.
#include <functional>

#include "engine/core/transform.h"
#include "engine/tween/tween.h"

namespace yoink::tween {

Tween move(Transform& t, Vec3 to, float duration);       // world position
Tween moveLocal(Transform& t, Vec3 to, float duration);  // local position
Tween scale(Transform& t, Vec3 to, float duration);      // local scale
Tween scale(Transform& t, float to, float duration);     // uniform local scale
Tween scaleX(Transform& t, float to, float duration);    // local scale x only

enum class RotateMode {
    Fast,   // the shortest way round to the end rotation
    Euler,  // the Euler angles themselves (a turn from 0 to 720 spins twice)
};
// To Euler angles in degrees (z, then x, then y); from() takes Euler angles too.
Tween rotate(Transform& t, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
Tween rotateLocal(Transform& t, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);

// Any value through a getter and a setter: alphas, fill amounts, a UI element's anchored
// position (a Vec2, or one float of it), a component's field. `target` (may be null) is
// watched for liveness and keys kill(target); without one the tween must not outlive what
// the functions touch. A null getter starts from the type's zero unless from() is given.
//   // A toast rising to y = 150 (the functions never run once `rect` is gone):
//   tween::value(world, [rect] { return rect->anchoredPosition.y; },
//                [rect](float y) { rect->anchoredPosition.y = y; }, 150, 0.5f, rect);
Tween value(World& world, std::function<float()> get, std::function<void(float)> set, float to, float duration,
            const Object* target = nullptr);
Tween value(World& world, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to, float duration,
            const Object* target = nullptr);
Tween value(World& world, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float duration,
            const Object* target = nullptr);
Tween value(World& world, std::function<Color()> get, std::function<void(Color)> set, Color to, float duration,
            const Object* target = nullptr);
// Only the alpha of a colour; r, g and b are kept as they are at each write.
Tween fade(World& world, std::function<Color()> get, std::function<void(Color)> set, float alpha, float duration,
           const Object* target = nullptr);

}  // namespace yoink::tween
