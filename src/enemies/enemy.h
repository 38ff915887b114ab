#pragma once
// An enemy of a level: a grabbable character that dies once. The hand, the level loop and the
// power-ups use what is here; behaviour, damage and ragdolls grow on it.
#include "engine/core/component.h"
#include "engine/core/signal.h"
#include "player/grabbable.h"

namespace yoink {

class Enemy : public Grabbable {
    YOINK_COMPONENT(Enemy)
public:
    float runSpeed = 1;
    float turnSpeed = 2;
    Signal OnDie;
    bool isAlive = true;
    bool noSleep = false;
    int hitPoints = 1;
    Ref<Transform> shieldHolder;
    Ref<SceneObject> shieldOfChoice;
    bool killInstantly = false;

    void fields(FieldList& f) override;
    void operations(OperationList& ops) override;

    // Kills the enemy once: clears isAlive and fires OnDie.
    virtual void die();
    // Forgets the shield: it goes to layer 0 and the shield pose ends.
    void LooseShield();

protected:
    // The enemy's own frame and contact rules replace the base's housekeeping.
    void onFrame() override {}
    void onContact(const Contact&) override {}
};

}  // namespace yoink
