/*
 * Each frame looking() decides whether a hover makes sense at all, underPointer() finds what a
 * press would take, and show() moves the outline there from the last thing. A refusal reaches
 * show() as null, so clearing and moving share one path, and hovered_ remembers which object to
 * switch off.
 */
#include "player/grab_hover.h"

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "game/game_manager.h"
#include "game/tags_layers.h"
#include "player/grabbable.h"
#include "player/gravity_gun_pointer.h"

namespace yoink {

void GrabHover::onBegin() {
    if (!pointer)
        if (auto* p = getComponent<GravityGunPointer>()) pointer = Ref<GravityGunPointer>(*p);
}

void GrabHover::onFrame() { show(looking() ? underPointer() : nullptr); }

void GrabHover::onDisable() { show(nullptr); }

// touchSeen_ is set before any early return and stays set, so one real finger moves this component
// to the touch rule for good.
bool GrabHover::looking() {
    Input& in = world().input();
    for (const Touch& t : in.touches())
        if (t.fingerId != Input::kMouseFinger) touchSeen_ = true;
    if (!pointer || !pointer->canShoot || pointer->target) return false;
    GameManager* gm = GameManager::Instance();
    if (gm && gm->currentState() != GameState::Playing && gm->currentState() != GameState::Start) return false;
    // A touch screen's pointer stays where the last finger lifted: only a landing finger counts.
    if (touchSeen_ ? !in.getMouseButtonDown(0) : in.getMouseButton(0)) return false;
    const Vec3 m = in.mousePosition();
    if (EventSystem* events = EventSystem::current(world()); events && events->isPointerOver({m.x, m.y})) return false;
    // With a manager, just Playing and Start get this far, so the 2D collider test matters in
    // Start.
    return !(gm && gm->currentState() != GameState::Playing && gm->isMousePositionOver2DCollider());
}

Grabbable* GrabHover::underPointer() const {
    Camera* cam = Camera::main(world());
    if (!cam) return nullptr;
    const Vec3 m = world().input().mousePosition();
    const Ray ray = cam->screenPointToRay({m.x, m.y, 0});
    // Just the hit object counts: something untagged in front hides a grabbable behind it.
    auto hit = PhysicsWorld::of(world()).raycast(ray.origin, ray.direction, 5000);
    SceneObject* obj = hit ? hit->object.get() : nullptr;
    if (!obj || !obj->compareTag(tags::kCanGrab)) return nullptr;
    Grabbable* g = obj->getComponent<Grabbable>();
    if (!g) return nullptr;
    // A shield without a Grabbable of its own leaves the outline on its carrier.
    if (SceneObject* shield = g->tearableShield())
        if (auto* s = shield->getComponent<Grabbable>()) return s;
    return g;
}

void GrabHover::show(Grabbable* g) {
    if (g == hovered_.get()) return;
    // Harmless when the hover ends because the object was grabbed: Hover ignores a held object.
    if (hovered_) hovered_->Hover(false);
    hovered_ = g ? Ref<Grabbable>(*g) : Ref<Grabbable>();
    if (g) g->Hover(true);
}

}  // namespace yoink
