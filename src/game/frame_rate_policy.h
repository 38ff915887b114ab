#pragma once
// Measures the frame rate over short windows and lowers the render scale when the device falls
// behind: below 30 fps half resolution, below 40 three quarters, else full.
namespace yoink {

class World;

class FrameRatePolicy {
public:
    bool dynamicPerformance = true;  // off: the scale stays where it is
    float updateRate = 0.25f;        // windows per second

    // Once per frame with the frame's delta.
    void frame(World& world, float deltaTime);

    float fps() const { return fps_; }
    // The render scale chosen last (1 until the first window closes).
    float renderScale() const { return renderScale_; }

private:
    void choose(World& world);

    int frames_ = 0;
    float elapsed_ = 0;
    float fps_ = 0;
    float renderScale_ = 1;
};

}  // namespace yoink
