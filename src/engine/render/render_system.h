#pragma once
// The renderer: a world subsystem that draws every enabled camera in Phase::Render, after the
// frame's destruction pass, into a scene target at the render scale, scales it up to the
// screen and draws the screen overlays and texts over it at full resolution. Absent from pure
// logic tests; the components and the camera maths work without it.
//
// Threading: main thread only; the GL context is made current at each frame.
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/render/image.h"

namespace yoink {

namespace gl {
class Context;
}

struct RenderSettings {
    int msaaSamples = 4;                          // 1: no multisampling; the most frames use
    Color ambientSky{0.62f, 0.64f, 0.70f, 1};     // light on faces pointing up ...
    Color ambientGround{0.40f, 0.38f, 0.44f, 1};  // ... and down
    float shadowPlaneY = 0;                       // height of the ground contact shadows lie on
    float shadowStrength = 0.35f;                 // darkness under an object touching the ground
    float shadowFadeHeight = 3;                   // no shadow this far above the ground
};

class RenderSystem final : public Subsystem {
public:
    // Draws with `context`, current on this thread. `offscreen`: frames go to an image of the
    // screen's size (headless); otherwise to the context's default framebuffer (a window).
    // Made by addHeadlessRenderer or runWindowed, which also set up the world's Screen and
    // RenderScene; without them frames draw nothing.
    RenderSystem(std::unique_ptr<gl::Context> context, bool offscreen);
    ~RenderSystem() override;

    static RenderSystem* of(World& world) { return world.subsystem<RenderSystem>(); }
    // True once the driver has compiled the shaders, so that ok() and the first frame do not
    // wait for it (always true where it does not compile in the background).
    bool ready() const;
    // False when the shaders did not build (logged); frames then draw nothing. The first call
    // (or the first frame) checks them, waiting for the compiler if need be.
    bool ok() const;

    void run(Phase phase, World& world) override;
    // Draws one frame now (Phase::Render does this each frame).
    void render(World& world);

    RenderSettings& settings();
    // False: Phase::Render draws nothing and only captures and screenshots draw, each one
    // frame (headless runs that save a few pictures). True by default.
    void setDrawEveryFrame(bool on);
    bool drawsEveryFrame() const;
    // Fraction of the screen resolution the 3D scene is drawn at, clamped to 0.25..1.
    void setRenderScale(float scale);
    float renderScale() const;
    // Samples per pixel of the 3D scene in frames (1: no multisampling), at most
    // settings().msaaSamples and what the driver offers; msaa() is the count frames draw with.
    // Captures and screenshots keep settings().msaaSamples, as they keep the full scale.
    void setMsaa(int samples);
    int msaa() const;
    // Pixel size of the 3D target of the last frame drawn.
    Vec2 sceneTargetSize() const;

    // The last frame drawn. For a window, valid until the frame is shown (see
    // WindowOptions::beforePresent); headless frames stay readable.
    RgbaImage readPixels() const;
    // Draws a frame at `multiplier` times the screen size (full render scale) and returns it.
    RgbaImage capture(World& world, int multiplier = 1);
    // capture() to a PNG. False, after an error line, on failure.
    bool saveScreenshot(World& world, const std::string& path, int multiplier = 1);
    // saveScreenshot at the end of this frame's rendering (what game code calls mid-frame).
    void requestScreenshot(std::string path, int multiplier = 1);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Adds a headless renderer (EGL surfaceless) and sizes the world's screen. Null, with the
// reason in `error`, when headless GL is unavailable.
RenderSystem* addHeadlessRenderer(World& world, int width, int height, std::string* error = nullptr);

// Saves a screenshot through the world's renderer at the end of this frame; false, with a
// warning, when the world has none (pure logic runs).
bool requestScreenshot(World& world, const std::string& path, int multiplier = 1);

}  // namespace yoink
