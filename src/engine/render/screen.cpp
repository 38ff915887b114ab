/*
 * Finds or adds a world's Screen and stores its size; setSize(0, -5) gives 1 by 1.
 */
#include "engine/render/screen.h"

#include <algorithm>

namespace yoink {

Screen& Screen::of(World& world) {
    if (Screen* s = world.subsystem<Screen>()) return *s;
    return world.addSubsystem<Screen>();
}

void Screen::setSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

}  // namespace yoink
