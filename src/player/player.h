#pragma once
// The player's rig: health, hits and death, the worn hand skin and the spawned power-up.
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "game/hand_skin.h"

namespace yoink {

class GravityGunPointer;
class Feedbacks;

class Player : public Component {
    YOINK_COMPONENT(Player)
public:
    int health = 100;
    bool isDead = false;
    Ref<GravityGunPointer> gravityGun;
    Ref<Transform> damageIndicator;
    Ref<Transform> playerItemSpawn;
    Ref<Feedbacks> OnGetHitFeedback;
    AssetRef<HandSkin> handSkin;

    void fields(FieldList& f) override;
    void operations(OperationList& ops) override;

    void Hit(int power);
    void UpdatePlayerItem();
    void setSkin(AssetRef<HandSkin> skin);
    void UpdateSkin();

protected:
    void onBegin() override;

private:
    void Die();
    void onState();
};

// A hazard that hits the player once when it comes within `radius` of the point under the
// camera.
class Dangerous : public Component {
    YOINK_COMPONENT(Dangerous)
public:
    float radius = 1;
    void fields(FieldList& f) override { f("radius", radius); }

protected:
    void onBegin() override;
    void onFrame() override;

private:
    Ref<Transform> mainCamera;
    bool isHit = false;
};

}  // namespace yoink
