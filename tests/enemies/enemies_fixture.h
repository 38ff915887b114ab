#pragma once
// Enemies built in code on the hand fixture's floor, in front of the hand fixture's camera and
// player, with the game playing; the templates they use (gun, bullet, marker, bar, shield);
// and contacts dispatched with a chosen relative speed.
#include "enemies/bullet.h"
#include "enemies/enemy.h"
#include "enemies/enemy_health_bar.h"
#include "enemies/enemy_pose_driver.h"
#include "enemies/in_game_ui_marker.h"
#include "enemies/weapon.h"
#include "engine/core/contact.h"
#include "hand_fixture.h"

namespace yoink::test {

struct EnemyRecipe {
    int hitPoints = 1;
    float runSpeed = 1;
    bool ragdoll = false;  // a pelvis and a head limb, jointed
    bool gun = false;
    bool gunBody = true;  // the gun can be dropped
    bool shield = false;
    bool healthBar = false;
    bool animator = true;
};

class EnemyTest : public HandTest {
protected:
    // An enemy standing on the floor at (x, z); its begin runs in the next frame.
    Enemy& makeEnemy(float x, float z, const EnemyRecipe& recipe = {});
    // A contact on the enemy's side from `other` (a plain object when null) at `speed`.
    void hit(Enemy& e, float speed, SceneObject* other = nullptr);
    // A trigger tagged "Player" entered by the enemy.
    void touchPlayer(Enemy& e);
    void seconds(float s) { frames(static_cast<int>(s / 0.02f + 0.5f)); }
    float now() { return world.time().time(); }

    Bullet& bulletTemplate();
    Gun& gunTemplate(bool withBody);

    SceneObject* bystander = nullptr;  // the default other side of a contact
    Collider* playerZone = nullptr;
};

}  // namespace yoink::test
