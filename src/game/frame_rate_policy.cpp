#include "game/frame_rate_policy.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace yoink {

namespace {
// An MSAA window: at least this long and this many frames, judged by its median frame so that
// one long frame (a scene load) does not count as a slow device.
constexpr float kWindowSeconds = 0.25f;
constexpr std::size_t kWindowFrames = 8;
constexpr float kSlow = 1.0f / 55;     // a median frame past this misses 60 fps
constexpr float kFast = 1.0f / 57;     // at or under it, frames keep up
constexpr float kFar = 1.0f / 40;      // past this one step would not close the gap: MSAA goes off
constexpr float kFirstUpWait = 8;      // seconds at full rate before a step up ...
constexpr float kLongestUpWait = 120;  // ... doubled after each step up that did not hold
constexpr int kProbeFrames = 4;        // a step up is taken back when these frames run slow ...
                                       // ... and holds when the window after them does not

int stepDown(int samples) { return samples > 2 ? 2 : 1; }
int stepUp(int samples, int top) { return std::min(samples >= 2 ? 4 : 2, top); }

float median(std::vector<float>& frames) {
    auto mid = frames.begin() + std::ptrdiff_t(frames.size() / 2);
    std::nth_element(frames.begin(), mid, frames.end());
    return *mid;
}
}  // namespace

int FrameRatePolicy::fixedMsaaFrom(std::string_view s) {
    if (s == "off") return 1;
    if (s == "2") return 2;
    if (s == "4") return 4;
    return 0;
}

void FrameRatePolicy::frame(World& world, float deltaTime) {
    if (RenderSystem* renderer = RenderSystem::of(world)) watchMsaa(*renderer, world.time().unscaledDeltaTime());
    frames_ += 1;
    elapsed_ += deltaTime;
    if (1.0f / updateRate < elapsed_) {
        fps_ = static_cast<float>(frames_) / elapsed_;
        frames_ = 0;
        elapsed_ -= 1.0f / updateRate;
        choose(world);
    }
}

void FrameRatePolicy::choose(World& world) {
    if (!dynamicPerformance) return;
    float scale = fps_ < 30 ? 0.5f : fps_ < 40 ? 0.75f : 1.0f;
    // MSAA goes before resolution does.
    if (scale < renderScale_ && fixedMsaa == 0 && msaa_ > 1) scale = renderScale_;
    if (scale != renderScale_)
        logOnce(fmt::format("render scale {} -> {}", renderScale_, scale), fmt::format("{:.1f} fps", fps_));
    renderScale_ = scale;
    if (RenderSystem* renderer = RenderSystem::of(world)) renderer->setRenderScale(renderScale_);
}

void FrameRatePolicy::watchMsaa(RenderSystem& renderer, float delta) {
    if (msaa_ == 0) {
        // First sight of the renderer: the top of the ladder, or the fixed count.
        renderer.setMsaa(fixedMsaa > 0 ? fixedMsaa : renderer.settings().msaaSamples);
        msaa_ = msaaTop_ = renderer.msaa();
        upWait_ = kFirstUpWait;
    }
    if (fixedMsaa > 0 || !dynamicPerformance) return;
    window_.push_back(delta);
    windowTime_ += delta;
    // A step up is judged on its first few frames first, so a device that cannot take it pays
    // for a handful of slow frames only.
    if (probe_ > 0 && window_.size() == std::size_t(probe_)) {
        probe_ = 0;
        if (const float m = median(window_); m > kSlow) return stepUpFailed(renderer, m);
    }
    if (windowTime_ < kWindowSeconds || window_.size() < kWindowFrames) return;
    const float m = median(window_), seconds = windowTime_;
    restartWindow();

    const bool slow = m > kSlow, fast = m <= kFast;
    if (trial_) {
        trial_ = false;
        if (slow) return stepUpFailed(renderer, m);
        upWait_ = kFirstUpWait;  // it held
    }
    if (slow) {
        steadyFor_ = 0;
        // Far behind, every window spent on the middle step is more slow frames.
        if (msaa_ > 1) setMsaa(renderer, m > kFar ? 1 : stepDown(msaa_), m);
        return;
    }
    steadyFor_ = fast ? steadyFor_ + seconds : 0;
    if (steadyFor_ >= upWait_ && msaa_ < msaaTop_ && renderScale_ >= 1) {
        steadyFor_ = 0;
        trial_ = true;
        probe_ = kProbeFrames;
        setMsaa(renderer, stepUp(msaa_, msaaTop_), m);
    }
}

void FrameRatePolicy::stepUpFailed(RenderSystem& renderer, float medianFrame) {
    // Back down, and a longer wait before the next try.
    upWait_ = std::min(upWait_ * 2, kLongestUpWait);
    trial_ = false;
    probe_ = 0;
    steadyFor_ = 0;
    restartWindow();
    setMsaa(renderer, stepDown(msaa_), medianFrame);
}

void FrameRatePolicy::restartWindow() {
    window_.clear();
    windowTime_ = 0;
}

void FrameRatePolicy::setMsaa(RenderSystem& renderer, int samples, float median) {
    logOnce(fmt::format("MSAA {} -> {}", msaa_, samples), fmt::format("median frame {:.1f} ms", median * 1000));
    msaa_ = samples;
    renderer.setMsaa(samples);
}

void FrameRatePolicy::logOnce(const std::string& step, const std::string& why) {
    if (std::find(logged_.begin(), logged_.end(), step) != logged_.end()) return;
    logged_.push_back(step);
    log::infof("[FRAMERATE] {} ({})", step, why);
}

}  // namespace yoink
