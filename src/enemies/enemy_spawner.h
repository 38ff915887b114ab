#pragma once
// Makes `count` enemies of a level one after another at its position, once armed by
// Activate(), pausing while the level last counted more than `maxAliveEnemies` alive. The level
// counts the spawner's `count` in its total and hears each death through the spawner's OnDie.
#include "engine/core/component.h"
#include "engine/core/signal.h"
#include "level/level_foe.h"

namespace yoink {

class Enemy;

class EnemySpawner : public Component, public LevelFoe {
    YOINK_COMPONENT(EnemySpawner)
public:
    Ref<Transform> preTarget;  // waypoint handed to every enemy made
    Ref<Enemy> enemyTemplate;
    int count = 5;
    int maxAliveEnemies = 50;
    float spawnRate = 2;
    float startDelay = 0;
    float runSpeed = 1;
    Signal OnDie;

    void fields(FieldList& f) override;
    void operations(OperationList& ops) override {
        ops("Activate", [this] { Activate(); });
    }

    // Starts the clock: the first enemy comes spawnRate + startDelay later. Once only.
    virtual void Activate();

    int foeCount() const override { return count; }
    Signal& foeDied() override { return OnDie; }
    void forfeit() override { setEnabled(false); }

    bool active() const { return startTime >= 0; }
    int spawned() const { return spawnCount; }
    float nextSpawnTime() const { return nextSpawn; }

protected:
    void onBegin() override;
    void onFrame() override;

private:
    void spawn();

    int spawnCount = 0;
    float startTime = -1;
    float nextSpawn = -1;
};

}  // namespace yoink
