/*
 * Lists the data fields of Weapon and Gun and does the firing. Shoot() places a bullet, gives it
 * its speed, then restarts the flash and plays the feedback.
 */
#include "enemies/bullet.h"
#include "enemies/weapon.h"
#include "engine/core/world.h"
#include "engine/fx/feedbacks.h"

namespace yoink {

void Weapon::fields(FieldList& f) {
    f("meleeDamage", meleeDamage);
    f("range", range);
}

void Gun::fields(FieldList& f) {
    // The base list comes first, so a gun also carries meleeDamage and range.
    Weapon::fields(f);
    f("bulletSpawnPoint", bulletSpawnPoint);
    f("BulletTemplate", BulletTemplate);
    f("ShootFX", ShootFX);
    f("BulletSpeed", BulletSpeed);
    f("autoDebugShoot", autoDebugShoot);
    f("shootFeedback", shootFeedback);
}

void Gun::operations(OperationList& ops) {
    ops("Shoot", [this] { Shoot(); });
}

void Gun::onBegin() {
    if (autoDebugShoot) invokeRepeating("Shoot", 1, 1);
}

void Gun::Shoot() {
    if (!BulletTemplate) return;
    // A gun without a spawn point fires from its own transform.
    const Transform& muzzle = bulletSpawnPoint ? *bulletSpawnPoint : transform();
    // Created at the scene root; its speed is set before its begin aims it.
    Bullet& bullet = world().instantiate(*BulletTemplate, muzzle.position() - 0.3f * muzzle.forward(), identityQuat());
    bullet.Speed = BulletSpeed;
    if (ShootFX) {
        // Switching off first makes a flash that is still showing start over with its full
        // duration.
        ShootFX->setActive(false);
        ShootFX->setActive(true);
    }
    if (shootFeedback) shootFeedback->Play();
}

}  // namespace yoink
