#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a transform, components and children.
// Objects are owned by their scene (roots) or their parent (children); hold them through
// Ref<SceneObject>, never by raw pointer across frames.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace yoink {

class World;
class Scene;

// `c` as a T, or null. A final component type is recognised by its name, which is far cheaper
// than a dynamic_cast; only when the type declares its own name (YOINK_COMPONENT), so a final
// class that forgot the macro is not mistaken for its base.
template <class T>
concept NamedFinalComponent = std::is_final_v<T> && std::is_base_of_v<Component, T> && requires {
    requires std::is_same_v<decltype(&T::typeName), std::string_view (T::*)() const>;
};
// Any other type: a dynamic_cast's answer depends only on the concrete class of `c`, so each
// target type remembers, per concrete class met, where the target sits inside it (or that it
// is not there). The cast searches the class tree and compares type names; the lookup is a hash,
// behind a small table of the classes met last (a walk over a spawned enemy meets a handful of
// classes hundreds of times, and the hash cost more than the rest of the walk).
template <class T>
T* componentAs(Component* c) {
    if constexpr (NamedFinalComponent<T>) return c->typeName() == T::kTypeName ? static_cast<T*>(c) : nullptr;
    else {
        // The offset may be negative (a T declared before Component among the bases).
        constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
        struct Seen {
            const std::type_info* type = nullptr;
            std::ptrdiff_t offset = kNotA;
        };
        static thread_local Seen recent[16];
        char* const base = reinterpret_cast<char*>(c);
        const std::type_info* type = &typeid(*c);
        Seen& seen = recent[(reinterpret_cast<std::uintptr_t>(type) >> 4) % 16];
        if (seen.type != type) {
            static thread_local std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
            const auto [it, fresh] = offsets.try_emplace(type, kNotA);
            if (fresh)
                if (T* t = dynamic_cast<T*>(c)) it->second = reinterpret_cast<char*>(t) - base;
            seen = {type, it->second};
        }
        return seen.offset == kNotA ? nullptr : reinterpret_cast<T*>(base + seen.offset);
    }
}

class SceneObject final : public Object {
public:
    explicit SceneObject(std::string name = "Object") : SceneObject(std::move(name), 1, 0) {}
    // With room for this many components (the transform included) and children: a copy knows
    // its sizes, and growing the lists one push at a time reallocated them a few times per object.
    SceneObject(std::string name, std::size_t components, std::size_t children);
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) {
        if (layer_ != layer) ++layerClock_;
        layer_ = layer;
    }
    // Grows whenever any object's layer changes.
    static std::uint64_t layerClock() { return layerClock_; }

    bool activeSelf() const { return activeSelf_; }
    // Kept as a flag: hooks ask it of every component several times a frame.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Runs onEnable / onDisable (and first-time onCreate) on the affected subtree at once.
    void setActive(bool active);

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }

    SceneObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    SceneObject* root();
    // The descendant at `path` ("Hand" or "Rig/Hand"), or null.
    SceneObject* findChild(std::string_view path) const;
    bool isDescendantOf(const SceneObject& ancestor) const;

    // Null for templates (detached trees) and before placement.
    World* world() const { return world_; }
    bool isTemplate() const { return world_ == nullptr || isTemplate_; }

    // Adds a component; on a live, active object its onCreate (and onEnable) run inside the call.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    Component& attach(std::unique_ptr<Component> c);
    // Takes a detached tree as the last child; on a live object its creation hooks run.
    SceneObject& addChild(std::unique_ptr<SceneObject> child);

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = componentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = componentAs<T>(c.get())) out.push_back(t);
        return out;
    }
    // Depth-first, this object first. Inactive objects are skipped unless asked for.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy() && !isTemplate()) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    // This object first, then up the parent chain.
    template <class T>
    T* getComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Transform;
    friend class Scene;
    friend class ObjectKiller;
    // Recomputes the cached active-in-hierarchy flag of this subtree after its own flag or its
    // parent changed.
    void refreshActiveInHierarchy();
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeSelf_ && !isTemplate()) return;
        for (auto& c : components_)
            if (auto* t = componentAs<T>(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->collectInChildren<T>(out, includeInactive);
    }

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    static inline std::uint64_t layerClock_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;  // activeSelf_ here and on every ancestor
    bool isTemplate_ = false;
    World* world_ = nullptr;
    Scene* scene_ = nullptr;  // the scene of the root; null for templates
    SceneObject* parent_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<SceneObject>> children_;
};

template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}

// Inline: every hook pass of the frame asks it of every component.
inline bool Component::isActiveAndEnabled() const {
    return enabled_ && created_ && !destroyRequested() && object_ && object_->activeInHierarchy();
}

}  // namespace yoink
