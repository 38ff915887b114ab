/*
 * Runs the win screen from its set-up to the start of the next level. A plain continue calls
 * nextLevel directly, while the video path goes through DoubleCoins and giveReward, which pays and
 * then schedules nextLevel. Two flags steer this: gotReward blocks a second payment and drops the
 * interstitial, and leaving lets only the first nextLevel through.
 */
#include "ui/win_screen_ui.h"

#include <string>

#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "game/game_manager.h"
#include "level/level.h"
#include "platform/services.h"
#include "services/native_ad_manger.h"
#include "services/sound_manger.h"
#include "ui/click.h"

namespace yoink {

void WinScreenUI::fields(FieldList& f) {
    f("CoinSpawnerSmall", CoinSpawnerSmall);
    f("coinUI", coinUI);
    f("levelProgress", levelProgress);
    f("AfterRewardedFX", AfterRewardedFX);
    f("gotReward", gotReward);
    f("buttonsContainer", buttonsContainer);
    f("doubleCoinsButton", doubleCoinsButton);
    f("cointext", cointext);
    f("doubleCointext", doubleCointext);
}

void WinScreenUI::operations(OperationList& ops) {
    ops("DoubleCoins", [this] { DoubleCoins(); });
    // giveReward passes this same name to invoke, so keep the two spellings alike.
    ops("nextLevel", [this] { nextLevel(); });
    ops("giveReward", [this] { giveReward(); });
}

void WinScreenUI::onCreate() {
    if (coinUI) coinUI->setActive(true);
    if (levelProgress) levelProgress->setActive(false);
    if (SoundManger* s = SoundManger::Instance()) s->SelectSoureStop();
}

void WinScreenUI::onBegin() {
    NativeAdManger* ads = NativeAdManger::Instance();
    if (ads) ads->OpenNativeAd(0);
    GameManager* gm = GameManager::Instance();
    // Cleared for this win, so that a video watched in an earlier level does not count here.
    if (gm) gm->RewardedWatchedInLevel = false;
    if (gm && gm->RVFlow && CoinSpawnerSmall) world().instantiate(*CoinSpawnerSmall);
    if (doubleCoinsButton) {
        doubleCoinsButton->onClick.add(*this, [this] { DoubleCoins(); });
        // Readiness is asked once, here: an ad that loads later does not bring the button back.
        doubleCoinsButton->object().setActive(ads && ads->IsAdReady("level_win_mfzs"));
    }
    if (buttonsContainer) buttonsContainer->onClick.add(*this, [this] { nextLevel(); });
    if (cointext && gm && gm->level) cointext->text = std::to_string(gm->level->coinsValue);
}

void WinScreenUI::DoubleCoins() {
    playClick();
    if (NativeAdManger* ads = NativeAdManger::Instance()) {
        // The video can outlast the screen, so the callback holds a Ref and pays only if it still
        // points to a live screen.
        Ref<WinScreenUI> self(*this);
        ads->OpenAd("level_win_mfzs", [self] {
            if (self) self->giveReward();
        });
    }
}

void WinScreenUI::giveReward() {
    // One reward per screen: a second answer from the video service pays nothing more.
    if (gotReward) return;
    GameManager* gm = GameManager::Instance();
    // Both ways on are hidden, so the delayed call below moves the player on.
    if (doubleCoinsButton) doubleCoinsButton->object().setActive(false);
    if (cointext && cointext->object().parent()) cointext->object().parent()->setActive(false);
    if (buttonsContainer) buttonsContainer->object().setActive(false);
    int value = gm && gm->level ? gm->level->coinsValue : 0;
    if (gm) {
        gm->progress().addCoins(value * kVideoMultiplier);
        gm->progress().saveCoins();
        gm->RewardedWatchedInLevel = true;
    }
    gotReward = true;
    if (AfterRewardedFX) {
        // The label includes what the win itself paid: for a level worth 50, 200 is added above
        // and the text reads +250.
        if (doubleCointext) doubleCointext->text = "+" + std::to_string(value * (kVideoMultiplier + 1));
        AfterRewardedFX->setActive(true);
    }
    // The pause leaves the reward effect on view before nextLevel hides the screen.
    invoke("nextLevel", kNextLevelDelay);
}

void WinScreenUI::nextLevel() {
    // The delayed call after a reward and a press in the same moment must not load twice.
    if (leaving) return;
    leaving = true;
    playClick();
    NativeAdManger* ads = NativeAdManger::Instance();
    if (ads) ads->CloseNativeAd();
    object().setActive(false);
    if (GameManager* gm = GameManager::Instance()) gm->StartNextLevel();
    // Runs after the next level has been started, and uses the ads pointer fetched before this
    // object was switched off.
    if (!gotReward && ads) ads->OpenPlaqueAd("level_win", 0);
}

}  // namespace yoink
