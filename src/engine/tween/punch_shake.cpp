/*
 * Builds tweens that swing a value about its rest and then put it back. A driver captures the base
 * in begin, works out its swings from the duration in resolveDuration, writes base plus offset in
 * apply and restores the base in finish. PunchDriver follows a fading sine along one vector, while
 * ShakeDriver walks through a table of random stops. The public functions only choose a channel or
 * a setter and start the matching driver.
 */
#include "engine/tween/punch_shake.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/random.h"
#include "engine/tween/tweens.h"

namespace yoink::tween {

namespace {

enum class Channel { Position, Scale, Rotation };

// Reads and writes the channel's base value and an offset from it.
struct Wobble {
    Ref<Transform> t;
    Channel channel;
    Vec3 basePosition{}, baseScale{};
    Quat baseRotation{1, 0, 0, 0};

    // Has to run before the first write, or the base would already contain an offset. It reads all
    // three values, whichever channel is in use.
    void capture() {
        basePosition = t->localPosition();
        baseScale = t->localScale();
        baseRotation = t->localRotation();
    }
    // Starts from the captured base each time, so offsets do not accumulate and other changes to
    // this channel during the tween are overwritten. The rotation offset is multiplied on the
    // right, which turns about the transform's own axes.
    void write(Vec3 offset) {
        if (!t) return;
        switch (channel) {
            case Channel::Position: t->setLocalPosition(basePosition + offset); break;
            case Channel::Scale: t->setLocalScale(baseScale + offset); break;
            case Channel::Rotation: t->setLocalRotation(baseRotation * eulerToQuat(offset)); break;
        }
    }
    // The exact start value, not base + a zero offset run through the rotation maths.
    void restore() {
        if (!t) return;
        switch (channel) {
            case Channel::Position: t->setLocalPosition(basePosition); break;
            case Channel::Scale: t->setLocalScale(baseScale); break;
            case Channel::Rotation: t->setLocalRotation(baseRotation); break;
        }
    }
};

// An offset with no base of its own: zero is the rest.
struct OffsetWobble {
    // Called without a test, so it must hold a function. It receives the whole offset, not a
    // change since the last call.
    std::function<void(Vec3)> set;
    void capture() {}
    void write(Vec3 offset) { set(offset); }
    void restore() { set(Vec3(0)); }
};

// Whole swings let a punch's sine end at zero: vibrato 10 over 0.25 s is 2.5, rounded to 3. The
// lower limit gives even a zero duration one swing; the upper one keeps the count within an int
// for ShakeDriver.
float swingCount(float vibrato, float duration) { return std::clamp(std::round(vibrato * duration), 1.0f, 1e6f); }

class PunchDriver final : public TweenDriver {
public:
    PunchDriver(Wobble w, Vec3 punch, float vibrato, float elasticity)
        : w_(std::move(w)), punch_(punch), vibrato_(vibrato), elasticity_(std::clamp(elasticity, 0.0f, 1.0f)) {}

    void begin() override { w_.capture(); }
    float resolveDuration(float given) override {
        swings_ = swingCount(vibrato_, given);
        return given;
    }
    void apply(float eased) override {
        const float t = std::clamp(eased, 0.0f, 1.0f);
        // With 5 swings, t = 0.05 is the first peak and gives 0.95 of the punch. At t = 0.15 the
        // sine is -1, so elasticity 0.5 gives -0.5 * 0.85 = -0.425. Elasticity 0 removes the
        // backward half altogether.
        float swing = std::sin(2.0f * 3.14159265f * swings_ * t);
        if (swing < 0) swing *= elasticity_;
        w_.write(punch_ * (swing * (1.0f - t)));
    }
    // Restores whatever the flag says, so a punch leaves no offset behind.
    void finish(bool) override { w_.restore(); }

private:
    Wobble w_;
    Vec3 punch_;
    float vibrato_, elasticity_;
    float swings_ = 1;
};

// Turns `v` by `degrees` about a random axis square to it.
Vec3 turnRandomly(Vec3 v, float degrees, Random& random) {
    Vec3 axis = glm::cross(v, random.onUnitSphere());
    // The cross product vanishes when the random vector lies along v. The fallback picks right, or
    // up when v is itself close to the x axis, so that the axis is not parallel to v.
    if (glm::dot(axis, axis) < 1e-8f) axis = glm::cross(v, std::abs(v.x) < 0.9f ? vec3::right : vec3::up);
    return angleAxis(degrees, axis) * v;
}

// Limits the swings; the table holds one entry more, up to 1001.
constexpr int kMaxStops = 1000;

// W supplies capture, write and restore, so the same shake serves a transform or a plain setter.
template <class W>
class ShakeDriver final : public TweenDriver {
public:
    ShakeDriver(W w, Vec3 strength, float vibrato, float randomness, bool fadeOut, Random& random)
        : w_(std::move(w)), strength_(strength), vibrato_(vibrato), randomness_(std::clamp(randomness, 0.0f, 180.0f)),
          fadeOut_(fadeOut), random_(random) {}

    void begin() override { w_.capture(); }
    // Draws the random stops once, so apply gives the same offset for the same progress. Calling
    // it again makes a new table.
    float resolveDuration(float given) override {
        // Stops: the start, the random ones, the start again. A very long shake gets fewer,
        // longer swings rather than an unbounded table.
        const int n = std::clamp(static_cast<int>(swingCount(vibrato_, given)), 2, kMaxStops);
        // Vibrato 10 over 0.5 s gives n = 5 and six stops: zero, four random ones with fades 0.8,
        // 0.6, 0.4 and 0.2, and zero. The minimum n of 2 ensures one random stop.
        stops_.assign(1, Vec3(0));
        Vec3 dir = random_.onUnitSphere();
        for (int i = 1; i < n; ++i) {
            // Each stop heads back across the rest, turned by up to randomness_ degrees; 0 keeps
            // the shake on one line.
            if (i > 1) dir = turnRandomly(-dir, random_.range(0.0f, randomness_), random_);
            const float fade = fadeOut_ ? 1.0f - static_cast<float>(i) / static_cast<float>(n) : 1.0f;
            // Multiplies per axis, so a zero in strength_ keeps that axis still.
            stops_.push_back(dir * strength_ * fade);
        }
        stops_.push_back(Vec3(0));
        return given;
    }
    void apply(float eased) override {
        const float t = std::clamp(eased, 0.0f, 1.0f);
        const float x = t * static_cast<float>(stops_.size() - 1);
        // Stops at the last segment, so t = 1 does not read past the table. With six stops, t =
        // 0.5 gives x = 2.5, halfway from stop 2 to 3; t = 1 gives i = 4 and f = 1, the closing
        // zero.
        const std::size_t i = std::min(static_cast<std::size_t>(x), stops_.size() - 2);
        const float f = x - static_cast<float>(i);
        w_.write(stops_[i] + (stops_[i + 1] - stops_[i]) * f);
    }
    void finish(bool) override { w_.restore(); }

private:
    W w_;
    Vec3 strength_;
    float vibrato_, randomness_;
    bool fadeOut_;
    // Held by reference, so the generator must outlive the driver.
    Random& random_;
    // Two zero stops keep size() - 2 valid and the offset zero before resolveDuration has run.
    std::vector<Vec3> stops_{Vec3(0), Vec3(0)};
};

// Linear replaces the default OutQuad, which would crowd the swings into the start.
Tween punch(Transform& t, Channel c, Vec3 amount, float duration, float vibrato, float elasticity) {
    return Tweens::of(t.world())
        .start(std::make_unique<PunchDriver>(Wobble{Ref<Transform>(t), c}, amount, vibrato, elasticity), duration, &t)
        .ease(Ease::Linear);
}

Tween shake(Transform& t, Channel c, float duration, Vec3 strength, float vibrato, float randomness, bool fadeOut) {
    Tweens& tweens = Tweens::of(t.world());
    return tweens
        .start(std::make_unique<ShakeDriver<Wobble>>(Wobble{Ref<Transform>(t), c}, strength, vibrato, randomness,
                                                     fadeOut, tweens.random()),
               duration, &t)
        .ease(Ease::Linear);
}

}  // namespace

Tween punchPosition(Transform& t, Vec3 p, float d, float v, float e) { return punch(t, Channel::Position, p, d, v, e); }
Tween punchScale(Transform& t, Vec3 p, float d, float v, float e) { return punch(t, Channel::Scale, p, d, v, e); }
Tween punchRotation(Transform& t, Vec3 p, float d, float v, float e) { return punch(t, Channel::Rotation, p, d, v, e); }

Tween shakePosition(Transform& t, float d, Vec3 s, float v, float r, bool f) {
    return shake(t, Channel::Position, d, s, v, r, f);
}
Tween shakeScale(Transform& t, float d, Vec3 s, float v, float r, bool f) {
    return shake(t, Channel::Scale, d, s, v, r, f);
}
Tween shakeRotation(Transform& t, float d, Vec3 s, float v, float r, bool f) {
    return shake(t, Channel::Rotation, d, s, v, r, f);
}
Tween shakePosition(Transform& t, float d, float s, float v, float r, bool f) {
    return shakePosition(t, d, Vec3(s), v, r, f);
}
Tween shakeScale(Transform& t, float d, float s, float v, float r, bool f) {
    return shakeScale(t, d, Vec3(s), v, r, f);
}
Tween shakeRotation(Transform& t, float d, float s, float v, float r, bool f) {
    return shakeRotation(t, d, Vec3(s), v, r, f);
}

// The setter gets offsets around zero and a final zero, so the caller adds them to its own base.
// The stops are drawn from the caller's random, not the one in Tweens.
Tween shakeOffset(World& world, std::function<void(Vec3)> set, float duration, float strength, Random& random,
                  float vibrato, float randomness, bool fadeOut, const Object* target) {
    return Tweens::of(world)
        .start(std::make_unique<ShakeDriver<OffsetWobble>>(OffsetWobble{std::move(set)}, Vec3(strength), vibrato,
                                                           randomness, fadeOut, random),
               duration, target)
        .ease(Ease::Linear);
}

}  // namespace yoink::tween
