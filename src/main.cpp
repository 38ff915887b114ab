// yoink: the game's command line. Plays in a window, or headless for tests, bots and benches.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <unistd.h>

#include "app/game_app.h"
#include "devtools/autoplay_session.h"
#include "devtools/capture.h"
#include "devtools/capture_session.h"
#include "devtools/icon.h"
#include "devtools/register.h"
#include "engine/app/application.h"
#include "engine/app/data_lock.h"
#include "engine/app/headless_host.h"
#include "engine/app/paths.h"
#include "engine/app/settings.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/window.h"
#include "platform/crash/crash_reporter.h"
#include "platform/events/event_export.h"
#include "platform/events/event_store.h"
#include "platform/events/event_uploader.h"
#include "platform/services.h"
#include "platform/setting_rules.h"

namespace {

// Holds the command line's values, the initialisers doubling as defaults for flags left out. The
// parser keeps references to these members and writes through them, so one Options must stay in
// place until CLI11_PARSE is done.
struct Options {
    bool headless = false;
    bool windowed = false;
    bool fullscreen = false;
    bool vsync = true;
    bool noAudio = false;
    int frames = 600;
    std::string seed = "1";
    std::string dataDir, config, scene, screenshot;
    std::string size = "1280x720";
    std::string logLevel = "info";
    std::vector<std::string> settings;
    bool autoplay = false;
    int levels = 10;
    bool json = false;
    bool spend = false;
    std::string shots;
    std::string record, replay;
    int captureFrom = 1, captureTo = 10, captureLevel = 1;
    float captureSeconds = 5;
    std::string crashTest;
    std::string eventsFormat = "table", eventsSince;
    bool temporaryProfile = false;
    std::string iconDir, iconName = "yoink";
    std::vector<int> iconSizes = yoink::kIconSizes;
};

// Screens below a few dozen pixels leave the hand and cameras nothing to divide by.
constexpr int kMinSide = 32, kMaxSide = 16384;
constexpr int kMaxLevels = 1000;

// Reads a whole decimal number and succeeds only when nothing is left over: "12" gives 12, while
// "12px", an empty text and a number too large for int are refused. A refusal can still have
// changed v ("12px" leaves 12 in it), so use v only after true.
bool parseInt(std::string_view s, int& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

// Splits at the first 'x' and checks both halves: "1280x720" gives 1280 and 720, while
// "1280x720x2" fails because parseInt stops at the second 'x'. The test for a missing 'x' has to
// come first, since both cuts rest on a found position. On failure w and h may already be changed;
// main returns at once in that case.
bool parseSize(const std::string& s, int& w, int& h) {
    const auto x = s.find('x');
    return x != std::string::npos && parseInt(std::string_view(s).substr(0, x), w) &&
           parseInt(std::string_view(s).substr(x + 1), h) && w >= kMinSide && w <= kMaxSide && h >= kMinSide &&
           h <= kMaxSide;
}

// Digits only: "-1" must not wrap to 2^64-1.
bool parseSeed(const std::string& s, std::uint64_t& v) {
    // from_chars takes no sign for an unsigned type and reports overflow, so 18446744073709551615
    // passes and 18446744073709551616 is refused.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

// Hands the code back so that callers can print and leave in one `return fail(...)`. Messages go
// to stderr, which keeps stdout for reports and file lists.
int fail(int code, const std::string& message) {
    std::fprintf(stderr, "yoink: %s\n", message.c_str());
    return code;
}

}  // namespace

namespace yoink {
void applyBuildStamp();
}

// Goes from cheap checks to lasting effects: parse the flags, serve the events and icon commands,
// check size and seed, claim the data folder, merge settings, read a recording, and then build and
// load the game. One of five modes follows: capture, replay, autoplay, plain headless or window.
// Failures found here return 1 for folders, data or rendering, 2 for arguments, settings or
// recordings, and 3 when the bot or a replay loses a level or the bot stops early.
int main(int argc, char** argv) {
    CLI::App cli{"Yoink: grab, pull and throw."};
    Options o;
    cli.set_version_flag("--version", yoink::app::versionText());
    cli.add_flag("--headless", o.headless, "Run with no window and no audio");
    cli.add_flag("--windowed", o.windowed, "Play in a window (the default)");
    cli.add_flag("--fullscreen", o.fullscreen, "Play full screen");
    cli.add_flag("--vsync,!--no-vsync", o.vsync, "Wait for the display's refresh (on by default)");
    cli.add_option("--size", o.size, "Screen size, WxH (window and headless)");
    cli.add_flag("--no-audio", o.noAudio, "Play without sound");
    cli.add_option("--frames", o.frames, "Frames to run headless")->check(CLI::Range(1, 100'000'000));
    cli.add_option("--seed", o.seed, "Seed of the game's random source (0 to 18446744073709551615)");
    cli.add_option("--data-dir", o.dataDir, "Keep saves, logs and settings under this folder");
    cli.add_option("--config", o.config, "Settings file (TOML)");
    cli.add_option("--set", o.settings, "Override a setting: section.key=value");
    cli.add_option("--scene", o.scene, "Start in this scene");
    cli.add_option("--screenshot", o.screenshot, "Headless: save the last frame to this PNG");
    cli.add_flag("--autoplay", o.autoplay, "Headless: the built-in bot plays");
    cli.add_option("--levels", o.levels, "Levels the bot plays")->check(CLI::Range(1, kMaxLevels));
    cli.add_flag("--json", o.json, "Print the autoplay report as JSON");
    cli.add_flag("--spend", o.spend, "With --autoplay: the bot also buys upgrades and skins with its coins");
    cli.add_option("--shots", o.shots, "With --autoplay: save DIR/level-NN.png of each level in play");
    cli.add_option("--record", o.record, "Record this session's input to FILE (one JSON line per change)");
    cli.add_option("--replay", o.replay,
                   "Headless: play the recording FILE instead of the bot; reports like --autoplay");
    CLI::App* capture = cli.add_subcommand("capture", "Headless: save screenshots under <data dir>/capture");
    // A bare "capture" is a usage error, so once parsing succeeds one of its three subcommands has
    // been chosen.
    capture->require_subcommand(1);
    capture->fallthrough();  // the game's own options after the subcommand: capture levels --data-dir D
    CLI::App* captureLevels =
        capture->add_subcommand("levels", "One screenshot per level: LevelScreenshots/LevelN_<version>.png");
    captureLevels->add_option("--from", o.captureFrom, "First level (from 1)")->check(CLI::PositiveNumber);
    captureLevels->add_option("--to", o.captureTo, "Last level (included)")->check(CLI::PositiveNumber);
    CLI::App* captureLocales =
        capture->add_subcommand("locales", "One screenshot per language: LocaleScreenshots/XX_<version>.png");
    captureLocales->add_option("--level", o.captureLevel, "The level to show (from 1)")->check(CLI::PositiveNumber);
    CLI::App* captureFrames =
        capture->add_subcommand("frames", "The bot at play, one PNG a frame at 25 fps (and an MP4 with ffmpeg)");
    // Options climb one parent at a time: --data-dir after "capture levels" goes from levels to
    // capture and from there to the top, so both links need fallthrough.
    for (CLI::App* sub : {captureLevels, captureLocales, captureFrames}) sub->fallthrough();
    captureFrames->add_option("--seconds", o.captureSeconds, "Game seconds to capture")->check(CLI::PositiveNumber);
    cli.add_flag("--temporary-profile", o.temporaryProfile,
                 "When another yoink holds the data folder, play on a fresh temporary profile instead");
    cli.add_option("--log-level", o.logLevel, "debug, info, warning or error")
        ->check(CLI::IsMember({"debug", "info", "warning", "error", "off"}));
    // Not in the usage: crashes on purpose once the crash reporter is on, to check it end to end.
    cli.add_option("--crash-test", o.crashTest)
        ->check(CLI::IsMember({"segv", "fpe", "ill", "abort", "terminate"}))
        ->group("");
    auto* events = cli.add_subcommand("events", "List or export the event store's rows (read-only)");
    events->add_option("--format", o.eventsFormat, "table (the default), jsonl or csv")
        ->check(CLI::IsMember({"table", "jsonl", "csv"}));
    events->add_option("--since", o.eventsSince,
                       "Only rows after this row id, or at or after this ISO-8601 time (UTC)");
    events->fallthrough();  // --data-dir may come after the subcommand
    auto* icon = cli.add_subcommand("icon", "Draw the desktop icon into DIR/<N>x<N>/apps/ (the hicolor layout)");
    icon->add_option("dir", o.iconDir, "Folder to write the icons to")->required();
    icon->add_option("--sizes", o.iconSizes, "Icon sizes in pixels, comma-separated")
        ->delimiter(',')
        ->check(CLI::Range(8, 1024));
    icon->add_option("--name", o.iconName, "File name of the icons, without .png");
    // A wrong flag gets the error and the usage, on stderr, with a non-zero status.
    cli.failure_message(CLI::FailureMessage::help);
    // Returns from main itself on a wrong flag and also for --help and --version, so past this
    // line the ranges and name lists above hold.
    CLI11_PARSE(cli, argc, argv);
    yoink::applyBuildStamp();
    // Set before the checks below, because the replay test, the display test, the audio switch and
    // the ad setting all read headless.
    if (capture->parsed()) o.headless = true;
    if (!o.replay.empty() && (!o.headless || o.autoplay)) {
        std::fprintf(stderr, "yoink: --replay plays headless and instead of --autoplay\n");
        return 2;
    }
    // Equal bounds are fine: --from 3 --to 3 captures one level. With --from 12 alone the test
    // also fires, since --to then stays at 10.
    if (captureLevels->parsed() && o.captureTo < o.captureFrom) {
        std::fprintf(stderr, "yoink: capture levels: --to is before --from\n");
        return 2;
    }

    // Runs before the data folder is locked, so rows can be listed while a game holds the same
    // folder.
    if (*events) {
        // Reads the store as it is: nothing is created, logged to a file or moved aside.
        const auto state = yoink::app::Paths::resolve(o.dataDir).state;
        if (state.empty()) return fail(1, "no home folder (HOME is unset and the user has none); give --data-dir DIR");
        auto store = state / "events.db";
        // The dereference rests on the name list of --format; a format added to that list must be
        // known to exportFormat too.
        return yoink::platform::runEventsCommand(
            store, {.format = *yoink::platform::exportFormat(o.eventsFormat), .since = o.eventsSince}, std::cout,
            std::cerr);
    }

    if (*icon) {
        std::string error;
        if (!yoink::renderIcons(yoink::app::assetsDir(), o.iconDir, o.iconSizes, o.iconName, error)) {
            std::fprintf(stderr, "yoink icon: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }

    // One size for both, the one the screens are laid out for; a headless run shows what a window
    // would.
    int width = 1280, height = 720;
    // Size and seed are checked before paths.create(), so a typing mistake leaves no folders
    // behind.
    if (!parseSize(o.size, width, height))
        return fail(2, "--size takes WxH, each side " + std::to_string(kMinSide) + " to " + std::to_string(kMaxSide) +
                           ", for example 1280x720");
    std::uint64_t seed = 0;
    if (!parseSeed(o.seed, seed))
        return fail(2, "--seed takes a whole number from 0 to 18446744073709551615, not '" + o.seed + "'");
    yoink::log::setLevel(yoink::log::levelFromName(o.logLevel, yoink::log::Level::Info));
    auto paths = yoink::app::Paths::resolve(o.dataDir);
    if (!paths.create()) return fail(1, "no usable folder for the game's files (see the error above)");
    std::string lockError;
    // Held in a local declared ahead of the game and the uploader; C++ destroys locals in reverse
    // order, so the folder stays claimed until both are gone.
    auto lock = yoink::app::DataDirLock::acquire(paths.data, &lockError);
    if (!lock && o.temporaryProfile) {
        // A profile of its own, left behind in the temporary folder for the curious.
        std::string tmpl = (std::filesystem::temp_directory_path() / "yoink-profile-XXXXXX").string();
        // mkdtemp replaces the six X's in place and creates the folder, hence the writable string
        // instead of a path.
        if (!mkdtemp(tmpl.data())) return fail(1, lockError + ", and no temporary profile can be made");
        std::fprintf(stderr, "yoink: %s; playing on the temporary profile %s\n", lockError.c_str(), tmpl.c_str());
        // GameApp is given dataDir, not paths, so both must change or the game would be pointed at
        // the folder another run holds.
        o.dataDir = tmpl;
        paths = yoink::app::Paths::resolve(o.dataDir);
        if (!paths.create()) return fail(1, "no usable folder for the game's files (see the error above)");
        lock = yoink::app::DataDirLock::acquire(paths.data, &lockError);
    }
    // Catches both cases: a held folder without --temporary-profile, and a failed lock on the
    // fresh profile.
    if (!lock) return fail(1, lockError + " (--temporary-profile plays on a fresh profile instead)");
    // Opened only once the lock is held, so a run that is turned away leaves the holder's log
    // alone.
    yoink::log::openFile((paths.state / "yoink.log").string());
    yoink::app::Settings settings;
    const std::filesystem::path settingsFile =
        o.config.empty() ? paths.config / "settings.toml" : std::filesystem::path(o.config);
    if (!settings.loadFile(settingsFile))
        return fail(2, "cannot read the settings in " + settingsFile.string() + " (see above)");
    // Applied after the file, so --set wins over the same key there, and before check(), so
    // overrides are checked as well.
    for (auto& s : o.settings)
        if (!settings.setFromText(s)) return fail(2, "--set takes section.key=value, not '" + s + "'");
    // Warnings let the run go on. Errors are all printed before it ends with 2, so several
    // mistakes show up in one try.
    const yoink::app::SettingsCheck checked = settings.check(yoink::platform::settingRules());
    for (const std::string& w : checked.warnings) yoink::log::warn("settings: " + w);
    for (const std::string& e : checked.errors) std::fprintf(stderr, "yoink: %s\n", e.c_str());
    if (!checked.errors.empty()) return 2;

    if (!o.headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        return fail(2, "no display found; run with --headless to play without a window");

    // A recording is checked whole before the game starts: a broken one changes no save.
    std::vector<yoink::InputSequence> replayRecords;
    if (!o.replay.empty()) {
        yoink::RecordingFile file = yoink::readRecording(o.replay);
        if (!file.ok()) {
            std::fprintf(stderr, "yoink: %s: %s\n", o.replay.c_str(), file.error.c_str());
            return 2;
        }
        // An empty replayRecords means "no replay" further down, so a file without records has to
        // end here; otherwise the run would go on as a plain headless one.
        if (file.records.empty()) {
            std::fprintf(stderr, "yoink: %s: empty recording\n", o.replay.c_str());
            return 2;
        }
        replayRecords = std::move(file.records);
    }
    yoink::setCaptureFolder(paths.data / "capture");

    // Headless runs answer ads by themselves; windowed ones wait for the player.
    if (!settings.has("ads.headless")) settings.set("ads.headless", o.headless ? "true" : "false");
    yoink::GameApp game({.dataDir = o.dataDir,
                         .seed = seed,
                         .audio = !o.headless && !o.noAudio,
                         .settings = settings,
                         .registerMore = yoink::registerDevtoolsComponents});
    // The boot scene starts the crash reporter in its first frame, and reports an earlier run's
    // crash then. A run that crashes on purpose, or starts in another scene, starts it here.
    auto startCrashReporter = [&settings] {
        if (auto* crash = yoink::platform::services().crash) {
            crash->initialize(settings.getString("crash.app_id"));
            crash->enableExceptionHandler();
        }
    };
    if (!o.crashTest.empty()) {
        // The handler has to be on before the crash below, or nothing would catch it. The Boot
        // scene cannot do it, as no scene has started yet.
        startCrashReporter();
        yoink::platform::crashOnPurpose(o.crashTest);
    }
    // A broken template or an unwinnable level would only show in play, or never: refuse to start.
    if (!game.loadData())
        return fail(1, "the game's data in " + yoink::app::assetsDir().string() +
                           " has errors (listed above); reinstall the game or fix those files");
    // Off unless events.upload_url is set; works on its own thread and connection.
    std::unique_ptr<yoink::platform::EventUploader> uploads;
    // The uploader is handed the path of events.db rather than the store, so a store that is not
    // persistent is skipped. uploads may therefore stay null, which the attach further down tests
    // for.
    if (auto* store = yoink::platform::services().events; store && store->persistent())
        uploads = yoink::platform::EventUploader::startIfConfigured(paths.state / "events.db", settings);
    yoink::World& world = game.world();
    auto startFailed = [&] {
        return fail(1,
                    "cannot start in the scene '" + (o.scene.empty() ? world.sceneName(0) : o.scene) + "' (see above)");
    };
    if ((o.scene.empty() ? world.sceneName(0) : o.scene) != "Boot") startCrashReporter();
    if (uploads) uploads->attach(world);

    if (o.headless) {
        std::string error;
        const bool render = !o.screenshot.empty() || !o.shots.empty() || capture->parsed();
        // Null unless pictures were asked for. Uses below lean on that link: past the next check,
        // a capture or a given --screenshot implies a renderer.
        yoink::RenderSystem* renderer = render ? yoink::addHeadlessRenderer(world, width, height, &error) : nullptr;
        if (render && !renderer) {
            std::fprintf(stderr, "yoink: no headless rendering: %s\n", error.c_str());
            return 1;
        }
        if (!game.start(o.scene)) return startFailed();
        if (capture->parsed()) {
            yoink::Screen::of(world).setSize(width, height);
            renderer->setRenderScale(0.25f);  // the shots themselves draw at full scale
            // No test for frames is needed: a subcommand is required, so what is neither levels
            // nor locales is frames.
            yoink::CaptureResult r = captureLevels->parsed() ? yoink::captureLevels(world, o.captureFrom, o.captureTo)
                                     : captureLocales->parsed() ? yoink::captureLocales(world, o.captureLevel)
                                                                : yoink::captureFrames(world, o.captureSeconds);
            for (const auto& f : r.files) std::printf("%s\n", (yoink::captureFolder() / f).string().c_str());
            if (!r.ok()) std::fprintf(stderr, "yoink: capture: %s\n", r.error.c_str());
            return r.ok() ? 0 : 1;
        }
        std::unique_ptr<yoink::InputRecorder> recorder;
        // The assignment sits inside the condition, behind the test for a file name: with no
        // --record the recorder stays null and the closing lines below skip themselves.
        if (!o.record.empty() && !(recorder = yoink::startRecording(world, o.record))) {
            std::fprintf(stderr, "yoink: cannot write the recording %s\n", o.record.c_str());
            return 2;
        }
        if (!replayRecords.empty()) {
            yoink::Screen::of(world).setSize(width, height);
            auto playback = yoink::startPlayback(world, std::move(replayRecords));
            yoink::AutoplayOptions play;
            if (!o.shots.empty()) {
                std::filesystem::create_directories(o.shots);
                play.afterFrame = yoink::levelShooter(o.shots);
            }
            auto report = yoink::runReplay(world, *playback, play);
            // --screenshot: how the recording left the game.
            if (renderer && !o.screenshot.empty() && !renderer->saveScreenshot(world, o.screenshot))
                return fail(1, "cannot save the screenshot " + o.screenshot + " (see above)");
            std::fputs((o.json ? yoink::reportJson(report) + "\n" : yoink::reportText(report)).c_str(), stdout);
            // A replay is judged by lost levels alone; --levels is not passed on, so there is no
            // count to fall short of.
            return report.lost == 0 ? 0 : 3;
        }
        if (o.autoplay) {
            yoink::Screen::of(world).setSize(width, height);
            yoink::AutoplayOptions play{.levels = o.levels, .spend = o.spend};
            // Frames between the pictures need not be drawn; each picture draws its own.
            if (renderer) renderer->setDrawEveryFrame(false);
            if (!o.shots.empty()) {
                std::error_code ec;
                // An existing folder is no error for create_directories, so access() has to turn
                // away one that cannot be written. Both run before the bot starts, so a bad folder
                // does not cost a whole run.
                std::filesystem::create_directories(o.shots, ec);
                if (ec || access(o.shots.c_str(), W_OK) != 0)
                    return fail(1, "--shots: cannot write screenshots to " + o.shots + (ec ? ": " + ec.message() : ""));
                play.afterFrame = yoink::levelShooter(o.shots);
            }
            auto report = yoink::runAutoplay(world, play);
            // The comma ties both calls to the if. The recorder is declared after the game and so
            // destroyed before it; the tap is taken off the world's input while both still live.
            if (recorder) recorder->close(true), world.input().setTap(nullptr);
            // --screenshot: how the bot left the game.
            if (!o.screenshot.empty() && !renderer->saveScreenshot(world, o.screenshot))
                return fail(1, "cannot save the screenshot " + o.screenshot + " (see above)");
            // Printed before the verdict, so a run that lost or stopped early still leaves its
            // report on stdout.
            std::fputs((o.json ? yoink::reportJson(report) + "\n" : yoink::reportText(report)).c_str(), stdout);
            if (report.lost > 0) return fail(3, "the bot lost " + std::to_string(report.lost) + " level(s)");
            // With --levels 10 and 7 levels in the report the run ends with 3. The cast keeps the
            // comparison between signed numbers.
            if (static_cast<int>(report.levels.size()) < o.levels)
                return fail(3, "the bot stopped after " + std::to_string(report.levels.size()) + " of " +
                                   std::to_string(o.levels) + " levels");
            return 0;
        }
        yoink::HeadlessHost host(world);
        int ran = host.runFrames(o.frames);
        if (recorder) recorder->close(true), world.input().setTap(nullptr);
        if (renderer && !renderer->saveScreenshot(world, o.screenshot))
            return fail(1, "cannot save the screenshot " + o.screenshot + " (see above)");
        std::printf("ran %d frames headless (%.2f game seconds)\n", ran, world.time().time());
        // Running out of frames counts as success; the world's exit code matters only when the
        // game asked to quit.
        return world.quitRequested() ? world.exitCode() : 0;
    }

    yoink::WindowOptions window;
    window.width = width;
    window.height = height;
    window.fullscreen = o.fullscreen;
    window.vsync = o.vsync;
    window.shouldQuit = [&world] { return world.quitRequested(); };
    // Scenes are built now; their begin hooks run in the first frame, once the window has set
    // the real screen size.
    if (!game.start(o.scene)) return startFailed();
    std::unique_ptr<yoink::InputRecorder> recorder;
    if (!o.record.empty() && !(recorder = yoink::startRecording(world, o.record))) {
        std::fprintf(stderr, "yoink: cannot write the recording %s\n", o.record.c_str());
        return 2;
    }
    int rc = yoink::runWindowed(world, window);
    if (recorder) recorder->close(true), world.input().setTap(nullptr);
    // A non-zero result of the window run wins; otherwise the world's own exit code is passed on.
    return rc != 0 ? rc : world.exitCode();
}
