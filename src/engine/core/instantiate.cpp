// Instantiation: deep copies of templates and live objects.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/field_copy.h"
#include "engine/core/world.h"

namespace yoink {

namespace {
// Each original object and component with its copy; sorted by original for lookups once the
// structure is built (a flat table: a copy makes hundreds of entries and looks up a few).
using CloneMap = std::vector<std::pair<const Object*, Object*>>;

// What a copy of `o` puts in the map: its objects and components.
std::size_t entriesOf(const SceneObject& o) {
    std::size_t n = 1 + o.components().size();
    for (const auto& child : o.children()) n += entriesOf(*child);
    return n;
}

std::unique_ptr<SceneObject> cloneStructure(const SceneObject& src, CloneMap& map,
                                            std::vector<std::pair<Component*, Component*>>& pairs) {
    const auto& comps = src.components();
    auto copy = std::make_unique<SceneObject>(src.name(), comps.size(), src.children().size());
    copy->setTag(src.tag());
    copy->setLayer(src.layer());
    if (!src.activeSelf()) copy->setActive(false);  // detached: no hooks run
    map.emplace_back(&src, copy.get());
    map.emplace_back(comps[0].get(), &copy->transform());
    pairs.emplace_back(&copy->transform(), comps[0].get());
    for (std::size_t i = 1; i < comps.size(); ++i) {
        Component& original = *comps[i];
        Component& blank = copy->attach(original.makeBlank());
        blank.setEnabled(original.enabled());
        map.emplace_back(&original, &blank);
        pairs.emplace_back(&blank, &original);
    }
    for (auto& child : src.children()) {
        copy->addChild(cloneStructure(*child, map, pairs));
    }
    return copy;
}
}  // namespace

std::unique_ptr<SceneObject> World::copyTree(const SceneObject& original) {
    CloneMap map;
    std::vector<std::pair<Component*, Component*>> pairs;
    const std::size_t entries = entriesOf(original);
    map.reserve(entries);
    pairs.reserve(entries);
    auto copy = cloneStructure(original, map, pairs);
    const auto byOriginal = [](const auto& a, const auto& b) { return std::less<const Object*>()(a.first, b.first); };
    std::sort(map.begin(), map.end(), byOriginal);
    RemapFn remap = [&](Object* target) -> Object* {
        const std::pair<const Object*, Object*> key{target, nullptr};
        auto it = std::lower_bound(map.begin(), map.end(), key, byOriginal);
        return it != map.end() && it->first == target ? it->second : target;
    };
    for (auto& [dst, src] : pairs) copyFields(*dst, *src, remap);
    return copy;
}

SceneObject& World::instantiate(const SceneObject& original, SceneObject* parent) {
    auto copy = copyTree(original);
    if (!parent && original.parent()) {
        // A copy of a live child starts where the original is in the world.
        copy->transform().setLocalPosition(original.transform().position());
        copy->transform().setLocalRotation(original.transform().rotation());
        copy->transform().setLocalScale(original.transform().lossyScale());
    }
    SceneObject& ref = link(std::move(copy), parent);
    activateTree(ref);
    return ref;
}

SceneObject& World::instantiate(const SceneObject& original, Vec3 position, Quat rotation, SceneObject* parent) {
    SceneObject& ref = link(copyTree(original), parent);
    ref.transform().setPosition(position);
    ref.transform().setRotation(rotation);
    activateTree(ref);
    return ref;
}

}  // namespace yoink
