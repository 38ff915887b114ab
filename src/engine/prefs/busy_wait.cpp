/*
 * Retries a locked SQLite database in short naps up to a limit.
 */
#include "engine/prefs/busy_wait.h"

#include <sqlite3.h>

namespace yoink {

namespace {
constexpr int kNapMs = 10;
}

void BusyWait::install(sqlite3* conn, int limitMs) {
    limitMs_ = limitMs;
    sqlite3_busy_handler(conn, limitMs > 0 ? &BusyWait::onBusy : nullptr, this);
}

int BusyWait::onBusy(void* self, int tries) {
    auto* w = static_cast<BusyWait*>(self);
    if (tries == 0) ++w->waits_;
    // With a limit of 25, tries 0 to 2 nap and try 3 gives up.
    if (tries * kNapMs >= w->limitMs_) return 0;
    sqlite3_sleep(kNapMs);
    return 1;
}

}  // namespace yoink
