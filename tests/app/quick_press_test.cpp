// Every button of every screen, pressed as a quick click (press and release in one frame, as a
// touchpad tap or a fast click reaches the game) and as a slow one: the button does its work, the
// level does not start under it and the hand does not aim at it.
#include <functional>
#include <ostream>

#include <gtest/gtest.h>

#include "enemies/enemy.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "game/game_manager.h"
#include "level/level.h"
#include "platform/publisher/house_ads.h"
#include "platform/services.h"
#include "player/gravity_gun_pointer.h"
#include "player/player.h"
#include "ui/setting_panel.h"
#include "ui/shop_scene.h"
#include "ui/unlock_progress_ui.h"
#include "ui/unlock_screen.h"

#include "shipped_game.h"

namespace yoink::test {
namespace {

using Modal = platform::HouseAds::Modal;

// Declared ahead because Row's callbacks take the fixture by reference, while the fixture is in
// turn parameterised on Row.
class QuickPressTest;
using Game = QuickPressTest;

// One button to press: the test body runs `reach`, presses `button`, then asks `acted`. The
// callbacks get the running fixture as an argument and capture nothing, so a row carries no state
// from one test to the next.
struct Row {
    const char* name;
    std::function<void(QuickPressTest&)> reach;  // brings the screen up, with slow presses
    // target() turns this into an object: a path goes to find(), while the two offer names are
    // looked up through the UnlockScreen's own button fields.
    std::string button;                          // a path, or "offer/Get" and "offer/NoThanks"
    // Some of these step the game further through waitFor, so it has to be the last thing the test
    // asks.
    std::function<bool(QuickPressTest&)> acted;  // asked after the press and a few frames
};
// GoogleTest picks this up by overload when it prints a parameter; without it a failing row would
// be shown as raw bytes instead of its name.
void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

// The helpers are public because the lambdas in kRows, which are not members, call them. They
// build on one another (offer on won, won on playing, playing on startMenu), and each passes a
// fatal failure up, so a broken step stops the test before the press.
class QuickPressTest : public ShippedGame, public ::testing::WithParamInterface<std::tuple<Row, Press>> {
public:
    using ShippedGame::world;
    void SetUp() override {}  // each row reaches its screen from a game of its own

    platform::HouseAds& ads() { return *dynamic_cast<platform::HouseAds*>(platform::services().publisher); }
    PrefStore& prefs() { return *platform::services().prefs; }
    // The first T found, or null when there is none. OfferNoThanks still reads the UnlockScreen
    // through this after the press has switched it off, so the search must take in inactive
    // objects.
    template <class T>
    T* the() {
        auto all = world().findObjectsOfType<T>(true);
        return all.empty() ? nullptr : all.front();
    }

    // The start menu of a fresh game, or of a returning player's, with ads ready at once; the
    // back key opens the publisher's exit dialog instead of the game's panel when asked to.
    void startMenu(const SavedKeys& saved = {}, bool publisherExit = false) {
        ShippedGameOptions options{.seed = 3};
        options.settings.set("ads.ready_delay", "0");
        options.settings.set("publisher.support_exit", publisherExit ? "true" : "false");
        open(std::move(options));
        ASSERT_NO_FATAL_FAILURE(play("Main", saved));
        ASSERT_TRUE(waitFor(GameState::Start));
        frames(30);
        // Several rows count a modal's appearance as the button's work; one already up at the
        // start would let them pass without the press doing anything.
        ASSERT_EQ(ads().modal(), Modal::None);
    }
    void settings() {
        ASSERT_NO_FATAL_FAILURE(startMenu());
        clickButton("Canvas/StartMenu/Settings");
        ASSERT_TRUE(shown("Canvas/StartMenu/SettingsPanel"));
    }
    void page() {
        ASSERT_NO_FATAL_FAILURE(settings());
        clickButton("Canvas/StartMenu/SettingsPanel/Card/Privacy");
        frames(2);
        // PageClose and PageOk succeed when no modal is left, so the page must be proved open
        // first.
        ASSERT_EQ(ads().modal(), Modal::Page);
    }
    // Key down and key up fall in different frames, so the game gets a whole frame with the key
    // held; the frames after the release let the panel or dialog come up.
    void backKey() {
        world().input().keyDown(27);
        frames(1);
        world().input().keyUp(27);
        frames(5);
    }
    // Opens the ad straight from the publisher, with no button involved, and ignores the video's
    // result. Every kind but Interstitial asks for the video, so the closing assertion also
    // rejects a kind this helper cannot open.
    void ad(Modal kind) {
        if (kind == Modal::Interstitial) ads().OpenAd("level_win");
        else ads().OpenAd("gold_mfzs", [](bool) {});
        frames(5);
        ASSERT_EQ(ads().modal(), kind);
    }
    void playing() {
        ASSERT_NO_FATAL_FAILURE(startMenu());
        startPlaying();
    }
    void won() {
        ASSERT_NO_FATAL_FAILURE(playing());
        // A single pass over the enemies that exist now. One that appeared later would not be
        // killed here, unlike in ScreenTour::tour, which repeats its pass each frame until the
        // win.
        for (Enemy* e : gm().level->object().getComponentsInChildren<Enemy>()) e->die();
        ASSERT_TRUE(waitFor(GameState::Win));
        frames(40);
        ASSERT_EQ(ads().modal(), Modal::None);
    }
    void offer() {
        ASSERT_NO_FATAL_FAILURE(won());
        ASSERT_NE(the<UnlockProgressUI>(), nullptr);
        // Called directly, so the offer does not depend on how far this one win fills the gauge.
        the<UnlockProgressUI>()->showUnlock();
        frames(30);
        // target() dereferences the UnlockScreen without asking again, so its presence is settled
        // here.
        ASSERT_NE(the<UnlockScreen>(), nullptr);
    }
    // The shop of a player with coins for a rare skin and the second common skin owned.
    void shop(bool rarePage = false) {
        // 5000 coins cover either purchase: ShopUnlockCommon expects 2500 left and ShopUnlockRare
        // expects 0. Owning skin_gold lets the ShopOwnedSkin press equip a skin without buying it.
        ASSERT_NO_FATAL_FAILURE(startMenu({{"coins", 5000}, {"skin_gold", 1}}));
        clickWorld(find("WorldUI/StartScreen/ShopButton"));
        // Stops as soon as the shop exists, after 200 frames at most; if it never came, the null
        // check below reports it.
        for (int i = 0; i < 200 && !the<ShopScene>(); ++i) frames(1);
        frames(60);
        ShopScene* s = the<ShopScene>();
        ASSERT_NE(s, nullptr);
        if (rarePage) {
            clickWorld(s->rareTab->object());
            frames(60);
            // Page 1 is the rare one. ShopCommonTab starts from here, so finding 0 afterwards
            // shows that the press changed the page.
            ASSERT_EQ(s->tabsMenu->value, 1);
        }
    }

    // Valid only after the row's `reach` has run, since the offer's buttons are read from a live
    // UnlockScreen.
    SceneObject& target(const std::string& button) {
        if (button.starts_with("offer/")) {
            UnlockScreen& o = *the<UnlockScreen>();
            return (button == "offer/Get" ? o.getButton : o.noThanks)->object();
        }
        return find(button);
    }
    // A widget with a RectTransform is clicked at the centre of its screen rectangle; a
    // world-space button has none and goes through clickWorld.
    void press(SceneObject& button, Press how) {
        if (auto* rect = button.getComponent<RectTransform>()) {
            // The click goes to a screen position, not to the object, so on a hidden button it
            // would land on whatever else is there.
            ASSERT_TRUE(button.activeInHierarchy()) << button.name();
            click(rect->screenRect().center(), how);
        } else {
            clickWorld(button, how);
        }
    }
};

// These strings must stay above kRows: globals in one source file are initialised in order of
// definition, and the rows build their paths from them.
const std::string kCard = "Canvas/StartMenu/SettingsPanel/Card/";
const std::string kOverlay = "HouseAds/HouseAdsOverlay/";

bool modal(QuickPressTest& t, Modal kind) { return t.ads().modal() == kind; }

// Each row opens a game of its own, so their order does not matter. A new row needs a unique name,
// as the name becomes part of the test's name.
const Row kRows[] = {
    // The start menu and its settings panel.
    {"Settings", [](Game& t) { t.startMenu(); }, "Canvas/StartMenu/Settings",
     [](Game& t) { return t.shown("Canvas/StartMenu/SettingsPanel"); }},
    {"SoundToggle", [](Game& t) { t.settings(); }, kCard + "SoundRow/Sound",
     [](Game& t) {
         // Checks the toggle, the saved value and that the panel stayed open. A press handled
         // twice would switch the sound back on and fail here.
         return t.shown("Canvas/StartMenu/SettingsPanel") && !t.the<SettingPanel>()->tgl_sound->isOn &&
                t.prefs().getInt("sound") == 0;
     }},
    {"VibrationToggle", [](Game& t) { t.settings(); }, kCard + "VibrationRow/Vibration",
     [](Game& t) { return t.shown("Canvas/StartMenu/SettingsPanel") && !t.gm().haptics; }},
    {"PrivacyPolicy", [](Game& t) { t.settings(); }, kCard + "Privacy", [](Game& t) { return modal(t, Modal::Page); }},
    {"UserAgreement", [](Game& t) { t.settings(); }, kCard + "Agreement",
     [](Game& t) { return modal(t, Modal::Page); }},
    {"Licences", [](Game& t) { t.settings(); }, kCard + "Licences", [](Game& t) { return modal(t, Modal::Page); }},
    {"SettingsClose", [](Game& t) { t.settings(); }, kCard + "Close",
     [](Game& t) { return !t.shown("Canvas/StartMenu/SettingsPanel"); }},
    {"PageClose", [](Game& t) { t.page(); }, kOverlay + "Page/Header/Close",
     [](Game& t) { return modal(t, Modal::None); }},
    {"PageOk", [](Game& t) { t.page(); }, kOverlay + "Page/Ok", [](Game& t) { return modal(t, Modal::None); }},
    // The start screen's world-space buttons.
    {"ShopButton", [](Game& t) { t.startMenu(); }, "WorldUI/StartScreen/ShopButton",
     [](Game& t) { return t.gm().currentState() == GameState::Menu; }},
    {"UpgradePanel",
     [](Game& t) {
         // 600 coins down to the expected 450 means exactly one upgrade at 150; a press that
         // bought nothing would leave 600.
         t.startMenu({{"levelIndex", 4}, {"coins", 600}});
     },
     "WorldUI/StartScreen/ItemsPanel/Upgrade", [](Game& t) { return t.gm().coins() == 450; }},
    // The exit panel the back key opens.
    {"ExitCancel",
     [](Game& t) {
         t.startMenu();
         t.backKey();
     },
     "Canvas/ExitPanel/Card/Cancel", [](Game& t) { return !t.shown("Canvas/ExitPanel"); }},
    {"ExitQuit",
     [](Game& t) {
         t.startMenu();
         t.backKey();
     },
     "Canvas/ExitPanel/Card/Quit", [](Game& t) { return t.world().quitRequested(); }},
    // The house ads over the start menu.
    {"InterstitialClose",
     [](Game& t) {
         t.startMenu();
         t.ad(Modal::Interstitial);
     },
     kOverlay + "TopBar/Close", [](Game& t) { return modal(t, Modal::None); }},
    {"VideoClose",
     [](Game& t) {
         t.startMenu();
         t.ad(Modal::Video);
     },
     kOverlay + "TopBar/Close", [](Game& t) { return modal(t, Modal::None); }},
    {"ExitDialogStay",
     [](Game& t) {
         t.startMenu({}, true);
         t.backKey();
         // Proves that the back key reached the publisher's dialog, since Stay is judged by no
         // modal being left.
         ASSERT_TRUE(modal(t, Modal::ExitDialog));
     },
     kOverlay + "ExitDialog/Stay", [](Game& t) { return modal(t, Modal::None); }},
    {"ExitDialogQuit",
     [](Game& t) {
         t.startMenu({}, true);
         t.backKey();
         ASSERT_TRUE(modal(t, Modal::ExitDialog));
     },
     kOverlay + "ExitDialog/Quit", [](Game& t) { return t.world().quitRequested(); }},
    // In play: the HUD, and the video its skip button opens.
    {"HudRestart", [](Game& t) { t.playing(); }, "Canvas/HUD/Restart",
     [](Game& t) { return t.waitFor(GameState::Start, 300); }},
    {"HudSkip", [](Game& t) { t.playing(); }, "Canvas/HUD/Skip", [](Game& t) { return modal(t, Modal::Video); }},
    {"HudVideoClose",
     [](Game& t) {
         // The same close button as VideoClose, but over a running level. The test skips its check
         // on the game state there, which leaves the hand's aim to show a press that went through
         // the ad.
         t.playing();
         t.ad(Modal::Video);
     },
     kOverlay + "TopBar/Close", [](Game& t) { return modal(t, Modal::None); }},
    // After the level: the win screen, the skin offer, the fail screen.
    {"WinVideo", [](Game& t) { t.won(); }, "Canvas/WinScreen/Video", [](Game& t) { return modal(t, Modal::Video); }},
    {"WinContinue", [](Game& t) { t.won(); }, "Canvas/WinScreen/Continue",
     [](Game& t) { return t.waitFor(GameState::Start, 300); }},
    {"OfferGet", [](Game& t) { t.offer(); }, "offer/Get", [](Game& t) { return t.the<UnlockScreen>()->gettingSkin; }},
    {"OfferNoThanks", [](Game& t) { t.offer(); }, "offer/NoThanks",
     [](Game& t) { return !t.the<UnlockScreen>()->object().activeSelf(); }},
    {"FailRetry",
     [](Game& t) {
         t.playing();
         // The hit has to be enough to lose the level, as Fail must follow within 120 frames.
         t.gm().player->Hit(100);
         ASSERT_TRUE(t.waitFor(GameState::Fail, 120));
         t.frames(40);
     },
     "Canvas/FailScreen/Retry", [](Game& t) { return t.waitFor(GameState::Start, 300); }},
    // The shop.
    {"ShopBack", [](Game& t) { t.shop(); }, "Back", [](Game& t) { return t.gm().currentState() == GameState::Start; }},
    {"ShopRareTab", [](Game& t) { t.shop(); }, "Tabs/Rare",
     [](Game& t) { return t.the<ShopScene>()->tabsMenu->value == 1; }},
    {"ShopCommonTab", [](Game& t) { t.shop(true); }, "Tabs/Common",
     [](Game& t) { return t.the<ShopScene>()->tabsMenu->value == 0; }},
    {"ShopOwnedSkin", [](Game& t) { t.shop(); }, "Pages/HandsMenu/Skin01",
     [](Game& t) { return t.gm().handSkin && t.gm().handSkin->id == "skin_gold"; }},
    {"ShopUnlockCommon", [](Game& t) { t.shop(); }, "Pages/HandsMenu/UnlockCommon",
     [](Game& t) { return t.gm().coins() == 2500; }},
    {"ShopMoreCoins", [](Game& t) { t.shop(); }, "Pages/HandsMenu/MoreCoins",
     [](Game& t) { return modal(t, Modal::Video); }},
    {"ShopUnlockRare", [](Game& t) { t.shop(true); }, "Pages/HandsMenu/RarePageButtons/UnlockRare",
     [](Game& t) { return t.gm().coins() == 0; }},
    {"ShopMoreCoinsRare", [](Game& t) { t.shop(true); }, "Pages/HandsMenu/RarePageButtons/MoreCoinsRare",
     [](Game& t) { return modal(t, Modal::Video); }},
};

TEST_P(QuickPressTest, TheButtonActsAndNothingBehindItDoes) {
    const auto& [row, how] = GetParam();
    ASSERT_NO_FATAL_FAILURE(row.reach(*this));
    // Read before the press, because a level already in play may stay in play, while from any
    // other state reaching Playing means the press went through the button.
    const GameState before = gm().currentState();
    // The hand turns towards every press that reaches it.
    GravityGunPointer* pointer = gm().player ? gm().player->gravityGun.get() : nullptr;
    // Held as a Ref and asked again after the press, because a button may change the scene; the
    // aim is compared only if the transform can still be had.
    Ref<Transform> hand(pointer && pointer->LookAt ? pointer->LookAt.get() : nullptr);
    const Quat aim = hand ? hand->rotation() : Quat{};

    ASSERT_NO_FATAL_FAILURE(press(target(row.button), how));
    if (Transform* h = hand.get()) {
        // Compared exactly, and before the loop below runs more frames, so that later movement of
        // the hand is not taken for an effect of the press.
        EXPECT_EQ(h->rotation(), aim) << "the press reached the hand";
    }
    // The state is checked before each step, so frame 0 judges what the press itself left behind
    // and the later ones catch a start that comes with a delay.
    for (int i = 0; i < 10; ++i) {
        if (before != GameState::Playing) {
            ASSERT_NE(gm().currentState(), GameState::Playing) << "frame " << i;
        }
        frames(1);
    }
    EXPECT_TRUE(row.acted(*this));
}

// Combine pairs every row with both ways of pressing, so each row gives two tests, such as
// SoundToggle_quick and SoundToggle_slow.
INSTANTIATE_TEST_SUITE_P(Screens, QuickPressTest,
                         ::testing::Combine(::testing::ValuesIn(kRows), ::testing::Values(Press::Quick, Press::Slow)),
                         [](const auto& p) {
                             // GoogleTest accepts only letters, digits and underscores here, which
                             // is why the parts are joined with an underscore and row names
                             // contain no spaces or slashes.
                             return std::string(std::get<0>(p.param).name) +
                                    (std::get<1>(p.param) == Press::Quick ? "_quick" : "_slow");
                         });

}  // namespace
}  // namespace yoink::test
