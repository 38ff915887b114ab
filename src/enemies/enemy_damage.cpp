// What hurts an enemy, how it dies, and what holding and throwing it change.
#include <string>

#include "enemies/enemy.h"
#include "enemies/enemy_pose_driver.h"
#include "enemies/in_game_ui_marker.h"
#include "enemies/weapon.h"
#include "engine/anim/animator.h"
#include "engine/core/contact.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "game/game_manager.h"
#include "game/tags_layers.h"
#include "player/impact_feel.h"
#include "player/power_ups.h"

namespace yoink {

namespace {
// Without a GameManager this does nothing, so contacts also work in a world that has none.
void heavyHaptic() {
    if (GameManager* gm = GameManager::Instance()) gm->Haptic(HapticKind::HeavyImpact);
}
}  // namespace

// The rules run in this order: the saw, hard impacts, then the landing after a throw.
void Enemy::onContact(const Contact& contact) {
    SceneObject* other = contact.other.get();
    // Impact feedback comes before the damage rules, so a contact that costs nothing is reported
    // too. Only a held enemy is left out.
    if (ImpactFeel* feel = ImpactFeel::of(world()); feel && !isGrabbed) {
        Vec3 at = contact.points.empty() ? transform().position() : contact.points.front().point;
        feel->contact(at, glm::length(contact.relativeVelocity), other && other->compareTag(tags::kGround));
    }
    bool toDeath = false;
    if (other && other->getComponent<PlayerItemBuzzSaw>()) {
        if (hitPoints > 1) return;  // a saw cannot hurt a multi-hit enemy at all
        killInstantly = true;
        toDeath = true;
    }
    if (!toDeath) {
        // An enemy in mid-punch takes no damage from hard hits. Otherwise a relative speed of 14
        // takes 3 hit points to 2, while exactly 13 costs nothing.
        if (!isAttacking && glm::length(contact.relativeVelocity) > 13 &&
            !(other && other->compareTag(tags::kNoDamage))) {
            if (shieldOfChoice) {
                // The shield takes the hit, and the fall goes on.
                if (body) {
                    body->setVelocity({0, 0, 0});
                    body->setAngularVelocity({0, 0, 0});
                }
                // isFalling stays set, so a later contact can still end the throw.
                return;
            }
            if (isAlive) {
                hitPoints -= 1;
                if (hitPoints < 1) {
                    die();
                    heavyHaptic();
                }
            }
        }
        // An enemy that was not thrown stops here. For a thrown one this contact is the landing,
        // fatal whatever hit points remain; if the hard hit above has already killed it, the
        // second die() returns at once.
        if (!isFalling) return;
        isFalling = false;
        if (animatorOn()) {
            animator->ResetTrigger(enemy_anim::kFalling);
            animator->SetTrigger(enemy_anim::kRunning);
        }
        heavyHaptic();
    }
    die();
}

void Enemy::die() {
    if (!isAlive || isGrabbed) return;
    // Zeroed before the grace check, so a refused death still leaves its mark: grabbed at 10.0 and
    // hit at 10.3, the enemy lives on with 0 hit points, and its health bar removes itself.
    hitPoints = 0;
    if (grabbedOnce && world().time().time() - grabbedTime < 0.5f) return;
    isAlive = false;
    // Must precede dropWeapon(), which clears isShooter and would leave the sign showing.
    if (isShooter && WarningUIMarker) WarningUIMarker->object().setActive(false);
    // Detaches the weapon before the enemy's object can be destroyed, so the gun outlasts an
    // instant kill.
    dropWeapon();
    if (killInstantly) {
        if (InstantKillEffect) world().instantiate(*InstantKillEffect, transform().position(), identityQuat());
        world().destroy(object());
    } else {
        if (body) body->setConstraints(freeze::kNone);
        makeRagdoll();
        object().setTag(std::string(tags::kUntagged));
        if (characterMesh && deadMaterial) characterMesh->setMaterial(deadMaterial);
        afterDeath();
    }
    invoke("changeLayerAfterDeath", 0.5f);
    if (ImpactFeel* feel = ImpactFeel::of(world())) feel->kill(transform().position());
    // Runs last, when isAlive is already false, so a listener that calls forfeit() cannot start a
    // second death.
    OnDie.invoke();
}

// A weapon without a body stays in the dead hand.
void Enemy::dropWeapon() {
    if (!weaponOfChoice || !weaponHolder || weaponHolder->childCount() == 0) return;
    SceneObject& weapon = weaponOfChoice->object();
    Rigidbody* wb = weapon.getComponent<Rigidbody>();
    if (!wb) return;
    // Unparented first, then given back its collider and physics, and made grabbable and tagged so
    // that the player can pick it up.
    weapon.transform().setParent(nullptr, true);
    if (auto* c = weapon.getComponent<Collider>()) c->setEnabled(true);
    wb->setKinematic(false);
    weapon.addComponent<Grabbable>();
    weapon.setTag(std::string(tags::kCanGrab));
    gun.reset();
    weaponOfChoice.reset();
    isShooter = false;
}

void Enemy::OnGrab() {
    isAlive = true;
    cancelInvoke();
    if (body) body->setConstraints(freeze::kNone);
    if (animatorOn()) {
        animator->SetFloat(enemy_anim::kRunSpeed, 1);
        animator->SetTrigger(enemy_anim::kFalling);
    }
    if (isShooter && WarningUIMarker) WarningUIMarker->object().setActive(false);
    // Once grabbed, the enemy gives up its waypoint for good.
    preTarget.reset();
    grabbedOnce = true;
    Grabbable::OnGrab();
}

// isFalling turns the next contact that gets past the saw and shield rules into the fatal landing.
void Enemy::OnRelease() {
    Grabbable::OnRelease();
    isGrabbed = false;
    isFalling = true;
    cancelInvoke();
}

SceneObject* Enemy::tearableShield() const {
    return shieldOfChoice && shieldHolder && shieldHolder->childCount() > 0 ? shieldOfChoice.get() : nullptr;
}

// Only the inner half of the radius hurts: with radius 6, an enemy 2.9 away is hit and one at 3 is
// not. noSleep is set at either distance.
void Enemy::OnBlast(Vec3 centre, float radius) {
    noSleep = true;
    if (glm::distance(centre, transform().position()) < 0.5f * radius) {
        if (hitPoints >= 2) hitPoints -= 1;
        else if (!shieldOfChoice) die();
    }
}

void Enemy::LooseShield() {
    if (!shieldOfChoice) return;
    shieldOfChoice->setLayer(layers::kDefault);
    shieldOfChoice.reset();
    // The fallback search serves a call made while the animator reference is still empty.
    Animator* a = animator ? animator.get() : object().getComponentInChildren<Animator>(true);
    if (a) a->SetBool(enemy_anim::kShield, false);
}

void Enemy::LooseWeapon() {
    gun.reset();
    if (isShooter) {
        isShooter = false;
        if (animator) {
            // The pose driver reads Gun after Running, so a Gun trigger still pending would raise
            // the arm again.
            animator->ResetTrigger(enemy_anim::kGun);
            animator->SetTrigger(enemy_anim::kRunning);
        }
    }
    weaponOfChoice.reset();
    if (WarningUIMarker) world().destroy(WarningUIMarker->object());
}

// Back on its feet, facing the player (kept for level data; the game never calls it).
void Enemy::revive() {
    if (animatorOn()) animator->SetFloat(enemy_anim::kRunSpeed, 1);
    transform().setRotation(identityQuat());
    isAlive = true;
    if (body) {
        body->setConstraints(freeze::kRotationX | freeze::kRotationZ);
        body->setVelocity({0, 0, 0});
        body->setAngularVelocity({0, 0, 0});
    }
    Vec3 pos = transform().position();
    // Taking the enemy's own height keeps the look direction level, so it turns without tilting.
    // The extra 180 degrees is there because the model faces -z.
    Vec3 target{kDefaultTarget.x, pos.y, kDefaultTarget.z};
    transform().setRotation(lookRotation(target - pos) * angleAxis(180, vec3::up));
}

}  // namespace yoink
