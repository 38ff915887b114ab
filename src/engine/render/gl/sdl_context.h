#pragma once
// The window and its GL context, owned together: the renderer holds this context for its
// whole life, so the window lasts until the renderer (and its world) goes.
#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "engine/render/gl/context.h"

namespace yoink::gl {

class SdlContext final : public Context {
public:
    // A window with a GL 3.3 core context (GLES 3.0 as a fallback). Null, with the reason.
    static std::unique_ptr<SdlContext> create(const char* title, int width, int height, bool fullscreen,
                                              std::string& error);
    ~SdlContext() override;

    bool makeCurrent() override { return SDL_GL_MakeCurrent(window_, context_) == 0; }
    bool gles() const override { return gles_; }
    SDL_Window* window() const { return window_; }

private:
    SdlContext(SDL_Window* w, SDL_GLContext c, bool gles) : window_(w), context_(c), gles_(gles) {}
    SDL_Window* window_;
    SDL_GLContext context_;
    bool gles_;
};

}  // namespace yoink::gl
