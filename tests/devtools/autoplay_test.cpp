#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "devtools/autoplay_session.h"
#include "engine/core/world.h"
#include "engine/render/screen.h"
#include "game/game_app.h"

namespace yoink {
namespace {

// A fresh game (progress at level 1) on a portrait phone screen, played by the bot.
AutoplayReport play(std::uint64_t seed, const AutoplayOptions& options, const char* tag) {
    auto dir = std::filesystem::temp_directory_path() /
               ("yoink-autoplay-" + std::string(tag) + "-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
    std::filesystem::remove_all(dir);
    AutoplayReport report;
    {
        GameApp game({.dataDir = dir, .seed = seed});
        EXPECT_TRUE(game.loadData());
        EXPECT_TRUE(game.start());
        Screen::of(game.world()).setSize(720, 1280);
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

TEST(AutoplayTest, LeftAloneTheFirstLevelIsLost) {
    // Started, then not touched: the runners arrive and punch until the player is down.
    AutoplayReport r = play(3, {.levels = 1, .fight = false, .maxAttempts = 1, .levelTimeLimit = 90}, "idle");
    ASSERT_EQ(r.levels.size(), 1u);
    EXPECT_FALSE(r.levels[0].won);
    EXPECT_EQ(r.levels[0].kills, 0);
    EXPECT_LT(r.levels[0].seconds, 90) << "lost by the time limit, not by the enemies";
}

}  // namespace
}  // namespace yoink
