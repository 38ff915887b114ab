#pragma once
// The level loop of a run, a component beside the game manager: the press that starts a level,
// the win (kills reach the total) before the death in the same frame, the level list from the
// level groups, skipping a level, and the ad and attribution hooks of those moments.
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "game/game_rules.h"
#include "level/level_group.h"

namespace yoink {

class AttributionAgent;
class GameManager;

class LevelLoop : public Component, public GameRules {
    YOINK_COMPONENT(LevelLoop)
public:
    AssetRef<LevelGroup> LevelGroupA, LevelGroupB;
    AssetRef<LevelTheme> defaultTheme;  // for levels that name no theme
    Ref<Level> overrideLevel;           // played instead of the list's level when set
    Ref<AttributionAgent> attributionAgent;

    void fields(FieldList& f) override;

    // The loop beside a manager; null when its object has none.
    static LevelLoop* of(GameManager& manager);

    void assignLevelGroup() override;
    void beginRules() override;
    void frameRules() override;
    void levelFailed() override;
    void skipLevel() override;
    void sendAttribution(const std::string& event) override;

private:
    GameManager& manager();
};

}  // namespace yoink
