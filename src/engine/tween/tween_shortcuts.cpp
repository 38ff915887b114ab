/*
 * Builds the ready-made tweens for transforms, plain values and colour alpha. Moves, scales,
 * values and fades are reduced to a getter and a setter that startValue() wraps in a ValueDriver,
 * while rotations have a driver of their own because they can blend in two ways. Both routes end
 * in Tweens::start(), which gets the driver, the duration and the target object the tween is tied
 * to.
 */
#include "engine/tween/tween_shortcuts.h"

#include <memory>

#include "engine/core/scene_object.h"
#include "engine/tween/tweens.h"
#include "engine/tween/value_driver.h"

namespace yoink::tween {

namespace {

// With a null target the tween is tied to no object, so whatever get and set refer to has to stay
// valid for as long as the tween runs.
template <class T>
Tween startValue(World& world, std::function<T()> get, std::function<void(T)> set, T to, float duration,
                 const Object* target) {
    return Tweens::of(world).start(std::make_unique<ValueDriver<T>>(std::move(get), std::move(set), to), duration,
                                   target);
}

// Transforms are reached through a Ref so a driver never writes to a dead one, even if
// someone keeps the driver past its tween.
template <class T, class Get, class Set>
Tween onTransform(Transform& t, T to, float duration, Get get, Set set) {
    Ref<Transform> ref(t);
    // The getter reads through ref without a check and depends on the manager not calling drivers
    // of dead targets; the setter does check.
    return startValue<T>(
        t.world(), [ref, get] { return get(*ref); },
        [ref, set](T v) {
            if (ref) set(*ref, v);
        },
        to, duration, &t);
}

// Keeps both ends as quaternions and as Euler angles, because Fast blends the former and other
// modes the latter. local_ decides whether the local or the world rotation is read and written.
class RotateDriver final : public TweenDriver {
public:
    RotateDriver(Ref<Transform> t, Vec3 euler, RotateMode mode, bool local)
        : t_(std::move(t)), endEuler_(euler), endQ_(eulerToQuat(euler)), mode_(mode), local_(local) {}

    void begin() override {
        // setFrom() has already fixed the start; reading the target here would overwrite it.
        if (hasFrom_) return;
        startQ_ = local_ ? t_->localRotation() : t_->rotation();
        startEuler_ = quatToEuler(startQ_);
    }
    void apply(float e) override {
        // slerp takes the shorter way round: from 0 to 270 degrees about one axis, Fast turns 90
        // degrees backwards, while the Euler blend goes through all 270. A full 360 does not move
        // at all in Fast.
        write(mode_ == RotateMode::Fast ? glm::slerp(startQ_, endQ_, e)
                                        : eulerToQuat(startEuler_ + (endEuler_ - startEuler_) * e));
    }
    // Writes the stored end rotations directly, so no rounding from the blend remains.
    void finish(bool atEnd) override { write(atEnd ? endQ_ : startQ_); }
    bool setFrom(const TweenValue& v) override {
        const Vec3* euler = std::get_if<Vec3>(&v);
        if (!euler) return false;
        // The angles are kept as given, beyond a full turn too: from 720 to 0 about one axis makes
        // two turns in the Euler blend. A quaternion alone would lose them.
        startEuler_ = *euler;
        startQ_ = eulerToQuat(*euler);
        hasFrom_ = true;
        write(startQ_);
        return true;
    }

private:
    void write(Quat q) {
        if (!t_) return;
        if (local_) t_->setLocalRotation(q);
        else t_->setRotation(q);
    }
    Ref<Transform> t_;
    Vec3 startEuler_{}, endEuler_;
    Quat startQ_{1, 0, 0, 0}, endQ_;
    RotateMode mode_;
    bool local_;
    bool hasFrom_ = false;
};

Tween startRotate(Transform& t, Vec3 euler, float duration, RotateMode mode, bool local) {
    return Tweens::of(t.world()).start(std::make_unique<RotateDriver>(Ref<Transform>(t), euler, mode, local), duration,
                                       &t);
}

}  // namespace

Tween move(Transform& t, Vec3 to, float duration) {
    return onTransform<Vec3>(
        t, to, duration, [](Transform& x) { return x.position(); }, [](Transform& x, Vec3 v) { x.setPosition(v); });
}

Tween moveLocal(Transform& t, Vec3 to, float duration) {
    return onTransform<Vec3>(
        t, to, duration, [](Transform& x) { return x.localPosition(); },
        [](Transform& x, Vec3 v) { x.setLocalPosition(v); });
}

Tween scale(Transform& t, Vec3 to, float duration) {
    return onTransform<Vec3>(
        t, to, duration, [](Transform& x) { return x.localScale(); }, [](Transform& x, Vec3 v) { x.setLocalScale(v); });
}

Tween scale(Transform& t, float to, float duration) { return scale(t, Vec3(to), duration); }

Tween scaleX(Transform& t, float to, float duration) {
    return onTransform<float>(
        t, to, duration, [](Transform& x) { return x.localScale().x; },
        [](Transform& x, float v) {
            // The scale is read again on each write, so changes made to y or z during the tween
            // are kept.
            Vec3 s = x.localScale();
            s.x = v;
            x.setLocalScale(s);
        });
}

Tween rotate(Transform& t, Vec3 euler, float duration, RotateMode mode) {
    return startRotate(t, euler, duration, mode, false);
}

Tween rotateLocal(Transform& t, Vec3 euler, float duration, RotateMode mode) {
    return startRotate(t, euler, duration, mode, true);
}

Tween value(World& world, std::function<float()> get, std::function<void(float)> set, float to, float duration,
            const Object* target) {
    return startValue<float>(world, std::move(get), std::move(set), to, duration, target);
}

Tween value(World& world, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to, float duration,
            const Object* target) {
    return startValue<Vec2>(world, std::move(get), std::move(set), to, duration, target);
}

Tween value(World& world, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float duration,
            const Object* target) {
    return startValue<Vec3>(world, std::move(get), std::move(set), to, duration, target);
}

Tween value(World& world, std::function<Color()> get, std::function<void(Color)> set, Color to, float duration,
            const Object* target) {
    return startValue<Color>(world, std::move(get), std::move(set), to, duration, target);
}

Tween fade(World& world, std::function<Color()> get, std::function<void(Color)> set, float alpha, float duration,
           const Object* target) {
    // An empty getter counts as alpha 0, so the fade then starts from fully transparent.
    auto getAlpha = [get] { return get ? get().a : 0.0f; };
    auto setAlpha = [get, set](float a) {
        // Fetches the current colour for each write and replaces just its alpha, so a tint changed
        // in mid-fade survives. Without a getter the other channels come from a default Color.
        Color c = get ? get() : Color{};
        c.a = a;
        set(c);
    };
    return startValue<float>(world, getAlpha, setAlpha, alpha, duration, target);
}

}  // namespace yoink::tween
