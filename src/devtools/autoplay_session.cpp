#include "devtools/autoplay_session.h"

#include <chrono>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

#include "devtools/state_hash.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "game/game_manager.h"

namespace yoink {

namespace {
// The frame loop of a session. `drive` decides the frame's input (the bot), or is empty when
// something else feeds it; `done` ends the session after a frame.
AutoplayReport runSession(World& world, const AutoplayOptions& o, bool drive,
                          const std::function<bool(AutoplayBot&, bool)>& done) {
    AutoplayReport report;
    AutoplayBot bot(world);
    bot.fight = o.fight;
    bot.maxAttempts = o.maxAttempts;
    bot.levelTimeLimit = o.levelTimeLimit;
    bot.spend = o.spend;
    auto wallStart = std::chrono::steady_clock::now();
    for (long f = 0; f < o.maxFrames && !world.quitRequested(); ++f) {
        if (drive) bot.beforeFrame();
        if (o.beforeFrame) o.beforeFrame(world);
        world.frame(o.frameStep);
        if (o.afterFrame) o.afterFrame(world);
        std::size_t before = report.hashes.size();
        bot.afterFrame();
        while (report.hashes.size() < bot.results().size()) report.hashes.push_back(stateHashText(stateHash(world)));
        if (done(bot, report.hashes.size() != before)) break;
    }
    bot.finish();
    if (report.hashes.size() < bot.results().size()) report.hashes.push_back(stateHashText(stateHash(world)));
    report.levels = bot.results();
    report.spent = o.spend;
    if (o.spend) report.economy = bot.economy().report();
    for (auto& r : report.levels) (r.won ? report.won : report.lost) += 1;
    report.stateHash = stateHashText(stateHash(world));
    report.gameSeconds = world.time().time();
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return report;
}

float sessionClock(World& world, float start) { return world.time().time() - start; }
}  // namespace

AutoplayReport runAutoplay(World& world, const AutoplayOptions& o) {
    return runSession(world, o, true, [&o](AutoplayBot& bot, bool newResult) {
        return newResult && (!bot.results().back().won || bot.levelsDone() >= o.levels);
    });
}

AutoplayReport runReplay(World& world, InputPlayback& playback, const AutoplayOptions& o) {
    AutoplayReport report =
        runSession(world, o, false, [&playback](AutoplayBot&, bool) { return !playback.playing(); });
    if (world.input().tap() == &playback) world.input().setTap(nullptr);
    return report;
}

std::unique_ptr<InputRecorder> startRecording(World& world, const std::string& path) {
    auto recorder = std::make_unique<InputRecorder>();
    if (!recorder->open(path)) return nullptr;
    const float start = world.time().time();
    recorder->frameClock = [&world, start] { return sessionClock(world, start); };
    recorder->toWorld = [&world](Vec3 p) {
        Camera* cam = Camera::main(world);
        return cam ? cam->screenToWorldPoint(p) : Vec3(0);
    };
    world.input().setTap(recorder.get());
    return recorder;
}

std::unique_ptr<InputPlayback> startPlayback(World& world, std::vector<InputSequence> records) {
    auto playback = std::make_unique<InputPlayback>();
    if (!playback->open(std::move(records))) return nullptr;
    const float start = world.time().time();
    playback->frameClock = [&world, start] { return sessionClock(world, start); };
    world.input().setTap(playback.get());
    return playback;
}

std::function<void(World&)> levelShooter(const std::string& dir, float secondsIn) {
    struct State {
        std::set<int> shot;
        int index = -1;
        double since = 0;
        bool playing = false;
    };
    auto st = std::make_shared<State>();
    return [st, dir, secondsIn](World& world) {
        GameManager* gm = GameManager::Instance();
        if (!gm) return;
        const bool playing = gm->currentState() == GameState::Playing;
        if (playing && !st->playing) st->index = gm->levelIndex(), st->since = world.time().time();
        st->playing = playing;
        if (!playing || st->shot.contains(st->index) || world.time().time() - st->since < secondsIn) return;
        st->shot.insert(st->index);
        RenderSystem* renderer = RenderSystem::of(world);
        std::string path = fmt::format("{}/level-{:02d}.png", dir, st->index + 1);
        if (!renderer || !renderer->saveScreenshot(world, path)) log::warn("[AUTOPLAY] no screenshot " + path);
    };
}

std::string reportText(const AutoplayReport& r) {
    std::string out;
    for (auto& l : r.levels)
        out += fmt::format("level {:2d}  {}  attempts {}  {:6.1f} s  kills {}\n", l.index + 1, l.won ? "won " : "lost",
                           l.attempts, l.seconds, l.kills);
    if (r.spent)
        out += fmt::format("spent {} coins: {} upgrades; {} bomb blasts; skins owned {}\n", r.economy.coinsSpent,
                           r.economy.upgradesBought, r.economy.bombsExploded, fmt::join(r.economy.skinsOwned, ", "));
    out +=
        fmt::format("won {}, lost {}; {:.1f} game seconds in {:.1f} s ({:.1f}x); state {}\n", r.won, r.lost,
                    r.gameSeconds, r.wallSeconds, r.wallSeconds > 0 ? r.gameSeconds / r.wallSeconds : 0.0, r.stateHash);
    return out;
}

std::string reportJson(const AutoplayReport& r) {
    // Keys in the documented order; seconds to a tenth.
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (auto& l : r.levels)
        levels.push_back({{"index", l.index},
                          {"won", l.won},
                          {"attempts", l.attempts},
                          {"seconds", std::round(static_cast<double>(l.seconds) * 10) / 10},
                          {"kills", l.kills}});
    nlohmann::ordered_json j{{"levels", levels}, {"won", r.won}, {"lost", r.lost}, {"state_hash", r.stateHash}};
    if (r.spent) {
        j["coins_spent"] = r.economy.coinsSpent;
        j["upgrades_bought"] = r.economy.upgradesBought;
        j["skins_owned"] = r.economy.skinsOwned;
        j["bomb_blasts"] = r.economy.bombsExploded;
    }
    return j.dump();
}

}  // namespace yoink
