#pragma once
// A run of the game: the profile, the settings and the game's data, then the mode asked for.
#include "cli/options.h"

namespace yoink::cli {

// Every mode but the events and icon subcommands; returns the exit status.
int runGame(Options& o);

}  // namespace yoink::cli
