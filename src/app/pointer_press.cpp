/*
 * Turns a fresh press of button 0 into a ray from the main camera and a pointer-down on the body
 * object it hits.
 */
#include "app/pointer_press.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"

namespace yoink {

void PointerPressDispatch::run(Phase phase, World& world) {
    if (phase != Phase::Input || !world.input().getMouseButtonDown(0)) return;
    Camera* cam = Camera::main(world);
    if (!cam) return;
    Ray ray = cam->screenPointToRay(world.input().mousePosition());
    Ref<Collider> hit = PhysicsWorld::of(world).pickCollider(ray.origin, ray.direction);
    // A ray that hits nothing leaves the Ref empty, and the press is dropped.
    if (Collider* c = hit.get()) world.dispatchPointerDown(c->bodyObject());
}

}  // namespace yoink
