#pragma once
// Layers (0..31, matched by name in data) and tags. The engine names only what it uses itself:
// the default layer, the layer ray casts skip by default, the untagged tag and the main camera's
// tag. A game declares its own (engine/data/tags_and_layers.h reads them from its data) before
// any data that names them loads; an undeclared name in data is an error.
//
// One table per process, like the rest of a project's settings: written at start-up, read by the
// loader and by whoever looks a name up. Not for use from several threads.
#include <cstdint>
#include <string>
#include <string_view>

namespace yoink {

namespace layers {
inline constexpr int kDefault = 0;
inline constexpr int kIgnoreRaycast = 2;

// -1 when the name is unknown.
int byName(std::string_view name);
// Empty when the layer has no name.
std::string_view name(int layer);
// Names a free layer; naming a layer again with the name it has is fine. False when the index is
// out of range or either the index or the name is taken otherwise.
bool define(int layer, std::string_view name);
// A culling / query mask of every layer.
inline constexpr std::uint32_t kAll = 0xffffffffu;
inline constexpr std::uint32_t mask(int layer) { return 1u << layer; }
}  // namespace layers

namespace tags {
inline constexpr std::string_view kUntagged = "Untagged";
inline constexpr std::string_view kMainCamera = "MainCamera";

bool known(std::string_view tag);
// False for an empty name; declaring a known tag again is fine.
bool define(std::string_view tag);
}  // namespace tags

}  // namespace yoink
