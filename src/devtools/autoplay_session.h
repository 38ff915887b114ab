#pragma once
// A headless autoplay session: the bot plays N levels of a started game, and the report says
// how each went, with a state hash after each level for determinism checks.
#include <string>
#include <vector>

#include "devtools/autoplay_bot.h"

namespace yoink {

class World;

struct AutoplayReport {
    std::vector<LevelResult> levels;
    std::vector<std::string> hashes;  // state hash when each level ended
    int won = 0, lost = 0;
    std::string stateHash;            // at the end of the session
    double gameSeconds = 0, wallSeconds = 0;
};

// Plays until `levels` are done, a level is lost for good, or `maxFrames` frames pass.
AutoplayReport runAutoplay(World& world, int levels, float frameStep = 1.0f / 60.0f, long maxFrames = 60L * 60 * 60);

// One line per level and a summary.
std::string reportText(const AutoplayReport& report);
// {"levels": [{"index": 0, "won": true, "attempts": 1, "seconds": 41.2, "kills": 2}, ...],
//  "won": 10, "lost": 0, "state_hash": "..."}
std::string reportJson(const AutoplayReport& report);

}  // namespace yoink
