// yoink: the game's command line. Plays in a window, or headless for tests, bots and benches.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

#include "engine/app/application.h"
#include "engine/app/headless_host.h"
#include "engine/app/paths.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"

namespace {

struct Options {
    bool headless = false;
    int frames = 600;
    std::uint64_t seed = 1;
    std::string dataDir;
    std::string logLevel = "info";
};

int runHeadless(const Options& o, yoink::World& world) {
    yoink::HeadlessHost host(world);
    int ran = host.runFrames(o.frames);
    std::printf("ran %d frames headless (%.2f game seconds)\n", ran, world.time().time());
    return yoink::app::quitRequested() ? yoink::app::exitCode() : 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Yoink: grab, pull and throw."};
    Options o;
    cli.set_version_flag("--version", yoink::app::versionText());
    cli.add_flag("--headless", o.headless, "Run with no window and no audio");
    cli.add_option("--frames", o.frames, "Frames to run headless")->check(CLI::PositiveNumber);
    cli.add_option("--seed", o.seed, "Seed of the game's random source");
    cli.add_option("--data-dir", o.dataDir, "Keep saves, logs and settings under this folder");
    cli.add_option("--log-level", o.logLevel, "debug, info, warning or error")
        ->check(CLI::IsMember({"debug", "info", "warning", "error", "off"}));
    CLI11_PARSE(cli, argc, argv);

    yoink::log::setLevel(yoink::log::levelFromName(o.logLevel, yoink::log::Level::Info));
    auto paths = yoink::app::Paths::resolve(o.dataDir);
    if (!paths.create()) return 1;
    yoink::log::openFile((paths.state / "yoink.log").string());
    auto prefs = yoink::PrefStore::open(paths.data / "prefs.db");

    yoink::World world;
    world.random().seed(o.seed);

    if (!o.headless) {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
            std::fprintf(stderr, "yoink: no display found; run with --headless\n");
            return 2;
        }
        std::fprintf(stderr, "yoink: this build has no window yet; running headless\n");
    }
    return runHeadless(o, world);
}
