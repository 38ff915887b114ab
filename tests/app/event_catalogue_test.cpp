// The analytics catalogue end to end: the shipped game with its desktop services plays a scripted
// session from the boot scene on, and after each moment the event store holds exactly that
// moment's rows, in the order they went out.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/ui/rect_transform.h"
#include "game/game_manager.h"
#include "platform/crash/crash_reporter.h"
#include "platform/events/event_store.h"
#include "platform/publisher/house_ads.h"
#include "platform/services.h"
#include "player/player.h"
#include "services/native_ad_manger.h"
#include "shipped_game.h"
#include "ui/shop_scene.h"

namespace yoink::test {
namespace {

// "Start level_1", "StartLevel L_1", "Level1_complete", "TJCustomEvent video level_win_mfzs".
std::string describe(const platform::EventRow& row) {
    // A progression row drops its name because its fields tell enough: fields "Start" and
    // "level_1" on an analytics row give "analytics: Start level_1".
    std::string out = row.name == "progression" ? "" : row.name;
    // Exceptions are off, so malformed JSON gives a discarded value. contains() is false on that,
    // and the row is then described by its service and name alone.
    auto fields = nlohmann::json::parse(row.fields, nullptr, false);
    // This list sets the order of the words, whatever the order in the JSON. The keys must hold
    // strings, since get<std::string>() throws on another type.
    for (const char* key : {"status", "id", "level", "event", "label"})
        if (fields.contains(key) && !fields[key].get<std::string>().empty())
            out += (out.empty() ? "" : " ") + fields[key].get<std::string>();
    return row.service + ": " + out;
}

class EventCatalogueTest : public ShippedGame {
public:  // the session's moments drive it
    using ShippedGame::world;
    platform::RecordingCrashReporter crash;
    // Index of the first row not yet handed out by newRows().
    std::size_t seen = 0;

    // The short ad times let each ad run out within the frame limit of until(). A fatal failure
    // inside play() would return from play() only, so the macro passes it on and ends SetUp too.
    void SetUp() override {
        app::Settings settings;
        settings.set("ads.video_seconds", "0.2");
        settings.set("ads.interstitial_seconds", "0.2");
        open({.settings = settings, .services = {.crash = &crash}});
        ASSERT_NO_FATAL_FAILURE(play());
    }
    // The cast is unchecked, so it holds only while the publisher service is a HouseAds.
    platform::HouseAds& ads() { return static_cast<platform::HouseAds&>(*platform::services().publisher); }
    // The condition is tested before each frame, so one that already holds costs no frames, and
    // once more after the last.
    bool until(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit && !done(); ++i) frames(1);
        return done();
    }
    // The instance is tested first because the manager can be null, as before the boot scene has
    // handed over.
    bool untilState(GameState s) {
        return until([&] { return GameManager::Instance() && gm().currentState() == s; });
    }
    // An ASSERT in a helper returns from that helper only; the session loop finds the failure
    // through HasFatalFailure().
    void startLevel() {
        ASSERT_TRUE(untilState(GameState::Start));
        frames(5);
        click({640, 150});  // the sky: no button, no widget
        ASSERT_EQ(gm().currentState(), GameState::Playing);
    }
    void winLevel() {
        gm().SkipLevel();
        ASSERT_TRUE(untilState(GameState::Win));
    }
    // The index counts from zero, so 4 plays level_5. It is set before Main is loaded again, so
    // that the new scene starts on that level.
    void playLevelAt(int index) {
        gm().progress().setLevelIndex(index);
        world().loadScene("Main");
        frames(2);
        startLevel();
        winLevel();
    }
    // The rows added since the last call.
    std::vector<std::string> newRows() {
        // With seen at 2 and five rows stored, this describes rows 2, 3 and 4 and moves seen to 5.
        // It relies on the store only ever appending.
        std::vector<std::string> out;
        auto rows = platform::services().events->rows();
        for (std::size_t i = seen; i < rows.size(); ++i) out.push_back(describe(rows[i]));
        seen = rows.size();
        return out;
    }
};

// One step of the session: act drives the game, and rows is the exact list expected since the step
// before. A row sent late therefore fails two steps, the one that lacks it and the one that gets
// it.
struct Moment {
    const char* what;
    std::function<void(EventCatalogueTest&)> act;
    std::vector<std::string> rows;
};

TEST_F(EventCatalogueTest, EveryMomentSendsItsRowsInOrder) {
    // The order matters, because each moment starts in the state the one before it left behind.
    const std::vector<Moment> session = {
        {"boot hands over to Main",
         [](EventCatalogueTest& t) { ASSERT_TRUE(t.untilState(GameState::Start)); },
         {"analytics: initialize", "attribution: connect"}},
        {"the first press starts level 1",
         [](EventCatalogueTest& t) { t.startLevel(); },
         {"analytics: Start level_1", "publisher: StartLevel L_1"}},
        {"level 1 is won",
         [](EventCatalogueTest& t) { t.winLevel(); },
         {"analytics: Complete level_1", "attribution: Level1_complete", "publisher: FinishLevel L_1"}},
        {"the win screen's video is watched",
         [](EventCatalogueTest& t) {
             t.frames(40);
             t.clickButton("Canvas/WinScreen/Video");
             // None is also the state before a video opens, so this wait alone does not prove that
             // one played; the expected rows do.
             ASSERT_TRUE(t.until([&] { return t.ads().modal() == platform::HouseAds::Modal::None; }));
             t.frames(3);
         },
         {"publisher: TJCustomEvent video level_win_mfzs", "attribution: rewarded_view"}},
        {"an interstitial is shown and closes",
         [](EventCatalogueTest& t) {
             ASSERT_TRUE(t.untilState(GameState::Start));
             NativeAdManger::Instance()->OpenPlaqueAd("level_win", 0);
             // The ad must first be seen open. Otherwise the wait for None could pass before it
             // came up.
             ASSERT_TRUE(t.until([&] { return t.ads().modal() == platform::HouseAds::Modal::Interstitial; }));
             ASSERT_TRUE(t.until([&] { return t.ads().modal() == platform::HouseAds::Modal::None; }));
             t.frames(2);
         },
         {"attribution: interstitial_view"}},
        {"the window loses focus and gets it back",
         [](EventCatalogueTest& t) {
             t.world().setApplicationPaused(true);
             t.frames(1);
             t.world().setApplicationPaused(false);
         },
         {"attribution: connect"}},
        {"level 2 starts and the player goes down",
         [](EventCatalogueTest& t) {
             t.startLevel();
             // The analytics Fail row has to arrive within these two frames, while the publisher's
             // FailLevel belongs to the next moment. Splitting them pins down the delay between
             // the two.
             t.gm().player->Hit(100);
             t.frames(2);
         },
         {"analytics: Start level_2", "publisher: StartLevel L_2", "analytics: Fail level_2"}},
        {"the fail screen comes up a second later",
         [](EventCatalogueTest& t) { ASSERT_TRUE(t.untilState(GameState::Fail)); },
         {"publisher: FailLevel L_2"}},
        {"the retry shows the level_fail interstitial; its win sends no second StartLevel",
         [](EventCatalogueTest& t) {
             t.frames(40);
             t.clickButton("Canvas/FailScreen/Retry");
             t.startLevel();
             t.winLevel();
         },
         {"attribution: interstitial_view", "analytics: Start level_2", "analytics: Complete level_2",
          "publisher: FinishLevel L_2"}},
        {"level 5 is played",
         [](EventCatalogueTest& t) { t.playLevelAt(4); },
         {"analytics: Start level_5", "publisher: StartLevel L_5", "analytics: Complete level_5",
          "attribution: Level5_complete", "publisher: FinishLevel L_5"}},
        {"level 10 is played",
         [](EventCatalogueTest& t) { t.playLevelAt(9); },
         {"analytics: Start level_10", "publisher: StartLevel L_10", "analytics: Complete level_10",
          "attribution: Level10_complete", "publisher: FinishLevel L_10"}},
        {"level 11 has no milestone",
         [](EventCatalogueTest& t) { t.playLevelAt(10); },
         {"analytics: Start level_11", "publisher: StartLevel L_11", "analytics: Complete level_11",
          "publisher: FinishLevel L_11"}},
        {"the shop opens",
         [](EventCatalogueTest& t) {
             ASSERT_TRUE(t.untilState(GameState::Win));
             t.gm().OpenShop();
             ASSERT_TRUE(t.until([&] { return t.world().findObjectOfType<ShopScene>() != nullptr; }));
         },
         {"analytics: design UI:Shop"}},
        {"a common skin is bought: the design event before the unlock, the publisher's after",
         [](EventCatalogueTest& t) {
             t.frames(5);
             // The coins come first so that the purchase can be paid for.
             t.gm().progress().addCoins(2500);
             t.world().findObjectOfType<ShopScene>()->UnlockRandomWithCoins();
         },
         {"analytics: design UI:Shop:UnlockCommon", "publisher: TJCustomEvent unlock normal"}},
    };
    for (const Moment& m : session) {
        SCOPED_TRACE(m.what);
        m.act(*this);
        // An ASSERT in act leaves only the lambda, and later moments would run from a wrong state.
        // A mere mismatch of rows lets the session go on, as newRows() has already moved past
        // them.
        if (HasFatalFailure()) return;
        EXPECT_EQ(newRows(), m.rows);
    }
}

}  // namespace
}  // namespace yoink::test
