/*
 * Opens a window with a GL context, trying each profile in turn with a fresh window. The video
 * subsystem started by create() passes to the returned object, whose destructor shuts it down;
 * when every attempt fails, create() does so itself.
 */
#include "engine/render/gl/sdl_context.h"

namespace yoink::gl {

std::unique_ptr<SdlContext> SdlContext::create(const char* title, int width, int height, bool fullscreen,
                                               std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    struct Attempt {
        int profile, major, minor;
        bool gles;
    };
#ifdef __EMSCRIPTEN__
    // WebGL2 is OpenGL ES 3.0; a desktop profile request would be answered with it anyway.
    const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}};
#else
    const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false}, {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}};
#endif
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    for (const Attempt& a : attempts) {
        // SDL reads these attributes when it creates the window and context, so they must be set
        // first.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // Multisampled scenes are drawn offscreen; a depth buffer lets the others be drawn
        // straight into the window.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_Window* w = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (!w) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            continue;
        }
        // The constructor is private, which rules out make_unique.
        if (SDL_GLContext c = SDL_GL_CreateContext(w)) return std::unique_ptr<SdlContext>(new SdlContext(w, c, a.gles));
        // Each failure overwrites the last, so a null result carries the final attempt's reason;
        // success after a failed attempt leaves the text set.
        error = std::string("no GL 3.3 or GLES 3.0 context: ") + SDL_GetError();
        SDL_DestroyWindow(w);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
}

SdlContext::~SdlContext() {
    // The context goes before the window it was made for, and the subsystem last.
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace yoink::gl
