// The player's mode: the game in a window (with --autoplay, the bot plays it there).
#include <cstdio>

#include "cli/modes.h"
#include "engine/app/frame_times.h"
#include "engine/core/world.h"
#include "engine/render/window.h"

namespace yoink::cli {

int runWindow(Session& s) {
    const Options& o = s.options;
    World& world = s.world;
    // Scenes are built now; their begin hooks run in the first frame, once the window has set
    // the real screen size.
    if (Exit e = startScene(s)) return *e;
    std::unique_ptr<InputRecorder> recorder;
    if (Exit e = startRecorder(s, recorder)) return *e;
    AutoplayOptions play{.levels = o.levels, .spend = o.spend, .human = o.human};
    if (Exit e = prepareShotsDir(o, play)) return *e;
    std::optional<AutoplayDriver> bot;
    if (o.autoplay) bot.emplace(world, play);

    app::FrameClock clock;
    bool botDone = false;
    WindowOptions window{.width = o.width, .height = o.height, .fullscreen = o.fullscreen, .vsync = o.vsync};
    window.beforeFrame = [&](World&) {
        if (bot) bot->beforeFrame();
    };
    window.shouldQuit = [&] {
        clock.frameEnded(world.time().realtimeSinceStartup());
        botDone = botDone || (bot && bot->afterFrame());
        return world.quitRequested() || botDone || (o.framesGiven && clock.framesRun() >= o.frames);
    };
    clock.start(world.time().realtimeSinceStartup());
    const int rc = runWindowed(world, window);
    const Exit recorded = stopRecorder(s, recorder);
    if (rc != 0) return rc;
    if (recorded) return *recorded;
    if (bot) {
        AutoplayReport report = bot->finish();
        report.frames = clock.framesRun();
        report.frameTimes = clock.stats();
        printReport(o, report);
        if (Exit e = autoplayStatus(o, report)) return *e;
    } else if (o.json) {
        std::printf("%s\n", frameTimesJson(clock.framesRun(), clock.stats()).c_str());
    }
    return world.exitCode();
}

}  // namespace yoink::cli
