#include "cli/game_run.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "cli/modes.h"
#include "cli/profile.h"
#include "devtools/capture.h"
#include "devtools/register.h"
#include "engine/app/application.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "platform/crash/crash_reporter.h"
#include "platform/events/event_store.h"
#include "platform/events/event_uploader.h"
#include "platform/services.h"

namespace yoink::cli {

namespace {

// A recording is checked whole before the game starts: a broken one changes no save.
Exit readReplay(const Options& o, std::vector<InputSequence>& records) {
    if (o.replay.empty()) return {};
    RecordingFile file = readRecording(o.replay);
    if (!file.ok()) return fail(2, o.replay + ": " + file.error);
    if (file.records.empty()) return fail(2, o.replay + ": empty recording");
    records = std::move(file.records);
    return {};
}

// The boot scene starts the crash reporter in its first frame, and reports an earlier run's
// crash then. A run that crashes on purpose, or starts in another scene, starts it here.
void startCrashReporter(const app::Settings& settings) {
    if (auto* crash = platform::services().crash) {
        crash->initialize(settings.getString("crash.app_id"));
        crash->enableExceptionHandler();
    }
}

// What a crash report of this run needs to name the command that replays it: the seed, the
// build, and the options besides the input that shape play. Secrets stay out (the attribution
// key, an upload URL that may carry a token); they change nothing in play.
platform::ReplayContext replayContext(const Options& o, const app::Settings& settings) {
    platform::ReplayContext c{.seed = o.seedText, .revision = app::versionText(), .args = {}};
    for (const auto& [key, value] : settings.values())
        if (key != "attribution.api_key" && key != "events.upload_url" && key != "crash.app_id")
            c.args.insert(c.args.end(), {"--set", key + "=" + value});
    if (o.size != "1280x720") c.args.insert(c.args.end(), {"--size", o.size});
    if (!o.crashFrame.empty())
        c.args.insert(c.args.end(), {"--crash-test", o.crashTest, "--crash-frame", o.crashFrame});
    return c;
}

// Off unless events.upload_url is set; works on its own thread and connection.
std::unique_ptr<platform::EventUploader> startUploads(const app::Paths& paths, const app::Settings& settings) {
    auto* store = platform::services().events;
    if (!store || !store->persistent()) return nullptr;
    return platform::EventUploader::startIfConfigured(paths.state / "events.db", settings);
}

int runMode(Session& s, std::vector<InputSequence> replay) {
    switch (s.options.mode) {
        case Mode::Capture: return runCapture(s);
        case Mode::Replay: return runReplay(s, std::move(replay));
        case Mode::Autoplay: return runAutoplay(s);
        case Mode::Frames: return runFrames(s);
        default: return runWindow(s);
    }
}

// A run with no window ends with its progress saved, or says so: a full disk must not pass for a
// good run (status 4, unless the mode already failed).
int checkSaved(int status) {
    PrefStore* prefs = platform::services().prefs;
    if (!prefs || prefs->saved()) return status;
    const int code = fail(4, "this run's progress could not be saved in " + prefs->path().string() +
                                 " (see the warning above); it is lost when the game closes");
    return status != 0 ? status : code;
}

}  // namespace

int runGame(Options& o) {
    Profile profile;
    if (Exit e = openProfile(o, profile)) return *e;
    app::Settings settings;
    if (Exit e = loadSettings(o, profile.paths, settings)) return *e;
    if (o.mode == Mode::Window && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        return fail(2, "no display found; run with --headless to play without a window");
    std::vector<InputSequence> replay;
    if (Exit e = readReplay(o, replay)) return *e;
    setCaptureFolder(profile.paths.data / "capture");

    // Headless runs answer ads by themselves; windowed ones wait for the player.
    if (!settings.has("ads.headless")) settings.set("ads.headless", o.headless ? "true" : "false");
    GameApp game({.dataDir = o.dataDir,
                  .seed = o.seed,
                  .audio = !o.headless && !o.noAudio,
                  .settings = settings,
                  .registerMore = registerDevtoolsComponents});
    if (auto* crash = platform::services().crash) crash->setReplayContext(replayContext(o, settings));
    if (!o.crashTest.empty() && o.crashFrame.empty()) {
        startCrashReporter(settings);
        platform::crashOnPurpose(o.crashTest);
    }
    // A broken template or an unwinnable level would only show in play, or never: refuse to start.
    if (!game.loadData())
        return fail(1, "the game's data in " + app::assetsDir().string() +
                           " has errors (listed above); reinstall the game or fix those files");
    const std::unique_ptr<platform::EventUploader> uploads = startUploads(profile.paths, settings);
    Session s{o, game, game.world()};
    if (firstScene(s) != "Boot") startCrashReporter(settings);
    if (uploads) uploads->attach(s.world);
    const int status = runMode(s, std::move(replay));
    return o.mode == Mode::Window ? status : checkSaved(status);
}

}  // namespace yoink::cli
