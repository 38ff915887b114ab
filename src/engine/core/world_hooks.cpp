// Hook plumbing: registration, creation, enable / disable, begins, destruction.
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace yoink {

namespace {
constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

// Visits an object before its children, and children in list order. Registration and the hook
// order of whole trees follow from this.
template <class F>
void forSubtree(SceneObject& root, F&& f) {
    f(root);
    for (std::size_t i = 0; i < root.children().size(); ++i) forSubtree(*root.children()[i], f);
}
}  // namespace

// Each slot equals the component's index in that list, which lets unlistHooks clear the entry
// without a search. A component that already has a slot is left alone, and transforms are never
// listed, so they get no per-frame hooks.
void World::registerComponent(Component& c) {
    if (c.slot_ != kNoSlot || c.typeName() == Transform::kTypeName) return;
    c.slot_ = hooks_.size();
    hooks_.push_back(&c);
    for (std::size_t p = 0; p < kHookPasses; ++p) {
        c.passSlots_[p] = passes_[p].items.size();
        passes_[p].items.push_back(&c);
    }
    listComponent(c);
    touchStructure();
}

const World::TypeList& World::buildTypeList(std::type_index type, void* (*cast)(Component*)) const {
    TypeList& list = typeLists_[type];
    list.cast = cast;
    // The cached listings were worked out before this type had a list. Kept, they would leave
    // later components of a known class out of it; listingsOf refills them on demand.
    listings_.clear();
    // hooks_ is in creation order, so the new list starts out in that order too.
    for (Component* c : hooks_)
        if (c)
            if (void* t = cast(c)) list.items.push_back({c, t});
    return list;
}

// A cast's answer depends only on the concrete class (componentAs relies on the same).
const std::vector<World::Listing>& World::listingsOf(Component& c) {
    // Listings keep pointers into typeLists_, which stay valid as that map grows because
    // unordered_map does not move its elements. The offset replaces the cast: an interface 16
    // bytes into the class is stored as 16, and listComponent adds it to each instance's address.
    auto [it, fresh] = listings_.try_emplace(&typeid(c));
    if (fresh)
        for (auto& [type, list] : typeLists_)
            if (void* t = list.cast(&c))
                it->second.push_back({&list, static_cast<char*>(t) - reinterpret_cast<char*>(&c)});
    return it->second;
}

void World::listComponent(Component& c) {
    for (const Listing& l : listingsOf(c)) l.list->items.push_back({&c, reinterpret_cast<char*>(&c) + l.offset});
}

void World::unlistComponent(Component& c) {
    touchStructure();
    for (const Listing& l : listingsOf(c)) {
        auto& v = l.list->items;
        // Searches from the back, where recently created components sit. Erasing, rather than
        // leaving a hole, keeps the order and spares the find functions a null check.
        for (auto it = v.end(); it != v.begin();)
            if ((--it)->component == &c) {
                v.erase(it);
                break;
            }
    }
}

// Runs no hooks; it only sets the world and scene of every object and lists the components,
// parents first.
void World::registerTree(SceneObject& root, Scene* scene) {
    forSubtree(root, [&](SceneObject& o) {
        o.world_ = this;
        o.scene_ = scene;
        for (auto& c : o.components_) registerComponent(*c);
    });
}

void World::createComponent(Component& c) {
    if (c.created_ || c.destroyRequested()) return;
    // Set before the hook, so a nested activation from inside onCreate cannot create the component
    // twice.
    c.created_ = true;
    c.onCreate();
    // onCreate may have disabled the component, deactivated its object or requested destruction,
    // so the state is read afresh before enabling.
    if (c.alive() && c.enabled_ && !c.destroyRequested() && c.object_->activeInHierarchy()) enableComponent(c);
}

// enabledFired_ makes onEnable and onDisable strictly alternate, however often activation is
// refreshed. A component that was never enabled gets no onDisable either.
void World::enableComponent(Component& c) {
    if (c.enabledFired_ || c.destroyRequested()) return;
    c.enabledFired_ = true;
    touchStructure();
    c.onEnable();
    // Disabling and re-enabling before the first begin queues the component twice; runBegins skips
    // the second entry because begun_ is set by then.
    if (!c.begun_) pendingBegin_.emplace_back(c);
}

void World::disableComponent(Component& c) {
    if (!c.enabledFired_) return;
    c.enabledFired_ = false;
    touchStructure();
    c.onDisable();
}

void World::activateTree(SceneObject& root) {
    if (!root.activeInHierarchy()) return;
    // Refs, not pointers: creation hooks may add or destroy components and children. Counted
    // first, as a spawned tree holds hundreds and growing the list reallocated it every doubling.
    std::size_t count = 0;
    forSubtree(root, [&](SceneObject& o) {
        if (o.activeInHierarchy()) count += o.components_.size();
    });
    std::vector<Ref<Component>> order;
    order.reserve(count);
    forSubtree(root, [&](SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        for (auto& c : o.components_) order.emplace_back(*c);
    });
    // State is checked again at each turn, as an earlier hook may have freed this component or
    // deactivated its object. The first activation goes through createComponent, which also
    // enables; later ones only enable.
    for (auto& r : order)
        if (Component* c = r.get(); c && c->object_->activeInHierarchy()) {
            if (!c->created_) createComponent(*c);
            else if (c->enabled_) enableComponent(*c);
        }
}

void World::refreshActive(SceneObject& object) {
    if (object.activeInHierarchy()) {
        activateTree(object);
        return;
    }
    std::vector<Ref<Component>> order;
    forSubtree(object, [&](SceneObject& o) {
        for (auto& c : o.components_) order.emplace_back(*c);
    });
    for (auto& r : order)
        if (Component* c = r.get()) {
            disableComponent(*c);
            // Deactivation stops sequences but, unlike destroyNow, does not call
            // scheduler_.cancel.
            scheduler_.stopSequences(*c);
        }
}

void World::runBegins() {
    std::vector<Ref<Component>> batch;
    // Hooks may queue more begins, so the batch is swapped out before iterating and the loop runs
    // until nothing is queued. A component created in onBegin therefore begins within the same
    // call.
    while (!pendingBegin_.empty()) {
        batch.swap(pendingBegin_);
        for (auto& r : batch) {
            Component* c = r.get();
            // An inactive or disabled component simply leaves the queue; begun_ stays false, so
            // enableComponent queues it again later.
            if (!c || c->begun_ || !c->isActiveAndEnabled()) continue;
            c->begun_ = true;
            c->onBegin();
        }
        batch.clear();
    }
    // The list keeps its room: a spawn queues hundreds of begins, and regrowing it each frame
    // cost an allocation per doubling.
    if (batch.capacity() > pendingBegin_.capacity()) batch.swap(pendingBegin_);
}

void World::dispatchContact(SceneObject& object, const Contact& contact) {
    // The targets are copied as Refs first, because a hook may add or remove components of this
    // object while the loop runs.
    std::vector<Ref<Component>> targets;
    for (auto& c : object.components_) targets.emplace_back(*c);
    // Like collisions everywhere in the engine: disabled components hear them too.
    for (auto& r : targets)
        if (Component* c = r.get(); c && c->created_ && !c->destroyRequested() && c->object_->activeInHierarchy())
            c->onContact(contact);
}

void World::dispatchTriggerEnter(SceneObject& object, const Ref<Collider>& other) {
    std::vector<Ref<Component>> targets;
    for (auto& c : object.components_) targets.emplace_back(*c);
    for (auto& r : targets)
        if (Component* c = r.get(); c && c->created_ && !c->destroyRequested() && c->object_->activeInHierarchy())
            c->onTriggerEnter(other);
}

void World::dispatchPointerDown(SceneObject& object) {
    std::vector<Ref<Component>> targets;
    for (auto& c : object.components_) targets.emplace_back(*c);
    // Stricter than contacts and triggers: a disabled component does not hear the pointer.
    for (auto& r : targets)
        if (Component* c = r.get(); c && c->isActiveAndEnabled()) c->onPointerDown();
}

// ---- destruction ----------------------------------------------------------------------

void World::destroy(SceneObject& object) {
    if (object.isTemplate()) {
        log::errorf("refusing to destroy '{}': it is a template", object.name());
        return;
    }
    if (object.destroyRequested_) return;
    // The whole subtree is marked at once, so its remaining hooks this frame can be skipped, but
    // only the top object is queued: destroyNow takes the descendants with it. A later destroy of
    // a descendant returns early on its flag.
    forSubtree(object, [](SceneObject& o) {
        o.destroyRequested_ = true;
        for (auto& c : o.components_) c->destroyRequested_ = true;
    });
    pendingDestroy_.emplace_back(static_cast<Object&>(object));
}

void World::destroy(Component& component) {
    if (component.typeName() == Transform::kTypeName) {
        log::errorf("cannot destroy the transform of '{}'; destroy the object instead", component.object().name());
        return;
    }
    if (component.object().isTemplate()) {
        log::errorf("refusing to destroy a component of template '{}'", component.object().name());
        return;
    }
    if (component.destroyRequested_) return;
    component.destroyRequested_ = true;
    pendingDestroy_.emplace_back(static_cast<Object&>(component));
}

void World::destroy(SceneObject& object, float delay) {
    if (delay <= 0) {
        destroy(object);
        return;
    }
    // The Ref goes absent if the object is freed before the delay ends, and the call then does
    // nothing. With time 10 and delay 2 the call is due at 12.
    Ref<SceneObject> target(object);
    scheduler_.invoke(
        object.transform(), {},
        [this, target] {
            if (SceneObject* o = target.get()) destroy(*o);
        },
        time_.time() + static_cast<double>(delay), -1);
}

void World::destroyImmediate(SceneObject& object) {
    if (object.isTemplate()) {
        log::errorf("refusing to destroy '{}': it is a template", object.name());
        return;
    }
    destroyNow(object);
}

// Works in passes over the subtree: every onDisable, then every onDestroy, then unlisting, then
// freeing. Hooks can thus still reach the rest of the tree. The flags are set first so that no
// hook can create or enable these components again.
void World::destroyNow(SceneObject& object) {
    std::vector<Ref<Component>> comps;
    forSubtree(object, [&](SceneObject& o) {
        o.destroyRequested_ = true;
        for (auto& c : o.components_) {
            c->destroyRequested_ = true;
            comps.emplace_back(*c);
        }
    });
    for (auto& r : comps)
        if (Component* c = r.get()) disableComponent(*c);
    // Only components whose onCreate ran get onDestroy.
    for (auto& r : comps)
        if (Component* c = r.get(); c && c->created_) c->onDestroy();
    for (auto& r : comps)
        if (Component* c = r.get()) {
            scheduler_.stopSequences(*c);
            scheduler_.cancel(*c);
            // hooks_, the pass lists and the type lists hold raw pointers, so the component must
            // leave them before it is freed.
            unlistHooks(*c);
        }
    // Unlink and free; the destructors mark every Ref into the subtree absent.
    std::unique_ptr<SceneObject> owned;
    auto take = [&](std::vector<std::unique_ptr<SceneObject>>& list) {
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == &object) {
                // Ownership moves out before the erase, so the destructors run when `owned` goes
                // out of scope, after the list is whole again.
                owned = std::move(*it);
                list.erase(it);
                return true;
            }
        return false;
    };
    if (object.parent_) take(object.parent_->children_);
    else if (!take(current_->roots_)) take(persistent_->roots_);
}

void World::destroyNow(Component& component) {
    component.destroyRequested_ = true;
    disableComponent(component);
    if (component.created_) component.onDestroy();
    scheduler_.stopSequences(component);
    scheduler_.cancel(component);
    unlistHooks(component);
    // Removal from the owner comes last, since the hooks and unlisting above still use the
    // component.
    auto& list = component.object_->components_;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &component) {
            list.erase(it);
            break;
        }
}

void World::flushDestroyed() {
    // An onDisable or onDestroy may request further destruction; that lands in a new batch and is
    // handled in this same flush.
    while (!pendingDestroy_.empty()) {
        std::vector<Ref<Object>> batch;
        batch.swap(pendingDestroy_);
        for (auto& r : batch) {
            Object* o = r.get();
            // Already freed, for instance by destroyImmediate from a hook of an earlier entry.
            if (!o) continue;
            if (auto* so = dynamic_cast<SceneObject*>(o)) destroyNow(*so);
            else destroyNow(*static_cast<Component*>(o));
        }
    }
    compactHooks();
}

// Entries become null instead of being erased, which keeps every other component's slot correct
// until compactHooks renumbers them. A pass slot may already be empty, as a component can leave a
// pass early.
void World::unlistHooks(Component& c) {
    if (c.slot_ == kNoSlot) return;
    hooks_[c.slot_] = nullptr;
    c.slot_ = kNoSlot;
    ++hookHoles_;
    for (std::size_t p = 0; p < kHookPasses; ++p)
        if (std::size_t& slot = c.passSlots_[p]; slot != kNoPassSlot) {
            passes_[p].items[slot] = nullptr;
            slot = kNoPassSlot;
            ++passes_[p].holes;
        }
    unlistComponent(c);
}

namespace {
// Keeps creation order; `renumber(c, j)` tells each kept component its new index. Only worth it
// once holes pile up.
template <class Renumber>
void compact(std::vector<Component*>& list, std::size_t& holes, Renumber renumber) {
    // Skips the work while holes are both under 64 and under a quarter of the list: 10 holes in
    // 100 entries stay, 30 are compacted, and so are 64 in 10,000.
    if (holes < 64 && holes * 4 < list.size()) return;
    std::size_t j = 0;
    for (Component* c : list)
        if (c) {
            renumber(*c, j);
            // j never runs ahead of the entry being read, so compacting in place overwrites
            // nothing still needed.
            list[j++] = c;
        }
    list.resize(j);
    holes = 0;
}
}  // namespace

void World::compactHooks() {
    compact(hooks_, hookHoles_, [](Component& c, std::size_t j) { c.slot_ = j; });
    for (std::size_t p = 0; p < kHookPasses; ++p)
        compact(passes_[p].items, passes_[p].holes, [p](Component& c, std::size_t j) { c.passSlots_[p] = j; });
}

// Transforms are not counted, as registerComponent never lists them.
std::size_t World::liveComponentCount() const { return hooks_.size() - hookHoles_; }

}  // namespace yoink
