/*
 * Empties SDL's event queue into the world's Input and keeps the pause state and screen size in
 * step with the window. The frame loop calls pumpWindowEvents and then syncScreenSize before
 * world.frame, so a frame runs with the input and size just gathered. WindowState carries quit,
 * focus and fullscreen from one call to the next, and pointer positions pass through toPixels on
 * their way to Input.
 */
#include "engine/render/window_events.h"

#include "engine/input/sdl_keymap.h"
#include "engine/render/screen.h"

namespace yoink {

namespace {
// Window points (origin top-left) to drawable pixels (origin bottom-left).
Vec2 toPixels(SDL_Window* window, float x, float y) {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    float sx = float(dw) / float(std::max(ww, 1)), sy = float(dh) / float(std::max(wh, 1));
    // SDL's y grows downwards, so it is flipped before scaling; the -1 makes the bottom row 0 at
    // scale 1. In a 1280x720 window with a 2560x1440 drawable, point (10, 0) becomes (20, 1439).
    return {x * sx, (float(wh) - y) * sy - 1};
}

void toggleFullscreen(SDL_Window* window, WindowState& state) {
    state.fullscreen = !state.fullscreen;
    // The desktop variant keeps the display's current mode instead of switching resolution; 0
    // returns to a window.
    SDL_SetWindowFullscreen(window, state.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void focus(World& world, const WindowOptions& options, WindowState& state, bool on) {
    // Repeated events for the same state end here, so the callback runs once per change.
    if (state.focused == on) return;
    state.focused = on;
    // Keys let go while another window has the focus send no release here, so they would otherwise
    // stay held.
    if (!on) world.input().releaseAll();
    world.setApplicationPaused(!on);
    if (options.onFocusChanged) options.onFocusChanged(on);
}
}  // namespace

void syncScreenSize(SDL_Window* window, World& world) {
    int w = 1, h = 1;
    SDL_GL_GetDrawableSize(window, &w, &h);
    Screen::of(world).setSize(w, h);
}

void pumpWindowEvents(SDL_Window* window, World& world, const WindowOptions& options, WindowState& state) {
    Input& input = world.input();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: state.quit = true; break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Auto-repeat would otherwise arrive as fresh presses of a key already down.
                if (e.key.repeat) break;
                const bool down = e.type == SDL_KEYDOWN;
                const SDL_Keycode k = e.key.keysym.sym;
                // The press that toggles fullscreen is consumed and does not reach Input.
                if (down && (k == SDLK_F11 || (k == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
                    toggleFullscreen(window, state);
                    break;
                }
                // Code 0 means the key has no engine code, and the event is dropped.
                if (int code = key::fromSdlKey(k)) down ? input.keyDown(code) : input.keyUp(code);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as touches
                // The pointer moves before the button changes, so the press is seen where it
                // happened.
                input.moveMouse(toPixels(window, float(e.button.x), float(e.button.y)));
                if (int code = key::fromSdlMouseButton(e.button.button))
                    e.type == SDL_MOUSEBUTTONDOWN ? input.keyDown(code) : input.keyUp(code);
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    input.moveMouse(toPixels(window, float(e.motion.x), float(e.motion.y)));
                break;
            case SDL_MOUSEWHEEL: input.scroll({e.wheel.preciseX, e.wheel.preciseY}); break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int ww = 1, wh = 1;
                SDL_GetWindowSize(window, &ww, &wh);
                // SDL gives finger positions as fractions of the window, so they become window
                // points first: 0.5 across 1280 is 640.
                Vec2 p = toPixels(window, e.tfinger.x * float(ww), e.tfinger.y * float(wh));
                int id = int(e.tfinger.fingerId);
                if (e.type == SDL_FINGERDOWN) input.touchDown(id, p);
                else if (e.type == SDL_FINGERMOTION) input.touchMove(id, p);
                else input.touchUp(id, p);
                break;
            }
            // Phones and browsers send the app to the background without a focus event.
            case SDL_APP_DIDENTERBACKGROUND: world.setApplicationPaused(true); break;
            // Background events set the pause directly, leaving state.focused alone and not
            // calling onFocusChanged.
            case SDL_APP_DIDENTERFOREGROUND: world.setApplicationPaused(false); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focus(world, options, state, false);
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focus(world, options, state, true);
                else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) syncScreenSize(window, world);
                break;
            default: break;
        }
    }
}

}  // namespace yoink
