#pragma once
// The skin shop: two pages of skin buttons (common, rare) with a large preview of the worn
// skin. A common unlock costs 2500 coins and a rare one 5000, each for one random still-locked
// skin of its page; a rewarded video gives 600 coins. Touching an owned skin wears it.
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/signal.h"
#include "engine/core/transform.h"
#include "game/hand_skin.h"
#include "ui/simple_button.h"

namespace yoink {

class Camera;
class Renderer;
class GameManager;

class HandSkinsShopButton : public SimpleButton {
    YOINK_COMPONENT(HandSkinsShopButton)
public:
    AssetRef<HandSkin> skin;
    Ref<SceneObject> activeState;  // shown only while the skin is owned
    Ref<Renderer> handMesh, sleeveMesh;
    bool alwaysUnlocked = false;
    Signal onSelect;
    bool unlocked = false;

    void fields(FieldList& f) override;
    void operations(OperationList& ops) override;

    void SetSkin(AssetRef<HandSkin> s);
    void UpdateSkinState();
    void SetLocked();
    void OnTouch() override;

protected:
    void onCreate() override;
};

class ShopScene : public Component {
    YOINK_COMPONENT(ShopScene)
public:
    Ref<MultiButtonsMenu> handsMenu;  // positions 0-5 common, 6 on rare
    Ref<MultiButtonsMenu> tabsMenu;   // value: the page shown
    Ref<SimpleButton> commonTab, rareTab;
    Ref<SceneObject> gotItFX;
    Ref<Transform> handTransform;
    Ref<Renderer> handMesh, sleeveMesh;
    Ref<Transform> unlockCommonButton, unlockRareButton, moreCoinButton, moreCoinButtonRate;
    Ref<SceneObject> coinButtonInactive, rewardedButtonInactive, moreCoinButtonInactive, moreCoinButtonRateInactive;
    Ref<SceneObject> AfterRewardedFX;  // template of the "+600" effect
    Ref<HandSkinsShopButton> unlockRVButton;
    float lastBuyTime = -1, lastMoreCoinTime = -1;
    Ref<Camera> UICamera;

    void fields(FieldList& f) override;
    void operations(OperationList& ops) override;

    void UnlockRandomWithCoins();
    void UnlockRandomWithRV();
    void GetMoreCoins();
    void GoBack();
    void UpdateSkin();
    void updateBuyButtons();
    void giveSkinReward();
    void giveCoinReward();

    static constexpr int kCommonPrice = 2500, kRarePrice = 5000, kVideoCoins = 600;
    static constexpr int kPageSize = 6;
    static constexpr float kPageWidth = 12.9f;
    static constexpr float kGuardSeconds = 1;
    static constexpr const char* kCoinsPlacement = "gold_mfzs";

protected:
    void onBegin() override;
    void onFrame() override;

private:
    // Buttons of one page whose skins were never won nor bought (the default skin never is a
    // candidate).
    std::vector<HandSkinsShopButton*> candidates(bool rare) const;
    // The checks both random unlocks make first: not twice in a moment, and enough coins (a toast
    // says which failed).
    bool mayBuy(GameManager& gm, int price);
    // A random still-locked skin of the page; null when none is left.
    HandSkinsShopButton* pickCandidate(bool rare);
    HandSkinsShopButton* button(std::size_t position) const;
    void restartGotIt();
    bool tooSoon(float since) const;
};

}  // namespace yoink
