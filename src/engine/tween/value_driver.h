/*
 * Moves a value between a start and an end by handing each interpolated result to a setter. The
 * start comes from setFrom if given, otherwise from the getter when the tween begins.
 */
#pragma once
// Internal: a driver that interpolates a value read and written through two functions.
#include <functional>
#include <utility>

#include "engine/tween/tween_driver.h"

namespace yoink {

// The factor is not clamped, so an ease that overshoots 1 carries the value past b.
inline float lerpValue(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 lerpValue(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
inline Vec3 lerpValue(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline Color lerpValue(Color a, Color b, float t) {
    return {lerpValue(a.r, b.r, t), lerpValue(a.g, b.g, t), lerpValue(a.b, b.b, t), lerpValue(a.a, b.a, t)};
}

template <class T>
class ValueDriver final : public TweenDriver {
public:
    ValueDriver(std::function<T()> get, std::function<void(T)> set, T end)
        : get_(std::move(get)), set_(std::move(set)), end_(end) {}

    void begin() override {
        if (!hasFrom_ && get_) start_ = get_();
    }
    void apply(float eased) override { set_(lerpValue(start_, end_, eased)); }
    // Writes the stored endpoint itself, since interpolating at 1 can miss it by rounding.
    void finish(bool atEnd) override { set_(atEnd ? end_ : start_); }
    // A value of another type is refused and changes nothing.
    bool setFrom(const TweenValue& v) override {
        const T* p = std::get_if<T>(&v);
        if (!p) return false;
        start_ = *p;
        hasFrom_ = true;
        set_(start_);
        return true;
    }

private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    T start_{};
    T end_;
    bool hasFrom_ = false;
};

}  // namespace yoink
