// Instantiation: deep copies of templates and live objects.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/field_copy.h"
#include "engine/core/world.h"

namespace yoink {

namespace {
// Each original object and component with its copy, in an open-addressed table sized for the
// whole tree up front: a copy makes hundreds of entries and looks up a few, and sorting them
// for a binary search cost more than the lookups.
class CloneMap {
public:
    explicit CloneMap(std::size_t entries) {
        std::size_t size = 16;
        while (size < entries * 2) size *= 2;
        slots_.resize(size);
    }
    void add(const Object* original, Object* copy) { slots_[find(original)] = {original, copy}; }
    // The copy of `original`, or `original` itself when it lies outside the copied tree.
    Object* operator()(Object* original) const {
        const auto& slot = slots_[find(original)];
        return slot.first ? slot.second : original;
    }

private:
    // The slot holding `key`, or the empty one where it would go.
    std::size_t find(const Object* key) const {
        const std::size_t mask = slots_.size() - 1;
        // Objects are at least 16 bytes apart: the low bits say nothing.
        std::size_t i = ((reinterpret_cast<std::uintptr_t>(key) >> 4) * 0x9E3779B97F4A7C15ull >> 40) & mask;
        while (slots_[i].first && slots_[i].first != key) i = (i + 1) & mask;
        return i;
    }
    std::vector<std::pair<const Object*, Object*>> slots_;
};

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
    map.add(&src, copy.get());
    map.add(comps[0].get(), &copy->transform());
    pairs.emplace_back(&copy->transform(), comps[0].get());
    for (std::size_t i = 1; i < comps.size(); ++i) {
        Component& original = *comps[i];
        Component& blank = copy->attach(original.makeBlank());
        blank.setEnabled(original.enabled());
        map.add(&original, &blank);
        pairs.emplace_back(&blank, &original);
    }
    for (auto& child : src.children()) {
        copy->addChild(cloneStructure(*child, map, pairs));
    }
    return copy;
}
}  // namespace

std::unique_ptr<SceneObject> World::copyTree(const SceneObject& original) {
    const std::size_t entries = entriesOf(original);
    CloneMap map(entries);
    std::vector<std::pair<Component*, Component*>> pairs;
    pairs.reserve(entries);
    auto copy = cloneStructure(original, map, pairs);
    const RemapFn remap = [&map](Object* target) { return map(target); };
    for (auto& [dst, src] : pairs) copyFields(*dst, *src, remap);
    return copy;
}

SceneObject& World::instantiate(const SceneObject& original, SceneObject* parent) {
    auto copy = copyTree(original);
    // With no parent, local values are world values: a child at local x 2 under a plain parent at
    // x 10 is copied to x 12.
    if (!parent && original.parent()) {
        // A copy of a live child starts where the original is in the world.
        copy->transform().setLocalPosition(original.transform().position());
        copy->transform().setLocalRotation(original.transform().rotation());
        copy->transform().setLocalScale(original.transform().lossyScale());
    }
    SceneObject& ref = link(std::move(copy), parent);
    // Activation follows placement, so whatever it runs finds the object already in position.
    activateTree(ref);
    return ref;
}

SceneObject& World::instantiate(const SceneObject& original, Vec3 position, Quat rotation, SceneObject* parent) {
    // Linked before it is placed, so the parent is already known when the position and rotation
    // are set.
    SceneObject& ref = link(copyTree(original), parent);
    ref.transform().setPosition(position);
    ref.transform().setRotation(rotation);
    activateTree(ref);
    return ref;
}

}  // namespace yoink
