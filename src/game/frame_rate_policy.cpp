/*
 * Counts frames until the elapsed time passes one window, then works out the rate and, if allowed,
 * sets the renderer's scale from it.
 */
#include "game/frame_rate_policy.h"

#include "engine/render/render_system.h"

namespace yoink {

void FrameRatePolicy::frame(World& world, float deltaTime) {
    frames_ += 1;
    elapsed_ += deltaTime;
    // At the default 0.25 a window lasts 4 seconds; 100 frames in just over that give about 25
    // fps, hence scale 0.5.
    if (1.0f / updateRate < elapsed_) {
        fps_ = static_cast<float>(frames_) / elapsed_;
        frames_ = 0;
        elapsed_ -= 1.0f / updateRate;
        choose(world);
    }
}

void FrameRatePolicy::choose(World& world) {
    if (!dynamicPerformance) return;
    renderScale_ = fps_ < 30 ? 0.5f : fps_ < 40 ? 0.75f : 1.0f;
    if (RenderSystem* renderer = RenderSystem::of(world)) renderer->setRenderScale(renderScale_);
}

}  // namespace yoink
