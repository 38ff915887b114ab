#pragma once
// What a level counts: each enemy under it and each spawner's planned enemies. Enemies and
// spawners implement it, so the level needs no enemy type of its own.
#include "engine/core/signal.h"

namespace yoink {

class SceneObject;

class LevelFoe {
public:
    // How many enemies this stands for in the level's total: 1 for an enemy, a spawner's count.
    virtual int foeCount() const = 0;
    // Fires once for every death this stands for.
    virtual Signal& foeDied() = 0;
    // A living enemy right now (a spawner never is).
    virtual bool foeAlive() const { return false; }
    // The enemy's own object, recoloured with the level's enemy colour; none for a spawner.
    virtual SceneObject* foeBody() { return nullptr; }
    // The level is skipped: a living enemy dies, a spawner stops.
    virtual void forfeit() = 0;

protected:
    ~LevelFoe() = default;
};

}  // namespace yoink
