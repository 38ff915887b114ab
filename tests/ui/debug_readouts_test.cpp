/*
 * Covers the debug overlay, the frame-rate counter, a debug button and the build date. The fixture
 * places a game manager before each world test, and since a frame lasts 0.02 s by default, the
 * frame counts stand for times: 25 frames are half a second. The build date test needs no world;
 * it sets the application's build stamp and reads it back as a time, as formatted text and as
 * version numbers.
 */
#include "ui/debug_readouts.h"

#include "engine/app/application.h"
#include "engine/render/text.h"
#include "game_fixture.h"

namespace yoink::test {
namespace {

class ReadoutsTest : public GameTest {
protected:
    GameManager* gm = nullptr;
    void SetUp() override { gm = &makeManager(); }
    // The text reference is set before any frame runs, so the overlay has its target from its
    // first update. The world owns both components; the pointers are for looking only.
    std::pair<DebugInfo*, ScreenText*> overlay() {
        auto& o = world.createObject("DebugInfo");
        auto& text = o.addComponent<ScreenText>();
        auto& info = o.addComponent<DebugInfo>();
        info.debugText = Ref<ScreenText>(text);
        return {&info, &text};
    }
};

TEST_F(ReadoutsTest, TheOverlayDescribesTheGameAtMostEveryHalfSecond) {
    Level& level = playLevel(*gm, 3);
    makePlayer(*gm);
    gm->SetState(GameState::Playing);
    auto [info, text] = overlay();
    frames(25);  // 0.5 s from its begin: not yet past the first refresh time
    // A refresh falls due after 0.5 s, and 25 frames only just reach that; two more bring the
    // total to 0.54 s.
    EXPECT_EQ(text->text, "");
    frames(2);
    // Finding the text at position 0 means "starts with". The comparison stops at the FPS label
    // because the figure after it depends on timing.
    EXPECT_EQ(text->text.rfind("STATE:Playing\nLEVEL NAME:" + level.object().name() +
                                   "\nENEMIES: 0/3\nPLAYER TARGET:\nPLAYER DEAD:False\n FPS:",
                               0),
              0u)
        << text->text;
    EXPECT_NE(text->text.find("\n RENDERSCALE:1"), std::string::npos) << text->text;
    // Frozen time freezes the overlay.
    text->text.clear();
    world.time().setTimeScale(0);  // the manager raises it a hundredth a frame
    // Raised by 0.01 a frame, the scale is about 0.2 at the end, and the 20 frames add up to
    // roughly 0.04 s of game time, far short of the next refresh.
    frames(20);
    EXPECT_EQ(text->text, "");
}

TEST_F(ReadoutsTest, WithoutALevelOrPlayerOnlyTheStateAndFramesShow) {
    EXPECT_EQ(DebugInfo::describe(world).rfind("STATE:Menu\n FPS:", 0), 0u) << DebugInfo::describe(world);
}

// The counter writes on the first frame, then holds its text until a second has passed. The marker
// "seen" survives 45 frames (0.9 s) and is replaced within the next ten (1.1 s), and equal frames
// of 1/50 s give exactly 50.
TEST_F(ReadoutsTest, TheFpsCounterRefreshesOnRealTimeOnly) {
    auto& o = world.createObject("Fps");
    auto& text = o.addComponent<ScreenText>();
    o.addComponent<FpsCounter>().bind(Ref<ScreenText>(text));
    frames(1, 1.0f / 50);
    EXPECT_EQ(text.text.rfind("FPS: ", 0), 0u);
    text.text = "seen";
    frames(45, 1.0f / 50);  // 0.9 s of real time: not yet the next refresh
    EXPECT_EQ(text.text, "seen");
    frames(10, 1.0f / 50);
    EXPECT_EQ(text.text, "FPS: 50");
}

TEST_F(ReadoutsTest, TheSecretButtonSwallowsItsTouches) {
    auto& b = world.createObject("Secret").addComponent<SecretDebugButton>();
    // Being selectable and having a listener makes a touch that gets through visible in two ways:
    // `isSelected` would turn true or `pressed` would rise.
    b.selectable = true;
    int pressed = 0;
    b.onMouseDown.add([&pressed] { ++pressed; });
    SimpleButton& asButton = b;
    asButton.OnTouch();  // how the main scene's touch dispatch reaches it
    EXPECT_EQ(pressed, 0);
    EXPECT_FALSE(b.isSelected);
    b.resetClickCount();
    EXPECT_EQ(b.clickCount(), 0);
}

TEST(BuildDateTest, TheBuildNumbersCountDaysAndTwoSecondSteps) {
    app::setBuildStamp(9490, 12345);  // 2025-12-25, 06:51:30
    // 946684800 is the start of 2000 in Unix seconds, to which the build number adds days and the
    // revision steps of two seconds: 12345 * 2 = 24690 s, or 6 h 51 min 30 s.
    EXPECT_EQ(BuildDate::Date(), 946684800 + 9490L * 86400 + 12345L * 2);
    EXPECT_EQ(BuildDate::ToString("g"), "12/25/2025 06:51");
    EXPECT_EQ(BuildDate::ToString("G"), "12/25/2025 06:51:30");
    EXPECT_EQ(BuildDate::ToString("%Y-%m-%d"), "2025-12-25");
    const app::Version v = app::version();
    EXPECT_EQ(v.build, 9490);
    EXPECT_EQ(v.revision, 12345);
    // A zero stamp must give the first moment of 2000. The stamp belongs to the application, not
    // to a fixture, so this also keeps the values above from staying set.
    app::setBuildStamp(0, 0);
    EXPECT_EQ(BuildDate::ToString("g"), "01/01/2000 00:00");
}

}  // namespace
}  // namespace yoink::test
