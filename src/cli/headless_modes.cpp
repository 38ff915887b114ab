// The modes that play with no window: capture, replay, the bot and plain frames.
#include <cstdio>

#include "cli/modes.h"
#include "devtools/capture.h"
#include "devtools/capture_session.h"
#include "engine/app/frame_times.h"
#include "engine/app/headless_host.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"

namespace yoink::cli {

namespace {

// A renderer when the run draws (null otherwise), the first scene, and the screen at --size,
// as a window gives it.
Exit startHeadless(Session& s, RenderSystem*& renderer) {
    const Options& o = s.options;
    // Replay, autoplay and plain runs without pictures get a null renderer, so their code must
    // test it. Capture mode makes this true, which is why runCapture uses the pointer without a
    // test.
    const bool render = !o.screenshot.empty() || !o.shots.empty() || o.mode == Mode::Capture;
    std::string error;
    renderer = render ? addHeadlessRenderer(s.world, o.width, o.height, &error) : nullptr;
    if (render && !renderer) return fail(1, "no headless rendering: " + error);
    if (Exit e = startScene(s)) return e;
    Screen::of(s.world).setSize(o.width, o.height);
    return {};
}

// --screenshot: how the run left the game.
Exit saveScreenshot(Session& s, RenderSystem* renderer) {
    const std::string& path = s.options.screenshot;
    // Having no renderer or no path counts as success, so callers can call this after any run.
    if (!renderer || path.empty() || renderer->saveScreenshot(s.world, path)) return {};
    return fail(1, "cannot save the screenshot " + path + " (see above)");
}

}  // namespace

int runCapture(Session& s) {
    RenderSystem* renderer = nullptr;
    if (Exit e = startHeadless(s, renderer)) return *e;
    renderer->setRenderScale(0.25f);  // the shots themselves draw at full scale
    const Options& o = s.options;
    CaptureResult r = o.capture == CaptureKind::Levels    ? captureLevels(s.world, o.captureFrom, o.captureTo)
                      : o.capture == CaptureKind::Locales ? captureLocales(s.world, o.captureLevel)
                                                          : captureFrames(s.world, o.captureSeconds);
    // Paths go to stdout and the error to stderr, so a capture that failed partway still lists the
    // files its result holds, and a script can read them unmixed.
    for (const auto& f : r.files) std::printf("%s\n", (captureFolder() / f).string().c_str());
    if (!r.ok()) std::fprintf(stderr, "yoink: capture: %s\n", r.error.c_str());
    return r.ok() ? 0 : 1;
}

int runReplay(Session& s, std::vector<InputSequence> records) {
    RenderSystem* renderer = nullptr;
    std::unique_ptr<InputRecorder> recorder;
    if (Exit e = startHeadless(s, renderer)) return *e;
    if (Exit e = startRecorder(s, recorder)) return *e;
    auto playback = startPlayback(s.world, std::move(records));
    AutoplayOptions play;
    if (Exit e = prepareShotsDir(s.options, play)) return *e;
    // The qualifier picks the function of the enclosing namespace, which takes the world and the
    // playback, over this one of the same name.
    const AutoplayReport report = yoink::runReplay(s.world, *playback, play);
    // A recorder failure is kept, not returned at once, so the screenshot and the report still
    // come out. The order of the returns sets the status: a failed screenshot first (and no
    // report), then the recorder, then 3 for a lost level. With two levels lost and a failed
    // recording, the recorder's code wins.
    const Exit recorded = stopRecorder(s, recorder);
    if (Exit e = saveScreenshot(s, renderer)) return *e;
    printReport(s.options, report);
    if (recorded) return *recorded;
    return report.lost == 0 ? 0 : 3;
}

int runAutoplay(Session& s) {
    const Options& o = s.options;
    RenderSystem* renderer = nullptr;
    std::unique_ptr<InputRecorder> recorder;
    if (Exit e = startHeadless(s, renderer)) return *e;
    if (Exit e = startRecorder(s, recorder)) return *e;
    AutoplayOptions play{.levels = o.levels, .spend = o.spend, .human = o.human};
    // Frames between the pictures need not be drawn; each picture draws its own.
    if (renderer) renderer->setDrawEveryFrame(false);
    // Comes before the bot starts, so a failure with the shots folder ends the run with no level
    // played.
    if (Exit e = prepareShotsDir(o, play)) return *e;
    const AutoplayReport report = yoink::runAutoplay(s.world, play);
    const Exit recorded = stopRecorder(s, recorder);
    if (Exit e = saveScreenshot(s, renderer)) return *e;
    printReport(o, report);
    if (recorded) return *recorded;
    // An empty result means nothing to complain of and becomes 0. It is asked last, so a
    // screenshot or recorder failure hides it.
    return autoplayStatus(o, report).value_or(0);
}

int runFrames(Session& s) {
    RenderSystem* renderer = nullptr;
    std::unique_ptr<InputRecorder> recorder;
    if (Exit e = startHeadless(s, renderer)) return *e;
    if (Exit e = startRecorder(s, recorder)) return *e;
    HeadlessHost host(s.world);
    app::FrameClock clock;
    const Time& time = s.world.time();
    // Started after the scene and the recorder, right before the first frame, so their setup time
    // does not count as part of that frame. Both ends use real time, not game time, since the
    // clock measures how long frames take to run.
    clock.start(time.realtimeSinceStartup());
    const int ran = host.runFrames(s.options.frames, [&] { clock.frameEnded(time.realtimeSinceStartup()); });
    const Exit recorded = stopRecorder(s, recorder);
    if (Exit e = saveScreenshot(s, renderer)) return *e;
    if (recorded) return *recorded;
    if (s.options.json) std::printf("%s\n", frameTimesJson(ran, clock.stats()).c_str());
    else std::printf("ran %d frames headless (%.2f game seconds)\n", ran, s.world.time().time());
    // A quit asked for during the run brings its own exit code; reaching the frame count without
    // one is a success.
    return s.world.quitRequested() ? s.world.exitCode() : 0;
}

}  // namespace yoink::cli
