/*
 * Runs the spawner as a clock check per frame. onBegin or an outside Activate() arms it by setting
 * startTime; from then on onFrame calls spawn() whenever nextSpawn has passed, until spawnCount
 * reaches count.
 */
#include "enemies/enemy_spawner.h"

#include "enemies/enemy.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/game_manager.h"
#include "level/level.h"

namespace yoink {

void EnemySpawner::fields(FieldList& f) {
    f("preTarget", preTarget);
    f("enemyTemplate", enemyTemplate);
    f("count", count);
    f("maxAliveEnemies", maxAliveEnemies);
    f("spawnRate", spawnRate);
    f("startDelay", startDelay);
    f("runSpeed", runSpeed);
    f("OnDie", OnDie);
}

void EnemySpawner::onBegin() {
    GameManager* gm = GameManager::Instance();
    // A spawner that begins while the game is already playing arms itself; otherwise it waits for
    // Activate().
    if (gm && gm->currentState() == GameState::Playing) Activate();
}

void EnemySpawner::Activate() {
    if (active()) return;  // also when it was armed at time 0
    const float now = world().time().time();
    startTime = now;
    // Armed at time 10 with spawnRate 2 and startDelay 0, the first enemy is due once the clock
    // passes 12.
    nextSpawn = now + spawnRate + startDelay;
}

void EnemySpawner::onFrame() {
    if (startTime < 0 || spawnCount >= count) return;
    const float now = world().time().time();
    if (now <= nextSpawn) return;
    GameManager* gm = GameManager::Instance();
    Level* level = gm ? gm->level.get() : nullptr;
    // With a limit of 50, a count of 50 still lets one through and 51 holds it back for another
    // spawnRate. Without a level there is no limit.
    if (level && level->aliveEnemiesLastCount > maxAliveEnemies) {
        nextSpawn = now + spawnRate;
        return;
    }
    spawn();
    // Counted from now, not from the missed time, so a long frame delays the later enemies instead
    // of bunching them.
    nextSpawn = now + spawnRate;
}

void EnemySpawner::spawn() {
    if (!enemyTemplate) {
        // Level data fault; counted as made so the error shows once per planned enemy, not
        // every frame.
        log::errorf("[SPAWNER] '{}' has no enemyTemplate", object().name());
        ++spawnCount;
        return;
    }
    GameManager* gm = GameManager::Instance();
    SceneObject* parent = gm && gm->level ? &gm->level->object() : nullptr;
    Enemy& enemy = world().instantiate(*enemyTemplate, parent);
    enemy.transform().setPosition(transform().position());
    if (preTarget) enemy.preTarget = preTarget;
    enemy.runSpeed = runSpeed;
    enemy.OnDie.add(*this, [this] { OnDie.invoke(); });
    ++spawnCount;
}

}  // namespace yoink
