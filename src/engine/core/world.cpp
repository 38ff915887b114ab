/*
 * Drives the frame loop and handles placing, finding and templating objects. A new tree enters
 * through link, which sets its parent, stores it and registers its components, and only then does
 * activateTree run creation hooks. The passes walk index-based lists whose removed entries are
 * nulled, so hooks can change the world while a pass runs. Begins run ahead of the passes that
 * need them, deferred destruction comes before rendering, and scene loads come last.
 */
#include "engine/core/world.h"

#include "engine/core/contact.h"
#include "engine/core/log.h"

namespace yoink {

namespace {
World* g_current = nullptr;
}

// previous_ reads g_current before the body overwrites it, so nested worlds form a chain the
// destructor can step back along.
World::World()
    : current_(std::make_unique<Scene>("Untitled", -1)), persistent_(std::make_unique<Scene>("Survivors", -1)),
      previous_(g_current) {
    g_current = this;
}

World::~World() {
    // Scenes go first (their hooks may still reach services), then services and templates.
    for (Scene* s : {current_.get(), persistent_.get()})
        while (!s->roots_.empty()) destroyNow(*s->roots_.back());
    loads_.clear();
    subsystems_.clear();
    templates_.clear();
    if (g_current == this) g_current = previous_;
}

World* World::current() { return g_current; }

void World::runPhase(Phase phase) {
    // By index: a subsystem may be added while the phase runs (it starts with the next phase).
    const std::size_t n = subsystems_.size();
    for (std::size_t i = 0; i < n; ++i) subsystems_[i].second->run(phase, *this);
}

template <class F>
void World::forEachRunning(F&& hook) {
    // Components created during the pass are not begun yet and wait for the next frame.
    const std::size_t n = hooks_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = hooks_[i];
        if (c && c->begun_ && c->isActiveAndEnabled()) hook(*c);
    }
}

template <class F>
void World::runPass(std::size_t pass, F&& hook) {
    PassList& list = passes_[pass];
    // By index: hooks may add components (appended past n, they wait for their begin) and
    // remove others (nulled in place); the list is compacted only between frames.
    const std::size_t n = list.items.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list.items[i];
        if (!c || !c->begun_ || !c->isActiveAndEnabled()) continue;
        // Cleared before each call, so a flag raised by one component cannot drop the next one
        // from the list.
        Component::emptyHook_ = false;
        hook(*c);
        // Only a base hook sets the flag, and it leaves `c` alive and in its place.
        if (Component::emptyHook_) {
            list.items[i] = nullptr;
            // With the slot reset, unlistHooks will not later null an index that compaction may
            // have given to another component.
            c->passSlots_[pass] = kNoPassSlot;
            ++list.holes;
        }
    }
}

void World::setApplicationPaused(bool paused) {
    if (paused == applicationPaused_) return;
    // Stored before the hooks run, so a hook that asks applicationPaused() sees the new state.
    applicationPaused_ = paused;
    forEachRunning([paused](Component& c) { c.onApplicationPause(paused); });
}

void World::frame(float realDelta) {
    time_.beginFrame(realDelta);
    input_.beginFrame();
    runBegins();
    runPhase(Phase::Input);

    // Read once per frame. With 2 steps due, onStep and physics alternate twice before the single
    // onFrame pass; with 0, the frame goes straight on to onFrame.
    const int steps = time_.dueSteps();
    for (int i = 0; i < steps; ++i) {
        time_.enterStep();
        runPass(kStepPass, [](Component& c) { c.onStep(); });
        runPhase(Phase::PhysicsStep);
        time_.exitStep();
    }

    // Components created during the steps get onBegin here; otherwise runPass would skip them and
    // they would miss this frame's onFrame.
    runBegins();
    runPass(kFramePass, [](Component& c) { c.onFrame(); });
    scheduler_.run(time_);
    runPhase(Phase::Tweens);
    runPass(kLateFramePass, [](Component& c) { c.onLateFrame(); });
    // Before Render, so objects destroyed this frame are already gone when it runs. Scene loads
    // wait until after it, so the old scene is still the one rendered.
    flushDestroyed();
    runPhase(Phase::Render);
    applySceneLoads();
}

// ---- objects --------------------------------------------------------------------------

SceneObject& World::link(std::unique_ptr<SceneObject> root, SceneObject* parent) {
    // Moving the unique_ptr below leaves the object where it is, so this reference stays valid
    // after root is empty.
    SceneObject& ref = *root;
    root->isTemplate_ = false;
    root->parent_ = parent;
    // Needs parent_ set first, since the result depends on the ancestors.
    root->refreshActiveInHierarchy();
    touchStructure();
    Scene* scene = parent ? parent->scene_ : current_.get();
    if (parent) parent->children_.push_back(std::move(root));
    else current_->roots_.push_back(std::move(root));
    registerTree(ref, scene);
    return ref;
}

SceneObject& World::place(std::unique_ptr<SceneObject> root, SceneObject* parent) {
    SceneObject& ref = link(std::move(root), parent);
    activateTree(ref);
    return ref;
}

SceneObject& World::createObject(std::string name, SceneObject* parent) {
    return place(std::make_unique<SceneObject>(std::move(name)), parent);
}

void World::keepAcrossScenes(SceneObject& object) {
    SceneObject* root = object.root();
    if (root->world_ != this || root->scene_ == persistent_.get()) return;
    // Only roots are owned by a scene, so the whole tree moves even when a child was passed in. A
    // tree with another world or none, such as a template, was turned away above.
    auto& roots = current_->roots_;
    for (auto it = roots.begin(); it != roots.end(); ++it)
        if (it->get() == root) {
            persistent_->roots_.push_back(std::move(*it));
            roots.erase(it);
            // Rewrites scene_ through the tree. Components that already hold a slot are not
            // registered again, so they keep their place in the hook order and no hooks run.
            registerTree(*root, persistent_.get());
            return;
        }
}

std::vector<SceneObject*> World::roots() const {
    std::vector<SceneObject*> out;
    for (Scene* s : {current_.get(), persistent_.get()})
        for (auto& r : s->roots_) out.push_back(r.get());
    return out;
}

namespace {
template <class F>
bool visitActive(SceneObject& o, F&& f) {
    // Checking activeSelf is enough: the walk starts at a root and stops at the first inactive
    // object, so every ancestor of a visited object is active.
    if (!o.activeSelf()) return false;
    if (f(o)) return true;
    for (auto& c : o.children())
        if (visitActive(*c, f)) return true;
    return false;
}
}  // namespace

SceneObject* World::find(std::string_view name) const {
    // A path ("Canvas/Panel") finds from the roots down.
    if (auto slash = name.find('/'); slash != std::string_view::npos) {
        // "Canvas/Panel/Ok" splits at the first slash: a root named "Canvas", then
        // findChild("Panel/Ok"). If that root has no active match, later roots are tried; there is
        // no fallback to the plain name search.
        for (SceneObject* r : roots())
            if (r->activeSelf() && r->name() == name.substr(0, slash))
                if (SceneObject* o = r->findChild(name.substr(slash + 1)); o && o->activeInHierarchy()) return o;
        return nullptr;
    }
    SceneObject* found = nullptr;
    for (SceneObject* r : roots())
        if (visitActive(*r, [&](SceneObject& o) { return o.name() == name ? (found = &o, true) : false; })) break;
    return found;
}

SceneObject* World::findWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    for (SceneObject* r : roots())
        if (visitActive(*r, [&](SceneObject& o) { return o.tag() == tag ? (found = &o, true) : false; })) break;
    return found;
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (SceneObject* r : roots())
        visitActive(*r, [&](SceneObject& o) {
            if (o.tag() == tag) out.push_back(&o);
            return false;
        });
    return out;
}

// ---- templates ------------------------------------------------------------------------

SceneObject& World::addTemplate(std::string name, std::unique_ptr<SceneObject> root) {
    // root must not be null. The walk marks the whole tree as template and detaches it from any
    // world, which is what makes destroy refuse it.
    std::vector<SceneObject*> stack{root.get()};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->isTemplate_ = true;
        o->world_ = nullptr;
        for (auto& c : o->children_) stack.push_back(c.get());
    }
    auto& slot = templates_[std::move(name)];
    // Reusing a name frees the earlier tree, so pointers to it from findTemplate end here.
    slot = std::move(root);
    return *slot;
}

SceneObject* World::findTemplate(std::string_view name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second.get();
}

Component* World::copiedComponent(const Component& original, SceneObject& copyRoot) const {
    const auto& src = original.object().components();
    // Matches by position: the component at index 2 of the original yields index 2 of the copy.
    // This relies on the copy keeping the component order; null means the copy has no such index.
    for (std::size_t i = 0; i < src.size(); ++i)
        if (src[i].get() == &original && i < copyRoot.components().size()) return copyRoot.components()[i].get();
    return nullptr;
}

}  // namespace yoink
