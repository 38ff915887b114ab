/*
 * Builds and links the object tree and keeps each object's cached active flag in step with its
 * ancestors. Changes to a detached or template tree only touch pointers and flags here. On a
 * placed, non-template object, the same calls also go through the world, which is told only after
 * the local state is updated.
 */
#include "engine/core/scene_object.h"

#include "engine/core/world.h"

namespace yoink {

SceneObject::SceneObject(std::string name, std::size_t components, std::size_t children) : name_(std::move(name)) {
    components_.reserve(components);
    children_.reserve(children);
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->object_ = this;
    components_.push_back(std::move(t));
}

SceneObject::~SceneObject() {
    // Children first, then components, so every Ref into the subtree dies before memory goes.
    children_.clear();
    components_.clear();
}

void SceneObject::refreshActiveInHierarchy() {
    const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) return;  // the subtree below already agrees
    activeInHierarchy_ = now;
    for (auto& c : children_) c->refreshActiveInHierarchy();
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    // Under an inactive parent the effective state stays false whichever way this flag flips, so
    // the world's refresh is skipped.
    bool parentActive = !parent_ || parent_->activeInHierarchy();
    activeSelf_ = active;
    refreshActiveInHierarchy();
    if (world_) world_->touchStructure();
    if (world_ && !isTemplate_ && parentActive) world_->refreshActive(*this);
}

SceneObject* SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

// Each segment takes the first child of that name and never backtracks to a same-named sibling.
// "Rig/Hand" matches "Rig", leaves "Hand", then empties the path; an empty path yields null.
SceneObject* SceneObject::findChild(std::string_view path) const {
    const SceneObject* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return cur == this ? nullptr : const_cast<SceneObject*>(cur);
}

// An object counts as its own descendant.
bool SceneObject::isDescendantOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

SceneObject& SceneObject::addChild(std::unique_ptr<SceneObject> child) {
    if (world_ && !isTemplate_) return world_->place(std::move(child), this);
    SceneObject& ref = *child;
    child->parent_ = this;
    child->isTemplate_ = isTemplate_;
    // Needs parent_ set first, since the flag is derived from the parent's.
    child->refreshActiveInHierarchy();
    children_.push_back(std::move(child));
    return ref;
}

Component& SceneObject::attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    c->object_ = this;
    // Owned and linked before the world hears of it; ref stays valid because only the pointer
    // moves.
    components_.push_back(std::move(c));
    if (world_ && !isTemplate_) {
        world_->registerComponent(ref);
        if (activeInHierarchy()) world_->createComponent(ref);
    }
    return ref;
}

}  // namespace yoink
