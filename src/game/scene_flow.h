#pragma once
// Scene changes after boot: the transition overlay, the wait, the load; the interstitial gate in
// front of the next level. Its sequences run on the manager, which outlives every scene.
#include <string>

#include "engine/core/ref.h"
#include "engine/core/sequence.h"
#include "game/game_state.h"

namespace yoink {

class GameManager;
class SceneObject;

class SceneFlow {
public:
    explicit SceneFlow(GameManager& manager) : gm_(manager) {}

    void StartNextLevel();
    void RestartLevel();
    void StartGame();
    void OpenShop();
    void DebugMenu();
    void TransitionAndLoadScene(const std::string& sceneName);
    void TransitionAndShowInterstitial();
    void showInterstitial();

private:
    // Shows the overlay and returns how long to wait before the load.
    float transitionDelay();
    // A load that fails puts back the state `from` and takes the overlay away, so the screens
    // of that state show again: a missing scene never leaves the player on the overlay.
    void transitionAndLoad(const std::string& sceneName, GameState from);
    Sequence LoadScene(std::string name, float delayTime, GameState from);
    Sequence showInterstitialDelay(float delayTime);

    GameManager& gm_;
    Ref<SceneObject> overlay_;  // the transition copy of the load under way
};

}  // namespace yoink
