/*
 * Runs the bot around World::frame and turns what it saw into a report. Each frame passes through
 * AutoplayDriver::beforeFrame(), the world's own step and AutoplayDriver::afterFrame(), which
 * hashes the state for each new result and asks the `done_` predicate whether to stop. Live play
 * and replay share this path and differ in that predicate and in whether the bot makes input.
 * Recording and playback attach to the world's input as a tap, which the caller owns and has to
 * keep alive while it is attached.
 */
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

// With 10 levels asked for, a win, a win and a loss end the session at the third result.
// `newResult` is tested first because back() needs a non-empty list. The level count is captured
// by value, so the predicate does not depend on the caller's options living on.
AutoplayDriver::AutoplayDriver(World& world, const AutoplayOptions& options)
    : AutoplayDriver(world, options, true, [levels = options.levels](const AutoplayBot& bot, bool newResult) {
          return newResult && (!bot.results().back().won || bot.levelsDone() >= levels);
      }) {}

// With `drive` false the bot makes no input but still watches the results, which is how a replay
// gets the same kind of report.
AutoplayDriver::AutoplayDriver(World& world, const AutoplayOptions& options, bool drive, Done done)
    : world_(world), options_(options), drive_(drive), done_(std::move(done)), bot_(world),
      wallStart_(std::chrono::steady_clock::now()) {
    bot_.fight = options.fight;
    bot_.maxAttempts = options.maxAttempts;
    bot_.levelTimeLimit = options.levelTimeLimit;
    bot_.spend = options.spend;
}

// The bot decides before the hook runs, and afterFrame() calls its hook before anything else. The
// span between the two hooks thus holds the world's frame without the cost of the bot or of
// hashing.
void AutoplayDriver::beforeFrame() {
    if (drive_) bot_.beforeFrame();
    if (options_.beforeFrame) options_.beforeFrame(world_);
}

bool AutoplayDriver::afterFrame() {
    if (options_.afterFrame) options_.afterFrame(world_);
    // Hashes are added until there are as many as results, so hashes_[i] belongs to results()[i].
    // A changed size is also what tells the predicate that a level ended.
    std::size_t before = hashes_.size();
    bot_.afterFrame();
    while (hashes_.size() < bot_.results().size()) hashes_.push_back(stateHashText(stateHash(world_)));
    return done_(bot_, hashes_.size() != before);
}

AutoplayReport AutoplayDriver::finish() {
    // This may add a pending loss as one last result, so it comes before the results are copied,
    // and the hash list is evened up right after.
    bot_.finish();
    if (hashes_.size() < bot_.results().size()) hashes_.push_back(stateHashText(stateHash(world_)));
    AutoplayReport report;
    report.hashes = hashes_;
    report.levels = bot_.results();
    report.spent = options_.spend;
    if (options_.spend) report.economy = bot_.economy().report();
    // The conditional yields one of the two counters itself, so the addition lands in `won` or
    // `lost`.
    for (auto& r : report.levels) (r.won ? report.won : report.lost) += 1;
    report.stateHash = stateHashText(stateHash(world_));
    report.gameSeconds = world_.time().time();
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    return report;
}

namespace {
// The fixed-step frame loop of a headless session.
AutoplayReport runSession(World& world, const AutoplayOptions& o, AutoplayDriver& driver) {
    // The default limit of 216000 frames at 1/60 s is one hour of stepped time. Whichever way the
    // loop ends, finish() still runs, even when no frame was played.
    for (long f = 0; f < o.maxFrames && !world.quitRequested(); ++f) {
        driver.beforeFrame();
        world.frame(o.frameStep);
        if (driver.afterFrame()) break;
    }
    return driver.finish();
}

}  // namespace

float sessionTime(World& world) { return world.time().unscaledTime(); }

AutoplayReport runAutoplay(World& world, const AutoplayOptions& o) {
    AutoplayDriver driver(world, o);
    return runSession(world, o, driver);
}

AutoplayReport runReplay(World& world, InputPlayback& playback, const AutoplayOptions& o) {
    // `newResult` is ignored here, so a lost level does not cut the replay short; the recording's
    // end does.
    AutoplayDriver driver(world, o, false, [&playback](const AutoplayBot&, bool) { return !playback.playing(); });
    AutoplayReport report = runSession(world, o, driver);
    // The tap is a plain pointer to the caller's object, so it is detached before the caller can
    // destroy it. The comparison leaves a different tap installed meanwhile in place.
    if (world.input().tap() == &playback) world.input().setTap(nullptr);
    return report;
}

std::unique_ptr<InputRecorder> startRecording(World& world, const std::string& path) {
    auto recorder = std::make_unique<InputRecorder>();
    if (!recorder->open(path)) return nullptr;
    // Times are offsets from this moment: started at 12.5 s, a frame at 13.0 s is stamped 0.5. The
    // callbacks hold the world by reference, so it has to outlive the recorder.
    const float start = sessionTime(world);
    recorder->frameClock = [&world, start] { return sessionTime(world) - start; };
    recorder->toWorld = [&world](Vec3 p) {
        // Looked up on each call, so a main camera that changes during the session is followed;
        // with none, the world point is zero.
        Camera* cam = Camera::main(world);
        return cam ? cam->screenToWorldPoint(p) : Vec3(0);
    };
    world.input().setTap(recorder.get());
    return recorder;
}

std::unique_ptr<InputPlayback> startPlayback(World& world, std::vector<InputSequence> records) {
    auto playback = std::make_unique<InputPlayback>();
    // Failing here leaves the tap that was already on the input untouched.
    if (!playback->open(std::move(records))) return nullptr;
    const float start = sessionTime(world);
    playback->frameClock = [&world, start] { return sessionTime(world) - start; };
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
    // Copies of a std::function copy their captures, and the driver copies its options; the shared
    // pointer lets all copies use one record of the levels shot.
    auto st = std::make_shared<State>();
    return [st, dir, secondsIn](World& world) {
        GameManager* gm = GameManager::Instance();
        if (!gm) return;
        const bool playing = gm->currentState() == GameState::Playing;
        // Entering Playing restarts the wait. With 0.8 s asked for and play begun at 20.0, the
        // shot comes on the first frame at 20.8 or later; an attempt that ends sooner leaves it to
        // the next one.
        if (playing && !st->playing) st->index = gm->levelIndex(), st->since = world.time().time();
        st->playing = playing;
        if (!playing || st->shot.contains(st->index) || world.time().time() - st->since < secondsIn) return;
        // Marked before saving, so a failure warns once instead of on each following frame. Index
        // 0 is saved as level-01.png.
        st->shot.insert(st->index);
        RenderSystem* renderer = RenderSystem::of(world);
        std::string path = fmt::format("{}/level-{:02d}.png", dir, st->index + 1);
        if (!renderer || !renderer->saveScreenshot(world, path)) log::warn("[AUTOPLAY] no screenshot " + path);
    };
}

// Levels are numbered from 1 here, while reportJson() keeps the index from 0. The speed is game
// time over wall time, so 120 s played in 4 s prints 30.0x, and a wall time of zero prints 0.0x.
std::string reportText(const AutoplayReport& r) {
    std::string out;
    for (auto& l : r.levels)
        out += fmt::format("level {:2d}  {}  attempts {}  {:6.1f} s  kills {}\n", l.index + 1, l.won ? "won " : "lost",
                           l.attempts, l.seconds, l.kills);
    if (r.spent)
        out += fmt::format("spent {} coins: {} upgrades; {} bomb blasts; skins owned {}\n", r.economy.coinsSpent,
                           r.economy.upgradesBought, r.economy.bombsExploded, fmt::join(r.economy.skinsOwned, ", "));
    if (r.frameTimes)
        out += fmt::format("{} frames; {:.2f} ms a frame on average, p99 {:.2f} ms (past the first second)\n", r.frames,
                           r.frameTimes->meanMs, r.frameTimes->p99Ms);
    out +=
        fmt::format("won {}, lost {}; {:.1f} game seconds in {:.1f} s ({:.1f}x); state {}\n", r.won, r.lost,
                    r.gameSeconds, r.wallSeconds, r.wallSeconds > 0 ? r.gameSeconds / r.wallSeconds : 0.0, r.stateHash);
    return out;
}

namespace {
// Milliseconds to a hundredth.
nlohmann::ordered_json framesObject(int frames, const app::FrameStats& s) {
    auto ms = [](double v) { return std::round(v * 100) / 100; };
    return {{"frames", frames}, {"frame_ms_mean", ms(s.meanMs)}, {"frame_ms_p99", ms(s.p99Ms)}};
}
}  // namespace

std::string frameTimesJson(int frames, const app::FrameStats& stats) { return framesObject(frames, stats).dump(); }

std::string reportJson(const AutoplayReport& r) {
    // Keys in the documented order; seconds to a tenth.
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    // Seconds are widened to double before rounding, so 41.23 becomes 412 / 10 and prints as 41.2;
    // a float result would show stray digits once widened.
    for (auto& l : r.levels)
        levels.push_back({{"index", l.index},
                          {"won", l.won},
                          {"attempts", l.attempts},
                          {"seconds", std::round(static_cast<double>(l.seconds) * 10) / 10},
                          {"kills", l.kills}});
    nlohmann::ordered_json j{{"levels", levels}, {"won", r.won}, {"lost", r.lost}};
    // An ordered_json keeps insertion order, so the order of these statements is the order of the
    // keys in the output.
    if (r.frameTimes) j.update(framesObject(r.frames, *r.frameTimes));
    j["state_hash"] = r.stateHash;
    if (r.spent) {
        j["coins_spent"] = r.economy.coinsSpent;
        j["upgrades_bought"] = r.economy.upgradesBought;
        j["skins_owned"] = r.economy.skinsOwned;
        j["bomb_blasts"] = r.economy.bombsExploded;
    }
    return j.dump();
}

}  // namespace yoink
