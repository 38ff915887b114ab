/*
 * Runs the developer capture components frame by frame inside the game fixture and checks what
 * they leave behind: shot names, scene loads, log lines and the game manager's state. Where a walk
 * needs settings, the test puts them in its fields between adding the component and the first
 * frame. The last test builds a whole game with a headless renderer instead and looks for a real
 * PNG on disk.
 */
#include "devtools/capture.h"

#include <filesystem>

#include "app/game_app.h"
#include "devtools/capture_session.h"
#include "devtools/register.h"
#include "engine/app/application.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "game_fixture.h"
#include "locale/locale_manager.h"
#include "temp_dir.h"

namespace yoink::test {
namespace {

class CaptureToolsTest : public GameTest {
protected:
    GameManager* gm = nullptr;
    void SetUp() override { gm = &makeManager(); }
    // Puts the component on a new object named after its type, which is how the first test can
    // find that object by name. It returns before any frame has run, so fields set right after it
    // are in place when the walk begins.
    template <class T>
    T& tool() {
        return world.createObject(std::string(T::kTypeName)).template addComponent<T>();
    }
};

TEST_F(CaptureToolsTest, TheLevelWalkShootsEachLevelOfItsRangeOnceLoaded) {
    auto& gen = tool<LevelScreenShotGenerator>();
    gen.startLevel = 0;
    gen.endLevel = 1;
    frames(400);  // a second to load, a second to show, for each level
    EXPECT_TRUE(gen.finished());
    const std::string v = app::versionText();
    // The level indices count from zero and the file names from one, so 0 and 1 become Level1 and
    // Level2.
    EXPECT_EQ(gen.shots(), (std::vector<std::string>{"LevelScreenshots/Level1_" + v + ".png",
                                                     "LevelScreenshots/Level2_" + v + ".png"}));
    EXPECT_EQ(loads, (std::vector<std::string>{"Main", "Main"}));
    // The walk stops one past endLevel, which is itself still shot.
    EXPECT_EQ(gm->levelIndex(), 2);
    EXPECT_TRUE(world.find("LevelScreenShotGenerator"));  // it outlives the loads
}

TEST_F(CaptureToolsTest, AnEmptyLevelRangeLoadsAndShootsNothing) {
    auto& gen = tool<LevelScreenShotGenerator>();
    // Both ends belong to the range, so 3 to 3 would be one level and 3 to 2 is none.
    gen.startLevel = 3;
    gen.endLevel = 2;
    frames(200);
    EXPECT_TRUE(gen.finished());
    EXPECT_TRUE(gen.shots().empty());
    EXPECT_TRUE(loads.empty());
}

TEST_F(CaptureToolsTest, TheLanguageWalkStopsAfterTheEleventhCode) {
    auto& gen = tool<LocalizationScreenShotGenerator>();
    gen.level = 4;
    // 1440 frames for eleven languages, about 130 for each.
    frames(60 * 24);
    EXPECT_TRUE(gen.finished());
    std::vector<std::string> want;
    for (const char* c : {"EN", "DE", "ES", "FR", "IT", "JA", "KO", "PT", "RU", "ZH", "ZT"})
        want.push_back(std::string("LocaleScreenshots/") + c + "_" + app::versionText() + ".png");
    EXPECT_EQ(gen.shots(), want);
    EXPECT_EQ(loads.size(), 11u);
    EXPECT_EQ(gm->levelIndex(), 4);
    EXPECT_EQ(gm->localeManager->OVERRIDE_LOCALE, "ZT");
}

TEST_F(CaptureToolsTest, TheRecorderFixesTheFrameRateAndNumbersItsFrames) {
    auto& rec = tool<SimpleRecorder>();
    // No frame has run yet: adding the component is enough to fix the rate.
    EXPECT_EQ(world.time().captureFramerate(), 25);
    EXPECT_TRUE(logs.has("[SimpleRecorder] capture frame rate 25"));
    // Half-second frames would put the clock at 1 s, but at a fixed 25 per second two of them give
    // 0.08 s.
    frames(2, 0.5f);
    EXPECT_NEAR(world.time().time(), 2 / 25.0, 1e-6);  // however long the frames took
    (void)rec;
    EXPECT_EQ(SimpleRecorder::frameName("clip", 7), "clip/image_0007.png");
    // Four digits are the least width, not a limit: 7 is padded and 12345 keeps all five digits.
    EXPECT_EQ(SimpleRecorder::frameName("clip", 12345), "clip/image_12345.png");
    // Slashes, colons and the space are replaced, so the date stays one file name and makes no
    // folders.
    EXPECT_EQ(ScreenShot::nameFor("12/25/2026 06:44:46"), "Recordings/Screenshot_12-25-2026_06-44-46.png");
}

TEST_F(CaptureToolsTest, TheScreenshotKeyTakesOneShotAPress) {
    auto& shot = tool<ScreenShot>();
    shot.captureKey = key::letter('p');
    frame();
    world.input().keyDown(key::letter('p'));
    frames(3);  // held: one shot only
    world.input().keyUp(key::letter('p'));
    frame();
    EXPECT_EQ(logs.count("[CAPTURE] no renderer: Recordings/Screenshot_"), 1);
}

// The real thing: the shipped game rendered headless, one level shot to a PNG with a picture.
TEST(CaptureRunTest, ALevelShotIsAPictureOfTheLevel) {
    log::setStderr(false);
    const TempDir dir("capture");
    GameApp game({.dataDir = dir.path(), .registerMore = registerDevtoolsComponents});
    ASSERT_TRUE(game.loadData());
    std::string error;
    RenderSystem* renderer = addHeadlessRenderer(game.world(), 320, 180, &error);
    if (!renderer) GTEST_SKIP() << "no headless GL: " << error;
    ASSERT_TRUE(game.start());
    // The folder is not tied to this game object, so the test clears it again at the end.
    setCaptureFolder(dir / "capture");
    CaptureResult r = captureLevels(game.world(), 2, 2);
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.files.size(), 1u);
    // The result lists names relative to the capture folder.
    auto png = dir / "capture" / r.files[0];
    ASSERT_TRUE(std::filesystem::exists(png)) << png;
    EXPECT_GT(std::filesystem::file_size(png), 2000u);  // more than one flat colour
    setCaptureFolder({});
}

}  // namespace
}  // namespace yoink::test
