#include "screen_tour.h"

#include "enemies/enemy.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "game/game_manager.h"
#include "level/level.h"
#include "platform/publisher/house_ads.h"
#include "platform/services.h"
#include "services/native_ad_manger.h"
#include "ui/exit_panel.h"
#include "ui/setting_panel.h"
#include "ui/shop_scene.h"
#include "ui/simple_button.h"
#include "ui/unlock_progress_ui.h"
#include "ui/unlock_screen.h"
#include "ui/win_screen_ui.h"

namespace yoink::test {

void ScreenTour::start(const std::string& scene, const SavedKeys& saved) {
    open(tourOptions());
    if (renderer) renderer->setDrawEveryFrame(false);  // only what a screen is judged on is drawn
    ASSERT_NO_FATAL_FAILURE(play(scene, saved));
}

bool ScreenTour::waitUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) frames(1);
    return done();
}

void ScreenTour::tour() {
    // A first start: the loading screen, then the first levels' start menu with its panels, the
    // HUD with the drag hint, and a lost level.
    ASSERT_NO_FATAL_FAILURE(start("Boot"));
    frames(60);
    seen("boot");
    ASSERT_TRUE(waitUntil([&] { return world().find("MainScene") && gm().currentState() == GameState::Start; }));
    frames(30);
    seen("start-first-levels");
    ASSERT_NE(the<SettingPanel>(), nullptr);
    the<SettingPanel>()->OnOpen();
    frames(5);
    seen("settings");
    auto* ads = dynamic_cast<platform::HouseAds*>(platform::services().publisher);
    ASSERT_NE(ads, nullptr);
    the<SettingPanel>()->OpenPrivacyPolicy();
    frames(5);
    ASSERT_EQ(ads->modal(), platform::HouseAds::Modal::Page);
    seen("privacy-policy");
    ads->closeModal();
    the<SettingPanel>()->OpenUserAgreementByWeb();
    frames(5);
    ASSERT_EQ(ads->modal(), platform::HouseAds::Modal::Page);
    seen("user-agreement");
    ads->closeModal();
    the<SettingPanel>()->OpenLicences();
    frames(5);
    ASSERT_EQ(ads->modal(), platform::HouseAds::Modal::Page);
    seen("licences");
    ads->closeModal();
    frames(2);
    the<SettingPanel>()->OnClose();
    world().input().keyDown(27);  // the back key opens the exit panel
    frames(1);
    world().input().keyUp(27);
    frames(5);
    ASSERT_NE(the<ExitPanel>(), nullptr);
    seen("exit-panel");
    the<ExitPanel>()->CancleClick();
    frames(5);
    gm().SetState(GameState::Playing);
    frames(20);
    seen("hud-first-levels");
    gm().startGameOver();
    ASSERT_TRUE(waitUntil([&] { return gm().currentState() == GameState::Fail; }));
    frames(30);
    seen("fail");
    // No native ad ready (used up, or no fill): the banner stays at the bottom instead.
    NativeAdManger::Instance()->CloseNativeAd();
    frames(5);
    seen("fail-banner");

    // A returning player with coins: the upgrade panel and the moved shop button, the HUD, the
    // win screen with its skin gauge, the skin offer, both shop pages (the first just after a
    // purchase too) and the house ads.
    ASSERT_NO_FATAL_FAILURE(start("Main", {{"levelIndex", 5}, {"coins", 3000}}));
    ASSERT_TRUE(waitUntil([&] { return GameManager::Instance() && gm().currentState() == GameState::Start; }));
    frames(30);
    seen("start");
    gm().SetState(GameState::Playing);
    frames(20);
    seen("hud");
    ASSERT_TRUE(waitUntil(
        [&] {  // spawners send theirs in over time
            for (Enemy* e : world().findObjectsOfType<Enemy>())
                if (e->isAlive) e->die();
            return gm().currentState() == GameState::Win;
        },
        3000));
    frames(130);  // the gauge's animation
    ASSERT_NE(the<UnlockProgressUI>(), nullptr);
    seen("win");
    NativeAdManger::Instance()->CloseNativeAd();
    frames(5);
    seen("win-banner");
    the<UnlockProgressUI>()->showUnlock();
    frames(30);
    ASSERT_NE(the<UnlockScreen>(), nullptr);
    seen("skin-offer");
    the<UnlockScreen>()->onNoThanks();
    ASSERT_NE(the<WinScreenUI>(), nullptr);
    the<WinScreenUI>()->nextLevel();
    ASSERT_TRUE(waitUntil([&] { return world().find("MainScene") && gm().currentState() == GameState::Start; }));
    ads = dynamic_cast<platform::HouseAds*>(platform::services().publisher);
    ASSERT_NE(ads, nullptr);
    ads->closeModal();  // the interstitial that follows a win
    frames(30);
    gm().OpenShop();
    ASSERT_TRUE(waitUntil([&] { return the<ShopScene>() != nullptr; }));
    frames(60);
    seen("shop-common");
    ShopScene& shop = *the<ShopScene>();
    shop.UnlockRandomWithCoins();
    frames(40);  // the burst behind the new skin pulses until the next choice
    ASSERT_TRUE(shop.gotItFX && shop.gotItFX->activeInHierarchy());
    seen("shop-bought");
    ASSERT_TRUE(shop.rareTab);
    shop.rareTab->OnTouch();
    frames(60);
    ASSERT_EQ(shop.tabsMenu->value, 1);
    seen("shop-rare");

    ads->OpenAd("level_win");
    frames(5);
    ASSERT_EQ(ads->modal(), platform::HouseAds::Modal::Interstitial);
    seen("ad-interstitial");
    ads->closeModal();
    frames(5);
    ads->OpenAd("gold_mfzs", [](bool) {});
    frames(5);
    ASSERT_EQ(ads->modal(), platform::HouseAds::Modal::Video);
    seen("ad-rewarded");
    ads->closeModal();
}

}  // namespace yoink::test
