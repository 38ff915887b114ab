#include "engine/render/window.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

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
    auto context =
        gl::SdlContext::create(options.title.c_str(), options.width, options.height, options.fullscreen, error);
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
#ifndef __EMSCRIPTEN__
    if (!renderer.ok()) return 1;
#endif

    WindowState state;
    state.fullscreen = options.fullscreen;
    const double ticks = double(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
#ifdef __EMSCRIPTEN__
    // The browser owns the loop: one frame per animation frame. This call does not return and
    // the stack is given up, so what the frames need lives on the heap (the world is the caller's
    // and must be too).
    struct Loop {
        World& world;
        WindowOptions options;
        SDL_Window* window;
        WindowState state;
        double ticks;
        Uint64 last;
        RenderSystem& renderer;
        bool started = false;
    };
    static Loop* loop = new Loop{world, options, window, state, ticks, last, renderer};
    // A hidden page (another tab, the phone's home screen) pauses as a focus loss does, and its
    // frames stop; the first frame back does not count the time away.
    emscripten_set_visibilitychange_callback(loop, false,
                                             [](int, const EmscriptenVisibilityChangeEvent* e, void* arg) -> EM_BOOL {
                                                 auto& l = *static_cast<Loop*>(arg);
                                                 if (e->hidden) {
                                                     l.world.input().releaseAll();
                                                     l.world.setApplicationPaused(true);
                                                     emscripten_pause_main_loop();
                                                 } else {
                                                     l.last = SDL_GetPerformanceCounter();
                                                     emscripten_resume_main_loop();
                                                     l.world.setApplicationPaused(false);
                                                 }
                                                 return EM_FALSE;
                                             });
    emscripten_set_main_loop_arg(
        [](void* arg) {
            auto& l = *static_cast<Loop*>(arg);
            // The shaders compile while the browser's frames go by; the game's first frame
            // waits for them rather than the page.
            if (!l.started) {
                if (l.options.warmUp && l.options.warmUp(l.world)) l.options.warmUp = nullptr;
                if (l.options.warmUp || !l.renderer.ready()) return;
                if (!l.renderer.ok()) {
                    emscripten_cancel_main_loop();
                    return;
                }
                l.started = true;
                l.last = SDL_GetPerformanceCounter();
            }
            pumpWindowEvents(l.window, l.world, l.options, l.state);
            syncScreenSize(l.window, l.world);
            if (l.options.beforeFrame) l.options.beforeFrame(l.world);
            Uint64 now = SDL_GetPerformanceCounter();
            l.world.frame(float(double(now - l.last) / l.ticks));
            l.last = now;
            if (l.options.beforePresent) l.options.beforePresent(l.world);
        },
        loop, 0, true);
    (void)synced;
#else
    while (!state.quit) {
        pumpWindowEvents(window, world, options, state);
        if (state.quit) break;
        syncScreenSize(window, world);
        if (options.beforeFrame) options.beforeFrame(world);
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
#endif
    SDL_HideWindow(window);
    return 0;
}

}  // namespace yoink
