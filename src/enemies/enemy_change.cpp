/*
 * Starts its wait on world time at its first frame in the Playing state, then writes the new speed
 * once and disables itself so it cannot write again.
 */
#include "enemies/enemy_change.h"

#include "enemies/enemy.h"
#include "engine/core/world.h"
#include "game/game_manager.h"

namespace yoink {

void EnemyChange::onBegin() { enemy = Ref<Enemy>(getComponent<Enemy>()); }

void EnemyChange::onFrame() {
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->currentState() != GameState::Playing) return;
    const float now = world().time().time();
    if (startTime < 0) startTime = now;
    if (now > startTime + delay) {
        if (enemy) enemy->runSpeed = runSpeed;
        setEnabled(false);
    }
}

}  // namespace yoink
