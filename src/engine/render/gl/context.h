#pragma once
// A GL context the renderer draws with: the window's (SDL) or a headless one (EGL
// surfaceless, no display server). Internal to engine/render.
#include <memory>
#include <string>

namespace yoink::gl {

class Context {
public:
    virtual ~Context() = default;
    virtual bool makeCurrent() = 0;
    // OpenGL ES 3.0 rather than desktop GL 3.3 core (shader headers differ).
    virtual bool gles() const = 0;
};

// Mesa's surfaceless EGL platform: desktop GL 3.3 core, else GLES 3.0. Null, with the reason
// in `error`, when EGL or the platform is unavailable. The context is current on return.
std::unique_ptr<Context> createHeadlessContext(std::string& error);

}  // namespace yoink::gl
