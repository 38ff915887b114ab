#include "game/scene_flow.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/game_manager.h"
#include "game/transition.h"
#include "platform/analytics/game_analytics.h"
#include "platform/services.h"

namespace yoink {

float SceneFlow::transitionDelay() {
    if (!gm_.TransitionOut) return 0.4f;
    Transition& copy = gm_.world().instantiate(*gm_.TransitionOut);
    return copy.duration;
}

Sequence SceneFlow::LoadScene(std::string name, float delayTime) {
    co_await waitSeconds(delayTime);
    gm_.world().loadScene(name);
    log::info("Done");
}

Sequence SceneFlow::showInterstitialDelay(float delayTime) {
    co_await waitSeconds(delayTime);
    showInterstitial();
}

void SceneFlow::TransitionAndLoadScene(const std::string& sceneName) {
    float delay = transitionDelay();
    gm_.startSequence(LoadScene(sceneName, delay));
}

void SceneFlow::TransitionAndShowInterstitial() {
    float delay = transitionDelay();
    log::error("TransitionAndShowInterstitial :");
    gm_.startSequence(showInterstitialDelay(delay));
}

void SceneFlow::showInterstitial() {
    log::info("SHOW INTERSITIAL");
    if (gm_.RewardedWatchedInLevel) {
        gm_.world().loadScene("Main");
        return;
    }
    gm_.startSequence(LoadScene("Main", 0.5f));
}

void SceneFlow::StartNextLevel() {
    if (gm_.showAds && gm_.levelIndex() >= gm_.interstitialMinLevel) {
        TransitionAndShowInterstitial();
        return;
    }
    if (gm_.levelIndex() == 1) Progress::markLevel2Checkpoint();
    TransitionAndLoadScene("Main");
}

void SceneFlow::RestartLevel() { TransitionAndLoadScene("Main"); }

void SceneFlow::StartGame() {
    TransitionAndLoadScene("Main");
    gm_.SetState(GameState::Start);
}

void SceneFlow::OpenShop() {
    if (auto* a = platform::services().analytics) a->design("UI:Shop");
    gm_.SetState(GameState::Menu);
    TransitionAndLoadScene("Shop");
}

void SceneFlow::DebugMenu() {
    gm_.SetState(GameState::Menu);
    TransitionAndLoadScene("DebugMenu");
}

}  // namespace yoink
