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

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "game/progress.h"
#include "killed_child.h"
#include "platform/services.h"
#include "temp_dir.h"

namespace yoink::test {
namespace {

namespace fs = std::filesystem;

// The child saves level i with i * 150 coins for i = 1, 2, ... and reports each save that has
// returned; it stops after `saves` saves (never, when 0).
void saveForever(const fs::path& file, const test::Report& report, int saves = 0) {
    log::setStderr(false);
    auto store = PrefStore::open(file);
    platform::services().prefs = store.get();
    Progress p;
    p.load();
    for (int i = p.levelIndex() + 1, n = 0;; ++i, ++n) {
        if (saves && n == saves) _exit(0);
        p.setLevelIndex(i);
        p.setCoins(i * 150);
        p.save("skin_gold", i % 2 ? "bomb" : "saw");
        report(i);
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

// Where a debugger would stop: before each SQLite statement any connection of the child runs
// (the store's own set-up, each write of a save, its commit, its checkpoint).
int gKillAtStatement = 0;
int gStatements = 0;
int killBeforeStatement(unsigned, void*, void*, void*) {
    if (++gStatements == gKillAtStatement) raise(SIGKILL);
    return 0;
}
int traceEveryConnection(sqlite3* db, char**, const sqlite3_api_routines*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, killBeforeStatement, nullptr);
    return SQLITE_OK;
}

TEST(CrashConsistencyTest, KillNineBeforeEveryStatementOfStartAndSaves) {
    const TempDir tmp("crash-statements");
    const fs::path dir = tmp / "run";
    int kills = 0;
    for (int k = 1;; ++k) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path file = dir / "prefs.db";
        // Two saves that have landed before the kill run begins.
        {
            auto store = PrefStore::open(file);
            platform::services().prefs = store.get();
            Progress p;
            p.setLevelIndex(2);
            p.setCoins(300);
            p.save("skin_gold", "saw");
            platform::services().prefs = nullptr;
        }
        const auto saveThrice = [&](const test::Report& report) {
            gKillAtStatement = k;
            sqlite3_auto_extension(reinterpret_cast<void (*)()>(traceEveryConnection));
            saveForever(file, report, 3);
        };
        const test::ChildRun run = test::runChild(saveThrice, std::nullopt, 2);
        const int status = run.status, reported = run.reported;
        const Found f = inspect(file);
        ASSERT_TRUE(f.integrityOk) << "statement " << k;
        ASSERT_GE(f.level, reported) << "statement " << k;
        ASSERT_LE(f.level, reported + 1) << "statement " << k;
        ASSERT_EQ(f.coins, f.level * 150) << "statement " << k;
        if (WIFEXITED(status)) {
            ASSERT_EQ(WEXITSTATUS(status), 0);
            EXPECT_EQ(f.level, 5);
            break;  // past the last statement: every point has been killed at
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        ++kills;
        ASSERT_LT(k, 1000) << "the child never finished";
    }
    EXPECT_GT(kills, 10);
    RecordProperty("kills", kills);
}

TEST(CrashConsistencyTest, KillNineDuringSavesNeverLeavesAHalfSave) {
    const TempDir dir("crash-consistency");
    const fs::path file = dir / "prefs.db";
    std::mt19937 rng(18);
    constexpr int kKills = 150;
    int lastReported = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        // Anywhere from before the store is open to a few saves in; microseconds apart.
        const auto after = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 40'000)(rng));
        const test::ChildRun run =
            test::runChild([&](const test::Report& report) { saveForever(file, report); }, after);
        if (run.reported) lastReported = run.reported;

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
}

}  // namespace
}  // namespace yoink::test
