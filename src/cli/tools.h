#pragma once
// The subcommands that start no game: `yoink events` and `yoink icon`.
#include "cli/options.h"

namespace yoink::cli {

// Lists or exports the event store's rows, read-only.
int runEvents(const Options& o);
// Draws the desktop icon at each size into the folder given.
int runIcon(const Options& o);

}  // namespace yoink::cli
