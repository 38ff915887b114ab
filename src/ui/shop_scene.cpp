/*
 * Runs the skin shop: buttons that show and wear a skin, and the scene that sells random ones. A
 * touch is cast as a ray onto the 2D colliders and reaches a button's OnTouch, which stores the
 * worn skin in the game manager and fires onSelect; the scene listens to that signal and redresses
 * its preview. Unlocks pick a candidate of one page, mark it owned, refresh its button and press
 * it, so a new skin is worn at once by the same path. Ownership and coins live in the game's
 * progress, while the scene keeps the times that space out repeated presses.
 */
#include "ui/shop_scene.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text.h"
#include "engine/tween/punch_shake.h"
#include "engine/tween/tweens.h"
#include "game/game_manager.h"
#include "game/progress.h"
#include "platform/analytics/game_analytics.h"
#include "platform/publisher/publisher_sdk.h"
#include "platform/services.h"
#include "services/native_ad_manger.h"
#include "ui/screen_anchor.h"

namespace yoink {

namespace {
void setLocalX(const Ref<Transform>& t, float x) {
    if (!t) return;
    Vec3 p = t->localPosition();
    t->setLocalPosition({x, p.y, p.z});
}
void show(const Ref<Transform>& t, bool on) {
    if (t) t->object().setActive(on);
}
void show(const Ref<SceneObject>& o, bool on) {
    if (o) o->setActive(on);
}
// A skin without one of the materials leaves that mesh as it was.
void putOn(const HandSkin& skin, const Ref<Renderer>& hand, const Ref<Renderer>& sleeve) {
    if (hand && skin.handMaterial) hand->setMaterial(skin.handMaterial);
    if (sleeve && skin.sleeveMaterial) sleeve->setMaterial(skin.sleeveMaterial);
}
}  // namespace

// ---- HandSkinsShopButton ----

void HandSkinsShopButton::fields(FieldList& f) {
    SimpleButton::fields(f);
    f("skin", skin);
    f("activeState", activeState);
    f("handMesh", handMesh);
    f("sleeveMesh", sleeveMesh);
    f("alwaysUnlocked", alwaysUnlocked);
    f("onSelect", onSelect);
}

void HandSkinsShopButton::operations(OperationList& ops) {
    SimpleButton::operations(ops);
    ops("UpdateSkinState", [this] { UpdateSkinState(); });
}

void HandSkinsShopButton::onCreate() { SetSkin(skin); }

// A skin counts as locked only when three things hold together: it is not owned, its own locked
// flag is set and the button is not alwaysUnlocked. An unowned skin with the flag cleared is
// therefore shown as unlocked.
void HandSkinsShopButton::SetSkin(AssetRef<HandSkin> s) {
    skin = std::move(s);
    if (!skin || (!Progress::ownsSkin(skin->id) && skin->locked && !alwaysUnlocked)) {
        SetLocked();
        return;
    }
    if (auto* c = getComponent<Collider2D>()) c->setEnabled(true);
    show(activeState, true);
    selectable = true;
    putOn(*skin, handMesh, sleeveMesh);
    unlocked = true;
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // While no skin is worn, the button of the default skin presses itself. Once one is worn, the
    // matching button is just marked as selected, without a press, so nothing is saved and
    // onSelect stays silent.
    if (!gm->handSkin) {
        if (gm->defaultHandSkin && gm->defaultHandSkin->id == skin->id) {
            OnTouch();
            isSelected = true;
            UpdateState();
        }
    } else if (gm->handSkin->id == skin->id) {
        isSelected = true;
        UpdateState();
    }
}

void HandSkinsShopButton::SetLocked() {
    if (auto* c = getComponent<Collider2D>()) c->setEnabled(false);
    show(activeState, false);
    unlocked = false;
    selectable = false;
}

// Called after an unlock to re-evaluate the lock state. SetSkin takes its argument by value, so
// moving it back into the member is no self-move.
void HandSkinsShopButton::UpdateSkinState() {
    if (skin) SetSkin(skin);
}

// The base runs first because isSelected is read after it. onSelect fires even when the button did
// not end up selected.
void HandSkinsShopButton::OnTouch() {
    SimpleButton::OnTouch();
    if (isSelected && skin)
        if (GameManager* gm = GameManager::Instance()) {
            gm->handSkin = skin;
            gm->Save();
        }
    onSelect.invoke();
}

// ---- ShopScene ----

void ShopScene::fields(FieldList& f) {
    f("handsMenu", handsMenu);
    f("tabsMenu", tabsMenu);
    f("commonTab", commonTab);
    f("rareTab", rareTab);
    f("gotItFX", gotItFX);
    f("handTransform", handTransform);
    f("handMesh", handMesh);
    f("sleeveMesh", sleeveMesh);
    f("unlockCommonButton", unlockCommonButton);
    f("unlockRareButton", unlockRareButton);
    f("moreCoinButton", moreCoinButton);
    f("moreCoinButtonRate", moreCoinButtonRate);
    f("coinButtonInactive", coinButtonInactive);
    f("rewardedButtonInactive", rewardedButtonInactive);
    f("moreCoinButtonInactive", moreCoinButtonInactive);
    f("moreCoinButtonRateInactive", moreCoinButtonRateInactive);
    f("AfterRewardedFX", AfterRewardedFX);
    f("UICamera", UICamera);
}

void ShopScene::operations(OperationList& ops) {
    ops("UnlockRandomWithCoins", [this] { UnlockRandomWithCoins(); });
    ops("UnlockRandomWithRV", [this] { UnlockRandomWithRV(); });
    ops("GetMoreCoins", [this] { GetMoreCoins(); });
    ops("GoBack", [this] { GoBack(); });
    ops("UpdateSkin", [this] { UpdateSkin(); });
    ops("updateBuyButtons", [this] { updateBuyButtons(); });
}

// Null for a missing menu, a position past the end or a button that is not a skin button, so
// callers test the result.
HandSkinsShopButton* ShopScene::button(std::size_t position) const {
    if (!handsMenu || position >= handsMenu->buttons.size()) return nullptr;
    return dynamic_cast<HandSkinsShopButton*>(handsMenu->buttons[position].get());
}

void ShopScene::onBegin() {
    // The big preview wears whatever skin is chosen, by a touch or by an unlock.
    for (std::size_t i = 0; handsMenu && i < handsMenu->buttons.size(); ++i)
        if (HandSkinsShopButton* b = button(i)) b->onSelect.add(*this, [this] { UpdateSkin(); });
    UpdateSkin();
    GameManager* gm = GameManager::Instance();
    if (gm && gm->handSkin && handsMenu)
        for (std::size_t i = 0; i < handsMenu->buttons.size(); ++i) {
            HandSkinsShopButton* b = button(i);
            if (!b || !b->skin || b->skin->id != gm->handSkin->id) continue;
            b->OnTouch();
            // A worn skin at position 6 or later is on the rare page, so that tab is opened. The
            // common tab's mark is cleared by hand here.
            if (i >= kPageSize) {
                if (rareTab) rareTab->OnTouch();
                if (commonTab) {
                    commonTab->isSelected = false;
                    commonTab->UpdateState();
                }
            }
        }
    updateBuyButtons();
    unlockRVButton = {};
}

// The old tween is killed before a new punch starts, so quick selections do not stack on the
// preview. It also hides gotItFX, which is why the unlocks call restartGotIt after OnTouch.
void ShopScene::UpdateSkin() {
    GameManager* gm = GameManager::Instance();
    if (gm && gm->handSkin) putOn(*gm->handSkin, handMesh, sleeveMesh);
    if (handTransform) {
        Tweens::of(world()).kill(*handTransform, true);
        tween::punchScale(*handTransform, Vec3(4), 0.3f, 10, 1);
    }
    show(gotItFX, false);
}

// Counts the unlocked buttons of each page and lays out the row of buy buttons. The video buttons
// appear only while an ad is ready, and the unlock buttons move aside for them. With six common
// skins unlocked, c is 6, the common unlock button goes and the video button takes its place at x
// = 0. Nothing here shows a hidden unlock button again.
void ShopScene::updateBuyButtons() {
    int c = 0, r = 0;
    if (handsMenu)
        for (std::size_t i = 0; i < handsMenu->buttons.size(); ++i)
            if (HandSkinsShopButton* b = button(i); b && b->unlocked) (i < kPageSize ? c : r) += 1;
    NativeAdManger* ads = NativeAdManger::Instance();
    const bool video = ads && ads->IsAdReady(kCoinsPlacement);
    show(moreCoinButtonRate, video);
    show(moreCoinButton, video);
    setLocalX(unlockRareButton, video ? 8.94f : 10.97f);
    setLocalX(unlockCommonButton, video ? -2.03f : 0.0f);
    if (r > kPageSize - 1) {
        show(unlockRareButton, false);
        setLocalX(moreCoinButtonRate, 10.97f);
    }
    if (c > kPageSize - 1) {
        show(unlockCommonButton, false);
        setLocalX(moreCoinButton, 0);
    }
}

// A negative time means it has not happened yet and never blocks. After a purchase at 10.0, a try
// at 10.6 is too soon and one at 11.0 is allowed.
bool ShopScene::tooSoon(float since) const { return since >= 0 && world().time().time() - since < kGuardSeconds; }

void ShopScene::onFrame() {
    if (handsMenu && tabsMenu) {
        Transform& strip = handsMenu->transform();
        float x = strip.localPosition().x;
        // Covers 40% of the remaining way to the chosen page each frame. Going from page 0 to page
        // 1, x runs 0, -5.16, -8.256 and on towards -12.9.
        x += (x + kPageWidth * static_cast<float>(tabsMenu->value)) * -0.4f;
        strip.setLocalPosition({x, 0, 0});
    }
    GameManager* gm = GameManager::Instance();
    const int coins = gm ? gm->coins() : 0;
    // During the guard second both covers show whatever the coins; after it they show just for a
    // price the player cannot pay.
    if (tooSoon(lastBuyTime)) {
        show(coinButtonInactive, true);
        show(rewardedButtonInactive, true);
    } else {
        show(coinButtonInactive, coins < kCommonPrice);
        show(rewardedButtonInactive, coins < kRarePrice);
    }
    const bool videoGuard = tooSoon(lastMoreCoinTime);
    show(moreCoinButtonInactive, videoGuard);
    show(moreCoinButtonRateInactive, videoGuard);

    Input& in = world().input();
    // Just the first finger counts, and only in the frame it lands, so a held touch does not press
    // again.
    if (in.touchCount() == 0 || in.getTouch(0).phase != TouchPhase::Began || !UICamera) return;
    if (gm && gm->isMousePositionOverUI()) return;
    Vec2 touch = in.getTouch(0).position;
    Ray ray = UICamera->screenPointToRay({touch.x, touch.y, 0});
    auto hit = physics2d::raycast(world(), ray.origin, ray.direction);
    if (!hit) return;
    // OnTouch is virtual, so a skin button found here runs its own override.
    if (auto* b = hit->collider->object().getComponent<SimpleButton>()) b->OnTouch();
}

// Positions 0 to 5 are searched for common and 6 to the end for rare; a menu of six or fewer
// buttons gives no rare candidates. Ownership decides, not the skin's locked flag.
std::vector<HandSkinsShopButton*> ShopScene::candidates(bool rare) const {
    std::vector<HandSkinsShopButton*> out;
    GameManager* gm = GameManager::Instance();
    const std::string defaultId = gm && gm->defaultHandSkin ? gm->defaultHandSkin->id : std::string();
    if (!handsMenu) return out;
    for (std::size_t i = rare ? kPageSize : 0;
         i < (rare ? handsMenu->buttons.size() : std::min<std::size_t>(kPageSize, handsMenu->buttons.size())); ++i)
        if (HandSkinsShopButton* b = button(i);
            b && b->skin && !Progress::ownsSkin(b->skin->id) && b->skin->id != defaultId)
            out.push_back(b);
    return out;
}

// Switching it off first makes an effect that is already showing start over.
void ShopScene::restartGotIt() {
    show(gotItFX, false);
    show(gotItFX, true);
}

// Time is checked before coins, so a quick second press gets the too-fast tip even if the first
// one used up the money. Nothing is spent here; that is left to the caller.
bool ShopScene::mayBuy(GameManager& gm, int price) {
    NativeAdManger* ads = NativeAdManger::Instance();
    if (tooSoon(lastBuyTime)) {
        if (ads) ads->PopTip(kTipTooFast);
        return false;
    }
    if (gm.coins() < price) {
        if (ads) ads->PopTip(kTipNotEnoughCoins);
        return false;
    }
    return true;
}

HandSkinsShopButton* ShopScene::pickCandidate(bool rare) {
    auto list = candidates(rare);
    // Must come before the draw, as an empty list has no index to give.
    if (list.empty()) return nullptr;
    return list[static_cast<std::size_t>(world().random().range(0, static_cast<int>(list.size())))];
}

// A page with nothing left returns before any coins are spent, though the analytics event has been
// sent by then. The skin is marked owned before UpdateSkinState, which would otherwise lock the
// button again, and the button is unlocked before it is pressed.
void ShopScene::UnlockRandomWithCoins() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !mayBuy(*gm, kCommonPrice)) return;
    if (auto* a = platform::services().analytics) a->design("UI:Shop:UnlockCommon");
    HandSkinsShopButton* b = pickCandidate(false);
    if (!b) return;
    b->skin->locked = false;
    gm->unlockSkin(*b->skin);
    b->UpdateSkinState();
    b->OnTouch();
    restartGotIt();
    lastBuyTime = world().time().time();
    gm->progress().spendCoins(kCommonPrice);
    gm->Save();
    updateBuyButtons();
    if (auto* sdk = platform::services().publisher) sdk->TJCustomEvent("unlock", "normal");
}

// Pays with coins and plays no video. Unlike the common unlock, it spends and saves before handing
// the skin over, passing the chosen button to giveSkinReward through unlockRVButton.
void ShopScene::UnlockRandomWithRV() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !mayBuy(*gm, kRarePrice)) return;
    if (auto* a = platform::services().analytics) a->design("UI:Shop:UnlockRare");
    HandSkinsShopButton* b = pickCandidate(true);
    if (!b) return;
    unlockRVButton = Ref<HandSkinsShopButton>(*b);
    gm->progress().spendCoins(kRarePrice);
    gm->Save();
    giveSkinReward();
    if (auto* sdk = platform::services().publisher) sdk->TJCustomEvent("unlock", "rare");
}

void ShopScene::giveSkinReward() {
    log::info("Rewarded AD COMPLETED - SKIN ");
    GameManager* gm = GameManager::Instance();
    if (gm) gm->RewardedWatchedInLevel = true;
    if (HandSkinsShopButton* b = unlockRVButton.get(); b && b->skin && gm) {
        b->skin->locked = false;
        gm->unlockSkin(*b->skin);
        b->UpdateSkinState();
        b->OnTouch();
        restartGotIt();
        // Cleared so that a second call hands out nothing; the guard time and the buy buttons are
        // still updated then.
        unlockRVButton = {};
    }
    lastBuyTime = world().time().time();
    updateBuyButtons();
}

void ShopScene::GetMoreCoins() {
    NativeAdManger* ads = NativeAdManger::Instance();
    if (tooSoon(lastMoreCoinTime)) {
        if (ads) ads->PopTip(kTipTooFast);
        return;
    }
    log::info("GET MORE");
    // Set before the ad is asked for, so the guard holds even if no ad opens.
    lastMoreCoinTime = world().time().time();
    if (!ads) return;
    // The callback may run after the shop is gone, so it tests a Ref and does not capture this.
    Ref<ShopScene> self(*this);
    ads->OpenAd(kCoinsPlacement, [self] {
        if (self) self->giveCoinReward();
    });
}

void ShopScene::giveCoinReward() {
    log::info("Rewarded AD COMPLETED - COINS ");
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    gm->RewardedWatchedInLevel = true;
    gm->progress().addCoins(kVideoCoins);
    // Saved before the effect is made; a missing template costs the player just the effect.
    gm->progress().saveCoins();
    if (AfterRewardedFX) {
        SceneObject& fx = world().instantiate(*AfterRewardedFX);
        // The anchor then keeps y at 12 below the view's top edge each frame, overriding the y set
        // below; x stays 0 unless the anchor has a left or right distance.
        if (auto* anchor = fx.getComponent<ScreenAnchor>()) anchor->top = 12;
        if (auto* text = fx.getComponentInChildren<WorldText>()) text->text = fmt::format("+{}", kVideoCoins);
        fx.transform().setPosition({0, 1, 0});
    }
}

void ShopScene::GoBack() {
    // Nothing needs saving on the way out: purchases, video coins and a newly worn skin are saved
    // as they happen.
    if (GameManager* gm = GameManager::Instance()) gm->StartGame();
}

}  // namespace yoink
