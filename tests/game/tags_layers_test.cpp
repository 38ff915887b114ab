// The game's tag and layer constants are the ones assets/project.json declares.
#include <gtest/gtest.h>

#include "game/tags_layers.h"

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

}  // namespace
}  // namespace yoink::test
