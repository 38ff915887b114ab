/*
 * Steps the world by a fixed amount, looking for a quit request before each frame.
 */
#include "engine/app/headless_host.h"

#include "engine/core/world.h"

namespace yoink {

int HeadlessHost::runFrames(int n, const std::function<void()>& afterFrame) {
    int i = 0;
    for (; i < n && !world_.quitRequested(); ++i) {
        world_.frame(step_);
        if (afterFrame) afterFrame();
    }
    return i;
}

bool HeadlessHost::runUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !world_.quitRequested(); ++i) {
        world_.frame(step_);
        // Asked only after a frame, so maxFrames of 0 gives false whatever done would say.
        if (done()) return true;
    }
    return false;
}

}  // namespace yoink
