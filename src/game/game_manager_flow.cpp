// Scene changes after boot: the transition overlay, the wait, the load; the interstitial gate
// in front of the next level; the level skip.
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/game_manager.h"
#include "game/transition.h"
#include "level/level_foe.h"
#include "platform/analytics/game_analytics.h"
#include "platform/services.h"

namespace yoink {

float GameManager::transitionDelay() {
    if (!TransitionOut) return 0.4f;
    Transition& copy = world().instantiate(*TransitionOut);
    return copy.duration;
}

// The name is taken by value because the sequence resumes after its caller has returned; a
// reference could point to a dead string by then.
Sequence GameManager::LoadScene(std::string name, float delayTime) {
    co_await waitSeconds(delayTime);
    world().loadScene(name);
    log::info("Done");
}

Sequence GameManager::showInterstitialDelay(float delayTime) {
    co_await waitSeconds(delayTime);
    showInterstitial();
}

void GameManager::TransitionAndLoadScene(const std::string& sceneName) {
    float delay = transitionDelay();
    GameManager* gm = &registered();
    // Run on the registered manager, which is kept across scenes, so the wait does not depend on a
    // copy that removes itself.
    gm->startSequence(gm->LoadScene(sceneName, delay));
}

void GameManager::TransitionAndShowInterstitial() {
    float delay = transitionDelay();
    log::error("TransitionAndShowInterstitial :");
    GameManager* gm = &registered();
    gm->startSequence(gm->showInterstitialDelay(delay));
}

void GameManager::showInterstitial() {
    log::info("SHOW INTERSITIAL");
    GameManager* gm = &registered();
    // After a rewarded video in this level the main scene loads at once; otherwise it loads after
    // half a second.
    if (gm->RewardedWatchedInLevel) {
        world().loadScene("Main");
        return;
    }
    gm->startSequence(gm->LoadScene("Main", 0.5f));
}

void GameManager::StartNextLevel() {
    GameManager* gm = &registered();
    // With ads on and a minimum of 2, index 2 takes the interstitial path, while index 1 goes on
    // to the checkpoint and the plain transition.
    if (gm->showAds && gm->levelIndex >= interstitialMinLevel) {
        TransitionAndShowInterstitial();
        return;
    }
    if (levelIndex == 1)
        if (PrefStore* p = platform::services().prefs) p->setInt("checkpoint_lvl2", 1);
    TransitionAndLoadScene("Main");
}

void GameManager::RestartLevel() { TransitionAndLoadScene("Main"); }

void GameManager::StartGame() {
    TransitionAndLoadScene("Main");
    // The state changes right away, while the scene load is still waiting for the transition.
    SetState(State::Start);
}

void GameManager::OpenShop() {
    if (auto* a = platform::services().analytics) a->design("UI:Shop");
    SetState(State::Menu);
    TransitionAndLoadScene("Shop");
}

void GameManager::DebugMenu() {
    SetState(State::Menu);
    TransitionAndLoadScene("DebugMenu");
}

void GameManager::SkipLevel() {
    // Between levels there is nothing to skip. Otherwise each LevelFoe found under the level's
    // object is told to forfeit.
    if (!level) return;
    for (LevelFoe* foe : level->object().getComponentsInChildren<LevelFoe>()) foe->forfeit();
}

}  // namespace yoink
