/*
 * Keeps the player's health and links the rig to the game state. At begin Player stores itself in
 * the GameManager, which is how Dangerous reaches it, and subscribes to state and item changes.
 * Hit lowers health and hands over to Die, which drops the held object, switches the hand off and
 * gives the camera and hand bodies of their own. A win instead hides the aim line and raises the
 * thumb.
 */
#include "player/player.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/fx/feedbacks.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shapes.h"
#include "game/game_manager.h"
#include "player/gravity_gun_pointer.h"

namespace yoink {

void Player::fields(FieldList& f) {
    f("health", health);
    f("isDead", isDead);
    f("gravityGun", gravityGun);
    f("damageIndicator", damageIndicator);
    f("playerItemSpawn", playerItemSpawn);
    f("OnGetHitFeedback", OnGetHitFeedback);
    f("handSkin", handSkin);
}

void Player::operations(OperationList& ops) {
    ops("UpdatePlayerItem", [this] { UpdatePlayerItem(); });
    ops("UpdateSkin", [this] { UpdateSkin(); });
}

void Player::onBegin() {
    transform().setPositionAndRotation({0, 0, 0}, identityQuat());
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    gm->player = Ref<Player>(*this);
    gm->OnStateChange.add(*this, [this] { onState(); });
    gm->OnPlayerItemChange.add(*this, [this] { UpdatePlayerItem(); });
    // Called directly as well, because an item chosen before the subscription raises no further
    // event.
    UpdatePlayerItem();
}

void Player::UpdatePlayerItem() {
    GameManager* gm = GameManager::Instance();
    // With no item set the function stops here, so a copy spawned earlier stays in place.
    if (!gm || !gm->playerItem || !playerItemSpawn) return;
    for (std::size_t i = 0; i < playerItemSpawn->childCount(); ++i) world().destroy(playerItemSpawn->child(i).object());
    world().instantiate(gm->playerItem->object(), &playerItemSpawn->object());
}

void Player::onState() {
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->currentState() != GameState::Win || !gravityGun) return;
    // Disables the line component, whereas the pointer's showAimLine toggles its object; a later
    // press therefore does not enable it again.
    if (gravityGun->AimLine) gravityGun->AimLine->setEnabled(false);
    gravityGun->ThumbsUp();
}

void Player::Hit(int power) {
    if (isDead) return;
    // Health can end below zero: 10 minus a hit of 30 leaves -20. Once at or below zero it is not
    // lowered further, even if Die refused because the level was won.
    if (health > 0) health -= power;
    if (power > 20 && OnGetHitFeedback) OnGetHitFeedback->Play();
    if (health <= 0) Die();
}

void Player::Die() {
    GameManager* gm = GameManager::Instance();
    // A won level cannot turn into a death; isDead stays false.
    if (gm && gm->currentState() == GameState::Win) return;
    if (OnGetHitFeedback) OnGetHitFeedback->Play();
    // Hit returns early from now on, so the colliders and bodies below are not added a second time
    // by another hit.
    isDead = true;
    if (gravityGun) {
        // Must come before the pointer is disabled, so that the held object gets its gravity back
        // and the references are emptied.
        gravityGun->Release();
        if (gravityGun->AimLine) gravityGun->AimLine->setEnabled(false);
        gravityGun->setEnabled(false);
    }
    if (damageIndicator) damageIndicator->object().setActive(true);
    // The camera tumbles.
    if (Camera* cam = Camera::main(world())) {
        SceneObject& o = cam->object();
        o.addComponent<BoxCollider>();
        auto& body = o.addComponent<Rigidbody>();
        body.setConstraints(freeze::kRotationX);
        body.addTorque({0.2f, 1, 0}, ForceMode::Force);
    }
    // The hand drops.
    if (gravityGun && gravityGun->LookAt)
        if (Transform* hand = gravityGun->LookAt->find("hand")) {
            SceneObject& o = hand->object();
            o.addComponent<BoxCollider>().setSize({0.22f, 0.05f, 0.11f});
            auto& body = o.addComponent<Rigidbody>();
            body.addTorque({1.5f, -0.2f, 0.6f}, ForceMode::Force);
            body.addForce({0.3f, 0.2f, 1.2f}, ForceMode::Impulse);
        }
}

void Player::setSkin(AssetRef<HandSkin> skin) {
    handSkin = std::move(skin);
    UpdateSkin();
}

// Each material is optional; one missing from the skin leaves the current material on that mesh.
void Player::UpdateSkin() {
    if (!handSkin) {
        log::warn("No HandSkin set on Player");
        return;
    }
    log::info("NEW SKIN SET ON PLAYER: " + handSkin->id);
    if (!gravityGun) return;
    if (gravityGun->handMesh && handSkin->handMaterial) gravityGun->handMesh->setMaterial(handSkin->handMaterial);
    if (gravityGun->sleeveMesh && handSkin->sleeveMaterial)
        gravityGun->sleeveMesh->setMaterial(handSkin->sleeveMaterial);
}

void Dangerous::onBegin() {
    if (Camera* cam = Camera::main(world())) mainCamera = Ref<Transform>(cam->transform());
}

void Dangerous::onFrame() {
    if (isHit || !mainCamera) return;
    // The test point lies 1 unit below the camera: with the camera at height 1.7 it is at 0.7.
    Vec3 underCamera = mainCamera->position() + Vec3{0, -1, 0};
    if (glm::distance(transform().position(), underCamera) < radius) {
        if (GameManager* gm = GameManager::Instance(); gm && gm->player) gm->player->Hit(100);
        // Set even when no player was found, so the hazard is spent either way. The 100 above
        // equals the default full health.
        isHit = true;
    }
}

}  // namespace yoink
