/*
 * Maps an Ease value to its curve and translates between eases and their names. evaluate handles
 * the ends and Linear itself and sends the other curves to tweeny through run, which asks for a
 * value between 0 and 1. The name lookups and fieldEnumNames share one table, so a name read
 * through one is understood by the others.
 */
#include "engine/tween/ease.h"

#include <tweeny/easing.h>

#include <array>

namespace yoink {

namespace {

using E = tweeny::easing;

// A new ease needs both an entry here and a case in evaluate. Without the entry easeName reports
// it as "Linear"; without the case it moves linearly.
constexpr EnumName kNames[] = {
    {"Linear", int(Ease::Linear)},
    {"InSine", int(Ease::InSine)},
    {"OutSine", int(Ease::OutSine)},
    {"InOutSine", int(Ease::InOutSine)},
    {"InQuad", int(Ease::InQuad)},
    {"OutQuad", int(Ease::OutQuad)},
    {"InOutQuad", int(Ease::InOutQuad)},
    {"InCubic", int(Ease::InCubic)},
    {"OutCubic", int(Ease::OutCubic)},
    {"InOutCubic", int(Ease::InOutCubic)},
    {"InQuart", int(Ease::InQuart)},
    {"OutQuart", int(Ease::OutQuart)},
    {"InOutQuart", int(Ease::InOutQuart)},
    {"InQuint", int(Ease::InQuint)},
    {"OutQuint", int(Ease::OutQuint)},
    {"InOutQuint", int(Ease::InOutQuint)},
    {"InExpo", int(Ease::InExpo)},
    {"OutExpo", int(Ease::OutExpo)},
    {"InOutExpo", int(Ease::InOutExpo)},
    {"InCirc", int(Ease::InCirc)},
    {"OutCirc", int(Ease::OutCirc)},
    {"InOutCirc", int(Ease::InOutCirc)},
    {"InElastic", int(Ease::InElastic)},
    {"OutElastic", int(Ease::OutElastic)},
    {"InOutElastic", int(Ease::InOutElastic)},
    {"InBack", int(Ease::InBack)},
    {"OutBack", int(Ease::OutBack)},
    {"InOutBack", int(Ease::InOutBack)},
    {"InBounce", int(Ease::InBounce)},
    {"OutBounce", int(Ease::OutBounce)},
    {"InOutBounce", int(Ease::InOutBounce)},
};

// A template because tweeny gives each curve its own type. Running from 0 to 1 makes the result a
// fraction that the caller can apply to any range.
template <class Curve>
float run(const Curve& c, float t) {
    return c.run(t, 0.0f, 1.0f);
}

}  // namespace

// Takes the elapsed fraction and returns the eased one. InQuad at 0.5 gives 0.25, so a value going
// from 10 to 20 stands at 12.5 halfway through.
float evaluate(Ease ease, float t) {
    // The end points are pinned: tweeny's Expo curves stop 0.001 short of them, and a tween
    // must land exactly on its end value.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return run(E::sinusoidalIn, t);
        case Ease::OutSine: return run(E::sinusoidalOut, t);
        case Ease::InOutSine: return run(E::sinusoidalInOut, t);
        case Ease::InQuad: return run(E::quadraticIn, t);
        case Ease::OutQuad: return run(E::quadraticOut, t);
        case Ease::InOutQuad: return run(E::quadraticInOut, t);
        case Ease::InCubic: return run(E::cubicIn, t);
        case Ease::OutCubic: return run(E::cubicOut, t);
        case Ease::InOutCubic: return run(E::cubicInOut, t);
        case Ease::InQuart: return run(E::quarticIn, t);
        case Ease::OutQuart: return run(E::quarticOut, t);
        case Ease::InOutQuart: return run(E::quarticInOut, t);
        case Ease::InQuint: return run(E::quinticIn, t);
        case Ease::OutQuint: return run(E::quinticOut, t);
        case Ease::InOutQuint: return run(E::quinticInOut, t);
        case Ease::InExpo: return run(E::exponentialIn, t);
        case Ease::OutExpo: return run(E::exponentialOut, t);
        case Ease::InOutExpo: return run(E::exponentialInOut, t);
        case Ease::InCirc: return run(E::circularIn, t);
        case Ease::OutCirc: return run(E::circularOut, t);
        case Ease::InOutCirc: return run(E::circularInOut, t);
        case Ease::InElastic: return run(E::elasticIn, t);
        case Ease::OutElastic: return run(E::elasticOut, t);
        case Ease::InOutElastic: return run(E::elasticInOut, t);
        // Back and Elastic curves leave the 0 to 1 range on the way, so callers must accept
        // results below 0 or above 1.
        case Ease::InBack: return run(E::backIn, t);
        case Ease::OutBack: return run(E::backOut, t);
        case Ease::InOutBack: return run(E::backInOut, t);
        case Ease::InBounce: return run(E::bounceIn, t);
        case Ease::OutBounce: return run(E::bounceOut, t);
        case Ease::InOutBounce: return run(E::bounceInOut, t);
    }
    // Reached only by a value that matches no enumerator, such as a bad cast. Leaving out a
    // default case lets compilers warn when a new ease is not handled.
    return t;
}

// The match is exact, including case: "InQuad" is found, "inquad" gives nullopt, and the caller
// decides what to use instead.
std::optional<Ease> easeFromName(std::string_view name) {
    for (const EnumName& n : kNames)
        if (n.name == name) return static_cast<Ease>(n.value);
    return std::nullopt;
}

// The returned view points into static data, so it stays valid after the call.
std::string_view easeName(Ease ease) {
    for (const EnumName& n : kNames)
        if (n.value == int(ease)) return n.name;
    // The fallback name agrees with evaluate, which also treats an unlisted value as linear.
    return "Linear";
}

// The parameter only selects the overload by type; its value is not used.
std::span<const EnumName> fieldEnumNames(Ease) { return kNames; }

}  // namespace yoink
