#pragma once
// An enemy: a grabbable character that runs at the player and punches, or stands and shoots.
// Thrown by the hand it dies at its first contact; hard hits cost it hit points. At death it
// becomes a ragdoll (or vanishes, when killed instantly), drops its gun and fires OnDie once.
//
// The ragdoll's limbs are the colliders below the enemy's own object that exist at begin; each
// needs a Rigidbody on its own object. They stay inert (collider off, body kinematic without
// collisions) while the enemy lives; the pose driver moves them.
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/signal.h"
#include "level/level_foe.h"
#include "player/grabbable.h"

namespace yoink {

class Animator;
class Collider;
class EnemyHealthBar;
class Gun;
class InGameUIMarker;
class Renderer;
class Rigidbody;
class Weapon;
struct Material;

class Enemy : public Grabbable, public LevelFoe {
    YOINK_COMPONENT(Enemy)
public:
    // Where enemies run when they have no waypoint: just in front of the player.
    static constexpr Vec3 kDefaultTarget{0, 2, -5};

    float runSpeed = 1;
    float turnSpeed = 2;
    Signal OnDie;
    Ref<Renderer> characterMesh;
    AssetRef<Material> deadMaterial;
    bool isAlive = true;
    bool noSleep = false;
    Ref<Transform> preTarget;
    int hitPoints = 1;
    Ref<Rigidbody> ragdollHeadBody;
    Ref<SceneObject> InstantKillEffect;
    Ref<InGameUIMarker> WarningUIMarker;  // template; the enemy's own marker after begin
    Ref<EnemyHealthBar> HealthBar;        // template; the enemy's own bar after begin
    Ref<Transform> weaponHolder;
    Ref<Transform> hatHolder;
    Ref<Transform> shieldHolder;
    bool killInstantly = false;
    Ref<SceneObject> hatOfChoice;     // template; the enemy's hat after begin
    Ref<Weapon> weaponOfChoice;       // template; the enemy's weapon after begin, none once dropped
    Ref<SceneObject> shieldOfChoice;  // template; the enemy's shield after begin, none once lost
    float shootInterval = 5;
    float shootStartDelay = 0;
    float randomShootChance = 1;
    // Stands where it is, neither running nor shooting, until cleared: a first lesson holds an
    // enemy back until the player has thrown once.
    bool waitForPlayer = false;

    void fields(FieldList& f) override;
    void operations(OperationList& ops) override;

    // Kills the enemy: ragdoll or instant removal, weapon drop, OnDie. Nothing for a dead or
    // held enemy; within 0.5 s of a grab it only drains the hit points.
    virtual void die();
    void OnGrab() override;
    void OnRelease() override;
    // Forgets the shield (layer 0, shield pose off); the caller handles the shield object.
    void LooseShield() override;

    int foeCount() const override { return 1; }
    Signal& foeDied() override { return OnDie; }
    bool foeAlive() const override { return isAlive; }
    SceneObject* foeBody() override { return &object(); }
    void forfeit() override {
        if (isAlive) die();
    }
    SceneObject* tearableShield() const override;
    // Close to the centre a blast costs a hit point, or the life of an enemy without a shield.
    void OnBlast(Vec3 centre, float radius) override;
    // Forgets the weapon and stops shooting; the marker goes too.
    void LooseWeapon();

    // Read-only state for the pose driver, the HUD and tests.
    bool grabbed() const { return isGrabbed; }
    bool falling() const { return isFalling; }
    bool attacking() const { return isAttacking; }
    bool ragdoll() const { return isRagdoll; }
    bool frozen() const { return isFreezed; }
    bool shooter() const { return isShooter; }
    float nextShot() const { return nextShotTime; }
    Gun* heldGun() const { return gun.get(); }
    Animator* animatorInUse() const { return animator.get(); }
    Rigidbody* ownBody() const { return body.get(); }
    // The ragdoll's limbs as found at begin.
    const std::vector<Ref<Collider>>& limbs() const { return limbs_; }

protected:
    void onBegin() override;
    void onFrame() override;
    void onStep() override;
    void onContact(const Contact& contact) override;
    void onTriggerEnter(const Ref<Collider>& other) override;

private:
    float pace() const { return waitForPlayer ? 0 : runSpeed; }
    // The lowest point of the enemy's own capsule; its position without one.
    float feetHeight() const;
    int slowSteps_ = 0;  // consecutive physics steps the standing body has been slow
    void fixRotation();
    void shoot();
    void resetAttack();
    void makeLimbsInert();
    void equip();
    void addHitPointBonus();
    void shootingClock(float now);
    void makeRagdoll();
    void freezeRagdoll();
    void afterDeath();
    void changeLayerAfterDeath();
    void dropWeapon();
    void revive();
    bool animatorOn() const;
    // True for a live object under the enemy (gear placed by hand rather than from a template).
    bool carried(const SceneObject* o) const;

    Ref<Animator> animator;
    Ref<Rigidbody> body;
    bool isFalling = false;
    bool isAttacking = false;
    bool isRagdoll = false;
    bool isFreezed = false;
    bool isShooter = false;
    Ref<Gun> gun;
    float nextShotTime = -1;
    bool grabbedOnce = false;  // the death grace only follows a real grab
    std::vector<Ref<Collider>> limbs_;
};

}  // namespace yoink
