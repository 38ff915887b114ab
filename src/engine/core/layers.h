#pragma once
// Layers (0..31, matched by name in data) and the known tags.
#include <cstdint>
#include <string>
#include <string_view>

namespace yoink {

namespace layers {
inline constexpr int kDefault = 0;
inline constexpr int kIgnoreRaycast = 2;
inline constexpr int kUI = 5;
inline constexpr int kEnemy = 8;
inline constexpr int kDeadEnemy = 9;

// -1 when the name is unknown.
int byName(std::string_view name);
// Empty when the layer has no name.
std::string_view name(int layer);
// Adds a name for a free layer; false when the index or the name is taken.
bool define(int layer, std::string_view name);
// A culling / query mask of every layer.
inline constexpr std::uint32_t kAll = 0xffffffffu;
inline constexpr std::uint32_t mask(int layer) { return 1u << layer; }
}  // namespace layers

namespace tags {
inline constexpr std::string_view kUntagged = "Untagged";
inline constexpr std::string_view kCanGrab = "CanGrab";
inline constexpr std::string_view kNoDamage = "NoDamage";
inline constexpr std::string_view kPlayer = "Player";
inline constexpr std::string_view kUICamera = "UICamera";
inline constexpr std::string_view kGround = "Ground";
inline constexpr std::string_view kMainCamera = "MainCamera";

bool known(std::string_view tag);
void define(std::string_view tag);
}  // namespace tags

}  // namespace yoink
