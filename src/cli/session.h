#pragma once
// What every mode is handed, and the pieces the modes share.
#include <memory>
#include <string>

#include "app/game_app.h"
#include "cli/options.h"
#include "devtools/autoplay_session.h"

namespace yoink::cli {

// The options and the game, its data loaded and no scene started yet.
struct Session {
    const Options& options;
    GameApp& game;
    World& world;  // the game's
};

// The scene the run starts in: --scene, else build index 0.
std::string firstScene(Session& s);
// Starts it, or says which scene could not start (status 1).
Exit startScene(Session& s);

// --record: the session's input from its first frame on; status 2 when the file cannot be made.
Exit startRecorder(Session& s, std::unique_ptr<InputRecorder>& recorder);
// Ends a recording at the session's last frame and takes it off the input.
void stopRecorder(Session& s, std::unique_ptr<InputRecorder>& recorder);

// The report on stdout: JSON with --json, else text.
void printReport(const Options& o, const AutoplayReport& report);
// Status 3, after a line saying why, when the bot lost a level or stopped short of --levels.
Exit autoplayStatus(const Options& o, const AutoplayReport& report);

// --shots: makes the folder and hooks a shot of each level into `play`; status 1 when the
// folder cannot be made or written to.
Exit prepareShotsDir(const Options& o, AutoplayOptions& play);

}  // namespace yoink::cli
