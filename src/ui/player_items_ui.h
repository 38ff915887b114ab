#pragma once
// The upgrade panel on the start screen: buys the power-up and raises its level with coins,
// shows its level, the next price and whether the coins cover it, and tells the player to
// spawn the new copy a moment after each upgrade. In the first four levels it shows only a
// notice that power-ups come later.
#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace yoink {

class PlayerItem;
class SimpleButton;
class WorldText;

class PlayerItemsUI : public Component {
    YOINK_COMPONENT(PlayerItemsUI)
public:
    Ref<WorldText> buyText, priceText, levelText, minLevelText;
    Ref<SimpleButton> upgradeButton;
    Ref<SceneObject> maxLevel, cantAffordRect, tutorialArrow;
    Ref<SceneObject> backRect, backRectSmall;
    Ref<SceneObject> buttonLayoutUpgrade, buttonLayoutBuy;
    // The price with its coin: hidden with the layouts while an upgrade is celebrated, so the
    // button never shows a price without its word.
    Ref<SceneObject> priceLayout;
    Ref<Transform> starBurst;
    Ref<SceneObject> upgradeFX;  // template, spawned at the power-up's spawn point
    Ref<PlayerItem> item;        // set at begin

    void fields(FieldList& f) override;
    void operations(OperationList& ops) override;

    void Upgrade();
    void sendItemChangeEvent();
    void UpdateItem();
    void ResetButtons();

    static constexpr int kMaxItemLevel = 10;
    // Level indices up to this one show only the notice.
    static constexpr int kLastNoticeLevel = 3;
    static constexpr float kItemChangeDelay = 0.25f;
    static constexpr float kCelebration = 2;

    bool celebrating() const { return inProgress; }

protected:
    void onBegin() override;

private:
    bool inProgress = false;
};

}  // namespace yoink
