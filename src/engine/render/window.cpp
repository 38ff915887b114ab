#include "engine/render/window.h"

#include "engine/core/log.h"
#include "engine/render/gl/sdl_context.h"
#include "engine/render/render_scene.h"
#include "engine/render/render_system.h"
#include "engine/render/window_events.h"

namespace yoink {

namespace {
// Adaptive sync, then plain sync; false when the driver offers neither.
bool enableVsync() {
    if (SDL_GL_SetSwapInterval(-1) == 0) return true;
    if (SDL_GL_SetSwapInterval(1) == 0) return true;
    SDL_GL_SetSwapInterval(0);
    return false;
}
}  // namespace

int runWindowed(World& world, const WindowOptions& options) {
    // Touches come as touches; SDL's mouse copies of them would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    std::string error;
    auto context = gl::SdlContext::create(options.title.c_str(), options.width, options.height, options.fullscreen, error);
    if (!context) {
        log::errorf("[RENDER] {}", error);
        return 1;
    }
    SDL_Window* window = context->window();
    bool synced = options.vsync && enableVsync();
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    if (options.vsync && !synced) log::warnf("[RENDER] no vsync; capping at {} frames per second", options.frameCap);

    RenderScene::of(world);
    syncScreenSize(window, world);
    RenderSystem& renderer = world.addSubsystem<RenderSystem>(std::move(context), false);
    if (!renderer.ok()) return 1;

    WindowState state;
    state.fullscreen = options.fullscreen;
    const double ticks = double(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    while (!state.quit) {
        pumpWindowEvents(window, world, options, state);
        if (state.quit) break;
        syncScreenSize(window, world);
        Uint64 now = SDL_GetPerformanceCounter();
        world.frame(float(double(now - last) / ticks));
        last = now;
        if (options.beforePresent) options.beforePresent(world);
        SDL_GL_SwapWindow(window);
        if (options.shouldQuit && options.shouldQuit()) break;
        if (!synced && options.frameCap > 0) {
            double spent = double(SDL_GetPerformanceCounter() - now) / ticks;
            double wait = 1.0 / options.frameCap - spent;
            if (wait > 0) SDL_Delay(Uint32(wait * 1000));
        }
    }
    SDL_HideWindow(window);
    return 0;
}

}  // namespace yoink
