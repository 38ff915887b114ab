#pragma once
// How long an SQLite connection waits for a lock another program holds, and how often it had to:
// a store that waits on every write would stall every frame behind it.
struct sqlite3;

namespace yoink {

class BusyWait {
public:
    // Waits up to `limitMs` for each lock; 0 gives up at once. The object must outlive `conn`'s
    // use of it (keep it beside the connection).
    void install(sqlite3* conn, int limitMs);
    // Locks this connection had to wait for so far (a give-up at once is no wait).
    int waits() const { return waits_; }

private:
    static int onBusy(void* self, int tries);
    int limitMs_ = 0;
    int waits_ = 0;
};

}  // namespace yoink
