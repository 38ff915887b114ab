#include "cli/tools.h"

#include <cstdio>
#include <iostream>

#include "devtools/icon.h"
#include "engine/app/paths.h"
#include "platform/events/event_export.h"

namespace yoink::cli {

int runEvents(const Options& o) {
    // Reads the store as it is: nothing is created, logged to a file or moved aside.
    const auto state = app::Paths::resolve(o.dataDir).state;
    if (state.empty()) return fail(1, "no home folder (HOME is unset and the user has none); give --data-dir DIR");
    return platform::runEventsCommand(state / "events.db",
                                      {.format = *platform::exportFormat(o.eventsFormat), .since = o.eventsSince},
                                      std::cout, std::cerr);
}

int runIcon(const Options& o) {
    std::string error;
    if (renderIcons(app::assetsDir(), o.iconDir, o.iconSizes, o.iconName, error)) return 0;
    std::fprintf(stderr, "yoink icon: %s\n", error.c_str());
    return 1;
}

}  // namespace yoink::cli
