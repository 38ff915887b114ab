#pragma once
// A headless autoplay session: the bot plays N levels of a started game, and the report says
// how each went, with a state hash after each level for determinism checks.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devtools/autoplay_bot.h"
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

// Plays a recording with no other input: the same report as runAutoplay, the levels read by
// the same watcher, until the recording's last line has been played (or `maxFrames`).
AutoplayReport runReplay(World& world, InputPlayback& playback, const AutoplayOptions& options);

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
//  "upgrades_bought" and "skins_owned" (ids).
std::string reportJson(const AutoplayReport& report);

}  // namespace yoink
