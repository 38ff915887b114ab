// bench_levels [levels] [seed]: the autoplay bot plays the first `levels` levels (30, every authored one) from a fresh
// save, headless and without a renderer, so a frame is game logic + physics. Prints per level the
// median and 99th percentile frame cost over the frames the level was in play, then the whole
// run's simulated-to-wall-time ratio. Screen 1280x720, as a window.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

#include "app/game_app.h"
#include "devtools/autoplay_session.h"
#include "engine/app/settings.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/screen.h"
#include "game/game_manager.h"

namespace {

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
    const int levels = argc > 1 ? std::atoi(argv[1]) : 30;
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    yoink::log::setLevel(yoink::log::Level::Error);
    // No native ad cards: at 1280x720 they cover the win screen's buttons, and the frames
    // measured here are the level's, not the screens'.
    yoink::app::Settings settings;
    settings.set("ads.fill_rate", "0");
    auto dir = std::filesystem::temp_directory_path() / ("yoink-bench-levels-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);

    std::map<int, std::vector<double>> frameMicros;  // level index -> frame costs in play
    yoink::AutoplayReport report;
    {
        yoink::GameApp game({.dataDir = dir, .seed = seed, .settings = settings});
        game.loadData();
        if (!game.start()) return 1;
        yoink::World& world = game.world();
        yoink::Screen::of(world).setSize(1280, 720);

        using Clock = std::chrono::steady_clock;
        Clock::time_point t0;
        yoink::AutoplayOptions o{.levels = levels};
        o.beforeFrame = [&](yoink::World&) { t0 = Clock::now(); };
        o.afterFrame = [&](yoink::World&) {
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            yoink::GameManager* gm = yoink::GameManager::Instance();
            if (gm && gm->currentState() == yoink::GameState::Playing) frameMicros[gm->levelIndex()].push_back(us);
        };
        report = yoink::runAutoplay(world, o);
    }
    std::filesystem::remove_all(dir);

    std::printf("bot over %d levels, seed %llu, frames of 1/60 s, no renderer\n", levels,
                static_cast<unsigned long long>(seed));
    std::printf("%-6s %-5s %8s %8s %10s %10s\n", "level", "won", "seconds", "frames", "median us", "p99 us");
    for (const auto& l : report.levels) {
        const auto& v = frameMicros[l.index];
        std::printf("%-6d %-5s %8.1f %8zu %10.1f %10.1f\n", l.index + 1, l.won ? "yes" : "no", l.seconds, v.size(),
                    percentile(v, 0.5), percentile(v, 0.99));
    }
    std::printf("whole run: %.1f game s in %.2f wall s, %.0fx real time\n", report.gameSeconds, report.wallSeconds,
                report.wallSeconds > 0 ? report.gameSeconds / report.wallSeconds : 0.0);
    return report.lost == 0 ? 0 : 3;
}
