#pragma once
// The live level: counts the enemies it must lose and the kills, carries the coins a win pays
// and its colour theme, and completes itself when nobody is left alive.
#include <string>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "level/level_theme.h"

namespace yoink {

class Level : public Component {
    YOINK_COMPONENT(Level)
public:
    std::string LevelName = "Untitled";
    int totalEnemies = 0;
    int killedEnemies = 0;
    int aliveEnemiesLastCount = 0;
    float nextExtraCountTime = -1;
    int coinsValue = 0;
    AssetRef<LevelTheme> theme;

    void fields(FieldList& f) override;
    void operations(OperationList& ops) override;

    // Living enemies under the level now (dead ones are not counted); also stored in
    // aliveEnemiesLastCount.
    int CountAllEnemiesDeadOrAlive();
    // Recolour the ground / the enemies through per-renderer material copies.
    void setGroundColor(Color color);
    void setEnemyColor(Color color);

protected:
    void onCreate() override;
    void onFrame() override;

private:
    void countKill();
    void watchThrows();
    void thrown(SceneObject& o);

    bool watchingThrows_ = false;
};

}  // namespace yoink
