// The enemy's start-up and its per-frame and per-step behaviour: heading, running, punching,
// shooting and resting.
#include "enemies/enemy.h"

#include <fmt/format.h>

#include <algorithm>

#include "enemies/enemy_health_bar.h"
#include "enemies/enemy_pose_driver.h"
#include "enemies/in_game_ui_marker.h"
#include "enemies/weapon.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "game/game_manager.h"
#include "game/tags_layers.h"
#include "player/player.h"

namespace yoink {

void Enemy::fields(FieldList& f) {
    Grabbable::fields(f);
    f("runSpeed", runSpeed);
    f("turnSpeed", turnSpeed);
    f("OnDie", OnDie);
    f("characterMesh", characterMesh);
    f("deadMaterial", deadMaterial);
    f("isAlive", isAlive);
    f("noSleep", noSleep);
    f("preTarget", preTarget);
    f("hitPoints", hitPoints);
    f("ragdollHeadBody", ragdollHeadBody);
    f("InstantKillEffect", InstantKillEffect);
    f("WarningUIMarker", WarningUIMarker);
    f("HealthBar", HealthBar);
    f("weaponHolder", weaponHolder);
    f("hatHolder", hatHolder);
    f("shieldHolder", shieldHolder);
    f("killInstantly", killInstantly);
    f("hatOfChoice", hatOfChoice);
    f("weaponOfChoice", weaponOfChoice);
    f("shieldOfChoice", shieldOfChoice);
    f("shootInterval", shootInterval);
    f("shootStartDelay", shootStartDelay);
    f("randomShootChance", randomShootChance);
    f("waitForPlayer", waitForPlayer);
}

void Enemy::operations(OperationList& ops) {
    Grabbable::operations(ops);
    ops("die", [this] { die(); });
    ops("LooseShield", [this] { LooseShield(); });
    ops("LooseWeapon", [this] { LooseWeapon(); });
    ops("fixRotation", [this] { fixRotation(); });
    ops("shoot", [this] { shoot(); });
    ops("resetAttack", [this] { resetAttack(); });
    ops("freezeRagdoll", [this] { freezeRagdoll(); });
    ops("changeLayerAfterDeath", [this] { changeLayerAfterDeath(); });
    ops("revive", [this] { revive(); });
}

namespace {
// Rewriting an unchanged heading would wake a resting body every frame.
void face(Transform& t, Quat q) {
    if (angleBetween(t.rotation(), q) > 1e-3f) t.setRotation(q);
}
}  // namespace

bool Enemy::animatorOn() const { return animator && animator->enabled(); }

void Enemy::onBegin() {
    animator = Ref<Animator>(object().getComponentInChildren<Animator>());
    body = Ref<Rigidbody>(getComponent<Rigidbody>());
    if (body) body->setConstraints(freeze::kRotation);
    object().setLayer(layers::kEnemy);
    if (animatorOn()) {
        animator->SetFloat(enemy_anim::kRunSpeed, runSpeed);
        animator->SetFloat(enemy_anim::kOffset, world().random().range(0.0f, 1.0f));
    }
    makeLimbsInert();
    equip();
    if (hitPoints > 1) addHitPointBonus();
    invoke("fixRotation", 1);
}

bool Enemy::carried(const SceneObject* o) const { return o && !o->isTemplate() && o->isDescendantOf(object()); }

// Hat, weapon and shield come after the limbs were made inert, so their colliders stay as the
// templates have them. One already placed under the enemy (a scene built by hand) is used as is.
void Enemy::equip() {
    if (hatOfChoice && hatHolder && !carried(hatOfChoice.get()))
        hatOfChoice = Ref<SceneObject>(world().instantiate(*hatOfChoice, &hatHolder->object()));
    if (weaponOfChoice && weaponHolder) {
        if (!carried(&weaponOfChoice->object()))
            weaponOfChoice = Ref<Weapon>(world().instantiate(*weaponOfChoice, &weaponHolder->object()));
        if (Gun* g = weaponOfChoice->getComponent<Gun>()) {
            gun = Ref<Gun>(*g);
            isShooter = true;
            runSpeed = 0;
            log::info("GOT GUN!!");
            if (WarningUIMarker) {
                WarningUIMarker = Ref<InGameUIMarker>(world().instantiate(*WarningUIMarker));
                WarningUIMarker->target = Ref<Transform>(transform());
                WarningUIMarker->object().setActive(false);
            }
        }
    }
    if (shieldOfChoice && shieldHolder) {
        if (!carried(shieldOfChoice.get()))
            shieldOfChoice = Ref<SceneObject>(world().instantiate(*shieldOfChoice, &shieldHolder->object()));
        if (auto* s = shieldOfChoice->getComponent<Shield>()) s->enemy = Ref<Enemy>(*this);
        if (animator) animator->SetBool(enemy_anim::kShield, true);
    }
}

void Enemy::addHitPointBonus() {
    if (GameManager* gm = GameManager::Instance()) {
        // One extra point per pass through the whole level list, at most 6. An empty list gives
        // no bonus instead of a division by zero.
        const int levels = static_cast<int>(gm->Levels.size());
        const int bonus = levels > 0 ? std::min(gm->levelIndex() / levels, 6) : 0;
        hitPoints += bonus;
        log::info(fmt::format("EXTRA HITPOINTS:{}", bonus));
    }
    if (HealthBar) {
        HealthBar = Ref<EnemyHealthBar>(world().instantiate(*HealthBar));
        HealthBar->enemy = Ref<Enemy>(*this);
    }
}

void Enemy::onFrame() {
    const Vec3 pos = transform().position();
    Vec3 target = kDefaultTarget;
    if (preTarget) {
        target = preTarget->position();
        if (glm::distance(target, pos) < 0.35f) preTarget.reset();
    }
    GameManager* gm = GameManager::Instance();
    const float dt = world().time().deltaTime();
    if (isAlive && gm && gm->currentState() == GameState::Playing) {
        if (isShooter && !waitForPlayer) shootingClock(world().time().time());
        target.y = pos.y;  // look and run level
        const Vec3 toTarget = target - pos;
        if (!isAttacking) {
            face(transform(), lookRotation(toTarget) * angleAxis(180, vec3::up));
            if (animatorOn()) animator->SetFloat(enemy_anim::kRunSpeed, pace());
        } else {
            if (gm->player) gm->player->Hit(4);
            if (runSpeed > 0.01f) runSpeed -= 0.02f;
            // Once the player is down the enemy turns most of the way round, slowly.
            const Quat away = lookRotation(toTarget) * angleAxis(140, vec3::up);
            if (gm->player && gm->player->isDead)
                transform().setRotation(glm::slerp(transform().rotation(), away, clamp01(2 * turnSpeed * dt)));
        }
        if (pace() > 0) transform().translate({0, 0, -pace() * dt}, Space::Self);
    } else {
        if (isAttacking) {
            isAttacking = false;
            invoke("resetAttack", 2);
        }
        if (animator) animator->SetFloat(enemy_anim::kRunSpeed, 0);
    }
    if (isShooter && gun) gun->transform().setRotation(lookRotation(target - gun->transform().position()));
    if (feetHeight() < -1) {
        isGrabbed = false;
        die();
    }
}

// A fall is measured from the feet, not the middle: a brute's middle sits higher than a
// runner's, and on the sea bed it stayed alive below the lane where it could reach nobody.
float Enemy::feetHeight() const {
    const float middle = transform().position().y;
    const auto* capsule = getComponent<CapsuleCollider>();
    if (!capsule) return middle;
    const int axis = static_cast<int>(capsule->direction());
    const Vec3 scale = glm::abs(transform().lossyScale());
    const float radius = capsule->radius() * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float along = std::max(scale[axis], 1e-6f);
    // The centres of the two end caps, in the object's own space.
    Vec3 half{0, 0, 0};
    half[axis] = std::max(capsule->height() * along * 0.5f - radius, 0.0f) / along;
    const float low = std::min(transform().transformPoint(capsule->center() + half).y,
                               transform().transformPoint(capsule->center() - half).y);
    return low - radius;
}

void Enemy::shootingClock(float now) {
    if (nextShotTime == -1) {
        if (animator) animator->SetTrigger(enemy_anim::kGun);
        nextShotTime = now + shootStartDelay;
    }
    if (now <= nextShotTime) return;
    if (!isGrabbed && !isFalling && world().random().range(0.0f, 1.0f) < randomShootChance) {
        invoke("shoot", 0.5f);
        if (WarningUIMarker) WarningUIMarker->Warn();
        if (body) body->addForce({0, 2.5f, 0}, ForceMode::Impulse);  // a hop before the shot
    }
    nextShotTime = now + shootInterval;
}

void Enemy::onStep() {
    if (!body) return;
    if (noSleep) body->wakeUp();
    // Standing enemies settle instead of jittering. Slow for two steps in a row: at the top of a
    // hop the speed is near zero for one step only, and resting there left shooters in the air.
    bool slow = runSpeed == 0 && !isGrabbed && !isFalling && !noSleep && glm::length(body->velocity()) <= 0.15f;
    slowSteps_ = slow ? slowSteps_ + 1 : 0;
    if (slowSteps_ >= 2) {
        body->setVelocity({0, 0, 0});
        body->setAngularVelocity({0, 0, 0});
        body->sleep();
    }
}

void Enemy::onTriggerEnter(const Ref<Collider>& other) {
    if (!other || !other->object().compareTag(tags::kPlayer) || isAttacking) return;
    isAttacking = true;
    if (animatorOn()) animator->SetTrigger(enemy_anim::kPunch);
}

void Enemy::fixRotation() {
    if (body) body->setConstraints(freeze::kRotationX | freeze::kRotationZ);
}

void Enemy::shoot() {
    if (gun) gun->Shoot();
}

void Enemy::resetAttack() {
    if (!animatorOn()) return;
    animator->ResetTrigger(enemy_anim::kPunch);
    animator->SetTrigger(enemy_anim::kRunning);
}

}  // namespace yoink
