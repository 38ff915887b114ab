#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_walk.h"
#include "engine/ui/selectable.h"

namespace yoink {

EventSystem* EventSystem::current(World& world) {
    for (EventSystem* e : world.findObjectsOfType<EventSystem>())
        if (e->isActiveAndEnabled()) return e;
    return nullptr;
}

std::vector<UiElement*> EventSystem::raycastAll(Vec2 screen) const {
    std::vector<UiElement*> hits;
    auto hit = [&](UiElement* e) {
        return e->raycastTarget && e->isActiveAndEnabled() && e->containsScreenPoint(screen);
    };
    // Walk each canvas bottom to top in drawing order; reversed at the end.
    std::vector<Canvas*> canvases = Canvas::allInOrder(world());
    for (Canvas* c : canvases)
        ui_detail::walkCanvas(*c, false, [&](const SceneObject& o, const ui_detail::NodeState& st) {
            if (!st.blocksRaycasts) return;
            for (UiElement* e : o.getComponents<UiElement>())
                if (hit(e)) hits.push_back(e);
        });
    std::vector<UiElement*> loose;
    for (UiElement* e : world().findObjectsOfType<UiElement>())
        if (!Canvas::of(e->object()) && hit(e)) loose.push_back(e);
    hits.insert(hits.begin(), loose.rbegin(), loose.rend());
    std::reverse(hits.begin(), hits.end());
    return hits;
}

UiElement* EventSystem::raycast(Vec2 screen) const {
    std::vector<UiElement*> hits = raycastAll(screen);
    return hits.empty() ? nullptr : hits.front();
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
