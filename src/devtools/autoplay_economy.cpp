/*
 * Reads the live scene to decide where the next spending press goes, and separately keeps a tally
 * of what was spent. The decision methods return a screen point or a wait and change nothing in
 * the game, while afterFrame() infers purchases by comparing coins and item levels with the frame
 * before. Two fields link the screens: onStartScreen() advances the frame counter and sets the
 * shop flag, and inShop() clears both. afterFrame() also zeroes the counter outside the Start
 * state, so it has to run after each frame.
 */
#include "devtools/autoplay_economy.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "game/game_manager.h"
#include "game/player_item.h"
#include "game/progress.h"
#include "game/ui_camera.h"
#include "player/player.h"
#include "player/power_ups.h"
#include "ui/player_items_ui.h"
#include "ui/shop_scene.h"
#include "ui/simple_button.h"
#include "ui/unlock_progress_ui.h"
#include "ui/unlock_screen.h"

namespace yoink {

// Projects through the UI camera. Callers that put an empty result in a Step with `wait` false
// thereby tell the bot to go and play.
std::optional<Vec2> AutoplayEconomy::screenPointOf(const SceneObject& o) const {
    Camera* cam = uiCamera(world_);
    if (!cam || !o.activeInHierarchy()) return std::nullopt;
    Vec3 s = cam->worldToScreenPoint(o.transform().position());
    Screen& screen = Screen::of(world_);
    if (s.x < 0 || s.y < 0 || s.x > static_cast<float>(screen.width()) || s.y > static_cast<float>(screen.height()))
        return std::nullopt;
    return Vec2{s.x, s.y};
}

// The default skin is passed over without asking Progress, because it counts as owned even when no
// ownership is recorded.
bool AutoplayEconomy::commonSkinLocked() const {
    GameManager* gm = GameManager::Instance();
    if (!gm) return false;
    // The shop's common page holds the first six skins of the manager's list.
    for (std::size_t i = 0; i < gm->allSkins.size() && i < static_cast<std::size_t>(ShopScene::kPageSize); ++i) {
        const auto& s = gm->allSkins[i];
        if (s && s.get() != gm->defaultHandSkin.get() && !Progress::ownsSkin(s->id)) return true;
    }
    return false;
}

// Calls 1 to 19 on a start screen answer wait, and the 20th is the first to look at the buttons.
AutoplayEconomy::Step AutoplayEconomy::onStartScreen() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return {};
    // Let the screen settle (anchors placed, panel filled) before reading it.
    if (++startScreenFrames_ < 20) return {true, std::nullopt};
    if (!shopTried_ && gm->coins() >= ShopScene::kCommonPrice && commonSkinLocked()) {
        if (SceneObject* screen = world_.find("WorldUI"))
            if (SceneObject* shop = screen->findChild("StartScreen/ShopButton")) {
                // Set before the point is worked out, so a shop button that is off screen is not
                // tried again and the upgrades get their turn on the next call.
                shopTried_ = true;
                return {false, screenPointOf(*shop)};
            }
    }
    for (PlayerItemsUI* panel : world_.findObjectsOfType<PlayerItemsUI>()) {
        if (!panel->isActiveAndEnabled() || panel->celebrating() || !panel->item || !panel->upgradeButton) continue;
        const PlayerItem& item = *panel->item;
        const int price = item.getPrice();
        // With the cap at 1000, a price of 1200 is skipped even with 5000 coins, while 800 with
        // exactly 800 coins is pressed.
        if (item.level >= PlayerItemsUI::kMaxItemLevel || price > maxUpgradePrice || gm->coins() < price) continue;
        return {false, screenPointOf(panel->upgradeButton->object())};
    }
    return {};
}

std::optional<Vec2> AutoplayEconomy::inShop() {
    GameManager* gm = GameManager::Instance();
    auto shops = world_.findObjectsOfType<ShopScene>();
    if (!gm || shops.empty()) return std::nullopt;
    ShopScene& shop = *shops.front();
    // Leaves the next start screen fresh: it settles again and may send the bot back here.
    startScreenFrames_ = 0;
    shopTried_ = false;
    if (gm->coins() >= ShopScene::kCommonPrice && commonSkinLocked() && shop.unlockCommonButton) {
        if (shop.tabsMenu && shop.tabsMenu->value != 0 && shop.commonTab)
            return screenPointOf(shop.commonTab->object());
        // A negative lastBuyTime means nothing was bought yet. After a purchase, no unlock press
        // is given until the guard time and a 0.2 s margin have passed.
        if (shop.lastBuyTime >= 0 && world_.time().time() - shop.lastBuyTime < ShopScene::kGuardSeconds + 0.2f)
            return std::nullopt;
        return screenPointOf(shop.unlockCommonButton->object());
    }
    if (SceneObject* back = world_.find("Back")) return screenPointOf(*back);
    return std::nullopt;
}

// An open offer is looked for first, since a gauge still active with willUnlock set would
// otherwise answer wait while the offer needs its press.
AutoplayEconomy::Step AutoplayEconomy::skinOffer() const {
    for (UnlockScreen* offer : world_.findObjectsOfType<UnlockScreen>())
        if (offer->object().activeInHierarchy() && offer->noThanks)
            return {false, screenPointOf(offer->noThanks->object())};
    for (UnlockProgressUI* gauge : world_.findObjectsOfType<UnlockProgressUI>())
        if (gauge->isActiveAndEnabled() && gauge->willUnlock) return {true, std::nullopt};
    return {};
}

SceneObject* AutoplayEconomy::powerUpBesideHand() const {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->player || !gm->player->playerItemSpawn) return nullptr;
    Transform& spawn = *gm->player->playerItemSpawn;
    for (std::size_t i = 0; i < spawn.childCount(); ++i) {
        SceneObject& o = spawn.child(i).object();
        if (o.activeInHierarchy() && o.getComponent<PlayerItem>()) return &o;
    }
    return nullptr;
}

void AutoplayEconomy::afterFrame() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // A reading of -1 means there is no baseline yet, so the first frame only stores one. After
    // that, going from 1200 coins to 700 adds 500.
    const int coins = gm->coins();
    // Coins go down only when something is bought.
    if (lastCoins_ >= 0 && coins < lastCoins_) coinsSpent_ += lastCoins_ - coins;
    lastCoins_ = coins;
    int levels = 0;
    for (auto& item : gm->playerItems)
        if (item) levels += item->level;
    if (lastItemLevels_ >= 0 && levels > lastItemLevels_) upgrades_ += levels - lastItemLevels_;
    lastItemLevels_ = levels;
    if (gm->currentState() != GameState::Start) startScreenFrames_ = 0;
    if (gm->currentState() == GameState::Playing) {
        // Dropping dead references first keeps the list to blasts still present; the identity
        // check below then counts an explosion that lasts many frames once.
        std::erase_if(seenBlasts_, [](const Ref<SceneObject>& r) { return !r; });
        for (Explosion* e : world_.findObjectsOfType<Explosion>()) {
            SceneObject* o = &e->object();
            if (std::none_of(seenBlasts_.begin(), seenBlasts_.end(),
                             [o](const Ref<SceneObject>& r) { return r.get() == o; })) {
                seenBlasts_.emplace_back(*o);
                ++blasts_;
            }
        }
    }
}

EconomyReport AutoplayEconomy::report() const {
    // The initialisers follow the field order of EconomyReport. Skins are read at the time of the
    // call, so ones owned before the session are listed too.
    EconomyReport r{coinsSpent_, upgrades_, blasts_, {}};
    if (GameManager* gm = GameManager::Instance())
        for (auto& s : gm->allSkins)
            if (s && (s.get() == gm->defaultHandSkin.get() || Progress::ownsSkin(s->id))) r.skinsOwned.push_back(s->id);
    return r;
}

}  // namespace yoink
