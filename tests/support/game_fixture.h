#pragma once
// A headless world with the game's services installed as recording doubles, a fresh
// preference store, and helpers to build the game manager and levels.
#include "enemies/enemy.h"
#include "enemies/enemy_spawner.h"
#include "engine/prefs/pref_store.h"
#include "game/game_manager.h"
#include "level/level.h"
#include "level/level_group.h"
#include "level/level_loop.h"
#include "platform/analytics/game_analytics.h"
#include "platform/attribution/attribution.h"
#include "platform/events/event_store.h"
#include "platform/haptics/haptics.h"
#include "platform/publisher/publisher_sdk.h"
#include "platform/services.h"
#include "player/player.h"
#include "temp_dir.h"
#include "world_fixture.h"

namespace yoink::test {

class GameTest : public WorldTest {
protected:
    TempDir dir{"game"};
    std::unique_ptr<PrefStore> prefs;
    std::unique_ptr<platform::EventStore> events = platform::EventStore::inMemory();
    platform::RecordingGameAnalytics analytics;
    platform::RecordingAttribution attribution;
    platform::RecordingPublisher publisher;
    platform::RecordingHaptics haptics;
    std::vector<std::string> loads;  // scenes built, in order

    GameTest();
    ~GameTest() override;

    // Reopens the store (a returning player).
    void reopenPrefs();
    // A level template with `enemies` active enemies (and `inactive` inactive ones) and
    // spawners of the given counts.
    SceneObject& levelTemplate(const std::string& name, int enemies, std::vector<int> spawners = {}, int inactive = 0);
    // A level group of `n` simple one-enemy levels, registered as asset "GroupA".
    AssetRef<LevelGroup> levelGroup(int n);
    // Builds and places the game manager with its level loop (their creation hooks run inside).
    // `configure` sets the editor values first.
    GameManager& makeManager(const std::function<void(GameManager&)>& configure = {});
    static LevelLoop& loopOf(GameManager& gm) { return *LevelLoop::of(gm); }
    // A live copy of a level as the main scene would make it, handed to the manager.
    Level& playLevel(GameManager& gm, int enemies = 1);
    Player& makePlayer(GameManager& gm);
    // One frame with a press (mouse button 0 down) at `pixel`.
    void pressAt(Vec2 pixel);
    void release();
    void killAll(Level& level);
    std::vector<std::string> publisherStats() const;
};

}  // namespace yoink::test
