/*
 * Explosive turns a hard contact into a spawned Explosion, which blasts as soon as it begins.
 * PlayerItemBomb writes its level into that explosion's template beforehand, while
 * PlayerItemBuzzSaw uses no explosion and flies on after it is let go.
 */
#pragma once
// Power-ups: the bomb and the buzz saw, and the explosions the bomb makes.
#include "engine/core/component.h"
#include "game/player_item.h"

namespace yoink {

class Grabbable;
class Rigidbody;
class Explosion;

class Explosive : public Component {
    YOINK_COMPONENT(Explosive)
public:
    // Contact speed that must be exceeded to set it off.
    float triggerForce = 1.5f;
    Ref<Explosion> ExplosionTemplate;
    void fields(FieldList& f) override;

protected:
    void onContact(const Contact& contact) override;
};

class Explosion : public Component {
    YOINK_COMPONENT(Explosion)
public:
    float radius = 2;
    float force = 700;
    void fields(FieldList& f) override;
    void Explode();

protected:
    // Spawning a copy is what fires the blast, so radius and force must be set on the template
    // before that.
    void onBegin() override { Explode(); }
};

class PlayerItemBomb final : public PlayerItem {
    YOINK_COMPONENT(PlayerItemBomb)
public:
    Ref<Transform> FuseParticles;
    void fields(FieldList& f) override;

protected:
    void onBegin() override;
    void onFrame() override;

private:
    Ref<Grabbable> grabbable;
    Ref<Explosive> explosive;
};

class PlayerItemBuzzSaw final : public PlayerItem {
    YOINK_COMPONENT(PlayerItemBuzzSaw)
public:
    Ref<Transform> inner;
    void fields(FieldList& f) override;

protected:
    void onBegin() override;
    void onFrame() override;

private:
    Ref<Grabbable> grabbable;
    Ref<Rigidbody> rigidBody;
    // Stays true after release; this separates a thrown saw from one still waiting.
    bool hasBeenPickedUp = false;
    Vec3 dir{0, 0, 0};
};

}  // namespace yoink
