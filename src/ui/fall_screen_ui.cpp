/*
 * Shows the native ad and silences the select source when the screen is created, then lets one
 * press restart the level.
 */
#include "ui/fall_screen_ui.h"

#include "game/game_manager.h"
#include "services/native_ad_manger.h"
#include "services/sound_manger.h"

namespace yoink {

void FallScreenUI::operations(OperationList& ops) {
    ops("RestartGame", [this] { RestartGame(); });
}

void FallScreenUI::onCreate() {
    if (NativeAdManger* ads = NativeAdManger::Instance()) ads->OpenNativeAd(0);
    if (SoundManger* s = SoundManger::Instance()) s->SelectSoureStop();
}

void FallScreenUI::RestartGame() {
    // A second press during the transition would queue a second load and interstitial.
    if (restarting) return;
    // Never cleared, so each instance of this screen restarts once.
    restarting = true;
    NativeAdManger* ads = NativeAdManger::Instance();
    // Outside the huawei channel this also brings the banner back.
    if (ads) ads->CloseNativeAd();
    if (GameManager* gm = GameManager::Instance()) gm->RestartLevel();
    if (ads) ads->OpenPlaqueAd("level_fail", 0);
}

}  // namespace yoink
