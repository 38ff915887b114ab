// The ragdoll: inert limbs while the enemy lives, physics at death, a frozen pose once it lies
// still.
#include "enemies/enemy.h"
#include "enemies/enemy_pose_driver.h"
#include "enemies/weapon.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "game/tags_layers.h"

namespace yoink {

// Limbs are collected afresh on each call. Gear must already be in place, because its colliders
// are told apart by the references held here.
void Enemy::makeLimbsInert() {
    limbs_.clear();
    const SceneObject* gear[] = {hatOfChoice.get(), weaponOfChoice ? &weaponOfChoice->object() : nullptr,
                                 shieldOfChoice.get()};
    for (Collider* c : object().getComponentsInChildren<Collider>(true)) {
        if (&c->object() == &object()) continue;
        bool isGear = false;
        // Matches the gear object and whatever hangs below it; counted as limbs, these would lose
        // their colliders and join the ragdoll.
        for (const SceneObject* g : gear) isGear |= carried(g) && (&c->object() == g || c->object().isDescendantOf(*g));
        if (isGear) continue;
        c->setEnabled(false);
        Rigidbody* rb = c->object().getComponent<Rigidbody>();
        if (!rb) {
            // The data check reports this at load; here the collider just stays off for good.
            log::errorf("[ENEMY] '{}': limb '{}' has a collider but no Rigidbody; left out of the ragdoll",
                        object().name(), c->object().name());
            continue;
        }
        rb->setKinematic(true);
        rb->setDetectCollisions(false);
        // Only colliders with a body get this far, so makeRagdoll() never enables one without
        // physics.
        limbs_.emplace_back(*c);
    }
}

void Enemy::makeRagdoll() {
    if (isRagdoll) return;
    if (shieldOfChoice) {
        SceneObject& shield = *shieldOfChoice;
        shield.transform().setParent(nullptr, true);
        if (auto* rb = shield.getComponent<Rigidbody>()) rb->setKinematic(false);
        else shield.addComponent<Rigidbody>();
        // A carried shield has its collider off; without it the dropped shield would fall
        // through the floor.
        if (auto* c = shield.getComponent<Collider>()) c->setEnabled(true);
    }
    if (animator) animator->setEnabled(false);
    // Read before the body turns kinematic below. Each limb starts with this velocity, so a thrown
    // enemy flies on instead of dropping on the spot.
    const Vec3 v = body ? body->velocity() : Vec3{0, 0, 0};
    for (const Ref<Collider>& limb : limbs_) {
        if (!limb) continue;
        limb->setEnabled(true);
        if (auto* rb = limb->object().getComponent<Rigidbody>()) {
            rb->setKinematic(false);
            rb->setVelocity(v);
            rb->setDetectCollisions(true);
        }
    }
    // The enemy's own colliders overlap the limbs and would push against them once both were
    // active.
    for (Collider* own : object().getComponents<Collider>()) own->setEnabled(false);
    if (body) body->setKinematic(true);
    isRagdoll = true;
    invoke("freezeRagdoll", 3);
}

void Enemy::freezeRagdoll() {
    if (!isRagdoll || isFreezed) return;
    const bool hasHead = static_cast<bool>(ragdollHeadBody);
    const float headY = hasHead ? ragdollHeadBody->transform().position().y : 0.0f;
    // Checked again every second while the head moves faster than 1: at speed 2.5 the ragdoll
    // stays loose, at 0.4 it freezes. A head at -10 or lower ends the wait at any speed, and
    // without a head body the first check freezes it.
    if (hasHead && glm::length(ragdollHeadBody->velocity()) > 1 && headY > -10) {
        invoke("freezeRagdoll", 1);
        return;
    }
    for (const Ref<Collider>& limb : limbs_) {
        if (!limb) continue;
        SceneObject& o = limb->object();
        // Joints go before the Rigidbody they are attached to.
        for (Joint* j : o.getComponents<Joint>()) world().destroy(*j);
        if (auto* rb = o.getComponent<Rigidbody>()) world().destroy(*rb);
        world().destroy(*limb);
    }
    isFreezed = true;
    // A ragdoll that has dropped out of the level is removed altogether rather than left frozen.
    if (hasHead && headY <= -10) world().destroy(object());
}

void Enemy::afterDeath() {
    if (animatorOn()) animator->SetFloat(enemy_anim::kRunSpeed, 0.1f);
}

// die() schedules this by its name as a string, so renaming it means changing that string too.
void Enemy::changeLayerAfterDeath() { object().setLayer(layers::kDeadEnemy); }

}  // namespace yoink
