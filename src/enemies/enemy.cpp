#include "enemies/enemy.h"

#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"

namespace yoink {

void Enemy::fields(FieldList& f) {
    Grabbable::fields(f);
    f("runSpeed", runSpeed);
    f("turnSpeed", turnSpeed);
    f("OnDie", OnDie);
    f("isAlive", isAlive);
    f("hitPoints", hitPoints);
    f("shieldHolder", shieldHolder);
    f("shieldOfChoice", shieldOfChoice);
    f("killInstantly", killInstantly);
}

void Enemy::operations(OperationList& ops) {
    Grabbable::operations(ops);
    ops("die", [this] { die(); });
}

void Enemy::die() {
    if (!isAlive) return;
    isAlive = false;
    OnDie.invoke();
}

void Enemy::LooseShield() {
    if (shieldOfChoice) shieldOfChoice->setLayer(0);
    shieldOfChoice.reset();
    if (auto* animator = object().getComponentInChildren<Animator>(true)) animator->SetBool("Shield", false);
}

}  // namespace yoink
