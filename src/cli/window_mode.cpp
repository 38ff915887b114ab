// The player's mode: the game in a window.
#include "cli/modes.h"
#include "engine/core/world.h"
#include "engine/render/window.h"

namespace yoink::cli {

int runWindow(Session& s) {
    const Options& o = s.options;
    World& world = s.world;
    const WindowOptions window{
        .width = o.width, .height = o.height, .fullscreen = o.fullscreen, .vsync = o.vsync, .shouldQuit = [&world] {
            return world.quitRequested();
        }};
    // Scenes are built now; their begin hooks run in the first frame, once the window has set
    // the real screen size.
    if (Exit e = startScene(s)) return *e;
    std::unique_ptr<InputRecorder> recorder;
    if (Exit e = startRecorder(s, recorder)) return *e;
    const int rc = runWindowed(world, window);
    const Exit recorded = stopRecorder(s, recorder);
    if (rc != 0) return rc;
    return recorded ? *recorded : world.exitCode();
}

}  // namespace yoink::cli
