/*
 * Keeps the layer names and tags of the process in function-local statics, built on first use with
 * the engine's own entries. Layer names sit in 32 slots where an empty string marks a free one;
 * tags are a set, so declaring one twice changes nothing. Entries are added but not renamed or
 * removed.
 */
#include "engine/core/layers.h"

#include <array>
#include <set>

namespace yoink {

namespace {
std::array<std::string, 32>& layerNames() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[layers::kDefault] = "Default";
        n[layers::kIgnoreRaycast] = "Ignore Raycast";
        return n;
    }();
    return names;
}

std::set<std::string, std::less<>>& tagSet() {
    static std::set<std::string, std::less<>> set{std::string(tags::kUntagged), std::string(tags::kMainCamera)};
    return set;
}
}  // namespace

int layers::byName(std::string_view n) {
    auto& names = layerNames();
    // Unnamed slots are skipped, so an empty name gives -1 instead of the first free slot.
    for (int i = 0; i < 32; ++i)
        if (!names[i].empty() && names[i] == n) return i;
    return -1;
}

std::string_view layers::name(int layer) {
    if (layer < 0 || layer >= 32) return {};
    return layerNames()[layer];
}

bool layers::define(int layer, std::string_view n) {
    if (layer < 0 || layer >= 32 || n.empty()) return false;
    // Tested before the taken checks: (0, "Default") succeeds, while (5, "Default") fails because
    // byName finds 0.
    if (layerNames()[layer] == n) return true;
    if (!layerNames()[layer].empty() || byName(n) >= 0) return false;
    layerNames()[layer] = std::string(n);
    return true;
}

bool tags::known(std::string_view tag) { return tagSet().contains(tag); }
bool tags::define(std::string_view tag) {
    if (tag.empty()) return false;
    tagSet().emplace(tag);
    return true;
}

}  // namespace yoink
