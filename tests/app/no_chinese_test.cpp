// The game in each language written without Chinese characters shows none: every screen of the
// tour (screen_tour.h), and the toasts the upgrade panel, the shop and the videos give. Japanese
// writes kanji and Chinese is Chinese, so those three are not walked.
#include <set>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/font.h"
#include "engine/render/text.h"
#include "engine/ui/ui_text.h"
#include "game/game_manager.h"
#include "services/native_ad_manger.h"
#include "ui/shop_scene.h"

#include "screen_tour.h"

namespace yoink::test {
namespace {

// The Han script: CJK radicals, ideographic marks, the unified ideographs and their extensions,
// compatibility ideographs.
bool isHan(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x3005 && c <= 0x3007) || (c >= 0x3021 && c <= 0x3029) ||
           (c >= 0x3038 && c <= 0x303B) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3134F);
}

bool hasHan(const std::string& text) {
    for (char32_t c : decodeUtf8(text))
        if (isHan(c)) return true;
    return false;
}

std::string pathOf(const SceneObject& o) { return o.parent() ? pathOf(*o.parent()) + "/" + o.name() : o.name(); }

struct Language {
    const char* code;
    const char* device;
};
void PrintTo(const Language& l, std::ostream* os) { *os << l.code; }

class NoChineseTest : public ScreenTour, public ::testing::WithParamInterface<Language> {
protected:
    std::set<std::string> faults;
    app::Settings settings;

    ShippedGameOptions tourOptions() override {
        return {.seed = 3, .language = GetParam().device, .settings = settings, .shotPrefix = GetParam().code};
    }
    // Every text of an active object, whatever covers it.
    void seen(const std::string& screen) override {
        shot(std::string("-") + screen);
        auto walk = [&](auto& self, const SceneObject& o) -> void {
            if (!o.activeSelf()) return;
            for (const std::string* text :
                 {o.getComponent<UiText>() ? &o.getComponent<UiText>()->text : nullptr,
                  o.getComponent<WorldText>() ? &o.getComponent<WorldText>()->text : nullptr,
                  o.getComponent<ScreenText>() ? &o.getComponent<ScreenText>()->text : nullptr})
                if (text && hasHan(*text)) faults.insert(fmt::format("{} {}: \"{}\"", screen, pathOf(o), *text));
            for (const auto& child : o.children()) self(self, *child);
        };
        for (SceneObject* root : world().roots()) walk(walk, *root);
    }
    ShopScene& openShop() {
        gm().OpenShop();
        EXPECT_TRUE(waitUntil([&] { return the<ShopScene>() != nullptr; }));
        frames(30);
        return *the<ShopScene>();
    }
    void startMenu(const SavedKeys& saved) {
        ASSERT_NO_FATAL_FAILURE(start("Main", saved));
        ASSERT_TRUE(waitUntil([&] { return GameManager::Instance() && gm().currentState() == GameState::Start; }));
        frames(30);
    }
};

TEST_P(NoChineseTest, NoScreenOrToastShowsAHanCharacter) {
    ASSERT_NO_FATAL_FAILURE(tour());

    // No ad fills and no coins: the upgrade panel and the shop refuse, the coin video is not
    // ready, and a second press on it comes too soon.
    settings.set("ads.fill_rate", "0");
    ASSERT_NO_FATAL_FAILURE(startMenu({{"levelIndex", 5}, {"coins", 0}}));
    clickWorld(find("WorldUI/StartScreen/ItemsPanel/Upgrade"));
    frames(2);
    seen("toast-upgrade-coins");
    ShopScene& shop = openShop();
    shop.UnlockRandomWithCoins();
    frames(2);
    seen("toast-shop-coins");
    shop.GetMoreCoins();
    frames(2);
    seen("toast-video-not-ready");
    shop.GetMoreCoins();
    frames(2);
    seen("toast-too-fast");

    // A video nobody watches through.
    settings = {};
    settings.set("ads.headless", "true");
    settings.set("ads.headless_video", "skip");
    ASSERT_NO_FATAL_FAILURE(startMenu({{"levelIndex", 5}}));
    ShopScene& again = openShop();
    ASSERT_TRUE(waitUntil([] { return NativeAdManger::Instance()->IsAdReady("gold_mfzs"); }));
    again.GetMoreCoins();
    ASSERT_TRUE(waitUntil([&] { return logs.has("[TIP] 视频广告未观看完整！"); }, 2000));
    frames(2);
    seen("toast-video-not-finished");

    EXPECT_TRUE(faults.empty()) << faults.size() << " Chinese texts:\n" << ::testing::PrintToString(faults);
}

INSTANTIATE_TEST_SUITE_P(Shipped, NoChineseTest,
                         ::testing::Values(Language{"EN", "English"}, Language{"DE", "German"},
                                           Language{"ES", "Spanish"}, Language{"FR", "French"},
                                           Language{"IT", "Italian"}, Language{"KO", "Korean"},
                                           Language{"PT", "Portuguese"}, Language{"RU", "Russian"}),
                         [](const ::testing::TestParamInfo<Language>& p) { return std::string(p.param.code); });

}  // namespace
}  // namespace yoink::test
