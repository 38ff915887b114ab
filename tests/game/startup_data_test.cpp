// What the game declares from its data at start-up: its tags and layers (the constants game code
// uses are the ones assets/project.json gives) and the promotions its house ads show.
#include <gtest/gtest.h>

#include "game/tags_layers.h"
#include "platform/publisher/house_ads.h"
#include "platform/services.h"

#include "shipped_game_fixture.h"

namespace yoink::test {
namespace {

TEST_F(ShippedGameTest, TheGamesTagAndLayerConstantsMatchItsData) {
    ASSERT_TRUE(app->loadData());
    const std::pair<const char*, int> layerCases[] = {{"UI", layers::kUI}, {"Enemy", layers::kEnemy}, {"DeadEnemy", layers::kDeadEnemy}};
    for (auto [name, number] : layerCases) EXPECT_EQ(layers::byName(name), number) << name;
    for (std::string_view tag : {tags::kCanGrab, tags::kNoDamage, tags::kPlayer, tags::kUICamera, tags::kGround})
        EXPECT_TRUE(tags::known(tag)) << tag;
}

TEST_F(ShippedGameTest, TheHouseAdsPromoteWhatTheGameDeclares) {
    ASSERT_TRUE(app->loadData());
    auto* ads = dynamic_cast<platform::HouseAds*>(platform::services().publisher);
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->config().promotions.brand, "YOINK");
    ASSERT_EQ(ads->config().promotions.creatives.size(), 4u);
    EXPECT_EQ(ads->config().promotions.creatives[0].titleEn, "SUPER BOMB");
}

}  // namespace
}  // namespace yoink::test
