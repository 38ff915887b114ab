#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "devtools/autoplay_session.h"
#include "engine/app/paths.h"
#include "engine/core/world.h"
#include "engine/render/screen.h"
#include "app/game_app.h"

namespace yoink {
namespace {

// A fresh game (progress at level 1) on a portrait phone screen (or `width` x `height`), played
// by the bot.
AutoplayReport play(std::uint64_t seed, const AutoplayOptions& options, const char* tag, int width = 720, int height = 1280) {
    auto dir = std::filesystem::temp_directory_path() /
               ("yoink-autoplay-" + std::string(tag) + "-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
    std::filesystem::remove_all(dir);
    AutoplayReport report;
    {
        GameApp game({.dataDir = dir, .seed = seed});
        EXPECT_TRUE(game.loadData());
        EXPECT_TRUE(game.start());
        Screen::of(game.world()).setSize(width, height);
        report = runAutoplay(game.world(), options);
    }
    std::filesystem::remove_all(dir);
    return report;
}

TEST(AutoplayTest, TheSameSeedPlaysTheFirstLevelsTheSameWay) {
    const AutoplayOptions options{.levels = 3};
    AutoplayReport a = play(11, options, "a");
    AutoplayReport b = play(11, options, "b");
    ASSERT_EQ(a.levels.size(), 3u);
    EXPECT_EQ(a.won, 3);
    ASSERT_EQ(a.hashes.size(), 3u);
    EXPECT_EQ(a.hashes, b.hashes);
    for (std::size_t i = 0; i < a.levels.size(); ++i) {
        EXPECT_EQ(a.levels[i].index, static_cast<int>(i));
        EXPECT_EQ(a.levels[i].seconds, b.levels[i].seconds) << "level " << i + 1;
        EXPECT_EQ(a.levels[i].kills, b.levels[i].kills) << "level " << i + 1;
    }
}

// A spending bot buys the bomb and upgrades it, throws it, and buys common skins in the shop,
// all through the screens; the plain bot spends nothing.
TEST(AutoplayTest, TheSpendingBotUpgradesThrowsTheBombAndBuysSkins) {
    AutoplayReport r = play(3, AutoplayOptions{.levels = 12, .spend = true}, "spend", 1280, 720);
    EXPECT_EQ(r.won, 12);
    ASSERT_TRUE(r.spent);
    EXPECT_GE(r.economy.upgradesBought, 3);
    EXPECT_GE(r.economy.bombsExploded, 1);
    ASSERT_GE(r.economy.skinsOwned.size(), 2u);  // the default and at least one bought
    EXPECT_EQ(r.economy.skinsOwned.front(), "skin_default");
    // 150 + 300 + 500 + ... for the upgrades, 2500 a skin: what went must add up.
    EXPECT_GE(r.economy.coinsSpent, 950 + 2500 * static_cast<int>(r.economy.skinsOwned.size() - 1));
    const std::string json = reportJson(r);
    for (const char* key : {"\"coins_spent\"", "\"upgrades_bought\"", "\"skins_owned\""}) EXPECT_NE(json.find(key), std::string::npos) << key;
    EXPECT_EQ(reportJson(play(3, AutoplayOptions{.levels = 1}, "plain", 1280, 720)).find("coins_spent"), std::string::npos);
}

// The game's assets with `first` moved to the head of the level list, so a fresh save plays it.
std::filesystem::path assetsStartingWith(const std::string& first) {
    auto dir = std::filesystem::temp_directory_path() / ("yoink-assets-" + first + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::copy(app::assetsDir(), dir, std::filesystem::copy_options::recursive);
    std::string list = "{\"template\": \"" + first + "\"}";
    for (int i = 1; i <= 10; ++i) {
        std::string name = fmt::format("Level{:02d}", i);
        if (name != first) list += ", {\"template\": \"" + name + "\"}";
    }
    std::ofstream(dir / "records" / "levels.json")
        << R"({"assets": [{"name": "LevelGroupA", "type": "LevelGroup", "fields": {"levels": [)" << list << "]}}]}";
    return dir;
}

class LeftAlone : public testing::TestWithParam<int> {};

TEST_P(LeftAlone, TheLevelIsLost) {
    // Started, then not touched: the enemies arrive (or shoot, or their hazards do) until the
    // player is down, well before the time limit.
    const std::string name = fmt::format("Level{:02d}", GetParam());
    auto assets = assetsStartingWith(name);
    auto data = assets.string() + "-data";
    std::filesystem::remove_all(data);
    AutoplayReport r;
    {
        GameApp game({.assets = assets, .dataDir = data, .seed = 3});
        EXPECT_TRUE(game.loadData());
        EXPECT_TRUE(game.start());
        Screen::of(game.world()).setSize(720, 1280);
        r = runAutoplay(game.world(), {.levels = 1, .fight = false, .maxAttempts = 1, .levelTimeLimit = 120});
    }
    std::filesystem::remove_all(assets);
    std::filesystem::remove_all(data);
    ASSERT_EQ(r.levels.size(), 1u) << name;
    EXPECT_FALSE(r.levels[0].won) << name;
    EXPECT_LT(r.levels[0].seconds, 120) << name << " was lost to the time limit, not to the enemies";
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LeftAlone, testing::Range(1, 11), [](const testing::TestParamInfo<int>& p) {
    return fmt::format("Level{:02d}", p.param);
});

}  // namespace
}  // namespace yoink
