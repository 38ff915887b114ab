// The shipped game in each of its languages, chosen by the device language or forced by the
// developer tools' override: the start menu with its settings panel, the exit panel, the HUD,
// the fail and the win screens all show that language's texts from the table. With YOINK_SHOTS=DIR
// set, each screen is saved there as lang-CODE-screen.png.
#include <gtest/gtest.h>

#include "enemies/enemy.h"
#include "engine/core/world.h"
#include "engine/input/key_codes.h"
#include "engine/render/text.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "game/game_manager.h"
#include "level/level.h"
#include "locale/game_text.h"
#include "locale/locale_manager.h"
#include "locale/locale_table.h"
#include "locale/upper_case.h"
#include "player/player.h"
#include "ui/localize_text.h"

#include "shipped_game.h"

namespace yoink::test {
namespace {

struct Language {
    const char* code;
    const char* device;  // the system language the game starts on
    bool forced;         // the code is set as the override after start-up instead
};

void PrintTo(const Language& l, std::ostream* os) {
    *os << l.code << (l.forced ? " forced" : "") << " on " << l.device;
}

class LanguagesTest : public ShippedGame, public ::testing::WithParamInterface<Language> {
protected:
    LocaleLibrary table;

    void SetUp() override {
        const Language& l = GetParam();
        open({.language = l.device});
        auto parsed = parseLocaleTable(readLocaleTableFile(shippedLocaleTablePath()).value_or(""));
        ASSERT_TRUE(parsed.has_value());
        table = *parsed;
        ASSERT_TRUE(app->loadData());
        ASSERT_TRUE(app->start("Main"));
        frames(10);
        if (l.forced) {
            gm().localeManager->OVERRIDE_LOCALE = l.code;
            world().loadScene("Main");  // placed texts keep their language until their scene reloads
            frames(10);
        }
    }

    // The table's own text of `id` in the language under test, as a label shows it.
    std::string expected(const std::string& id, bool upper) {
        auto entry = table.find(id);
        if (entry == table.end()) return "(no id " + id + ")";
        auto text = entry->second.find(GetParam().code);
        if (text == entry->second.end() || !text->second) return "(no " + id + "." + GetParam().code + ")";
        return upper ? upperCaseText(*text->second) : *text->second;
    }
    // Every shown label under `path` carries its id's text in this language; returns how many.
    int expectLanguage(const std::string& path) {
        int checked = 0;
        auto walk = [&](auto& self, SceneObject& o) -> void {
            if (!o.activeInHierarchy()) return;
            if (const auto* lt = o.getComponent<LocalizeText>(); lt && lt->text.size() > 2) {
                const std::string id = lt->text.substr(1, lt->text.size() - 2);
                const UiText* ui = o.getComponent<UiText>();
                const WorldText* wt = o.getComponent<WorldText>();
                EXPECT_EQ(ui ? ui->text : wt ? wt->text : "", expected(id, lt->upperCase)) << path << ": " << o.name();
                ++checked;
            }
            for (const auto& child : o.children()) self(self, *child);
        };
        walk(walk, find(path));
        EXPECT_GT(checked, 0) << "no label shown under " << path;
        return checked;
    }
    void snap(const std::string& screen) {
        shot(std::string("lang-") + GetParam().code + (GetParam().forced ? "-forced-" : "-") + screen);
    }
};

TEST_P(LanguagesTest, EveryScreenSpeaksTheLanguage) {
    // The level's title, with its number where the language puts it.
    const std::string level = withArgument(expected("level_title", true), "1");
    // The start menu, its settings panel and the exit panel.
    EXPECT_EQ(find("WorldUI/StartScreen/CaptionAnchor/Caption").getComponent<WorldText>()->text, level);
    expectLanguage("Canvas/StartMenu");
    expectLanguage("WorldUI/StartScreen");
    snap("start");
    clickButton("Canvas/StartMenu/Settings");
    frames(2);
    EXPECT_GE(expectLanguage("Canvas/StartMenu/SettingsPanel"), 5);
    snap("settings");
    clickButton("Canvas/StartMenu/SettingsPanel/Card/Close");
    world().input().keyDown(key::Escape);
    frames(1);
    world().input().keyUp(key::Escape);
    frames(2);  // labels take their text as the panel begins
    EXPECT_EQ(expectLanguage("Canvas/ExitPanel"), 3);
    snap("exit");
    clickButton("Canvas/ExitPanel/Card/Cancel");

    // The HUD, then a lost attempt.
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    expectLanguage("Canvas/HUD");
    EXPECT_EQ(find("WorldUI/LevelProgress/Title").getComponent<WorldText>()->text, level);
    snap("hud");
    gm().player->Hit(100);
    ASSERT_TRUE(waitFor(GameState::Fail, 120));
    frames(40);
    expectLanguage("Canvas/FailScreen");
    snap("fail");

    // The retry, won.
    clickButton("Canvas/FailScreen/Retry");
    ASSERT_TRUE(waitFor(GameState::Start, 200));
    frames(5);
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    for (Enemy* e : gm().level->object().getComponentsInChildren<Enemy>()) e->die();
    ASSERT_TRUE(waitFor(GameState::Win));
    frames(40);
    EXPECT_GE(expectLanguage("Canvas/WinScreen"), 3);
    snap("win");

    // The house ads speak it too: the video the win screen offers.
    clickButton("Canvas/WinScreen/Video");
    frames(2);
    auto adText = [&](const std::string& path) {
        return find("HouseAds/HouseAdsOverlay/" + path).getComponent<UiText>()->text;
    };
    EXPECT_EQ(adText("Card/Cta/Label"), expected("ads_play_now", false));
    EXPECT_EQ(adText("Hint"), expected("ads_watch_hint", false));
    snap("video");
}

INSTANTIATE_TEST_SUITE_P(Shipped, LanguagesTest,
                         ::testing::Values(Language{"EN", "English", false}, Language{"DE", "German", false},
                                           Language{"ES", "Spanish", false}, Language{"FR", "French", false},
                                           Language{"IT", "Italian", false}, Language{"JA", "Japanese", false},
                                           Language{"KO", "Korean", false}, Language{"PT", "Portuguese", false},
                                           Language{"RU", "Russian", false}, Language{"ZH", "Chinese", false},
                                           Language{"ZT", "Chinese (traditional)", false},
                                           // the developer tools' way, over a Chinese device
                                           Language{"RU", "Chinese", true}, Language{"EN", "Chinese", true}),
                         [](const ::testing::TestParamInfo<Language>& param) {
                             return std::string(param.param.code) + (param.param.forced ? "_forced" : "");
                         });

}  // namespace
}  // namespace yoink::test
