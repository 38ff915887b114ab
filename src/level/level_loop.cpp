/*
 * Drives a run's levels from the manager's state: each frame a press can turn Start into Playing,
 * and enough kills turn Playing into Win. State, current level and progress all live in the
 * manager, so this component holds little beyond its authored fields. Skipping does not declare a
 * win itself; it makes the foes forfeit and leaves the frame rules to see the kill total reached.
 * Attribution events need an agent, authored or found when the rules begin, and are dropped
 * without one.
 */
#include "level/level_loop.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/game_manager.h"
#include "level/level_foe.h"
#include "platform/services.h"
#include "player/player.h"
#include "services/attribution_agent.h"
#include "services/native_ad_manger.h"

namespace yoink {

void LevelLoop::fields(FieldList& f) {
    f("LevelGroupA", LevelGroupA);
    f("LevelGroupB", LevelGroupB);
    f("defaultTheme", defaultTheme);
    f("overrideLevel", overrideLevel);
    f("attributionAgent", attributionAgent);
}

LevelLoop* LevelLoop::of(GameManager& manager) { return manager.object().getComponent<LevelLoop>(); }

GameManager& LevelLoop::manager() {
    GameManager* gm = object().getComponent<GameManager>();
    assert(gm && "a LevelLoop sits beside the GameManager");
    return *gm;
}

void LevelLoop::assignLevelGroup() {
    GameManager& gm = manager();
    gm.registered().RVFlow = true;
    gm.registered().RVShop = true;
    // Any length plays; the main scene says what it does past the end of a short one.
    gm.Levels = LevelGroupA ? LevelGroupA->levels : std::vector<Ref<Level>>{};
    // The stored values are only logged; the list above comes from LevelGroupA whatever they hold.
    PrefStore* prefs = platform::services().prefs;
    log::info("[LEVELGROUP] " + (prefs ? prefs->getString("levelGroup") : std::string()));
    log::info("[RVFLOW]: " + std::to_string(prefs ? prefs->getInt("RVFlow2") : 0) + " : " +
              (gm.RVFlow ? "True" : "False"));
    log::info("AWAKE");
}

void LevelLoop::beginRules() {
    // An agent set in the fields wins over one found on this object.
    if (!attributionAgent) attributionAgent = Ref<AttributionAgent>(getComponent<AttributionAgent>());
    if (NativeAdManger* ads = NativeAdManger::Instance()) ads->OpenBanner();
}

void LevelLoop::frameRules() {
    GameManager& gm = manager();
    Input& in = world().input();
    if (gm.currentState() == GameState::Start && in.getMouseButtonDown(0) && !gm.isMousePositionOverUI()) {
        gm.clickUI = false;
        // A press on a 2D collider still clears clickUI but does not start the level.
        if (!gm.isMousePositionOver2DCollider()) {
            gm.progression(platform::Progression::Start);
            gm.SetState(GameState::Playing);
            if (NativeAdManger* ads = NativeAdManger::Instance()) ads->LevelEnterStat(gm.levelIndex());
        }
    }
    Level* level = gm.level.get();
    // A total of zero must be kept out, since 0 kills >= 0 enemies would win at once.
    if (gm.currentState() == GameState::Playing && level && level->totalEnemies > 0) {
        if (level->killedEnemies >= level->totalEnemies) {
            gm.progression(platform::Progression::Complete);
            // Taken before the progress moves on, so the events and statistics name the level just
            // won. It counts from zero: index 4 is the fifth level.
            const int index = gm.levelIndex();
            if (index == 0) sendAttribution("Level1_complete");
            else if (index == 4) sendAttribution("Level5_complete");
            else if (index == 9) sendAttribution("Level10_complete");
            if (NativeAdManger* ads = NativeAdManger::Instance()) ads->LevelSueccessStat(index);
            gm.progress().setLevelIndex(index + 1);
            gm.progress().addCoins(level->coinsValue);
            // Saved after both changes, so the new index and the coins are stored together.
            gm.Save();
            gm.Haptic(HapticKind::Success);
            // Leaving Playing stops the next frame, where the kills still match the total, from
            // paying again.
            gm.SetState(GameState::Win);
        }
        if (gm.player && gm.player->isDead) gm.startGameOver();
    }
}

void LevelLoop::levelFailed() {
    if (NativeAdManger* ads = NativeAdManger::Instance()) ads->LevelFailStat(manager().levelIndex());
}

void LevelLoop::skipLevel() {
    GameManager& gm = manager();
    if (!gm.level) return;
    for (LevelFoe* foe : gm.level->object().getComponentsInChildren<LevelFoe>()) foe->forfeit();
}

void LevelLoop::sendAttribution(const std::string& event) {
    if (attributionAgent) attributionAgent->SendEvent(event);
}

}  // namespace yoink
