#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "app/game_app.h"
#include "devtools/autoplay_session.h"
#include "enemies/enemy.h"
#include "engine/app/paths.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/screen.h"
#include "game/game_manager.h"
#include "game/progress.h"
#include "level/level.h"
#include "platform/events/event_store.h"
#include "platform/services.h"
#include "player/grabbable.h"
#include "temp_dir.h"

namespace yoink {
namespace {

// The authored levels, Level01..Level30, in LevelGroupA's order.
constexpr int kAuthoredLevels = 30;

// A fresh game (progress at level 1) on a portrait phone screen (or `width` x `height`), played
// by the bot from its boot on. `events`, when given, gets the event store's rows as
// "service name fields".
AutoplayReport play(std::uint64_t seed, const AutoplayOptions& options, int width = 720, int height = 1280,
                    std::vector<std::string>* events = nullptr) {
    const test::TempDir dir("autoplay");
    GameApp game({.dataDir = dir.path(), .seed = seed});
    EXPECT_TRUE(game.loadData());
    EXPECT_TRUE(game.start());
    Screen::of(game.world()).setSize(width, height);
    AutoplayReport report = runAutoplay(game.world(), options);
    if (events)
        for (auto& row : platform::services().events->rows())
            events->push_back(row.service + " " + row.name + " " + row.fields);
    return report;
}

TEST(AutoplayTest, TheSameSeedPlaysTheFirstLevelsTheSameWay) {
    const AutoplayOptions options{.levels = 3};
    AutoplayReport a = play(11, options);
    AutoplayReport b = play(11, options);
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

TEST(AutoplayTest, TheBotWinsEveryAuthoredLevel) {
    AutoplayReport r = play(1, {.levels = kAuthoredLevels});
    ASSERT_EQ(r.levels.size(), static_cast<std::size_t>(kAuthoredLevels)) << "the run stopped at a lost level";
    for (const LevelResult& l : r.levels)
        EXPECT_TRUE(l.won) << "Level" << l.index + 1 << " after " << l.attempts << " attempts";
}

// A spending bot buys the bomb and upgrades it, throws it, and buys common skins in the shop,
// all through the screens, on a desktop window and on a portrait phone; the plain bot spends
// nothing.
TEST(AutoplayTest, TheSpendingBotUpgradesThrowsTheBombAndBuysSkins) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        AutoplayReport r = play(3, AutoplayOptions{.levels = 12, .spend = true}, w, h);
        EXPECT_EQ(r.won, 12);
        ASSERT_TRUE(r.spent);
        EXPECT_GE(r.economy.upgradesBought, 3);
        EXPECT_GE(r.economy.bombsExploded, 1);
        ASSERT_GE(r.economy.skinsOwned.size(), 2u);  // the default and at least one bought
        EXPECT_EQ(r.economy.skinsOwned.front(), "skin_default");
        // 150 + 300 + 500 + ... for the upgrades, 2500 a skin: what went must add up.
        EXPECT_GE(r.economy.coinsSpent, 950 + 2500 * static_cast<int>(r.economy.skinsOwned.size() - 1));
        const std::string json = reportJson(r);
        for (const char* key : {"\"coins_spent\"", "\"upgrades_bought\"", "\"skins_owned\""})
            EXPECT_NE(json.find(key), std::string::npos) << key;
    }
    EXPECT_EQ(reportJson(play(3, AutoplayOptions{.levels = 1}, 1280, 720)).find("coins_spent"), std::string::npos);
}

// The person-like bot: each level's report says how its first attempt went and when the first
// enemy reached the hand, and the same seed plays the same person.
TEST(AutoplayTest, TheHumanBotReportsEachFirstAttemptTheSameWayPerSeed) {
    const AutoplayOptions options{.levels = 3, .human = true};
    AutoplayReport a = play(5, options, 1280, 720);
    AutoplayReport b = play(5, options, 1280, 720);
    ASSERT_EQ(a.levels.size(), 3u) << "the plain bot's retries carry the session through";
    EXPECT_EQ(a.hashes, b.hashes);
    EXPECT_EQ(reportJson(a), reportJson(b));
    EXPECT_NE(a.hashes, play(6, options, 1280, 720).hashes) << "another seed, another person";
    const auto json = nlohmann::json::parse(reportJson(a));
    for (const auto& level : json["levels"]) {
        ASSERT_TRUE(level.contains("first_attempt_won")) << level;
        ASSERT_TRUE(level.contains("contact_seconds")) << level;
        EXPECT_EQ(level["first_attempt_won"].get<bool>(),
                  level["won"].get<bool>() && level["attempts"].get<int>() == 1);
        // The first attempt's; `seconds` is the last attempt's.
        if (!level["contact_seconds"].is_null()) {
            EXPECT_GT(level["contact_seconds"].get<double>(), 0);
        }
    }
    EXPECT_EQ(reportJson(play(5, {.levels = 1}, 1280, 720)).find("first_attempt_won"), std::string::npos)
        << "the plain bot's report stays as it was";
}

// A person who runs out of time has lost the first attempt, and the plain bot carries the level
// on as the retry: the session does not end there.
TEST(AutoplayTest, AFirstAttemptOutOfTimeIsLostAndThePlainBotGoesOn) {
    AutoplayReport r = play(5, {.levels = 2, .levelTimeLimit = 1.5f, .human = true}, 1280, 720);
    ASSERT_EQ(r.levels.size(), 2u) << reportJson(r);
    EXPECT_TRUE(r.levels[0].won) << reportJson(r);
    EXPECT_EQ(r.levels[0].attempts, 2) << reportJson(r);
}

TEST(AutoplayTest, ThreeLevelsLeaveExactlyTheCataloguesRowsInOrder) {
    std::vector<std::string> events;
    AutoplayReport r = play(1, {.levels = 3}, 720, 1280, &events);
    ASSERT_EQ(r.won, 3);
    for (auto& l : r.levels) ASSERT_EQ(l.attempts, 1) << "a lost attempt would add its Fail rows";
    std::vector<std::string> expected = {"analytics initialize {}", "attribution connect {}"};
    // Between the levels the bot continues, which shows the "level_win" interstitial; after
    // level 2 it first turns down the skin offer, and watches no video.
    for (int n = 1; n <= 3; ++n) {
        const std::string level = std::to_string(n);
        if (n > 1) expected.push_back("attribution interstitial_view {}");
        expected.push_back(R"(analytics progression {"id":"level_)" + level + R"(","status":"Start"})");
        expected.push_back(R"(publisher StartLevel {"level":"L_)" + level + R"("})");
        expected.push_back(R"(analytics progression {"id":"level_)" + level + R"(","status":"Complete"})");
        if (n == 1) expected.push_back("attribution Level1_complete {}");
        expected.push_back(R"(publisher FinishLevel {"level":"L_)" + level + R"(","score":""})");
    }
    EXPECT_EQ(events, expected);
}

// The game's assets copied to `root`/assets with `first` moved to the head of the level list, so
// a fresh save in `root`/data plays it. That save has thrown before: at the head of the list a
// level would get the first level's lesson (its enemies wait for a throw), and what is measured
// here is the level's own layout.
void playFirst(const std::string& first, const std::filesystem::path& root) {
    const std::filesystem::path dir = root / "assets";
    std::filesystem::copy(app::assetsDir(), dir, std::filesystem::copy_options::recursive);
    PrefStore::open(root / "data" / "data" / "prefs.db")->setInt("learned_" + std::string(Progress::kThrowLesson), 1);
    std::string list = "{\"template\": \"" + first + "\"}";
    for (int i = 1; i <= kAuthoredLevels; ++i) {
        std::string name = fmt::format("Level{:02d}", i);
        if (name != first) list += ", {\"template\": \"" + name + "\"}";
    }
    std::ofstream(dir / "records" / "levels.json")
        << R"({"assets": [{"name": "LevelGroupA", "type": "LevelGroup", "fields": {"levels": [)" << list << "]}}]}";
}

class LeftAlone : public testing::TestWithParam<int> {};

TEST_P(LeftAlone, TheLevelIsLost) {
    // Started, then not touched: the enemies arrive (or shoot, or their hazards do) until the
    // player is down, well before the time limit.
    const std::string name = fmt::format("Level{:02d}", GetParam());
    const test::TempDir dir("left-alone");
    playFirst(name, dir.path());
    AutoplayReport r;
    {
        GameApp game({.assets = dir / "assets", .dataDir = dir / "data", .seed = 3});
        EXPECT_TRUE(game.loadData());
        EXPECT_TRUE(game.start());
        Screen::of(game.world()).setSize(720, 1280);
        r = runAutoplay(game.world(), {.levels = 1, .fight = false, .maxAttempts = 1, .levelTimeLimit = 120});
    }
    ASSERT_EQ(r.levels.size(), 1u) << name;
    EXPECT_FALSE(r.levels[0].won) << name;
    EXPECT_LT(r.levels[0].seconds, 120) << name << " was lost to the time limit, not to the enemies";
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LeftAlone, testing::Range(1, kAuthoredLevels + 1),
                         [](const testing::TestParamInfo<int>& p) { return fmt::format("Level{:02d}", p.param); });

class ComesIntoView : public testing::TestWithParam<int> {};

TEST_P(ComesIntoView, NoEnemyReachesTheHandUnseen) {
    // Left alone on a portrait phone screen, every enemy that reaches the hand was on screen
    // (not hidden by scenery) a moment before: one that comes along the edge of the view hits a
    // player who never saw it. The first three levels give a newcomer 5 s before the first.
    constexpr float kUnseenAtMost = 2.0f, kFirstLevelsGive = 5.0f;
    const std::string name = fmt::format("Level{:02d}", GetParam());
    const test::TempDir dir("into-view");
    playFirst(name, dir.path());
    std::map<const Enemy*, float> lastSeen;
    std::set<const Enemy*> arrived;
    float start = -1, firstContact = -1;
    std::vector<std::string> unseen;
    AutoplayOptions options{.levels = 1, .fight = false, .maxAttempts = 1, .levelTimeLimit = 120};
    options.afterFrame = [&](World& world) {
        GameManager* gm = GameManager::Instance();
        if (!gm || gm->currentState() != GameState::Playing) return;
        const float now = world.time().time();
        if (start < 0) start = now;
        for (Enemy* e : world.findObjectsOfType<Enemy>()) {
            if (!e->isAlive) continue;
            Vec3 screen;
            if (grabPoint(world, e->object(), screen)) lastSeen[e] = now;
            if (!e->attacking() || !arrived.insert(e).second) continue;
            if (firstContact < 0) firstContact = now - start;
            const auto seen = lastSeen.find(e);
            if (seen == lastSeen.end() || now - seen->second > kUnseenAtMost)
                unseen.push_back(fmt::format("{} (unseen for {:.1f} s)", e->object().name(),
                                             seen == lastSeen.end() ? now : now - seen->second));
        }
    };
    {
        GameApp game({.assets = dir / "assets", .dataDir = dir / "data", .seed = 3});
        EXPECT_TRUE(game.loadData());
        EXPECT_TRUE(game.start());
        Screen::of(game.world()).setSize(720, 1280);
        runAutoplay(game.world(), options);
    }
    EXPECT_TRUE(unseen.empty()) << name << " hit the hand unseen: " << fmt::format("{}", fmt::join(unseen, ", "));
    // (Some levels are lost to bullets and hazards before any enemy arrives.)
    if (GetParam() <= 3 && firstContact >= 0) {
        EXPECT_GE(firstContact, kFirstLevelsGive) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, ComesIntoView, testing::Range(1, kAuthoredLevels + 1),
                         [](const testing::TestParamInfo<int>& p) { return fmt::format("Level{:02d}", p.param); });

class AtRest : public testing::TestWithParam<int> {};

TEST_P(AtRest, NothingSinksOrDropsBeforePlay) {
    // The level waits on its start screen: physics runs, nobody moves on purpose. Whatever was
    // placed inside a floor, above one or off its edge shows as a change of height against its
    // parent (riders of lifts and turntables move with theirs).
    const int n = GetParam();
    const test::TempDir data("at-rest");
    PrefStore::open(data / "data" / "prefs.db")->setInt("levelIndex", n - 1);
    {
        GameApp game({.dataDir = data.path(), .seed = 5});
        ASSERT_TRUE(game.loadData());
        ASSERT_TRUE(game.start("Main"));  // straight to the level, past the boot screen
        World& world = game.world();
        for (int f = 0; f < 10; ++f) world.frame(1.0f / 60);
        GameManager* gm = GameManager::Instance();
        ASSERT_TRUE(gm && gm->level);
        ASSERT_EQ(gm->level->object().name(), fmt::format("Level{:02d}", n));
        auto height = [](SceneObject& o) {
            const float y = o.transform().position().y;
            return o.parent() ? y - o.parent()->transform().position().y : y;
        };
        std::vector<std::pair<Ref<SceneObject>, float>> placed;
        for (Grabbable* g : world.findObjectsOfType<Grabbable>())
            if (g->object().isDescendantOf(gm->level->object()))
                placed.push_back({Ref<SceneObject>(g->object()), height(g->object())});
        ASSERT_FALSE(placed.empty());
        for (int f = 0; f < 180; ++f) world.frame(1.0f / 60);
        EXPECT_EQ(gm->currentState(), GameState::Start);
        for (auto& [ref, y] : placed) {
            ASSERT_TRUE(ref) << "something of Level" << n << " was destroyed while the level waited";
            EXPECT_NEAR(height(*ref), y, 0.15f) << ref->name() << " of Level" << n;
            if (Enemy* e = ref->getComponent<Enemy>()) {
                EXPECT_TRUE(e->isAlive) << ref->name() << " of Level" << n;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, AtRest, testing::Range(1, kAuthoredLevels + 1),
                         [](const testing::TestParamInfo<int>& p) { return fmt::format("Level{:02d}", p.param); });

}  // namespace
}  // namespace yoink
