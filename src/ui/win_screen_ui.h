#pragma once
// The screen after a won level: the level's coins, the video offer that adds four times
// them, and the way on to the next level. The interstitial follows only a plain continue.
#include "engine/core/component.h"

namespace yoink {

class Button;
class UiText;

class WinScreenUI : public Component {
    YOINK_COMPONENT(WinScreenUI)
public:
    Ref<SceneObject> CoinSpawnerSmall;  // template of a small coin burst
    Ref<SceneObject> coinUI, levelProgress;
    Ref<SceneObject> AfterRewardedFX;
    bool gotReward = false;
    Ref<Button> buttonsContainer, doubleCoinsButton;
    Ref<UiText> cointext, doubleCointext;

    void fields(FieldList& f) override;
    void operations(OperationList& ops) override;

    void DoubleCoins();
    void nextLevel();
    void giveReward();

    // The video multiplies the level's coins by this on top of what the win paid.
    static constexpr int kVideoMultiplier = 4;
    static constexpr float kNextLevelDelay = 1.8f;

protected:
    void onCreate() override;
    void onBegin() override;

private:
    bool leaving = false;
};

}  // namespace yoink
