#pragma once
// An autoplay session: the bot plays N levels of a started game, and the report says how each
// went, with a state hash after each level for determinism checks. Headless sessions run their
// own fixed-step frame loop; a window's loop drives an AutoplayDriver.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devtools/autoplay_bot.h"
#include "engine/app/frame_times.h"
#include "engine/input/input_recording.h"

namespace yoink {

class World;

struct AutoplayReport {
    std::vector<LevelResult> levels;
    std::vector<std::string> hashes;  // state hash when each level ended
    int won = 0, lost = 0;
    std::string stateHash;  // at the end of the session
    double gameSeconds = 0, wallSeconds = 0;
    bool spent = false;  // the bot spent its coins; `economy` says how
    EconomyReport economy;
    std::optional<app::FrameStats> frameTimes;  // a window's: its frames and their wall-clock times
    int frames = 0;                             // frames run, with frameTimes
};

// Plays until `levels` are done, a level is lost for good, or `maxFrames` frames pass.
struct AutoplayOptions {
    int levels = 10;
    float frameStep = 1.0f / 60.0f;
    long maxFrames = 60L * 60 * 60;
    bool fight = true;  // false: start each level and then leave it alone
    int maxAttempts = 3;
    float levelTimeLimit = 180;
    bool spend = false;  // the bot also buys upgrades and skins (and throws the power-up)
    // Called just before and just after every World::frame (benches time the frames with them).
    std::function<void(World&)> beforeFrame, afterFrame;
};
AutoplayReport runAutoplay(World& world, const AutoplayOptions& options);
inline AutoplayReport runAutoplay(World& world, int levels) {
    return runAutoplay(world, AutoplayOptions{.levels = levels});
}

// A session one frame at a time, in a loop someone else runs (a window's, on real time):
// beforeFrame() and afterFrame() around each World::frame; afterFrame() answers true once the
// session is over, and finish() then reports. The options' frameStep and maxFrames are the loop's business.
class AutoplayDriver {
public:
    // `newResult`: a level ended this frame. `drive` false: something else makes the input.
    using Done = std::function<bool(const AutoplayBot& bot, bool newResult)>;
    // The bot plays options.levels levels, and stops at a level lost for good.
    AutoplayDriver(World& world, const AutoplayOptions& options);
    AutoplayDriver(World& world, const AutoplayOptions& options, bool drive, Done done);

    void beforeFrame();
    bool afterFrame();
    // The session is over (a level lost with attempts left counts as lost): its report. Once.
    AutoplayReport finish();

private:
    World& world_;
    AutoplayOptions options_;
    bool drive_;
    Done done_;
    AutoplayBot bot_;
    std::vector<std::string> hashes_;
    std::chrono::steady_clock::time_point wallStart_;
};

// Plays a recording with no other input: the same report as runAutoplay, the levels read by
// the same watcher, until the recording's last line has been played (or `maxFrames`).
AutoplayReport runReplay(World& world, InputPlayback& playback, const AutoplayOptions& options);

// The clock of a recording's lines: unscaled seconds, which a headless host advances by its
// fixed step, so a hit-stop or a slow motion (game time held or slowed) never bunches them.
float sessionTime(World& world);

// Records the world's input, one tick a frame, timed from now; null when `path` cannot be made.
// Close it (with the end marked) when the session is over.
std::unique_ptr<InputRecorder> startRecording(World& world, const std::string& path);
// Plays checked records (readRecording) into the world's input, timed from now; null when
// there are none.
std::unique_ptr<InputPlayback> startPlayback(World& world, std::vector<InputSequence> records);

// An afterFrame hook that saves <dir>/level-NN.png once per level, a moment into its first
// attempt (enemies on their way, the hand at work). Needs the world's renderer.
std::function<void(World&)> levelShooter(const std::string& dir, float secondsIn = 0.8f);

// One line per level and a summary.
std::string reportText(const AutoplayReport& report);
// {"levels": [{"index": 0, "won": true, "attempts": 1, "seconds": 41.2, "kills": 2}, ...],
//  "won": 10, "lost": 0, "state_hash": "..."}; a spending run adds "coins_spent",
//  "upgrades_bought" and "skins_owned" (ids); a report with frame times adds "frames",
//  "frame_ms_mean" and "frame_ms_p99" before the state hash.
std::string reportJson(const AutoplayReport& report);
// {"frames": 600, "frame_ms_mean": 16.71, "frame_ms_p99": 18.02}: a --frames run's figures.
std::string frameTimesJson(int frames, const app::FrameStats& stats);

}  // namespace yoink
