/*
 * Checks that PNG screenshots hold the same picture as an ordinary draw. Tests that need a picture
 * build one small scene, then take the shot in one of two ways: saveScreenshot writes the file
 * during the call, while requestScreenshot leaves it to the next frame. The file is read back with
 * readPng and compared with the pixels from draw().
 */
#include <filesystem>
#include <fstream>

#include "engine/render/text.h"
#include "render_fixture.h"
#include "temp_dir.h"

namespace yoink {
namespace {

class RenderScreenshot : public test::RenderTest {
protected:
    test::TempDir dir{"shots"};
    void scene() {
        mesh("sphere", {-1, 0, 5}, {1, 0.5f, 0, 1}, Shading::Lit);
        mesh("box", {1, 0, 5}, {0.2f, 0.6f, 1, 1}, Shading::Lit);
        auto& t = world.createObject("Hint").addComponent<ScreenText>();
        t.text = "选中 Yoink";
        t.anchor = {0.5f, 0.2f};
        t.fontSize = 20;
    }
};

TEST_F(RenderScreenshot, PngDecodesToTheRenderedPixels) {
    scene();
    RgbaImage shown = draw();
    std::string path = (dir / "Recordings" / "Screenshot_1.png").string();  // folders are made
    ASSERT_TRUE(renderer->saveScreenshot(world, path, 1));
    auto png = readPng(path);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, shown.width);
    EXPECT_EQ(png->height, shown.height);
    EXPECT_EQ(png->rgba, shown.rgba);
}

TEST_F(RenderScreenshot, MultiplierScalesTheImageAndRequestsLandAfterTheFrame) {
    scene();
    ASSERT_TRUE(requestScreenshot(world, (dir / "big.png").string(), 2));
    EXPECT_FALSE(std::filesystem::exists(dir / "big.png"));
    // This one call both lets the pending request write its file and returns the normal-size
    // picture to compare with.
    RgbaImage shown = draw();
    auto png = readPng((dir / "big.png").string());
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 2 * kWidth);
    EXPECT_EQ(png->height, 2 * kHeight);
    // Same picture at twice the size: the objects' centres match.
    for (Vec3 p : {Vec3(-1, 0, 4.6f), Vec3(1, 0, 4.5f)}) {
        // s is in normal-size pixels, so a point at (100, 80) is compared with pixel (200, 160) of
        // the doubled image.
        Vec3 s = cam->worldToScreenPoint(p);
        EXPECT_TRUE(test::colorNear(png->pixel(int(s.x * 2), int(s.y * 2)), shown.pixel(int(s.x), int(s.y)), 0.04f));
    }
}

TEST_F(RenderScreenshot, WithoutDrawingEveryFrameOnlyTheShotsDraw) {
    scene();
    renderer->setDrawEveryFrame(false);
    frame();
    EXPECT_TRUE(renderer->readPixels().empty());  // the frame drew nothing
    ASSERT_TRUE(requestScreenshot(world, (dir / "shot.png").string()));
    frame();
    auto png = readPng((dir / "shot.png").string());
    ASSERT_TRUE(png);
    // Must come before draw(): with drawing off, a frame leaves no pixels to compare.
    renderer->setDrawEveryFrame(true);
    EXPECT_EQ(png->rgba, draw().rgba);  // the same picture an ordinary frame shows
}

TEST_F(RenderScreenshot, FailuresAreReported) {
    log::Capture logs;
    // A regular file stands where the folder would have to be, so the path below it cannot be
    // created.
    std::string blocked = (dir / "file").string();
    { std::ofstream(blocked) << "x"; }
    EXPECT_FALSE(renderer->saveScreenshot(world, blocked + "/shot.png"));
    EXPECT_EQ(logs.count("screenshot"), 1);
}

// Uses no fixture, so the world has no renderer and the request is refused at once, without a
// frame.
TEST(ScreenshotWithoutRenderer, WarnsAndTakesNothing) {
    World world;
    log::Capture logs;
    EXPECT_FALSE(requestScreenshot(world, "never.png"));
    EXPECT_TRUE(logs.has(log::Level::Warning, "[RENDER] no renderer; screenshot 'never.png' not taken"));
}

}  // namespace
}  // namespace yoink
