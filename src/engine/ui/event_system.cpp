#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_walk.h"
#include "engine/ui/selectable.h"

namespace yoink {

EventSystem* EventSystem::current(World& world) {
    // Asked by every event system's onFrame and by game code on every press and pull: the answer
    // only moves when something is created, destroyed, activated or enabled.
    struct Cached {
        const World* world = nullptr;
        std::uint64_t version = 0;
        Ref<EventSystem> found;
    };
    static thread_local Cached cache;
    // A destroy request leaves the structure as it is until the end of the frame: check it here.
    if (cache.world == &world && cache.version == world.structureVersion())
        if (EventSystem* e = cache.found.get(); e && e->isActiveAndEnabled()) return e;
    EventSystem* found = nullptr;
    for (EventSystem* e : world.findObjectsOfType<EventSystem>())
        if (e->isActiveAndEnabled()) {
            found = e;
            break;
        }
    cache = {&world, world.structureVersion(), Ref<EventSystem>(found)};
    return found;
}

const std::vector<EventSystem::HitTarget>& EventSystem::hitTargets() const {
    World& w = world();
    if (targetsFrame_ == w.time().frameCount() && targetsVersion_ == w.structureVersion()) return targets_;
    targets_.clear();
    // Each canvas bottom to top in drawing order, then reversed: topmost first.
    std::vector<Canvas*> canvases = Canvas::allInOrder(w);
    for (Canvas* c : canvases)
        ui_detail::walkCanvas(*c, false, [&](const SceneObject& o, const ui_detail::NodeState& st) {
            if (!st.blocksRaycasts) return;
            const UiRect rect = st.frame.screenRect();
            for (const auto& comp : o.components())
                if (auto* e = componentAs<UiElement>(comp.get())) targets_.push_back({e, rect});
        });
    std::reverse(targets_.begin(), targets_.end());
    // Elements outside every canvas come last. An object is under a canvas when it or an
    // ancestor holds one, enabled or not.
    std::vector<const SceneObject*> canvasObjects;
    for (Canvas* c : w.findObjectsOfType<Canvas>(true)) canvasObjects.push_back(&c->object());
    auto underCanvas = [&](const SceneObject& o) {
        for (const SceneObject* a = &o; a; a = a->parent())
            if (std::find(canvasObjects.begin(), canvasObjects.end(), a) != canvasObjects.end()) return true;
        return false;
    };
    for (UiElement* e : w.findObjectsOfType<UiElement>())
        if (!underCanvas(e->object())) targets_.push_back({e, uiFrameOf(e->object()).screenRect()});
    targetsFrame_ = w.time().frameCount();
    targetsVersion_ = w.structureVersion();
    return targets_;
}

std::vector<UiElement*> EventSystem::raycastAll(Vec2 screen) const {
    std::vector<UiElement*> hits;
    for (const HitTarget& t : hitTargets())
        if (t.element->raycastTarget && t.element->isActiveAndEnabled() && t.element->hitTest(screen, t.rect))
            hits.push_back(t.element);
    return hits;
}

UiElement* EventSystem::raycast(Vec2 screen) const {
    for (const HitTarget& t : hitTargets())
        if (t.element->raycastTarget && t.element->isActiveAndEnabled() && t.element->hitTest(screen, t.rect))
            return t.element;
    return nullptr;
}

Selectable* EventSystem::pressTarget(Vec2 screen) const {
    UiElement* top = raycast(screen);
    if (!top) return nullptr;
    for (const SceneObject* o = &top->object(); o; o = o->parent())
        for (Selectable* s : o->getComponents<Selectable>())
            if (s->isActiveAndEnabled()) return s;
    return nullptr;
}

void EventSystem::onFrame() {
    if (current(world()) != this) return;
    Input& in = world().input();
    const Vec2 at{in.mousePosition()};
    // A tap fed within one frame is both; the press comes first.
    if (in.getMouseButtonDown(0)) {
        if (Selectable* old = pressed_.get()) old->pointerUp(false);
        pressed_ = pressTarget(at);
        if (pressed_) pressed_->pointerDown();
    }
    if (in.getMouseButtonUp(0)) {
        Selectable* s = pressed_.get();
        pressed_.reset();
        if (s) s->pointerUp(pressTarget(at) == s);
    }
}

void EventSystem::onDisable() {
    if (Selectable* s = pressed_.get()) s->pointerUp(false);
    pressed_.reset();
}

}  // namespace yoink
