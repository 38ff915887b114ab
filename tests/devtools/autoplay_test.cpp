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
#include "platform/events/event_store.h"
#include "platform/services.h"

namespace yoink {
namespace {

// A fresh game (progress at level 1) on a portrait phone screen, played by the bot from its boot
// on. `events`, when given, gets the event store's rows as "service name fields".
AutoplayReport play(std::uint64_t seed, const AutoplayOptions& options, const char* tag,
                    std::vector<std::string>* events = nullptr) {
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
        if (events)
            for (auto& row : platform::services().events->rows()) events->push_back(row.service + " " + row.name + " " + row.fields);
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

TEST(AutoplayTest, ThreeLevelsLeaveExactlyTheCataloguesRowsInOrder) {
    std::vector<std::string> events;
    AutoplayReport r = play(1, {.levels = 3}, "events", &events);
    ASSERT_EQ(r.won, 3);
    for (auto& l : r.levels) ASSERT_EQ(l.attempts, 1) << "a lost attempt would add its Fail rows";
    std::vector<std::string> expected = {"analytics initialize {}", "attribution connect {}"};
    for (int n = 1; n <= 3; ++n) {
        const std::string level = std::to_string(n);
        // The win screen's continue shows the "level_win" interstitial before the next level.
        if (n > 1) expected.push_back("attribution interstitial_view {}");
        expected.push_back(R"(analytics progression {"id":"level_)" + level + R"(","status":"Start"})");
        expected.push_back(R"(publisher StartLevel {"level":"L_)" + level + R"("})");
        expected.push_back(R"(analytics progression {"id":"level_)" + level + R"(","status":"Complete"})");
        if (n == 1) expected.push_back("attribution Level1_complete {}");
        expected.push_back(R"(publisher FinishLevel {"level":"L_)" + level + R"(","score":""})");
    }
    EXPECT_EQ(events, expected);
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
