// Headless GL through EGL's surfaceless platform: no window, no display server.
#include <dlfcn.h>
#include <epoxy/egl.h>

#include "engine/render/gl/context.h"

namespace yoink::gl {

namespace {
// Owns the context but not the display. With no surface bound there is no default framebuffer, so
// drawing has to go to framebuffer objects.
class EglContext final : public Context {
public:
    EglContext(EGLDisplay display, EGLContext context, bool gles) : display_(display), context_(context), gles_(gles) {}
    ~EglContext() override {
        // Released first, because EGL puts off destroying a context for as long as it is current.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
        // The display stays initialised: terminating it would pull the rug from under any
        // other headless context of the process (EGL displays are shared per platform).
    }
    bool makeCurrent() override { return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_); }
    bool gles() const override { return gles_; }

private:
    EGLDisplay display_;
    EGLContext context_;
    bool gles_;
};

std::string hex(EGLint e) {
    // Room for "0x", eight hex digits and the terminator, the longest result of a 32-bit value.
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%04x", unsigned(e));
    return buf;
}
}  // namespace

std::unique_ptr<Context> createHeadlessContext(std::string& error) {
    // libepoxy aborts the process when it cannot load libEGL; look first.
    if (void* lib = dlopen("libEGL.so.1", RTLD_LAZY | RTLD_LOCAL)) {
        // The load was just a probe; libepoxy opens the library for itself.
        dlclose(lib);
    } else {
        error = "EGL is not installed (libEGL.so.1 not found)";
        return nullptr;
    }
    // Platform support is a client extension, so it is asked for with EGL_NO_DISPLAY, before any
    // display exists.
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
        error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
        return nullptr;
    }
    EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        error = "cannot initialise the surfaceless EGL display (" + hex(eglGetError()) + ")";
        return nullptr;
    }
    // EGL reads attribs up to EGL_NONE. The desktop list fills all seven slots; the ES list uses
    // five.
    struct Attempt {
        EGLenum api;
        EGLint attribs[7];
        bool gles;
    };
    const Attempt attempts[] = {
        {EGL_OPENGL_API,
         {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
          EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE},
         false},
        {EGL_OPENGL_ES_API, {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE}, true},
    };
    // Tried in order, desktop GL first. Failure to bind the API, create the context or make it
    // current moves on to the next entry, and error is set only when both have failed.
    for (const Attempt& a : attempts) {
        // eglCreateContext makes a context for the API bound on this thread, so the binding has to
        // come first.
        if (!eglBindAPI(a.api)) continue;
        EGLContext ctx = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, a.attribs);
        if (ctx == EGL_NO_CONTEXT) continue;
        if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) {
            // Not yet owned by an EglContext, so it must be destroyed by hand.
            eglDestroyContext(display, ctx);
            continue;
        }
        return std::make_unique<EglContext>(display, ctx, a.gles);
    }
    error = "EGL cannot make a GL 3.3 core or GLES 3.0 context (" + hex(eglGetError()) + ")";
    return nullptr;
}

}  // namespace yoink::gl
