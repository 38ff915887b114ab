#pragma once
// Scene changes after boot: the transition overlay, the wait, the load; the interstitial gate in
// front of the next level. Its sequences run on the manager, which outlives every scene.
#include <string>

#include "engine/core/sequence.h"

namespace yoink {

class GameManager;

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
    float transitionDelay();
    Sequence LoadScene(std::string name, float delayTime);
    Sequence showInterstitialDelay(float delayTime);

    GameManager& gm_;
};

}  // namespace yoink
