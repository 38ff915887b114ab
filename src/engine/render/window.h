#pragma once
// The windowed host: an SDL2 window with a GL context, the renderer drawing into it, and the
// same frame loop as the headless host (world.frame once per frame), fed with real time and
// with the window's input events in the engine's key codes and bottom-left pixel positions.
//
// F11 or Alt+Enter toggles fullscreen. Focus loss lifts every held key and button, pauses the
// world (World::setApplicationPaused, the components' onApplicationPause) and calls
// onFocusChanged(false); focus regained (or the app back from the background) un-pauses it.
// In a browser a hidden page pauses the same way and runs no frames until it shows again.
// There the frames also wait until the renderer's shaders have compiled (RenderSystem::ready),
// so the compile runs beside the page instead of blocking it.
#include <functional>
#include <string>

#include "engine/core/world.h"

namespace yoink {

struct WindowOptions {
    std::string title = "Yoink";
    int width = 1280;  // window size in screen points (HiDPI screens give more pixels)
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;  // adaptive sync, else plain sync, else the frame cap
    int frameCap = 60;  // frames per second when not synced; 0: as fast as possible
    // Called before each World::frame, once the window's events are in (a bot's input).
    std::function<void(World&)> beforeFrame;
    // Polled after each frame is shown; true ends the loop (the game's quit).
    std::function<bool()> shouldQuit;
    std::function<void(bool focused)> onFocusChanged;
    // Called after each frame is drawn, before it is shown: RenderSystem::readPixels() then
    // returns this frame (test drivers, window grabs).
    std::function<void(World&)> beforePresent;
    // In a browser: called on the frames before the first one, while the shaders compile, until
    // it answers true; the first frame's own work done ahead, a piece a call (the frames wait
    // for it too). Not called on a desktop.
    std::function<bool(World&)> warmUp;
};

// Runs until the window is closed or shouldQuit answers true, then returns 0. Returns 1,
// after an error line, when no window or GL context can be made (no display). The window
// stays with the world's renderer and closes when the world goes.
int runWindowed(World& world, const WindowOptions& options);

}  // namespace yoink
