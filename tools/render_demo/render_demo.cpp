// yoink_render_demo: the renderer's test scene.
//   yoink_render_demo                      open a window (close it, or --frames N)
//   yoink_render_demo --screenshot out.png [--multiplier N] [--size WxH] [--frames N]
//                                          render headless (EGL) and save one PNG
//   yoink_render_demo --frames N --grab out.png
//                                          window for N frames, then save what it showed
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "demo_scene.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"

// --screenshot takes the headless path and returns before the window code, so --grab has no effect
// beside it.
int main(int argc, char** argv) {
    std::string screenshot, grab;
    int multiplier = 1, width = 1280, height = 720, frames = -1;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Steps past the option's value. A missing value reads as "", which atoi turns into 0.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--screenshot") screenshot = next();
        else if (a == "--multiplier") multiplier = std::atoi(next());
        else if (a == "--frames") frames = std::atoi(next());
        else if (a == "--grab") grab = next();
        else if (a == "--size") std::sscanf(next(), "%dx%d", &width, &height);
        else {
            std::fprintf(stderr, "usage: %s [--screenshot FILE [--multiplier N]] [--size WxH] [--frames N]\n", argv[0]);
            return 2;
        }
    }
    yoink::World world;
    if (!screenshot.empty()) {
        std::string error;
        if (!yoink::addHeadlessRenderer(world, width, height, &error)) {
            std::fprintf(stderr, "no headless rendering: %s\n", error.c_str());
            return 1;
        }
        yoink::demo::buildScene(world);
        // Runs at least 30 frames, also when --frames is absent (-1). The fixed step makes that
        // half a second of scene time, enough for the moving parts to start and the trail to form.
        for (int i = 0; i < std::max(frames, 30); ++i) world.frame(1.0f / 60);
        return yoink::RenderSystem::of(world)->saveScreenshot(world, screenshot, multiplier) ? 0 : 1;
    }
    yoink::demo::buildScene(world);
    yoink::WindowOptions options;
    options.title = "Yoink render demo";
    options.width = width;
    options.height = height;
    int count = 0;
    // Without --frames the test stops at the first half, `count` stays 0 and the window runs until
    // closed.
    options.shouldQuit = [&] { return frames >= 0 && ++count >= frames; };
    options.beforePresent = [&](yoink::World& w) {
        // With --frames 3, and one shouldQuit call after each present, `count` is 0, 1, 2 here and
        // only the third picture is saved. Without --frames every present overwrites the file, so
        // the last one remains.
        if (grab.empty() || count + 1 < frames) return;
        std::string error;
        if (!yoink::writePng(yoink::RenderSystem::of(w)->readPixels(), grab, error))
            std::fprintf(stderr, "grab failed: %s\n", error.c_str());
    };
    return yoink::runWindowed(world, options);
}
