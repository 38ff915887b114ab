/*
 * Flies a projectile towards the camera in straight steps until it hits something, reaches the
 * player or is grabbed. While isHit is false, onStep moves the kinematic body itself; afterwards
 * physics moves it and only the lifetime is still checked. A hit found by the ray, a contact or a
 * grab sets isHit, and nothing here clears it again.
 */
#include "enemies/bullet.h"

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "game/game_manager.h"
#include "player/player.h"

namespace yoink {

void Bullet::fields(FieldList& f) {
    Grabbable::fields(f);
    f("Speed", Speed);
    f("MaxLifeSeconds", MaxLifeSeconds);
}

void Bullet::onBegin() {
    body = Ref<Rigidbody>(getComponent<Rigidbody>());
    if (body) body->setKinematic(true);
    startTime = world().time().time();
    mainCamera = Ref<Camera>(Camera::main(world()));
    // Without a camera the bullet keeps its rotation and flies on, but onStep cannot test for the
    // player.
    if (!mainCamera) return;
    // Aimed near the player's eye: up to a unit either side, half a unit to 1.5 below.
    Random& r = world().random();
    Vec3 cam = mainCamera->transform().position();
    Vec3 aim{cam.x + r.range(-1.0f, 1.0f), cam.y + r.range(-1.0f, 0.0f) - 0.5f, cam.z};
    // Forward points away from the aim, because onStep flies along minus forward.
    transform().setRotation(lookRotation(transform().position() - aim));
}

void Bullet::stopFlying() {
    if (body) {
        body->setKinematic(false);
        body->setDetectCollisions(true);
    }
    isHit = true;
    if (auto* trail = getComponent<TrailRenderer>()) trail->setEnabled(false);
}

void Bullet::onStep() {
    const float now = world().time().time();
    if (!isHit) {
        const float step = Speed * world().time().fixedDeltaTime();
        const Vec3 dir = -transform().forward();
        const Vec3 from = transform().position() + 0.5f * dir;
        // The ray checks the distance of this step before the move, so a thin collider is not
        // jumped over. With Speed 10 and a step of 0.02 seconds it is 0.2 long, starting half a
        // unit ahead of the centre.
        for (const RaycastHit& h : PhysicsWorld::of(world()).raycastAll(from, dir, step)) {
            if (!h.collider) continue;
            stopFlying();
            transform().setPosition(h.point);
            if (Rigidbody* other = h.collider->object().getComponent<Rigidbody>())
                other->addForceAtPosition(2 * Speed * dir, h.point, ForceMode::Impulse);
        }
        if (!isHit) {
            transform().setPosition(transform().position() + step * dir);
            // The player is hit by distance to the camera's player point, under half a unit, not
            // by a collider.
            if (mainCamera && glm::distance(transform().position(), playerPoint(mainCamera->transform())) < 0.5f) {
                GameManager* gm = GameManager::Instance();
                if (gm && gm->player) gm->player->Hit(BULLET_DAMAGE);
                world().destroy(object());
                return;
            }
        }
    }
    if (now > startTime + MaxLifeSeconds) world().destroy(object());
    // Holding the bullet keeps restarting its life, so it gets the full MaxLifeSeconds after it is
    // let go.
    if (isGrabbed) startTime = now;
}

void Bullet::onContact(const Contact&) {
    if (!isHit) stopFlying();
}

void Bullet::OnGrab() {
    // Ends the scripted flight, so onStep no longer moves a bullet that is held.
    isHit = true;
    if (body) body->setKinematic(false);
    if (auto* trail = getComponent<TrailRenderer>()) trail->setEnabled(false);
    Grabbable::OnGrab();
}

}  // namespace yoink
