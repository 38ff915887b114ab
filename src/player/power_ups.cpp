// The bomb, the buzz saw, and explosions.
#include <fmt/format.h>

#include "engine/core/contact.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/game_manager.h"
#include "game/tags_layers.h"
#include "player/grabbable.h"
#include "player/gravity_gun_pointer.h"
#include "player/player.h"
#include "player/power_ups.h"
#include "services/sound_manger.h"

namespace yoink {

void Explosive::fields(FieldList& f) {
    f("triggerForce", triggerForce);
    f("ExplosionTemplate", ExplosionTemplate);
}

void Explosive::onContact(const Contact& contact) {
    // Compares the contact's relative speed, not a force. A contact at exactly triggerForce does
    // nothing.
    if (glm::length(contact.relativeVelocity) <= triggerForce) return;
    if (SoundManger* s = SoundManger::Instance()) s->PlayBoom();
    // Without a template the object still booms and disappears, but there is no blast.
    if (ExplosionTemplate) {
        Quat rot = ExplosionTemplate->transform().rotation();
        // The copy blasts by itself, since Explosion calls Explode when it begins.
        world().instantiate(ExplosionTemplate->object(), transform().position(), rot);
    }
    world().destroy(object());
}

void Explosion::fields(FieldList& f) {
    f("radius", radius);
    f("force", force);
}

void Explosion::Explode() {
    const Vec3 p = transform().position();
    // A non-finite position or strength would otherwise be passed on to the bodies in range.
    if (!isFinite(p) || !std::isfinite(radius) || !std::isfinite(force)) {
        log::error("[EXPLOSION] not finite; no blast");
        return;
    }
    for (const Ref<Collider>& ref : PhysicsWorld::of(world()).overlapSphere(p, radius)) {
        Collider* c = ref.get();
        if (!c) continue;
        // The body has to sit on the collider's own object; a body on a parent is not found and
        // gets no push.
        Rigidbody* body = c->object().getComponent<Rigidbody>();
        if (!body) continue;
        body->wakeUp();
        if (Grabbable* g = c->object().getComponent<Grabbable>()) g->OnBlast(p, radius);
        // The push comes from 1.5 units below the real centre, so it lifts things. For a body
        // level with the blast and 1 unit aside, the direction is 1 sideways to 1.5 up. The search
        // above and OnBlast use the real centre.
        body->addExplosionForce(force, p - Vec3{0, 1.5f, 0}, radius, 0, ForceMode::Force);
    }
}

void PlayerItemBomb::fields(FieldList& f) {
    PlayerItem::fields(f);
    f("FuseParticles", FuseParticles);
}

void PlayerItemBomb::onBegin() {
    grabbable = Ref<Grabbable>(getComponent<Grabbable>());
    explosive = Ref<Explosive>(getComponent<Explosive>());
    // Level 2 gives a scale of 0.42 + 0.15 = 0.57.
    float s = 0.42f + 0.075f * static_cast<float>(level);
    transform().setLocalScale(Vec3(s));
    if (explosive && explosive->ExplosionTemplate) {
        // Written into the template itself: every later blast from it uses these.
        Explosion& tmpl = *explosive->ExplosionTemplate;
        // At level 2 the force is 1.34 * 100 = 134, the radius 1.3 and the template's scale 0.855.
        // The values are assigned, not multiplied onto the old ones, so another bomb of the same
        // level writes the same numbers.
        tmpl.force = (1 + 0.17f * static_cast<float>(level)) * 100;
        tmpl.radius = 1 + 0.15f * static_cast<float>(level);
        tmpl.transform().setLocalScale(Vec3(1.5f * s));
        log::info(fmt::format("EXPLOSIVE:{}", tmpl.force));
    }
}

void PlayerItemBomb::onFrame() {
    // The fuse starts at the first grab and is not stopped on release; activeSelf keeps this from
    // repeating each frame.
    if (grabbable && grabbable->isGrabbed && FuseParticles && !FuseParticles->object().activeSelf())
        FuseParticles->object().setActive(true);
}

void PlayerItemBuzzSaw::fields(FieldList& f) {
    PlayerItem::fields(f);
    f("inner", inner);
}

void PlayerItemBuzzSaw::onBegin() {
    grabbable = Ref<Grabbable>(getComponent<Grabbable>());
    rigidBody = Ref<Rigidbody>(getComponent<Rigidbody>());
    transform().setLocalScale(Vec3(1 + 0.1f * static_cast<float>(level)));
}

// Goes through three phases: waiting until first held, spinning in the hand, then flying by itself
// once let go.
void PlayerItemBuzzSaw::onFrame() {
    const float spin = 500 * world().time().deltaTime();
    if (grabbable && grabbable->isGrabbed) {
        // In the hand the blade turns twice per frame: with a delta of 0.02, spin is 10 and the
        // total 20. In flight it turns once.
        if (inner) inner->rotate(vec3::up, spin, Space::Self);
        hasBeenPickedUp = true;
        if (inner) inner->rotate(vec3::up, spin, Space::Self);
        return;
    }
    if (!hasBeenPickedUp) return;
    // The flight below sets the position directly, so gravity and collisions must not move the
    // body as well.
    if (rigidBody) rigidBody->setKinematic(true);
    // Without the tag the pointer's ray no longer grabs the saw in flight.
    if (object().compareTag(tags::kCanGrab)) object().setTag(std::string(tags::kUntagged));
    // Zero means no direction chosen yet. It is taken once, so later hand movement does not steer
    // the saw; until a float point is found, the saw stays put and tries again next frame.
    if (dir == Vec3(0)) {
        GameManager* gm = GameManager::Instance();
        if (gm && gm->player && gm->player->gravityGun && gm->player->gravityGun->FloatPoint)
            dir = gm->player->gravityGun->FloatPoint->forward();
    }
    // A fixed step per frame: at 60 frames a second the saw covers 4.8 units a second.
    transform().setPosition(transform().position() + dir * 0.08f);
    if (inner) inner->rotate(vec3::up, spin, Space::Self);
}

}  // namespace yoink
