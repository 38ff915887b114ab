#pragma once
// The game's own tags and layers, beside the engine's in the same namespaces so game code names
// them all alike. assets/project.json declares them to the engine at start-up; the numbers here
// are the ones it gives (tests/game checks that they agree).
#include <string_view>

#include "engine/core/layers.h"

namespace yoink {

namespace layers {
inline constexpr int kUI = 5;
inline constexpr int kEnemy = 8;
inline constexpr int kDeadEnemy = 9;
}  // namespace layers

namespace tags {
inline constexpr std::string_view kCanGrab = "CanGrab";
inline constexpr std::string_view kNoDamage = "NoDamage";
inline constexpr std::string_view kPlayer = "Player";
inline constexpr std::string_view kUICamera = "UICamera";
inline constexpr std::string_view kGround = "Ground";
}  // namespace tags

}  // namespace yoink
