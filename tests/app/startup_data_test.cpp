// What GameApp sets up at start-up: the game's tags and layers (the constants game code uses are
// the ones assets/project.json gives), the promotions its house ads show, and the settings it
// was given reaching the services.
#include <gtest/gtest.h>

#include "game/tags_layers.h"
#include "platform/publisher/house_ads.h"
#include "platform/services.h"

#include "shipped_game.h"

namespace yoink::test {
namespace {

TEST_F(ShippedGame, TheGamesTagAndLayerConstantsMatchItsData) {
    ASSERT_TRUE(app->loadData());
    const std::pair<const char*, int> layerCases[] = {
        {"UI", layers::kUI}, {"Enemy", layers::kEnemy}, {"DeadEnemy", layers::kDeadEnemy}};
    for (auto [name, number] : layerCases) EXPECT_EQ(layers::byName(name), number) << name;
    for (std::string_view tag : {tags::kCanGrab, tags::kNoDamage, tags::kPlayer, tags::kUICamera, tags::kGround})
        EXPECT_TRUE(tags::known(tag)) << tag;
}

TEST_F(ShippedGame, TheHouseAdsPromoteWhatTheGameDeclares) {
    ASSERT_TRUE(app->loadData());
    auto* ads = dynamic_cast<platform::HouseAds*>(platform::services().publisher);
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->config().promotions.brand, "YOINK");
    ASSERT_EQ(ads->config().promotions.creatives.size(), 4u);
    EXPECT_EQ(ads->config().promotions.creatives[0].title, "promo_bomb");  // an id of the locale table
}

TEST_F(ShippedGame, TheSettingsGivenReachTheServices) {
    app::Settings settings;
    settings.set("ads.fill_rate", "0.25");
    settings.set("attribution.api_key", "k-123");
    open({.settings = settings});
    auto* ads = dynamic_cast<platform::HouseAds*>(platform::services().publisher);
    ASSERT_NE(ads, nullptr);
    EXPECT_FLOAT_EQ(ads->config().fillRate, 0.25f);
    ASSERT_NE(platform::services().settings, nullptr);
    EXPECT_EQ(platform::services().settings->getString("attribution.api_key"), "k-123");
    app.reset();
    EXPECT_EQ(platform::services().settings, nullptr);  // gone with the app
}

}  // namespace
}  // namespace yoink::test
