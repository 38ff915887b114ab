// Whole sessions on the shipped data: the start menu, a level, the win screen with its video
// and on to level 2; then a lost level and its retry. Input goes in as a player's mouse would.
// With YOINK_SHOTS=DIR set, screenshots of each screen are saved there as screens-*.png.
#include <gtest/gtest.h>

#include "enemies/enemy.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/key_codes.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/text.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "game/game_manager.h"
#include "level/level.h"
#include "platform/publisher/publisher_sdk.h"
#include "platform/services.h"
#include "player/player.h"
#include "shipped_game.h"

namespace yoink::test {
namespace {

class ScreensSessionTest : public ShippedGame {
protected:
    platform::RecordingPublisher publisher;  // every ad ready; videos answered by the test

    void SetUp() override {
        // Frames are drawn when headless GL is there; without it the session runs on logic only.
        open({.language = "Chinese", .draw = true, .services = {.publisher = &publisher}, .shotPrefix = "screens-"});
        ASSERT_NO_FATAL_FAILURE(play("Main"));
        frames(10);
    }
    std::string worldText(const std::string& path) { return find(path).getComponent<WorldText>()->text; }
    int count(const std::string& call) const {
        return static_cast<int>(std::count(publisher.calls.begin(), publisher.calls.end(), call));
    }
};

TEST_F(ScreensSessionTest, FromTheStartMenuThroughAWinToLevelTwo) {
    EXPECT_EQ(logs.lines().end(), std::find_if(logs.lines().begin(), logs.lines().end(),
                                               [](const log::Line& l) { return l.level >= log::Level::Error; }));
    EXPECT_TRUE(shown("Canvas/StartMenu"));
    EXPECT_FALSE(shown("Canvas/HUD"));
    EXPECT_EQ(worldText("WorldUI/StartScreen/CaptionAnchor/Caption"), "第1关");
    frames(20);
    shot("start");

    // The settings button opens the panel and does not start the level.
    clickButton("Canvas/StartMenu/Settings");
    EXPECT_TRUE(shown("Canvas/StartMenu/SettingsPanel"));
    EXPECT_EQ(gm().currentState(), GameState::Start);
    for (const char* link : {"Privacy", "Agreement", "Licences"})
        clickButton(std::string("Canvas/StartMenu/SettingsPanel/Card/") + link);
    EXPECT_EQ(count("OpenPrivacyPolicy"), 1);
    EXPECT_EQ(count("OpenUserAgreementNoCompany"), 1);
    EXPECT_EQ(count("OpenLicences"), 1);
    clickButton("Canvas/StartMenu/SettingsPanel/Card/Close");
    EXPECT_FALSE(shown("Canvas/StartMenu/SettingsPanel"));

    startPlaying();
    EXPECT_TRUE(shown("Canvas/HUD"));
    EXPECT_TRUE(shown("WorldUI/LevelProgress"));
    EXPECT_FALSE(shown("Canvas/StartMenu"));
    EXPECT_EQ(count("StartLevel:L_1"), 1);
    auto enemies = gm().level->object().getComponentsInChildren<Enemy>();
    ASSERT_GE(enemies.size(), 2u);
    enemies[0]->die();
    frames(30);
    shot("playing");

    for (Enemy* e : enemies) e->die();
    ASSERT_TRUE(waitFor(GameState::Win));
    EXPECT_EQ(gm().levelIndex(), 1);
    EXPECT_EQ(gm().coins(), 150);
    frames(40);  // the counter runs up, the coins fly
    EXPECT_TRUE(shown("Canvas/WinScreen"));
    EXPECT_FALSE(shown("Canvas/HUD"));
    EXPECT_TRUE(shown("Canvas/WinScreen/Video"));
    EXPECT_EQ(find("Canvas/WinScreen/Reward/Value").getComponent<UiText>()->text, "150");
    EXPECT_EQ(worldText("WorldUI/CoinCounter/Value"), "150");
    shot("win");

    clickButton("Canvas/WinScreen/Video");
    ASSERT_EQ(publisher.callbacks.size(), 1u);
    publisher.callbacks[0](true);
    frames(30);
    EXPECT_EQ(gm().coins(), 750);
    EXPECT_TRUE(shown("Canvas/WinScreen/AfterReward"));
    shot("win-reward");

    // The screen leaves by itself; the transition reloads the scene on level 2.
    frames(150);
    EXPECT_EQ(gm().currentState(), GameState::Start);
    EXPECT_EQ(gm().level->object().name(), "Level02");
    EXPECT_EQ(worldText("WorldUI/StartScreen/CaptionAnchor/Caption"), "第2关");
    EXPECT_EQ(worldText("WorldUI/CoinCounter/Value"), "750");
    EXPECT_EQ(count("OpenAd:level_win"), 0);
    EXPECT_EQ(platform::services().prefs->getInt("coins"), 750);
}

TEST_F(ScreensSessionTest, ALostLevelOffersARetryOfTheSameLevel) {
    startPlaying();
    ASSERT_TRUE(gm().player);
    gm().player->Hit(100);
    ASSERT_TRUE(waitFor(GameState::Fail, 120));
    frames(40);
    EXPECT_TRUE(shown("Canvas/FailScreen"));
    EXPECT_FALSE(shown("Canvas/HUD"));
    // The match is exact, so the trailing colon means that nothing follows the level name.
    EXPECT_EQ(count("FailLevel:L_1:"), 1);
    shot("fail");

    clickButton("Canvas/FailScreen/Retry");
    frames(80);
    // Unlike the win with its video, a retry does open an interstitial, and just one.
    EXPECT_EQ(count("OpenAd:level_fail"), 1);
    EXPECT_EQ(gm().currentState(), GameState::Start);
    // A loss leaves the index at 0, where a win moves it to 1.
    EXPECT_EQ(gm().levelIndex(), 0);
    EXPECT_EQ(gm().level->object().name(), "Level01");
    EXPECT_TRUE(shown("Canvas/StartMenu"));
    startPlaying();  // the retried level plays
}

TEST_F(ScreensSessionTest, TheBackKeyOpensTheExitPanelAndCancelClosesIt) {
    // The key is held across one frame so that the game's update sees it go down before it is
    // released.
    world().input().keyDown(key::Escape);
    frames(1);
    world().input().keyUp(key::Escape);
    EXPECT_TRUE(shown("Canvas/ExitPanel"));
    frames(3);  // paused, yet drawn
    shot("exit");
    clickButton("Canvas/ExitPanel/Card/Cancel");
    EXPECT_FALSE(shown("Canvas/ExitPanel"));
    // Neither the Escape press nor Cancel may have asked the game to quit.
    EXPECT_FALSE(world().quitRequested());
}

}  // namespace
}  // namespace yoink::test
