#pragma once
// Holds the frame rate on weak devices by trading quality, cheapest loss first:
// - MSAA steps down 4 -> 2 -> off when frames run slow (the median frame of a short window
//   past 1/55 s; past 1/40 s straight off), and back up one step after a while of frames at full rate; a step up whose
//   first frames (or first window) run slow is taken back and waits twice as long before its
//   next try.
// - The render scale follows the frame rate over 4-second windows (below 30 fps half
//   resolution, below 40 three quarters, else full), lowered only once MSAA is off (or fixed)
//   and raised before MSAA comes back.
// Each kind of step is logged the first time it is taken. Headless runs, on a fixed step,
// always look fast, so they keep full quality.
#include <string>
#include <string_view>
#include <vector>

namespace yoink {

class World;
class RenderSystem;

class FrameRatePolicy {
public:
    bool dynamicPerformance = true;  // off: the scale and MSAA stay where they are
    float updateRate = 0.25f;        // fps windows per second
    int fixedMsaa = 0;               // > 0: frames keep this many samples (the render.msaa setting)

    // Once per frame with the frame's (game) delta; MSAA reads the unscaled one from `world`.
    void frame(World& world, float deltaTime);

    float fps() const { return fps_; }
    // The render scale chosen last (1 until the first window closes).
    float renderScale() const { return renderScale_; }
    // The MSAA samples chosen last (0 before the renderer was seen).
    int msaa() const { return msaa_; }

    // render.msaa: "auto" (or nothing) adapts, "off" is 1, "2" and "4" fix the count.
    static int fixedMsaaFrom(std::string_view setting);

private:
    void choose(World& world);
    void watchMsaa(RenderSystem& renderer, float unscaledDelta);
    void setMsaa(RenderSystem& renderer, int samples, float medianFrame);
    void stepUpFailed(RenderSystem& renderer, float medianFrame);
    void restartWindow();
    // The first time a step is taken, one line; later times, nothing.
    void logOnce(const std::string& step, const std::string& why);

    int frames_ = 0;
    float elapsed_ = 0;
    float fps_ = 0;
    float renderScale_ = 1;

    int msaa_ = 0, msaaTop_ = 0;
    std::vector<float> window_;  // unscaled frame deltas of the MSAA window
    float windowTime_ = 0;
    float steadyFor_ = 0;  // seconds of frames at full rate since the last MSAA change
    float upWait_ = 0;     // seconds at full rate before the next step up
    bool trial_ = false;   // the last step up is still being judged ...
    int probe_ = 0;        // ... on its first frames, then on the window after them
    std::vector<std::string> logged_;
};

}  // namespace yoink
