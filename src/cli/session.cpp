/*
 * Steps the modes share around a game: starting the scene, recording input, reporting on the bot
 * and turning its result into a status. An empty Exit means go on. The caller owns the recorder
 * between startRecorder and stopRecorder.
 */
#include "cli/session.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "engine/core/world.h"

namespace yoink::cli {

std::string firstScene(Session& s) { return s.options.scene.empty() ? s.world.sceneName(0) : s.options.scene; }

Exit startScene(Session& s) {
    if (s.game.start(s.options.scene)) return {};
    return fail(1, "cannot start in the scene '" + firstScene(s) + "' (see above)");
}

Exit startRecorder(Session& s, std::unique_ptr<InputRecorder>& recorder) {
    const std::string& path = s.options.record;
    // Without --record the recorder stays null, which stopRecorder accepts; with a path, null
    // means startRecording failed.
    if (path.empty() || (recorder = startRecording(s.world, path))) return {};
    return fail(2, "cannot write the recording " + path);
}

void stopRecorder(Session& s, std::unique_ptr<InputRecorder>& recorder) {
    if (!recorder) return;
    recorder->close(true);
    s.world.input().setTap(nullptr);
}

void printReport(const Options& o, const AutoplayReport& report) {
    std::fputs((o.json ? reportJson(report) + "\n" : reportText(report)).c_str(), stdout);
}

Exit autoplayStatus(const Options& o, const AutoplayReport& report) {
    if (report.lost > 0) return fail(3, "the bot lost " + std::to_string(report.lost) + " level(s)");
    // With --levels 10, seven reported levels give status 3 and ten pass.
    if (static_cast<int>(report.levels.size()) < o.levels)
        return fail(3, "the bot stopped after " + std::to_string(report.levels.size()) + " of " +
                           std::to_string(o.levels) + " levels");
    return {};
}

Exit prepareShotsDir(const Options& o, AutoplayOptions& play) {
    if (o.shots.empty()) return {};
    std::error_code ec;
    std::filesystem::create_directories(o.shots, ec);
    // create_directories accepts an existing folder even if it is read-only, hence access; ec is
    // then clear and adds no text.
    if (ec || access(o.shots.c_str(), W_OK) != 0)
        return fail(1, "--shots: cannot write screenshots to " + o.shots + (ec ? ": " + ec.message() : ""));
    play.afterFrame = levelShooter(o.shots);
    return {};
}

}  // namespace yoink::cli
