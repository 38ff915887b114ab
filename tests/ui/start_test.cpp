/*
 * Builds the settings panel and the start screen out of bare widgets and checks how they follow
 * stored and live state. A switch on the panel has to reach three places at once: its widget, the
 * stored prefs and the live value in the audio system or GameManager. A restart is played by
 * reopening the prefs and building the panel again. The start screen tests set the game state
 * first, then build, because the screen is checked after the single frame that build() runs.
 */
#include "engine/audio/audio_system.h"
#include "screens_fixture.h"
#include "ui/screen_anchor.h"
#include "ui/setting_panel.h"
#include "ui/start_screen.h"
#include "ui/start_ui.h"

namespace yoink::test {
namespace {

class SettingsTest : public ScreensTest {
protected:
    SettingPanel* panel = nullptr;
    Toggle *sound = nullptr, *vibration = nullptr, *shake = nullptr;
    Button* privacy = nullptr;
    StartUI* startUI = nullptr;

    // The panel as the start menu has it: hidden until opened, its switches read then.
    void build() {
        startUI = &widget<StartUI>("StartUI");
        auto& root = world.createObject("Settings");
        // The panel stays inactive while its references are set; OnOpen() then shows it and loads
        // the switches.
        root.setActive(false);
        panel = &root.addComponent<SettingPanel>();
        sound = &widget<Toggle>("Sound", &root);
        vibration = &widget<Toggle>("Vibration", &root);
        shake = &widget<Toggle>("Shake", &root);
        privacy = &widget<Button>("Privacy", &root);
        panel->tgl_sound = Ref<Toggle>(*sound);
        panel->tgl_vibrator = Ref<Toggle>(*vibration);
        panel->tgl_shake = Ref<Toggle>(*shake);
        panel->btn_yszc = Ref<Button>(*privacy);
        panel->startUI = Ref<StartUI>(*startUI);
        panel->OnOpen();
        frame();
    }
    float volume() { return AudioSystem::of(world).volume(); }
};

TEST_F(SettingsTest, FirstStartHasEverySwitchOnAndStoresThem) {
    GameManager& gm = makeManager();
    prefs->deleteAll();  // nothing stored yet: the panel is the first to read the switches
    build();
    EXPECT_TRUE(sound->isOn);
    EXPECT_TRUE(vibration->isOn);
    EXPECT_TRUE(shake->isOn);
    EXPECT_EQ(prefs->getInt("sound"), 1);
    EXPECT_EQ(prefs->getInt("haptic"), 1);
    EXPECT_EQ(prefs->getInt("shake"), 1);
    // The keys themselves must exist: a read that gives 1 does not prove that anything was stored.
    EXPECT_TRUE(prefs->hasKey("sound") && prefs->hasKey("haptic") && prefs->hasKey("shake"));
    EXPECT_FLOAT_EQ(volume(), 1);
    EXPECT_TRUE(gm.haptics);
    EXPECT_TRUE(gm.cameraShake);
}

TEST_F(SettingsTest, SwitchesTakeEffectAtOnceAndPersistAcrossARestart) {
    GameManager& gm = makeManager();
    build();
    sound->setIsOn(false);  // what a press on the switch does
    vibration->setIsOn(false);
    shake->setIsOn(false);
    EXPECT_FLOAT_EQ(volume(), 0);
    EXPECT_EQ(panel->sound, 0);
    EXPECT_EQ(prefs->getInt("sound"), 0);
    EXPECT_EQ(prefs->getInt("haptic"), 0);
    EXPECT_EQ(prefs->getInt("shake"), 0);
    EXPECT_FALSE(gm.haptics);
    EXPECT_FALSE(gm.cameraShake);

    reopenPrefs();
    // Turns the live values back on, so that the off state seen after the rebuild can come from
    // nothing but the prefs.
    AudioSystem::of(world).setVolume(1);
    gm.haptics = true;
    gm.cameraShake = true;
    world.destroy(panel->object());
    frame();
    build();
    EXPECT_FALSE(sound->isOn);
    EXPECT_FALSE(vibration->isOn);
    EXPECT_FALSE(shake->isOn);
    EXPECT_FLOAT_EQ(volume(), 0);
    EXPECT_FALSE(gm.haptics);
    EXPECT_FALSE(gm.cameraShake);

    sound->setIsOn(true);
    EXPECT_FLOAT_EQ(volume(), 1);
    EXPECT_EQ(prefs->getInt("sound"), 1);
}

TEST_F(SettingsTest, OpeningHidesTheCrossPromotionAndClosingBringsItBack) {
    makeManager();
    build();
    EXPECT_TRUE(panel->object().activeSelf());
    EXPECT_TRUE(logs.has("隐藏互推"));
    logs.clear();
    panel->OnClose();
    EXPECT_FALSE(panel->object().activeSelf());
    // The two messages say that cross-promotion is being shown and that there is none to show.
    EXPECT_TRUE(logs.has("展示互推"));
    EXPECT_TRUE(logs.has("没有互推"));
    panel->OnOpen();
    privacy->onClick.invoke();
    panel->OpenUserAgreementByWeb();
    EXPECT_EQ(count("OpenPrivacyPolicy"), 1);
    EXPECT_EQ(count("OpenUserAgreementNoCompany"), 1);
}

class StartScreenTest : public ScreensTest {
protected:
    StartScreen* start = nullptr;
    WorldText* caption = nullptr;
    ScreenAnchor* shop = nullptr;

    void build() {
        // A second call adds another screen and repoints the members; the earlier screen stays in
        // the world.
        start = &widget<StartScreen>("StartScreen");
        caption = &widget<WorldText>("Caption");
        shop = &widget<ScreenAnchor>("ShopButton");
        start->levelText = Ref<WorldText>(*caption);
        start->shopbuttonAnchor = Ref<ScreenAnchor>(*shop);
        frame();
    }
};

TEST_F(StartScreenTest, CaptionAndShopButtonFollowTheLevel) {
    struct Case {
        int levelIndex;
        const char* caption;
        float verticalCenter;
    };
    GameManager& gm = englishManager();
    // The caption is the index plus one, so index 3 reads "LEVEL 4". Indices 3 and 4 lie on either
    // side of the change in the shop button's anchor: off at 3, 4.6 from 4 on. The button stays
    // active in all three rows.
    for (auto c : {Case{3, "LEVEL 4", ScreenAnchor::kOff}, Case{4, "LEVEL 5", 4.6f}, Case{11, "LEVEL 12", 4.6f}}) {
        gm.progress().setLevelIndex(c.levelIndex);
        build();
        EXPECT_EQ(caption->text, c.caption);
        EXPECT_FLOAT_EQ(shop->verticalCenter, c.verticalCenter) << c.levelIndex;
        EXPECT_TRUE(shop->object().activeSelf());
    }
}

TEST_F(StartScreenTest, TheShopButtonHidesWithoutTheShopOffer) {
    GameManager& gm = englishManager();
    gm.RVShop = false;
    build();
    EXPECT_FALSE(shop->object().activeSelf());
}

}  // namespace
}  // namespace yoink::test
