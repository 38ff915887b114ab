// kill -9 during saves, at many moments: after each kill the store opens, passes SQLite's
// integrity check, and holds a save the game had made (never a level without its coins).
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "game/progress.h"
#include "platform/services.h"

namespace yoink::test {
namespace {

namespace fs = std::filesystem;

// The child saves level i with i * 150 coins for i = 1, 2, ... and reports each save that has
// returned; it never stops on its own.
[[noreturn]] void saveForever(const fs::path& file, int reportFd) {
    log::setStderr(false);
    auto store = PrefStore::open(file);
    platform::services().prefs = store.get();
    Progress p;
    p.load();
    for (int i = p.levelIndex() + 1;; ++i) {
        p.setLevelIndex(i);
        p.setCoins(i * 150);
        p.save("skin_gold", i % 2 ? "bomb" : "saw");
        if (write(reportFd, &i, sizeof i) != sizeof i) _exit(2);
    }
}

struct Found {
    bool integrityOk = false;
    int level = -1, coins = -1;
};

Found inspect(const fs::path& file) {
    Found f;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return f;
    auto one = [&](const char* sql, std::string& out) {
        sqlite3_stmt* st = nullptr;
        bool ok = sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW;
        if (ok) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        return ok;
    };
    std::string verdict, level, coins;
    f.integrityOk = one("PRAGMA integrity_check", verdict) && verdict == "ok";
    if (one("SELECT value FROM prefs WHERE key = 'levelIndex'", level)) f.level = std::stoi(level);
    else f.level = 0;
    if (one("SELECT value FROM prefs WHERE key = 'coins'", coins)) f.coins = std::stoi(coins);
    else f.coins = 0;
    sqlite3_close(db);
    return f;
}

TEST(CrashConsistencyTest, KillNineDuringSavesNeverLeavesAHalfSave) {
    const fs::path dir = fs::path(testing::TempDir()) / ("yoink-crash-consistency-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "prefs.db";
    std::mt19937 rng(18);
    constexpr int kKills = 150;
    int lastReported = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            saveForever(file, fds[1]);
        }
        close(fds[1]);
        // Anywhere from before the store is open to a few saves in; microseconds apart.
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 40'000)(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        int reported = 0;
        for (int v; read(fds[0], &v, sizeof v) == sizeof v;) reported = v;
        close(fds[0]);
        if (reported) lastReported = reported;

        const Found f = inspect(file);
        if (!fs::exists(file)) continue;  // killed before the store was made
        ASSERT_TRUE(f.integrityOk) << "kill " << kill;
        // A save the game made: the one it reported last, or the one in flight.
        ASSERT_GE(f.level, lastReported) << "kill " << kill;
        ASSERT_LE(f.level, lastReported + 1) << "kill " << kill;
        ASSERT_EQ(f.coins, f.level * 150) << "kill " << kill << ": level " << f.level;
        lastReported = f.level;
    }
    // The runs got somewhere: many saves happened between the kills.
    EXPECT_GT(lastReported, kKills);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace yoink::test
