// yoink: the game's command line. Plays in a window, or headless for tests, bots and benches.
#include <new>

#include "cli/game_run.h"
#include "cli/options.h"
#include "cli/tools.h"

namespace yoink {
void applyBuildStamp();
void applyThirdPartyNotices();
bool cpuRunsThisBuild();
}  // namespace yoink

int main(int argc, char** argv) {
    using namespace yoink::cli;
    Options o;
    if (!yoink::cpuRunsThisBuild()) return 1;
    if (Exit e = parse(argc, argv, o)) return *e;
    yoink::applyBuildStamp();
    yoink::applyThirdPartyNotices();
    try {
        if (o.mode == Mode::Events) return runEvents(o);
        if (o.mode == Mode::Icon) return runIcon(o);
        return runGame(o);
    } catch (const std::bad_alloc&) {
        // A tight memory limit (ulimit -v): said plainly, not a crash report.
        return fail(1, "out of memory: the game needs more memory than this process may use (see ulimit -v)");
    }
}
