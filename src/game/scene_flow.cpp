/*
 * Changes scenes through sequences run on the manager: put up the overlay, wait out its duration,
 * load, and on failure return to an earlier state. Each load carries the state to fall back to, so
 * callers must read it before they set a new one. The next level goes either straight to the load
 * or through the interstitial steps, which end in loading the same scene.
 */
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
    // Kept so that LoadScene can remove the overlay if the load fails.
    overlay_ = Ref<SceneObject>(copy.object());
    return copy.duration;
}

// The name is taken by value because the sequence goes on after the caller's string may be gone.
Sequence SceneFlow::LoadScene(std::string name, float delayTime, GameState from) {
    co_await waitSeconds(delayTime);
    auto load = gm_.world().loadSceneAsync(name);
    log::info("Done");
    // A scene that is not listed fails at once; one whose builder fails, at the end of the frame.
    if (!load->failed()) co_await load;
    // Asked again because the load may have failed during the wait.
    if (!load->failed()) co_return;
    log::errorf("[SCENEFLOW] could not load '{}'; back to {}", name, stateName(from));
    if (overlay_) gm_.world().destroy(*overlay_);
    overlay_ = {};
    gm_.SetState(from);
}

Sequence SceneFlow::showInterstitialDelay(float delayTime) {
    co_await waitSeconds(delayTime);
    showInterstitial();
}

void SceneFlow::TransitionAndLoadScene(const std::string& sceneName) {
    transitionAndLoad(sceneName, gm_.currentState());
}

void SceneFlow::transitionAndLoad(const std::string& sceneName, GameState from) {
    float delay = transitionDelay();
    gm_.startSequence(LoadScene(sceneName, delay, from));
}

void SceneFlow::TransitionAndShowInterstitial() {
    float delay = transitionDelay();
    log::error("TransitionAndShowInterstitial :");
    gm_.startSequence(showInterstitialDelay(delay));
}

void SceneFlow::showInterstitial() {
    log::info("SHOW INTERSITIAL");
    // After a rewarded ad the scene loads at once; otherwise another 0.5 seconds pass on top of
    // the transition's wait.
    if (gm_.RewardedWatchedInLevel) {
        gm_.world().loadScene("Main");
        return;
    }
    gm_.startSequence(LoadScene("Main", 0.5f, gm_.currentState()));
}

void SceneFlow::StartNextLevel() {
    if (gm_.showAds && gm_.levelIndex() >= gm_.interstitialMinLevel) {
        TransitionAndShowInterstitial();
        return;
    }
    // Index 1 is level 2. The interstitial branch has already returned, so the mark is set only
    // when none was shown.
    if (gm_.levelIndex() == 1) Progress::markLevel2Checkpoint();
    TransitionAndLoadScene("Main");
}

void SceneFlow::RestartLevel() { TransitionAndLoadScene("Main"); }

void SceneFlow::StartGame() {
    // Started before the state changes, so a failed load goes back to the state before Start.
    TransitionAndLoadScene("Main");
    gm_.SetState(GameState::Start);
}

void SceneFlow::OpenShop() {
    if (auto* a = platform::services().analytics) a->design("UI:Shop");
    // Read before SetState, or a failed load would put back Menu.
    const GameState from = gm_.currentState();
    gm_.SetState(GameState::Menu);
    transitionAndLoad("Shop", from);
}

void SceneFlow::DebugMenu() {
    const GameState from = gm_.currentState();
    gm_.SetState(GameState::Menu);
    transitionAndLoad("DebugMenu", from);
}

}  // namespace yoink
