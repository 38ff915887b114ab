/*
 * Turns the command line into one Options record in four steps: declare, parse, choose the mode,
 * check. CLI11 holds references to the record's fields and writes the values there as it parses;
 * modeOf then reduces flags and subcommands to a single Mode. check comes last because it depends
 * on that mode, and it also converts the values kept as text, such as the size and the seed. An
 * empty Exit means carry on; one with a value is the status to end with.
 */
#include "cli/options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>

#include "devtools/icon.h"
#include "engine/app/application.h"

namespace yoink::cli {

namespace {

// Screens below a few dozen pixels leave the hand and cameras nothing to divide by.
constexpr int kMinSide = 32, kMaxSide = 16384;
constexpr int kMaxLevels = 1000;

// The CLI::App in parse owns these subcommands, so the pointers are good only while it lives.
struct CaptureCommands {
    CLI::App *capture, *levels, *locales, *frames;
};

// Each option is bound to a field of o by reference, so o must outlive the parsing, and a field
// whose option is absent keeps the value it came with.
void addPlayOptions(CLI::App& cli, Options& o) {
    cli.set_version_flag("--version", app::versionText());
    cli.add_flag("--headless", o.headless, "Run with no window and no audio");
    cli.add_flag("--windowed", o.windowed, "Play in a window (the default)");
    cli.add_flag("--fullscreen", o.fullscreen, "Play full screen");
    // The exclamation mark makes --no-vsync store false in the same field.
    cli.add_flag("--vsync,!--no-vsync", o.vsync, "Wait for the display's refresh (on by default)");
    cli.add_option("--size", o.size, "Screen size, WxH (window and headless)");
    cli.add_flag("--no-audio", o.noAudio, "Play without sound");
    cli.add_option("--frames", o.frames, "Frames to run (headless 600 by default; a window stops after them too)")
        ->check(CLI::Range(1, 100'000'000));
    // Kept as text so that check can convert it with parseWhole, which refuses signs and trailing
    // characters.
    cli.add_option("--seed", o.seedText, "Seed of the game's random source (0 to 18446744073709551615)");
    cli.add_option("--data-dir", o.dataDir, "Keep saves, logs and settings under this folder");
    cli.add_option("--config", o.config, "Settings file (TOML)");
    cli.add_option("--set", o.settings, "Override a setting: section.key=value");
    cli.add_option("--scene", o.scene, "Start in this scene");
    cli.add_option("--screenshot", o.screenshot, "Headless: save the last frame to this PNG");
    cli.add_flag("--autoplay", o.autoplay, "The built-in bot plays (headless, or in a window)");
    cli.add_option("--levels", o.levels, "Levels the bot plays")->check(CLI::Range(1, kMaxLevels));
    cli.add_flag("--json", o.json, "Print the autoplay report, or the frame times of a --frames run, as JSON");
    cli.add_flag("--spend", o.spend, "With --autoplay: the bot also buys upgrades and skins with its coins");
    cli.add_flag("--human", o.human,
                 "With --autoplay: the bot plays each first attempt like a person (reaction time, aim error, "
                 "drag speed, only what the screen shows); the report adds each level's first-attempt result "
                 "and time to the first enemy at the hand");
    cli.add_option("--shots", o.shots, "With --autoplay: save DIR/level-NN.png of each level in play");
    cli.add_option("--record", o.record, "Record this session's input to FILE (one JSON line per change)");
    cli.add_option("--replay", o.replay,
                   "Headless: play the recording FILE instead of the bot; reports like --autoplay");
}

CaptureCommands addCaptureCommands(CLI::App& cli, Options& o) {
    CLI::App* capture = cli.add_subcommand("capture", "Headless: save screenshots under <data dir>/capture");
    // A bare "capture" is an error: one of levels, locales or frames must follow.
    capture->require_subcommand(1);
    capture->fallthrough();  // the game's own options after the subcommand: capture levels --data-dir D
    CLI::App* levels =
        capture->add_subcommand("levels", "One screenshot per level: LevelScreenshots/LevelN_<version>.png");
    // Each bound is tested alone here; their order needs both values, so check compares them after
    // parsing.
    levels->add_option("--from", o.captureFrom, "First level (from 1)")->check(CLI::PositiveNumber);
    levels->add_option("--to", o.captureTo, "Last level (included)")->check(CLI::PositiveNumber);
    CLI::App* locales =
        capture->add_subcommand("locales", "One screenshot per language: LocaleScreenshots/XX_<version>.png");
    locales->add_option("--level", o.captureLevel, "The level to show (from 1)")->check(CLI::PositiveNumber);
    CLI::App* frames =
        capture->add_subcommand("frames", "The bot at play, one PNG a frame at 25 fps (and an MP4 with ffmpeg)");
    // Fallthrough passes an unknown option up one parent at a time, so the inner commands need it
    // as well as capture: in "capture levels --size 640x480", --size climbs from levels to capture
    // to the main app.
    for (CLI::App* sub : {levels, locales, frames}) sub->fallthrough();
    frames->add_option("--seconds", o.captureSeconds, "Game seconds to capture")->check(CLI::PositiveNumber);
    return {capture, levels, locales, frames};
}

void addProfileOptions(CLI::App& cli, Options& o) {
    cli.add_flag("--temporary-profile", o.temporaryProfile,
                 "When another yoink holds the data folder, play on a fresh temporary profile instead");
    cli.add_option("--log-level", o.logLevel, "debug, info, warning or error")
        ->check(CLI::IsMember({"debug", "info", "warning", "error", "off"}));
    // Not in the usage: crashes on purpose once the crash reporter is on, to check it end to end.
    cli.add_option("--crash-test", o.crashTest)
        ->check(CLI::IsMember({"segv", "fpe", "ill", "abort", "terminate"}))
        ->group("");
    // Not in the usage either: with --crash-test, the crash comes at that frame of that level's
    // first attempt instead of at the start, for checking a crash's replay.
    cli.add_option("--crash-frame", o.crashFrame)->group("");
}

CLI::App* addEventsCommand(CLI::App& cli, Options& o) {
    auto* events = cli.add_subcommand("events", "List or export the event store's rows (read-only)");
    events->add_option("--format", o.eventsFormat, "table (the default), jsonl or csv")
        ->check(CLI::IsMember({"table", "jsonl", "csv"}));
    // Stays text here, since it can be either a row id or a time.
    events->add_option("--since", o.eventsSince,
                       "Only rows after this row id, or at or after this ISO-8601 time (UTC)");
    events->fallthrough();  // --data-dir may come after the subcommand
    return events;
}

CLI::App* addIconCommand(CLI::App& cli, Options& o) {
    auto* icon = cli.add_subcommand("icon", "Draw the desktop icon into DIR/<N>x<N>/apps/ (the hicolor layout)");
    icon->add_option("dir", o.iconDir, "Folder to write the icons to")->required();
    // Set before parsing as the default. A list given with --sizes replaces it whole: "16,32"
    // leaves just those two, and the range check applies to each number.
    o.iconSizes = kIconSizes;
    icon->add_option("--sizes", o.iconSizes, "Icon sizes in pixels, comma-separated")
        ->delimiter(',')
        ->check(CLI::Range(8, 1024));
    icon->add_option("--name", o.iconName, "File name of the icons, without .png");
    return icon;
}

// The order decides when several apply. Subcommands win over flags, and --replay is tested before
// --headless so that a replay without --headless still becomes Mode::Replay, for check to refuse
// with its own message. --autoplay in a window stays Mode::Window; the flag alone tells that mode
// to use the bot.
Mode modeOf(const Options& o, const CLI::App& events, const CLI::App& icon, const CaptureCommands& capture) {
    if (events) return Mode::Events;
    if (icon) return Mode::Icon;
    if (capture.capture->parsed()) return Mode::Capture;
    if (!o.replay.empty()) return Mode::Replay;
    if (!o.headless) return Mode::Window;
    return o.autoplay ? Mode::Autoplay : Mode::Frames;
}

// The whole text or nothing. An unsigned one takes digits only: "-1" must not wrap to 2^64-1.
template <class T>
bool parseWhole(std::string_view s, T& v) {
    // from_chars stops at the first character it cannot use, so the end pointer must be tested
    // too: "12x" converts to 12 but stops short and is refused. A number too large for T sets ec.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

// "1280x720" splits at index 4 into 1280 and 720. The split is at the first x, so "1280x720x2"
// leaves "720x2", which parseWhole refuses. The npos test must come first: npos + 1 wraps to 0 and
// would read the whole text as the height. On failure w may already be written.
bool parseSize(const std::string& s, int& w, int& h) {
    const auto x = s.find('x');
    return x != std::string::npos && parseWhole(std::string_view(s).substr(0, x), w) &&
           parseWhole(std::string_view(s).substr(x + 1), h) && w >= kMinSide && w <= kMaxSide && h >= kMinSide &&
           h <= kMaxSide;
}

// What CLI11 cannot say: options that exclude each other, and the values of their own syntax.
Exit check(Options& o, bool captureLevels) {
    // This and the next two tests run in every mode, before the early return for events and icon.
    // Capture has had headless set by parse already.
    if (!o.replay.empty() && (!o.headless || o.autoplay))
        return fail(2, "--replay plays headless and instead of --autoplay");
    if (o.human && !o.autoplay) return fail(2, "--human is a way for --autoplay to play");
    // Equal bounds pass and mean a single level.
    if (captureLevels && o.captureTo < o.captureFrom) return fail(2, "capture levels: --to is before --from");
    if (o.mode == Mode::Events || o.mode == Mode::Icon) return {};  // they read nothing else
    if (!parseSize(o.size, o.width, o.height))
        return fail(2, "--size takes WxH, each side " + std::to_string(kMinSide) + " to " + std::to_string(kMaxSide) +
                           ", for example 1280x720");
    // Default texts go through this and the size test too, since this is where seed, width and
    // height get their values. Events and icon runs return earlier and leave them as they were.
    if (!parseWhole(o.seedText, o.seed))
        return fail(2, "--seed takes a whole number from 0 to 18446744073709551615, not '" + o.seedText + "'");
    // "3:120" means level 3, frame 120. The missing-colon test stands before the two conversions
    // because they cut the text at that position.
    if (!o.crashFrame.empty()) {
        const auto colon = o.crashFrame.find(':');
        if (o.crashTest.empty() || colon == std::string::npos ||
            !parseWhole(std::string_view(o.crashFrame).substr(0, colon), o.crashLevel) ||
            !parseWhole(std::string_view(o.crashFrame).substr(colon + 1), o.crashLevelFrame) || o.crashLevel < 1 ||
            o.crashLevelFrame < 1)
            return fail(2, "--crash-frame takes LEVEL:FRAME (both from 1), with --crash-test");
    }
    return {};
}

}  // namespace

Exit parse(int argc, char** argv, Options& o) {
    CLI::App cli{"Yoink: grab, pull and throw."};
    addPlayOptions(cli, o);
    const CaptureCommands capture = addCaptureCommands(cli, o);
    addProfileOptions(cli, o);
    CLI::App* events = addEventsCommand(cli, o);
    CLI::App* icon = addIconCommand(cli, o);
    // A wrong flag gets the error and the usage, on stderr, with a non-zero status.
    cli.failure_message(CLI::FailureMessage::help);
    // The macro returns from parse with CLI11's status on any parse exception. --help and
    // --version arrive the same way, with status 0.
    CLI11_PARSE(cli, argc, argv);
    // Tells an explicit --frames from the default: "--frames 600" counts as given even if the
    // field already held 600.
    o.framesGiven = cli.get_option("--frames")->count() > 0;
    o.mode = modeOf(o, *events, *icon, capture);
    // Capture implies --headless, which runGame reads to switch off audio and let ads answer
    // themselves. It has to be set before check, which tests it.
    if (capture.capture->parsed()) o.headless = true;
    // Without the capture command this falls to Frames, which has no meaning unless the mode is
    // Capture.
    o.capture = capture.levels->parsed()    ? CaptureKind::Levels
                : capture.locales->parsed() ? CaptureKind::Locales
                                            : CaptureKind::Frames;
    return check(o, capture.levels->parsed());
}

// Hands the code back so that a caller can print and leave in one return statement, whether it
// returns an int or an Exit.
int fail(int code, const std::string& message) {
    std::fprintf(stderr, "yoink: %s\n", message.c_str());
    return code;
}

}  // namespace yoink::cli
