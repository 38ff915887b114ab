#pragma once
// One function a mode: each starts the loaded game its own way, plays it and returns the exit
// status.
#include <vector>

#include "cli/session.h"
#include "engine/input/input_recording.h"

namespace yoink::cli {

// capture levels|locales|frames: headless screenshots under the capture folder, their paths printed.
int runCapture(Session& s);
// --replay: the checked recording plays instead of the bot; reports like --autoplay (3: a level lost).
int runReplay(Session& s, std::vector<InputSequence> records);
// --autoplay: the bot plays --levels levels and reports (3: a level lost, or it stopped short).
int runAutoplay(Session& s);
// Plain --headless: --frames frames, then the last one saved with --screenshot (--json: the
// frame times).
int runFrames(Session& s);
// A window until the player quits, or --frames frames pass, or (--autoplay) the bot is done;
// --json prints the frame times (with the bot's report).
int runWindow(Session& s);

}  // namespace yoink::cli
