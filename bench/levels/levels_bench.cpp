// bench_levels [levels] [seed] [runs]: the autoplay bot plays the first `levels` levels (30, every
// authored one) from a fresh save, headless, with the settings `yoink --headless --autoplay` uses (ads on) and no
// renderer, `runs` times (3). Prints per level the median and 99th percentile cost of a frame
// (World::frame: game logic + physics) over the frames the level was in play, then the whole
// run's simulated-to-wall-time ratio; with several runs, each figure is the median over them.
// Screen 1280x720, as a window.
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
double median(std::vector<double> v) { return percentile(std::move(v), 0.5); }

struct Run {
    yoink::AutoplayReport report;
    std::map<int, std::vector<double>> frameMicros;  // level index -> frame costs in play
};

bool play(int levels, std::uint64_t seed, Run& run) {
    yoink::app::Settings settings;
    settings.set("ads.headless", "true");  // what the command line sets for a headless run
    auto dir = std::filesystem::temp_directory_path() / ("yoink-bench-levels-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        yoink::GameApp game({.dataDir = dir, .seed = seed, .settings = settings});
        game.loadData();
        if (!game.start()) return false;
        yoink::World& world = game.world();
        yoink::Screen::of(world).setSize(1280, 720);

        using Clock = std::chrono::steady_clock;
        Clock::time_point t0;
        yoink::AutoplayOptions o{.levels = levels};
        o.beforeFrame = [&](yoink::World&) { t0 = Clock::now(); };
        o.afterFrame = [&](yoink::World&) {
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            yoink::GameManager* gm = yoink::GameManager::Instance();
            if (gm && gm->currentState() == yoink::GameState::Playing) run.frameMicros[gm->levelIndex()].push_back(us);
        };
        run.report = yoink::runAutoplay(world, o);
    }
    std::filesystem::remove_all(dir);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int levels = argc > 1 ? std::atoi(argv[1]) : 30;
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    yoink::log::setLevel(yoink::log::Level::Off);
    std::vector<Run> all(static_cast<std::size_t>(runs));
    for (Run& r : all)
        if (!play(levels, seed, r)) return 1;

    const yoink::AutoplayReport& first = all.front().report;
    std::printf("bot over %d levels, seed %llu, frames of 1/60 s, ads on, no renderer, median of %d runs\n", levels,
                static_cast<unsigned long long>(seed), runs);
    std::printf("%-6s %-5s %8s %8s %10s %10s\n", "level", "won", "seconds", "frames", "median us", "p99 us");
    double worstP99 = 0;
    for (const auto& l : first.levels) {
        std::vector<double> med, p99;
        for (const Run& r : all) {
            auto it = r.frameMicros.find(l.index);
            const std::vector<double> none;
            const auto& v = it == r.frameMicros.end() ? none : it->second;
            med.push_back(percentile(v, 0.5));
            p99.push_back(percentile(v, 0.99));
        }
        const auto it = all.front().frameMicros.find(l.index);
        const std::size_t frames = it == all.front().frameMicros.end() ? 0 : it->second.size();
        worstP99 = std::max(worstP99, median(p99));
        std::printf("%-6d %-5s %8.1f %8zu %10.1f %10.1f\n", l.index + 1, l.won ? "yes" : "no", l.seconds, frames,
                    median(med), median(p99));
    }
    std::vector<double> ratios, walls;
    for (const Run& r : all) {
        ratios.push_back(r.report.wallSeconds > 0 ? r.report.gameSeconds / r.report.wallSeconds : 0.0);
        walls.push_back(r.report.wallSeconds);
    }
    std::printf("state %s; worst level p99 %.1f us\n", first.stateHash.c_str(), worstP99);
    std::printf("whole run: %.1f game s in %.2f wall s, %.0fx real time\n", first.gameSeconds, median(walls),
                median(ratios));
    return first.lost == 0 ? 0 : 3;
}
