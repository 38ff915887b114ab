/*
 * Plays the developer menu from outside: a complete headless game is started in an empty profile,
 * keys and touches are fed to its input, and the results are read from the game manager, the saved
 * preferences and the objects on screen. A choice made in the menu reaches the game when Start is
 * pressed, and the level then loads some frames later, so tests wait for the scene before they
 * look at the level. Some tests call the menu's methods directly where the touch itself is not the
 * point.
 */
#include <gtest/gtest.h>

#include <optional>

#include "app/game_app.h"
#include "devtools/debug_menu.h"
#include "devtools/register.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics2d/collider2d.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/game_manager.h"
#include "game/ui_camera.h"
#include "level/level.h"
#include "level/level_loop.h"
#include "locale/locale_manager.h"
#include "platform/services.h"
#include "player/player.h"
#include "temp_dir.h"

namespace yoink {
namespace {

// The shipped game with the developer tools, headless, in a fresh profile, pressed like a
// player presses: a touch on the button's place on screen.
class DebugMenuSessionTest : public ::testing::Test {
protected:
    std::optional<test::TempDir> profile;  // outlives the game, which holds files in it
    log::Capture logs;
    // The last member, so it is destroyed before the log capture and the profile.
    std::unique_ptr<GameApp> app;

    // Can be called more than once in a test: each call gives a new game in a new profile, with
    // nothing saved by the one before.
    void start(const std::string& scene, app::Settings settings = {}) {
        log::setStderr(false);
        app.reset();  // one game at a time: it owns the process's services
        // emplace destroys the previous folder object first, so the game using it has to be gone
        // by now.
        profile.emplace("debugmenu");
        app = std::make_unique<GameApp>(
            GameOptions{.dataDir = profile->path(), .settings = settings, .registerMore = registerDevtoolsComponents});
        ASSERT_TRUE(app->loadData());
        ASSERT_TRUE(app->start(scene));
        // Touches are given in pixels, so the size is fixed before the frames that lay out the
        // scene.
        Screen::of(world()).setSize(1280, 720);
        frames(5);
    }
    void TearDown() override {
        // Logging to stderr is off, so the captured lines are printed here, and only for a test
        // that failed.
        if (HasFailure())
            for (const auto& l : logs.lines()) std::printf("  log: %s\n", l.text.c_str());
        app.reset();
    }
    World& world() { return app->world(); }
    GameManager& gm() { return *GameManager::Instance(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world().frame(1.0f / 60);
    }
    // Runs at most `max` frames, by default four seconds' worth, and stops soon after the named
    // scene becomes active. False means it never did.
    bool framesUntilScene(const std::string& name, int max = 240) {
        for (int i = 0; i < max; ++i) {
            frames(1);
            if (world().activeScene().name() == name) {
                // A few more frames let the new scene settle before a test presses anything in it.
                frames(3);
                return true;
            }
        }
        return false;
    }
    // Takes screen pixels. The press and the release fall in different frames, so the button sees
    // both, and the frames after the release let its action run.
    void tapAt(Vec2 p) {
        world().input().moveMouse(p);
        world().input().mouseDown(0);
        frames(1);
        world().input().mouseUp(0);
        frames(2);
    }
    // A world-space button of the menu, by its object's name.
    void press(const std::string& name) {
        SceneObject* o = world().find(name);
        ASSERT_NE(o, nullptr) << name;
        Camera* cam = uiCamera(world());
        ASSERT_NE(cam, nullptr);
        // The menu's buttons lie in the world, so the object's position is projected through the
        // UI camera to the pixel a finger would touch. The object's origin therefore has to lie
        // inside its touch area.
        Vec3 s = cam->worldToScreenPoint(o->transform().position());
        tapAt({s.x, s.y});
    }
    // Needs a scene with a menu in it: front() on an empty list is undefined.
    DebugMenu& menu() { return *world().findObjectsOfType<DebugMenu>().front(); }
    std::string text(const std::string& name) { return world().find(name)->getComponent<WorldText>()->text; }
};

TEST_F(DebugMenuSessionTest, QOpensTheMenuAndStartBringsEveryChoiceIntoTheLevel) {
    start("Main");
    ASSERT_EQ(gm().currentState(), GameState::Start);
    world().input().keyDown(key::Q);
    frames(1);
    world().input().keyUp(key::Q);
    // The state changes in the frame of the key press, while the scene change is still to come.
    EXPECT_EQ(gm().currentState(), GameState::Menu);
    ASSERT_TRUE(framesUntilScene("DebugMenu"));

    // Three steps up and one down take the index from 0 to 2, shown as 3. Level05 is chosen apart
    // from the index, so the two disagree on purpose until Start settles which one counts.
    for (const char* b : {"Level05", "skin_gold", "LangDE", "Water", "InstantKill", "DebugInfo", "NoAds", "Coins",
                          "LevelUp", "LevelUp", "LevelUp", "LevelDown"})
        press(b);
    EXPECT_EQ(text("LevelIndex"), "3");
    EXPECT_TRUE(world().find("Level05")->getComponent<LevelDebugButton>()->isSelected);

    press("Start");
    EXPECT_EQ(gm().currentState(), GameState::Start);
    ASSERT_TRUE(framesUntilScene("Main"));
    frames(40);  // the overlay's first refresh

    // The forced level is played under its own number, whatever index the buttons chose.
    ASSERT_TRUE(gm().level);
    EXPECT_EQ(gm().level->object().name(), "Level05");
    // Index 4 is Level05 counted from zero; the log line below counts from one and says 5.
    EXPECT_EQ(gm().levelIndex(), 4);
    EXPECT_EQ(platform::services().prefs->getInt("levelIndex"), 4);
    EXPECT_EQ(logs.count("[DEBUG] LEVEL: 5 (Level05)"), 1);
    ASSERT_TRUE(gm().handSkin);
    EXPECT_EQ(gm().handSkin->id, "skin_gold");
    EXPECT_EQ(gm().localeManager->OVERRIDE_LOCALE, "DE");
    EXPECT_TRUE(gm().water);
    EXPECT_NE(world().find("Water"), nullptr);
    EXPECT_TRUE(gm().instantKill);
    EXPECT_FALSE(gm().showAds);
    EXPECT_EQ(gm().coins(), 500);
    EXPECT_TRUE(gm().ShowDebugInfo);
    SceneObject* overlay = world().find("DebugInfo");
    ASSERT_NE(overlay, nullptr);
    // rfind from position 0 can match only at the very start, so this checks the opening of the
    // text and leaves the enemy total after the slash open.
    EXPECT_EQ(overlay->getComponent<ScreenText>()->text.rfind("STATE:Start\nLEVEL NAME:Level05\nENEMIES: 0/", 0), 0u)
        << overlay->getComponent<ScreenText>()->text;

    // Back in the menu the switches show the flags as they are and keep them; a start with no
    // level or language chosen plays the index in the device's language.
    world().input().keyDown(key::Q);
    frames(1);
    world().input().keyUp(key::Q);
    ASSERT_TRUE(framesUntilScene("DebugMenu"));
    EXPECT_TRUE(world().find("Water")->getComponent<SimpleButton>()->isSelected);
    EXPECT_TRUE(world().find("InstantKill")->getComponent<SimpleButton>()->isSelected);
    // Two steps down from the saved index 4 give 2, which is Level03. Level05 from the first visit
    // must not be forced again.
    press("LevelDown");
    press("LevelDown");
    press("Start");
    ASSERT_TRUE(framesUntilScene("Main"));
    EXPECT_FALSE(LevelLoop::of(gm())->overrideLevel);
    EXPECT_EQ(gm().level->object().name(), "Level03");
    EXPECT_TRUE(gm().water);
    // Unlike the water flag, the overlay does not carry over: it was on before this visit, was not
    // pressed again, and is off after Start.
    EXPECT_FALSE(gm().ShowDebugInfo);
    EXPECT_TRUE(gm().localeManager->OVERRIDE_LOCALE.empty());
}

TEST_F(DebugMenuSessionTest, ResetSaveThenStartIsAFreshGame) {
    start("DebugMenu");
    ASSERT_NE(GameManager::Instance(), nullptr);
    GameManager& g = gm();
    // Fills both the save and the game in memory, since the reset has to clear the two of them.
    g.progress().setLevelIndex(4);
    g.progress().addCoins(900);
    g.progress().save("skin_gold", "");
    for (auto& s : g.sortedSkins) s->locked = false;
    g.handSkin = g.sortedSkins.back();
    // Makes sure there is a saved key to remove; without it the checks after the reset would pass
    // on an empty profile.
    ASSERT_TRUE(platform::services().prefs->hasKey("coins"));

    // Shows that the step down works from 4 to 3, so that staying at 0 after the reset is the
    // lower limit at work and not a dead button.
    menu().DecreaseLevelIndex();
    EXPECT_EQ(g.levelIndex(), 3);
    menu().ResetSave();
    menu().DecreaseLevelIndex();  // not below the first level
    frames(1);
    EXPECT_EQ(g.levelIndex(), 0);
    EXPECT_EQ(text("LevelIndex"), "1");
    // The keys are gone altogether, not stored again as zero.
    EXPECT_FALSE(platform::services().prefs->hasKey("coins"));
    EXPECT_FALSE(platform::services().prefs->hasKey("skin"));

    menu().StartGame();
    ASSERT_TRUE(framesUntilScene("Main"));
    EXPECT_EQ(g.levelIndex(), 0);
    EXPECT_EQ(g.coins(), 0);
    EXPECT_FALSE(g.playerItem);
    EXPECT_EQ(g.level->object().name(), "Level01");
    // The skins were unlocked in memory above, so this shows that the reset reached them as well.
    for (auto& s : g.sortedSkins) EXPECT_TRUE(s->locked) << s->id;
}

TEST_F(DebugMenuSessionTest, TheLastSelectedLanguageInChildOrderWins) {
    start("DebugMenu");
    for (const char* code : {"LangFR", "LangJA"}) {
        auto* b = world().find(code)->getComponent<SkinsDebugButton>();
        b->isSelected = true;  // a radio group never leaves two on; the rule still holds
    }
    menu().StartGame();
    // No frame has run since StartGame, so the language is set by the call itself, before the
    // level loads.
    EXPECT_EQ(gm().localeManager->OVERRIDE_LOCALE, "JA");
}

// The menu offers every level of the list, every skin and the eleven languages.
TEST_F(DebugMenuSessionTest, TheMenuHasAButtonForEveryLevelSkinAndLanguage) {
    start("DebugMenu");
    DebugMenu& m = menu();
    auto levels = m.levelsMenu->object().getComponentsInChildren<LevelDebugButton>(true);
    LevelGroup* group = LevelLoop::of(gm())->LevelGroupA.get();
    ASSERT_NE(group, nullptr);
    // The sizes must agree before the loop, which indexes both lists with one counter.
    ASSERT_EQ(levels.size(), group->levels.size());
    // Compares the level objects themselves, so both the choice and the order of the buttons have
    // to match the list.
    for (std::size_t i = 0; i < levels.size(); ++i) EXPECT_EQ(levels[i]->level.get(), group->levels[i].get()) << i;
    auto skins = m.skinsMenu->object().getComponentsInChildren<SkinsDebugButton>(true);
    ASSERT_EQ(skins.size(), gm().allSkins.size());
    std::vector<std::string> codes;
    // The language buttons are of the same type as the skin buttons and carry the language code in
    // valueString.
    for (auto* b : m.localeMenu->object().getComponentsInChildren<SkinsDebugButton>(true))
        codes.push_back(b->valueString);
    EXPECT_EQ(codes, (std::vector<std::string>{"EN", "DE", "ES", "FR", "IT", "JA", "KO", "PT", "RU", "ZH", "ZT"}));
    // Tests the reference before following it, so a switch that is not connected fails the check
    // instead of crashing.
    for (auto& b : {m.waterButton, m.killInstantButton, m.debugInfoButton, m.noAdsButton})
        EXPECT_TRUE(b && b->selectable);
}

TEST_F(DebugMenuSessionTest, CoinsGoToTheSaveAtOnceAndShowInTheMenu) {
    start("DebugMenu");
    press("Coins");
    press("Coins");
    EXPECT_EQ(gm().coins(), 1000);
    // Two presses of 500 each, already in the preferences although no level has been started.
    EXPECT_EQ(platform::services().prefs->getInt("coins"), 1000);  // before any level's save
    EXPECT_EQ(text("CoinCount"), "COINS 1000");
    for (const auto& l : logs.lines()) EXPECT_EQ(l.text.find("EventSystem"), std::string::npos) << l.text;
}

TEST_F(DebugMenuSessionTest, QOpensTheMenuFromEveryScene) {
    for (const char* scene : {"Main", "Shop"}) {
        start(scene);
        world().input().keyDown(key::Q);
        frames(1);
        world().input().keyUp(key::Q);
        ASSERT_TRUE(framesUntilScene("DebugMenu")) << scene;
        // Q in the menu itself does not load it again.
        Ref<DebugMenu> shown(menu());
        world().input().keyDown(key::Q);
        frames(1);
        world().input().keyUp(key::Q);
        frames(60);
        // A reload would destroy this menu and empty the reference. The scene's name could not
        // show that, as it would be the same afterwards.
        EXPECT_TRUE(shown) << scene;
    }
}

// Every button and text of the menu inside the screen and no two buttons overlapping, on
// phones, a tablet and a desktop.
TEST_F(DebugMenuSessionTest, TheMenuFitsEveryScreen) {
    start("DebugMenu");
    Camera* cam = uiCamera(world());
    ASSERT_NE(cam, nullptr);
    for (auto [w, h] : {std::pair{720, 1280}, {390, 844}, {1080, 2520}, {1536, 2048}, {1920, 1080}, {1280, 720}}) {
        Screen::of(world()).setSize(w, h);
        // Lets the layout follow the new size before anything is measured.
        frames(2);
        auto onScreen = [&](Vec3 p) {
            Vec3 s = cam->worldToScreenPoint(p);
            return Vec2{s.x, s.y};
        };
        std::vector<std::pair<std::string, UiRect>> boxes;
        // Measures the collider, the area that takes the touch, rather than the picture. The box
        // is the object's position plus and minus half the collider's size, projected to pixels.
        for (BoxCollider2D* c : menu().object().getComponentsInChildren<BoxCollider2D>()) {
            const Vec3 p = c->transform().position();
            const Vec2 half = c->size * 0.5f;
            boxes.push_back({c->object().name(), {onScreen(p - Vec3{half, 0}), onScreen(p + Vec3{half, 0})}});
        }
        // With no boxes the checks below would all pass, so a well-filled menu is required first.
        ASSERT_GT(boxes.size(), 50u);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const auto& [name, r] = boxes[i];
            EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max.x <= w && r.max.y <= h)
                << name << " off " << w << "x" << h;
            // Starting after i compares each pair once and no box with itself.
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const UiRect& o = boxes[j].second;
                // Two boxes are apart when one ends before the other begins on either axis. Shared
                // edges are allowed: 0 to 100 and 100 to 200 do not overlap.
                const bool apart = r.max.x <= o.min.x || o.max.x <= r.min.x || r.max.y <= o.min.y || o.max.y <= r.min.y;
                EXPECT_TRUE(apart) << name << " and " << boxes[j].first << " overlap at " << w << "x" << h;
            }
        }
        for (WorldText* t : menu().object().getComponentsInChildren<WorldText>()) {
            // Only the text's position is tested, not how far its letters reach.
            const Vec2 p = onScreen(t->transform().position());
            EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x <= w && p.y <= h) << t->object().name() << " off " << w << "x" << h;
        }
    }
}

TEST_F(DebugMenuSessionTest, TheStartMenuEntryIsThereWhenTheSettingsAskForIt) {
    start("Main");
    EXPECT_EQ(world().find("DebugMenuEntry"), nullptr);  // a player's start menu
    app::Settings dev;
    // The setting is read from the options a game is built with, so it is set before the second
    // start.
    dev.set("dev.menu_entry", "true");
    start("Main", dev);
    SceneObject* entry = world().find("DebugMenuEntry");
    ASSERT_NE(entry, nullptr);
    // This entry has a RectTransform, whose rectangle is already in screen pixels, so it needs no
    // camera as press() does.
    auto r = entry->getComponent<RectTransform>()->screenRect();
    tapAt(r.center());
    EXPECT_EQ(gm().currentState(), GameState::Menu);
    EXPECT_TRUE(framesUntilScene("DebugMenu"));
}

}  // namespace
}  // namespace yoink
