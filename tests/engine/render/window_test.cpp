/*
 * Drives the real window loop over a world that holds just a camera, and checks that SDL events
 * reach the world's input in engine codes and coordinates. The shouldQuit callback pushes the
 * events into SDL's queue, beforePresent records what the input made of them, and the expectations
 * run once runWindowed has returned.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/window.h"
#include "world_fixture.h"

namespace yoink {
namespace {

class WindowTest : public test::WorldTest {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    }
};

TEST_F(WindowTest, RunsTheFrameLoopAndFeedsInputInEngineCodes) {
    world.createObject("MainCamera").addComponent<Camera>();
    WindowOptions options;
    options.width = 320;
    options.height = 200;
    options.vsync = false;
    options.frameCap = 0;
    int frame = 0;
    bool sawKey = false, sawClick = false;
    Vec3 mouse{-1, -1, 0};
    options.shouldQuit = [&] {
        if (++frame == 1) {
            // As if the user pressed Q and clicked the top-left pixel.
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = SDLK_q;
            SDL_PushEvent(&e);
            e = {};
            e.type = SDL_MOUSEBUTTONDOWN;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = 0;
            e.button.y = 0;
            SDL_PushEvent(&e);
        }
        return frame >= 3;
    };
    options.beforePresent = [&](World& w) {
        // Latched with or, because a key-down shows for a single frame and the later frames would
        // overwrite it with false.
        sawKey = sawKey || w.input().getKeyDown(key::Q);
        sawClick = sawClick || w.input().getMouseButtonDown(0);
        if (w.input().getMouseButton(0)) mouse = w.input().mousePosition();
    };
    ASSERT_EQ(runWindowed(world, options), 0);
    EXPECT_EQ(world.time().frameCount(), 3);
    EXPECT_TRUE(sawKey);
    EXPECT_TRUE(sawClick);
    // Window y runs down from the top; the engine's runs up from the bottom.
    int h = Screen::of(world).height();
    // The height is read back instead of assumed: at a height of 200, a click on row 0 must read
    // as y 199.
    EXPECT_EQ(mouse.x, 0);
    EXPECT_EQ(mouse.y, float(h - 1));
    EXPECT_GE(Screen::of(world).width(), 320);
    ASSERT_NE(RenderSystem::of(world), nullptr);
}

}  // namespace
}  // namespace yoink
