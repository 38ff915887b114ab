// bench_levels [levels] [seed] [runs]: the autoplay bot plays the first `levels` levels (30, every
// authored one) from a fresh save, headless, with the settings `yoink --headless --autoplay` uses (ads on) and no
// renderer, `runs` times (3). Prints per level the median and 99th percentile cost of a frame
// (World::frame: game logic + physics, in thread CPU time) over the frames the level was in play, and the cost of
// its first frame (the one where its scene begins and spawns its enemies), then the whole run's simulated-to-wall-time
// ratio; with several runs, each figure is the median over them.
// The same is measured with ads off (a fill rate of 0), each such run right after an ads-on
// one so machine noise hits both, and summed up on the last lines. Screen 1280x720, as a window.
// Pin it to an idle core (taskset -c N) on a shared machine.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

#include "app/game_app.h"
#include "devtools/autoplay_session.h"
#include "engine/app/settings.h"
#include "engine/core/cpu_clock.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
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
    double cpuSeconds = 0;                            // of the whole autoplay
    std::map<int, std::vector<double>> frameMicros;   // level index -> frame costs in play
    std::map<int, std::vector<double>> bulletMicros;  // level index -> Bullet's own step within each
    std::map<int, double> firstMicros;                // level index -> its first frame
};

bool play(int levels, std::uint64_t seed, bool ads, Run& run) {
    yoink::app::Settings settings;
    settings.set("ads.headless", "true");  // what the command line sets for a headless run
    if (!ads) settings.set("ads.fill_rate", "0");
    auto dir = std::filesystem::temp_directory_path() / ("yoink-bench-levels-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        yoink::GameApp game({.dataDir = dir, .seed = seed, .settings = settings});
        game.loadData();
        if (!game.start()) return false;
        yoink::World& world = game.world();
        yoink::Screen::of(world).setSize(1280, 720);
        yoink::PhysicsWorld& physics = yoink::PhysicsWorld::of(world);
        physics.measureSimulation(true);

        double t0 = 0;
        const double cpu0 = yoink::threadCpuMicros();
        yoink::AutoplayOptions o{.levels = levels};
        o.beforeFrame = [&](yoink::World&) {
            physics.takeSimulationMicros();
            t0 = yoink::threadCpuMicros();
        };
        o.afterFrame = [&](yoink::World&) {
            const double us = yoink::threadCpuMicros() - t0;
            const double bullet = physics.takeSimulationMicros();
            yoink::GameManager* gm = yoink::GameManager::Instance();
            // A level's scene begins in the start state: the first such frame of a level spawns it.
            if (gm && gm->currentState() == yoink::GameState::Start) run.firstMicros.try_emplace(gm->levelIndex(), us);
            if (gm && gm->currentState() == yoink::GameState::Playing) {
                run.frameMicros[gm->levelIndex()].push_back(us);
                run.bulletMicros[gm->levelIndex()].push_back(bullet);
            }
        };
        run.report = yoink::runAutoplay(world, o);
        run.cpuSeconds = (yoink::threadCpuMicros() - cpu0) * 1e-6;
    }
    std::filesystem::remove_all(dir);
    return true;
}

// Per level, the median over runs of each run's median and p99 frame cost, and of the p99 of
// Bullet's own step within a frame (what no change of ours can take below); the worst of each.
struct LevelFigures {
    double median = 0, p99 = 0, bulletP99 = 0, first = 0;
};
struct Summary {
    std::vector<LevelFigures> levels;
    double worstP99 = 0, worstBulletP99 = 0, ratio = 0, wall = 0, cpuRatio = 0;
};

const std::vector<double>& of(const std::map<int, std::vector<double>>& m, int level) {
    static const std::vector<double> none;
    const auto it = m.find(level);
    return it == m.end() ? none : it->second;
}

Summary summarise(const std::vector<Run>& all) {
    Summary s;
    for (const auto& l : all.front().report.levels) {
        std::vector<double> med, p99, bullet, first;
        for (const Run& r : all) {
            const std::vector<double>& frames = of(r.frameMicros, l.index);
            med.push_back(percentile(frames, 0.5));
            p99.push_back(percentile(frames, 0.99));
            bullet.push_back(percentile(of(r.bulletMicros, l.index), 0.99));
            const auto at = r.firstMicros.find(l.index);
            first.push_back(at == r.firstMicros.end() ? 0.0 : at->second);
        }
        const LevelFigures f{median(med), median(p99), median(bullet), median(first)};
        s.levels.push_back(f);
        s.worstP99 = std::max(s.worstP99, f.p99);
        s.worstBulletP99 = std::max(s.worstBulletP99, f.bulletP99);
    }
    std::vector<double> ratios, walls, cpu;
    for (const Run& r : all) {
        ratios.push_back(r.report.wallSeconds > 0 ? r.report.gameSeconds / r.report.wallSeconds : 0.0);
        walls.push_back(r.report.wallSeconds);
        cpu.push_back(r.cpuSeconds > 0 ? r.report.gameSeconds / r.cpuSeconds : 0.0);
    }
    s.cpuRatio = median(cpu);
    s.ratio = median(ratios);
    s.wall = median(walls);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    const int levels = argc > 1 ? std::atoi(argv[1]) : 30;
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    yoink::log::setLevel(yoink::log::Level::Off);
    std::vector<Run> on(static_cast<std::size_t>(runs)), off(static_cast<std::size_t>(runs));
    for (int r = 0; r < runs; ++r)
        if (!play(levels, seed, true, on[r]) || !play(levels, seed, false, off[r])) return 1;

    const yoink::AutoplayReport& first = on.front().report;
    const Summary s = summarise(on), quiet = summarise(off);
    std::printf("bot over %d levels, seed %llu, frames of 1/60 s, ads on, no renderer, median of %d runs\n", levels,
                static_cast<unsigned long long>(seed), runs);
    std::printf("%-6s %-5s %8s %8s %10s %10s %14s %10s\n", "level", "won", "seconds", "frames", "median us", "p99 us",
                "bullet p99 us", "first us");
    for (std::size_t i = 0; i < first.levels.size(); ++i) {
        const auto& l = first.levels[i];
        const auto it = on.front().frameMicros.find(l.index);
        const std::size_t frames = it == on.front().frameMicros.end() ? 0 : it->second.size();
        std::printf("%-6d %-5s %8.1f %8zu %10.1f %10.1f %14.1f %10.1f\n", l.index + 1, l.won ? "yes" : "no", l.seconds,
                    frames, s.levels[i].median, s.levels[i].p99, s.levels[i].bulletP99, s.levels[i].first);
    }
    std::printf("state %s; worst level p99 %.1f us (Bullet's own step alone: %.1f us)\n", first.stateHash.c_str(),
                s.worstP99, s.worstBulletP99);
    std::printf(
        "ads off (fill rate 0): %.1f game s in %.2f wall s, %.0fx real time (%.0fx of CPU time); worst level "
        "p99 %.1f us\n",
        off.front().report.gameSeconds, quiet.wall, quiet.ratio, quiet.cpuRatio, quiet.worstP99);
    std::printf("whole run: %.1f game s in %.2f wall s, %.0fx real time (%.0fx of CPU time)\n", first.gameSeconds,
                s.wall, s.ratio, s.cpuRatio);
    return first.lost == 0 && off.front().report.lost == 0 ? 0 : 3;
}
