// Every screen a player meets, laid out on the shapes of the phones, tablets and desktops the game
// runs on: no two widgets seen at once overlap and none hangs off the screen (what counts as a
// widget and as seen: screen_widgets.h). With YOINK_SHOTS=DIR set, each screen is also saved
// there as layout-<screen>-<W>x<H>.png.
#include <algorithm>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "enemies/enemy.h"
#include "engine/core/world.h"
#include "engine/render/screen.h"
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

#include "screen_widgets.h"
#include "shipped_game.h"

namespace yoink::test {
namespace {

struct Size {
    int width, height;
    const char* shape;
};
void PrintTo(const Size& s, std::ostream* os) { *os << s.width << "x" << s.height; }

class ScreenLayoutTest : public ShippedGame, public ::testing::WithParamInterface<Size> {
protected:
    std::vector<std::string> faults;

    void SetUp() override {}  // each start makes its own game
    // A fresh game with these saved keys, on this test's screen, from `scene`.
    void start(const std::string& scene, const SavedKeys& saved = {}) {
        const Size s = GetParam();
        open({.seed = 3, .width = s.width, .height = s.height});
        ASSERT_NO_FATAL_FAILURE(play(scene, saved));
    }
    bool waitFor(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit && !done(); ++i) frames(1);
        return done();
    }
    template <class T>
    T* the() {
        auto all = world().findObjectsOfType<T>(true);
        return all.empty() ? nullptr : all.front();
    }

    void check(const std::string& screen) {
        const Size s = GetParam();
        shot(fmt::format("layout-{}-{}x{}", screen, s.width, s.height));
        const auto widgets = visibleWidgets(world());
        EXPECT_FALSE(widgets.empty()) << screen << " shows no widget at all";
        for (const std::string& f : layoutFaults(widgets, Screen::of(world()).size()))
            faults.push_back(fmt::format("{} at {}x{}: {}", screen, s.width, s.height, f));
    }
};

TEST_P(ScreenLayoutTest, NoWidgetsOverlapOrLeaveTheScreen) {
    // A first start: the loading screen, then the first levels' start menu with its panels, the
    // HUD with the drag hint, and a lost level.
    start("Boot");
    frames(60);
    check("boot");
    ASSERT_TRUE(waitFor([&] { return world().find("MainScene") && gm().currentState() == GameState::Start; }));
    frames(30);
    check("start-first-levels");
    ASSERT_NE(the<SettingPanel>(), nullptr);
    the<SettingPanel>()->OnOpen();
    frames(5);
    check("settings");
    the<SettingPanel>()->OnClose();
    world().input().keyDown(27);  // the back key opens the exit panel
    frames(1);
    world().input().keyUp(27);
    frames(5);
    ASSERT_NE(the<ExitPanel>(), nullptr);
    check("exit-panel");
    the<ExitPanel>()->CancleClick();
    frames(5);
    gm().SetState(GameState::Playing);
    frames(20);
    check("hud-first-levels");
    gm().startGameOver();
    ASSERT_TRUE(waitFor([&] { return gm().currentState() == GameState::Fail; }));
    frames(30);
    check("fail");
    // No native ad ready (used up, or no fill): the banner stays at the bottom instead.
    NativeAdManger::Instance()->CloseNativeAd();
    frames(5);
    check("fail-banner");

    // A returning player with coins: the upgrade panel and the moved shop button, the HUD, the
    // win screen with its skin gauge, the skin offer, both shop pages and the house ads.
    start("Main", {{"levelIndex", 5}, {"coins", 3000}});
    ASSERT_TRUE(waitFor([&] { return GameManager::Instance() && gm().currentState() == GameState::Start; }));
    frames(30);
    check("start");
    gm().SetState(GameState::Playing);
    frames(20);
    check("hud");
    ASSERT_TRUE(waitFor(
        [&] {  // spawners send theirs in over time
            for (Enemy* e : world().findObjectsOfType<Enemy>())
                if (e->isAlive) e->die();
            return gm().currentState() == GameState::Win;
        },
        3000));
    frames(130);  // the gauge's animation
    ASSERT_NE(the<UnlockProgressUI>(), nullptr);
    check("win");
    NativeAdManger::Instance()->CloseNativeAd();
    frames(5);
    check("win-banner");
    the<UnlockProgressUI>()->showUnlock();
    frames(30);
    ASSERT_NE(the<UnlockScreen>(), nullptr);
    check("skin-offer");
    the<UnlockScreen>()->onNoThanks();
    ASSERT_NE(the<WinScreenUI>(), nullptr);
    the<WinScreenUI>()->nextLevel();
    ASSERT_TRUE(waitFor([&] { return world().find("MainScene") && gm().currentState() == GameState::Start; }));
    auto* ads = dynamic_cast<platform::HouseAds*>(platform::services().publisher);
    ASSERT_NE(ads, nullptr);
    ads->closeModal();  // the interstitial that follows a win
    frames(30);
    gm().OpenShop();
    ASSERT_TRUE(waitFor([&] { return the<ShopScene>() != nullptr; }));
    frames(60);
    check("shop-common");
    ShopScene& shop = *the<ShopScene>();
    ASSERT_TRUE(shop.rareTab);
    shop.rareTab->OnTouch();
    frames(60);
    ASSERT_EQ(shop.tabsMenu->value, 1);
    check("shop-rare");

    ads->OpenAd("level_win");
    frames(5);
    ASSERT_EQ(ads->modal(), platform::HouseAds::Modal::Interstitial);
    check("ad-interstitial");
    ads->closeModal();
    frames(5);
    ads->OpenAd("gold_mfzs", [](bool) {});
    frames(5);
    ASSERT_EQ(ads->modal(), platform::HouseAds::Modal::Video);
    check("ad-rewarded");
    ads->closeModal();

    std::sort(faults.begin(), faults.end());
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenLayoutTest,
                         ::testing::Values(Size{1080, 1920, "9x16"}, Size{1080, 2340, "9x19_5"},
                                           Size{1080, 2520, "9x21"}, Size{1536, 2048, "3x4"}, Size{1920, 1080, "16x9"}),
                         [](const ::testing::TestParamInfo<Size>& p) { return std::string(p.param.shape); });

}  // namespace
}  // namespace yoink::test
