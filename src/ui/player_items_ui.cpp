/*
 * Sells and upgrades the power-up. UpdateItem derives the panel's look from the item's level, the
 * coins and the level index. Upgrade pays, raises the item, saves, refreshes through UpdateItem
 * and then hides the buttons for a celebration, which ResetButtons ends. inProgress blocks another
 * purchase in between.
 */
#include "ui/player_items_ui.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/text.h"
#include "engine/tween/punch_shake.h"
#include "game/game_manager.h"
#include "game/player_item.h"
#include "player/player.h"
#include "services/native_ad_manger.h"
#include "ui/simple_button.h"

namespace yoink {

namespace {
// Both overloads skip an unset reference, so a scene may leave out parts of the panel.
void show(const Ref<SceneObject>& o, bool on) {
    if (o) o->setActive(on);
}
template <class T>
void show(const Ref<T>& c, bool on) {
    if (c) c->object().setActive(on);
}
}  // namespace

void PlayerItemsUI::fields(FieldList& f) {
    f("buyText", buyText);
    f("priceText", priceText);
    f("levelText", levelText);
    f("minLevelText", minLevelText);
    f("upgradeButton", upgradeButton);
    f("maxLevel", maxLevel);
    f("cantAffordRect", cantAffordRect);
    f("tutorialArrow", tutorialArrow);
    f("backRect", backRect);
    f("backRectSmall", backRectSmall);
    f("buttonLayoutUpgrade", buttonLayoutUpgrade);
    f("buttonLayoutBuy", buttonLayoutBuy);
    f("priceLayout", priceLayout);
    f("starBurst", starBurst);
    f("upgradeFX", upgradeFX);
}

void PlayerItemsUI::operations(OperationList& ops) {
    ops("Upgrade", [this] { Upgrade(); });
    ops("sendItemChangeEvent", [this] { sendItemChangeEvent(); });
    ops("UpdateItem", [this] { UpdateItem(); });
    ops("ResetButtons", [this] { ResetButtons(); });
}

void PlayerItemsUI::onBegin() {
    GameManager* gm = GameManager::Instance();
    // The panel exists only with a game manager whose RVFlow is on; otherwise it removes its own
    // object.
    if (!gm || !gm->RVFlow) {
        world().destroy(object());
        return;
    }
    // The item in use comes first, then the first one on offer. With neither, item stays null and
    // UpdateItem and Upgrade do nothing.
    if (gm->playerItem) item = gm->playerItem;
    else if (!gm->playerItems.empty()) item = gm->playerItems.front();
    if (upgradeButton) upgradeButton->onMouseDown.add(*this, [this] { Upgrade(); });
    UpdateItem();
}

// Works in layers, each overriding the one before: bought or not, then the maximum level, then the
// notice of the early levels. The order matters: at level 10 the second step hides the upgrade
// layout that the first has just shown.
void PlayerItemsUI::UpdateItem() {
    GameManager* gm = GameManager::Instance();
    if (!item || !gm) return;
    const int level = item->level, price = item->getPrice();
    if (levelText) levelText->text = "LVL" + std::to_string(level);
    if (priceText) priceText->text = std::to_string(price);
    if (level <= 0) {
        show(buyText, true);
        show(buttonLayoutBuy, true);
        show(buttonLayoutUpgrade, false);
        show(levelText, false);
        if (gm->coins() >= price) show(tutorialArrow, true);
    } else {
        show(buyText, false);
        show(levelText, true);
        show(tutorialArrow, false);
        show(buttonLayoutBuy, false);
        show(buttonLayoutUpgrade, true);
    }
    if (level < kMaxItemLevel) {
        show(upgradeButton, true);
        show(maxLevel, false);
    } else {
        show(buttonLayoutUpgrade, false);
        show(buttonLayoutBuy, false);
        show(maxLevel, true);
    }
    log::info("CURRENT PRICE:" + std::to_string(price));
    show(cantAffordRect, gm->coins() < price);
    // Comes last because it hides parts the steps above may have shown. It applies to indexes 0 to
    // 3.
    if (gm->levelIndex() <= kLastNoticeLevel) {
        show(minLevelText, true);
        show(buyText, false);
        show(levelText, false);
        show(upgradeButton, false);
        show(tutorialArrow, false);
        show(backRect, false);
        show(cantAffordRect, false);
        show(backRectSmall, true);
    }
}

void PlayerItemsUI::Upgrade() {
    GameManager* gm = GameManager::Instance();
    if (!item || !gm) return;
    // Read before the item is raised, so the coins checked and the coins spent are the same
    // amount.
    const int price = item->getPrice();
    if (gm->coins() < price) {
        if (NativeAdManger* ads = NativeAdManger::Instance()) ads->PopTip(kTipNotEnoughCoins);
        return;
    }
    if (inProgress || item->level >= kMaxItemLevel) return;
    gm->progress().spendCoins(price);
    item->Upgrade();
    // InGameUI::onBegin reads this flag to show the bomb hint, then clears it.
    if (item->level == 1) gm->firstUnlockBoom = true;
    gm->playerItem = item;
    gm->Save();
    // Must run before the hiding below, since it shows the layouts again for the new level.
    UpdateItem();
    if (upgradeFX && gm->player && gm->player->playerItemSpawn) {
        SceneObject& fx = world().instantiate(*upgradeFX);
        fx.transform().setPosition(gm->player->playerItemSpawn->position());
        // The effect grows with the new level: 2.1 at level 1, 3.0 at level 10.
        fx.transform().setLocalScale(Vec3(static_cast<float>(item->level) / 10.0f + 2.0f));
    }
    invoke("sendItemChangeEvent", kItemChangeDelay);
    show(buttonLayoutBuy, false);
    show(buttonLayoutUpgrade, false);
    show(priceLayout, false);
    show(cantAffordRect, false);
    if (levelText) tween::shakeRotation(levelText->transform(), 0.2f, Vec3(90), 10, 90, true);
    if (starBurst) tween::shakeScale(*starBurst, 0.4f, Vec3(1), 10, 90, true);
    // Holds until ResetButtons runs kCelebration seconds later; until then Upgrade returns before
    // spending anything.
    inProgress = true;
    invoke("ResetButtons", kCelebration);
}

void PlayerItemsUI::sendItemChangeEvent() {
    if (GameManager* gm = GameManager::Instance()) gm->OnPlayerItemChange.invoke();
}

void PlayerItemsUI::ResetButtons() {
    inProgress = false;
    GameManager* gm = GameManager::Instance();
    if (!item || !gm) return;
    // Level 9 still has an upgrade to offer. At 10 the layout and the price stay hidden, leaving
    // the maximum-level sign that UpdateItem turned on.
    if (item->level <= kMaxItemLevel - 1) {
        show(buttonLayoutUpgrade, true);
        show(priceLayout, true);
    }
    show(cantAffordRect, gm->coins() < item->getPrice());
}

}  // namespace yoink
