#pragma once
// What an enemy holds. A Weapon alone is a melee prop; a Gun also fires bullets from its
// muzzle. A gun a dying enemy should drop carries a Rigidbody (kinematic while held) and a
// collider (off while held).
#include "engine/core/component.h"

namespace yoink {

class Bullet;
class Feedbacks;

class Weapon : public Component {
    YOINK_COMPONENT(Weapon)
public:
    float meleeDamage = 1;  // declared for melee weapons; nothing reads it
    float range = 1;

    void fields(FieldList& f) override;
};

class Gun : public Weapon {
    YOINK_COMPONENT(Gun)
public:
    Ref<Transform> bulletSpawnPoint;  // the muzzle; its +z runs along the barrel
    Ref<Bullet> BulletTemplate;
    Ref<SceneObject> ShootFX;  // the muzzle flash, restarted on every shot
    float BulletSpeed = 5;
    bool autoDebugShoot = false;  // test switch: fires once a second from 1 s after begin
    Ref<Feedbacks> shootFeedback;

    void fields(FieldList& f) override;
    void operations(OperationList& ops) override;

    // Fires one bullet from just behind the muzzle.
    void Shoot();

protected:
    void onBegin() override;
};

}  // namespace yoink
