/*
 * Finds the UI elements under a screen point and turns mouse button 0 into presses of Selectables.
 * Point queries scan the list from hitTargets(), which reuses it, refreshes part of it or has
 * rebuildTargets() walk the canvases again. pressTarget() climbs from the topmost hit to a widget,
 * and onFrame() keeps that widget in pressed_ from button down to button up. The list and the
 * inputs it was made from are mutable members, so const queries can renew them.
 */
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
    // One entry per thread: asking about another world replaces it. A null result is never reused,
    // so a world without a working event system is searched on every call.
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
    const std::int64_t frame = w.time().frameCount();
    // The version is compared first because the recorded canvases, groups and nodes are raw
    // pointers: layoutUnchanged() may follow them only while the structure stands.
    if (targetsMade_ && targetsVersion_ == w.structureVersion()) {
        if (targetsFrame_ == frame) return targets_;
        if (layoutUnchanged()) {
            // Elements outside every canvas place themselves: only their rectangles are redone.
            for (std::size_t i = walkedTargets_; i < targets_.size(); ++i)
                targets_[i].rect = uiFrameOf(targets_[i].element->object()).screenRect();
            targetsFrame_ = frame;
            return targets_;
        }
    }
    rebuildTargets();
    return targets_;
}

// Compares exact values and stops at the first difference. A group's alpha and interactable are
// not compared, since the hit list depends only on blocksRaycasts.
bool EventSystem::layoutUnchanged() const {
    for (const CanvasInput& c : canvases_) {
        const UiFrame root = c.canvas->rootFrame();
        if (c.sortingOrder != c.canvas->sortingOrder || root.rect.min != c.root.rect.min ||
            root.rect.max != c.root.rect.max || root.scale != c.root.scale || root.offset != c.root.offset)
            return false;
    }
    for (const GroupInput& g : groups_)
        if (g.blocksRaycasts != g.group->blocksRaycasts) return false;
    for (const NodeInputs& n : nodes_) {
        if (n.transform->stamp() != n.stamp) return false;
        if (const RectTransform* rt = n.rect)
            if (rt->anchorMin != n.anchorMin || rt->anchorMax != n.anchorMax || rt->pivot != n.pivot ||
                rt->anchoredPosition != n.anchoredPosition || rt->sizeDelta != n.sizeDelta)
                return false;
    }
    return true;
}

void EventSystem::rebuildTargets() const {
    World& w = world();
    targets_.clear();
    nodes_.clear();
    groups_.clear();
    canvases_.clear();
    // Each canvas bottom to top in drawing order, then reversed: topmost first.
    for (Canvas* c : Canvas::allInOrder(w)) {
        canvases_.push_back({c, c->sortingOrder, c->rootFrame()});
        ui_detail::walkCanvas(*c, false, [&](const SceneObject& o, const ui_detail::NodeState& st) {
            const RectTransform* rt = o.getComponent<RectTransform>();
            NodeInputs in{rt, &o.transform(), o.transform().stamp(), {}, {}, {}, {}, {}};
            if (rt) {
                in.anchorMin = rt->anchorMin;
                in.anchorMax = rt->anchorMax;
                in.pivot = rt->pivot;
                in.anchoredPosition = rt->anchoredPosition;
                in.sizeDelta = rt->sizeDelta;
            }
            // Inputs are recorded before the blocking test below, so a subtree that lets presses
            // through is still watched and gets its targets back when its group blocks again.
            nodes_.push_back(in);
            for (const auto& comp : o.components())
                if (const auto* g = componentAs<CanvasGroup>(comp.get())) groups_.push_back({g, g->blocksRaycasts});
            // This leaves only the current object. The walk goes on to its children, which inherit
            // the false state and add no targets either.
            if (!st.blocksRaycasts) return;
            const UiRect rect = st.frame.screenRect();
            for (const auto& comp : o.components())
                if (auto* e = componentAs<UiElement>(comp.get())) targets_.push_back({e, rect});
        });
    }
    // Reversed before the outside elements are appended, so those stay last. For example, panel P
    // with child B on a lower canvas and D on a higher one are pushed as P, B, D and end as D, B,
    // P.
    std::reverse(targets_.begin(), targets_.end());
    walkedTargets_ = targets_.size();
    // Elements outside every canvas come last. An object is under a canvas when it or an
    // ancestor holds one, enabled or not.
    std::vector<const SceneObject*> canvasObjects;
    for (Canvas* c : w.findObjectsOfType<Canvas>(true)) canvasObjects.push_back(&c->object());
    auto underCanvas = [&](const SceneObject& o) {
        for (const SceneObject* a = &o; a; a = a->parent())
            if (std::find(canvasObjects.begin(), canvasObjects.end(), a) != canvasObjects.end()) return true;
        return false;
    };
    // An element under a disabled canvas is neither walked nor added here, so it cannot be hit.
    for (UiElement* e : w.findObjectsOfType<UiElement>())
        if (!underCanvas(e->object())) targets_.push_back({e, uiFrameOf(e->object()).screenRect()});
    targetsFrame_ = w.time().frameCount();
    targetsVersion_ = w.structureVersion();
    targetsMade_ = true;
}

std::vector<UiElement*> EventSystem::raycastAll(Vec2 screen) const {
    std::vector<UiElement*> hits;
    // These flags are read at each query, not stored in the list, so switching one takes effect
    // within the same frame.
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

// A label inside a button leads to the button. A disabled Selectable is passed over and the climb
// goes on. If no ancestor has an enabled one the result is null; elements beneath the topmost are
// not tried.
Selectable* EventSystem::pressTarget(Vec2 screen) const {
    UiElement* top = raycast(screen);
    if (!top) return nullptr;
    for (const SceneObject* o = &top->object(); o; o = o->parent())
        for (Selectable* s : o->getComponents<Selectable>())
            if (s->isActiveAndEnabled()) return s;
    return nullptr;
}

bool EventSystem::isPressOver() const {
    const Input& in = world().input();
    if (!in.getMouseButtonDown(0)) return false;
    const std::int64_t frame = world().time().frameCount();
    if (pressFrame_ != frame) {
        pressFrame_ = frame;
        pressOver_ = isPointerOver(Vec2{in.mousePosition()});
    }
    return pressOver_;
}

void EventSystem::onFrame() {
    if (current(world()) != this) return;
    Input& in = world().input();
    const Vec2 at{in.mousePosition()};
    // A tap fed within one frame is both; the press comes first.
    if (in.getMouseButtonDown(0)) {
        isPressOver();  // fixed before the press can change what lies under it
        // A new press while a widget is still held ends the old one without completing it.
        if (Selectable* old = pressed_.get()) old->pointerUp(false);
        pressed_ = pressTarget(at);
        if (pressed_) pressed_->pointerDown();
    }
    if (in.getMouseButtonUp(0)) {
        Selectable* s = pressed_.get();
        // Cleared before pointerUp(), so code it runs sees nothing held, and an onDisable() it
        // sets off does not release the widget twice.
        pressed_.reset();
        if (s) s->pointerUp(pressTarget(at) == s);
    }
}

// Lets go of the held widget without completing the press, so it is not left held.
void EventSystem::onDisable() {
    if (Selectable* s = pressed_.get()) s->pointerUp(false);
    pressed_.reset();
}

}  // namespace yoink
