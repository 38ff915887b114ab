// The native ad card of the win and fail screens, on the shapes of the layout test and two more
// phones: on screen and clear of the screen's own art (the stars, the fail badge) and widgets,
// and of the banner, which stays up beside it on "huawei".
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "enemies/enemy.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "game/game_manager.h"
#include "platform/publisher/house_ads.h"
#include "platform/services.h"
#include "services/global_date.h"

#include "shipped_game.h"

namespace yoink::test {
namespace {

struct Size {
    int width, height;
};
void PrintTo(const Size& s, std::ostream* os) { *os << s.width << "x" << s.height; }

class NativeAdPlaceTest : public ShippedGame, public ::testing::WithParamInterface<Size> {
protected:
    void SetUp() override {}

    void startLevel() {
        open({.seed = 3, .width = GetParam().width, .height = GetParam().height});
        ASSERT_NO_FATAL_FAILURE(play("Main", {{"levelIndex", 5}, {"coins", 3000}}));
        ASSERT_TRUE(until([&] { return GameManager::Instance() && gm().currentState() == GameState::Start; }));
        // The house ads load their card a moment after the start.
        auto* sdk = platform::services().publisher;
        ASSERT_TRUE(until([&] { return sdk->IsAdReady("load_msg"); }));
        gm().SetState(GameState::Playing);
        frames(5);
    }
    bool until(const std::function<bool()>& done, int limit = 3000) {
        for (int i = 0; i < limit && !done(); ++i) frames(1);
        return done();
    }
    GameManager& gm() { return *GameManager::Instance(); }

    void TearDown() override {
        GlobalDate::channel.clear();
        ShippedGame::TearDown();
    }

    static bool apart(const UiRect& r, const platform::ScreenRect& a) {
        return r.max.x <= a.x || r.min.x >= a.x + a.width || r.max.y <= a.y || r.min.y >= a.y + a.height;
    }

    // The card is shown, inside the screen, and overlaps none of `parts` of `screen`.
    void expectClear(const std::string& screen, std::initializer_list<const char*> parts) {
        auto* ads = dynamic_cast<platform::HouseAds*>(platform::services().publisher);
        ASSERT_NE(ads, nullptr);
        ASSERT_TRUE(ads->nativeShown()) << screen;
        const platform::ScreenRect a = ads->nativeArea();
        const Size s = GetParam();
        EXPECT_GT(a.width, 0);
        EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.width <= s.width && a.y + a.height <= s.height)
            << fmt::format("{}: the card ({}, {}) {}x{} leaves the screen", screen, a.x, a.y, a.width, a.height);
        SceneObject* root = world().find(screen);
        ASSERT_NE(root, nullptr) << screen;
        for (const char* part : parts) {
            SceneObject* o = root->findChild(part);
            ASSERT_NE(o, nullptr) << screen << "/" << part;
            if (!o->activeInHierarchy()) continue;
            const UiRect r = o->getComponent<RectTransform>()->screenRect();
            const bool apart =
                r.max.x <= a.x || r.min.x >= a.x + a.width || r.max.y <= a.y || r.min.y >= a.y + a.height;
            EXPECT_TRUE(apart) << fmt::format("{}: the card ({}, {}) {}x{} covers {} ({}, {})-({}, {})", screen, a.x,
                                              a.y, a.width, a.height, part, r.min.x, r.min.y, r.max.x, r.max.y);
        }
    }
};

TEST_P(NativeAdPlaceTest, TheCardKeepsClearOfTheWinAndFailScreens) {
    ASSERT_NO_FATAL_FAILURE(startLevel());
    GlobalDate::channel = "huawei";  // the banner stays up with the card
    ASSERT_TRUE(until([&] {          // spawners send theirs in over time
        for (Enemy* e : world().findObjectsOfType<Enemy>())
            if (e->isAlive) e->die();
        return gm().currentState() == GameState::Win;
    }));
    frames(30);
    expectClear("WinScreen", {"Star0", "Star1", "Star2", "Title", "Reward", "Video", "Continue"});
    SceneObject* banner = world().find("Banner");
    ASSERT_NE(banner, nullptr);
    auto* ads = dynamic_cast<platform::HouseAds*>(platform::services().publisher);
    EXPECT_TRUE(apart(banner->getComponent<RectTransform>()->screenRect(), ads->nativeArea()));
    GlobalDate::channel.clear();
    shot(fmt::format("native-win-{}x{}", GetParam().width, GetParam().height));

    ASSERT_NO_FATAL_FAILURE(startLevel());
    gm().startGameOver();
    ASSERT_TRUE(until([&] { return gm().currentState() == GameState::Fail; }));
    frames(30);
    expectClear("FailScreen", {"Badge", "Title", "Retry"});
    shot(fmt::format("native-fail-{}x{}", GetParam().width, GetParam().height));
}

INSTANTIATE_TEST_SUITE_P(Shapes, NativeAdPlaceTest,
                         ::testing::Values(Size{1080, 1920}, Size{1080, 2340}, Size{1080, 2520}, Size{1536, 2048},
                                           Size{1920, 1080}, Size{720, 1280}, Size{390, 844}),
                         [](const auto& p) { return fmt::format("{}x{}", p.param.width, p.param.height); });

}  // namespace
}  // namespace yoink::test
