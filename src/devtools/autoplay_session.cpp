#include "devtools/autoplay_session.h"

#include <chrono>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "devtools/state_hash.h"
#include "engine/app/application.h"
#include "engine/core/world.h"

namespace yoink {

AutoplayReport runAutoplay(World& world, int levels, float frameStep, long maxFrames) {
    AutoplayReport report;
    AutoplayBot bot(world);
    auto wallStart = std::chrono::steady_clock::now();
    for (long f = 0; f < maxFrames && !app::quitRequested(); ++f) {
        bot.beforeFrame();
        world.frame(frameStep);
        std::size_t before = report.hashes.size();
        bot.afterFrame();
        while (report.hashes.size() < bot.results().size()) report.hashes.push_back(stateHashText(stateHash(world)));
        if (report.hashes.size() != before) {
            const LevelResult& last = bot.results().back();
            if (!last.won || bot.levelsDone() >= levels) break;
        }
    }
    report.levels = bot.results();
    for (auto& r : report.levels) (r.won ? report.won : report.lost) += 1;
    report.stateHash = stateHashText(stateHash(world));
    report.gameSeconds = world.time().time();
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return report;
}

std::string reportText(const AutoplayReport& r) {
    std::string out;
    for (auto& l : r.levels)
        out += fmt::format("level {:2d}  {}  attempts {}  {:6.1f} s  kills {}\n", l.index + 1, l.won ? "won " : "lost", l.attempts,
                           l.seconds, l.kills);
    out += fmt::format("won {}, lost {}; {:.1f} game seconds in {:.1f} s ({:.1f}x); state {}\n", r.won, r.lost, r.gameSeconds,
                       r.wallSeconds, r.wallSeconds > 0 ? r.gameSeconds / r.wallSeconds : 0.0, r.stateHash);
    return out;
}

std::string reportJson(const AutoplayReport& r) {
    // Keys in the documented order; seconds to a tenth.
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (auto& l : r.levels)
        levels.push_back({{"index", l.index}, {"won", l.won}, {"attempts", l.attempts},
                          {"seconds", std::round(static_cast<double>(l.seconds) * 10) / 10}, {"kills", l.kills}});
    nlohmann::ordered_json j{{"levels", levels}, {"won", r.won}, {"lost", r.lost}, {"state_hash", r.stateHash}};
    return j.dump();
}

}  // namespace yoink
