#pragma once
// The screen the game sees: its size in pixels (drawable pixels on HiDPI displays), which the
// cameras' screen-point maths and the screen-space UI read. The window host and the headless
// renderer keep it current; pure logic tests can set it by hand.
#include "engine/core/math.h"
#include "engine/core/world.h"

namespace yoink {

class Screen final : public Subsystem {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    // The world's screen, created with the default size on first use.
    static Screen& of(World& world);

    int width() const { return width_; }
    int height() const { return height_; }
    Vec2 size() const { return {float(width_), float(height_)}; }
    // Sizes below 1 are raised to 1.
    void setSize(int width, int height);

    void run(Phase, World&) override {}

private:
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
};

}  // namespace yoink
