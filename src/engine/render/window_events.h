#pragma once
// SDL events into the world's input, screen and window state (internal to the host).
#include <SDL2/SDL.h>

#include "engine/core/world.h"
#include "engine/render/window.h"

namespace yoink {

struct WindowState {
    bool quit = false;
    bool focused = true;
    bool fullscreen = false;
};

// Drains SDL's queue. Mouse positions become drawable pixels, origin bottom-left.
void pumpWindowEvents(SDL_Window* window, World& world, const WindowOptions& options, WindowState& state);
// Sets the world's screen to the drawable size.
void syncScreenSize(SDL_Window* window, World& world);

}  // namespace yoink
