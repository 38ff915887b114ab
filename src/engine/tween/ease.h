#pragma once
// Easing curves by name. A curve maps the progress of a tween (0..1) to the share of the way
// from start to end; Back and Elastic go beyond 0..1 on the way but every curve gives exactly
// 0 at 0 and 1 at 1.
#include <optional>
#include <span>
#include <string_view>

#include "engine/core/field_list.h"

namespace yoink {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The ease a tween gets when none is set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

float evaluate(Ease ease, float t);

// "OutBack" -> Ease::OutBack; nullopt for an unknown name (names are case-sensitive).
std::optional<Ease> easeFromName(std::string_view name);
std::string_view easeName(Ease ease);

// Names for the data loader, so an ease field reads "ease": "InOutSine".
std::span<const EnumName> fieldEnumNames(Ease);

}  // namespace yoink
