// SQLite's first statements on the page are slow for a reason of the browser's own: it compiles
// a wasm function the first time it runs. Opening the saves runs hundreds of SQLite's functions
// for the first time in one task; a throwaway database in memory runs the same kinds of
// statement beforehand, a few per task, so that open finds most of them compiled.
#include <sqlite3.h>

#include <memory>

#include "browser_services.h"

namespace yoink::web {

namespace {
struct Scratch {
    sqlite3* db = nullptr;
    ~Scratch() { sqlite3_close(db); }
};

// What the stores' opens and first reads and writes do, in the order they do it.
constexpr const char* kStatements[] = {
    // The very first statement makes the parser and the engine's core: the smallest comes first.
    "SELECT 1",
    "PRAGMA user_version",
    "PRAGMA integrity_check(1)",
    "PRAGMA journal_mode=WAL",
    "PRAGMA synchronous=NORMAL;CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)",
    "CREATE TEMP TABLE changed(key TEXT PRIMARY KEY);CREATE TEMP TRIGGER changed_insert AFTER INSERT ON main.prefs "
    "BEGIN INSERT INTO changed SELECT NEW.key WHERE NOT EXISTS (SELECT 1 FROM changed WHERE key = NEW.key); END",
    "BEGIN IMMEDIATE;INSERT INTO prefs(key, value) VALUES('a', 1) ON CONFLICT(key) DO UPDATE SET value = "
    "excluded.value;COMMIT",
    "SELECT value FROM prefs WHERE key = 'a';SELECT key FROM prefs ORDER BY key",
};
}  // namespace

std::vector<std::function<bool()>> sqliteWarmUpSteps() {
    auto scratch = std::make_shared<Scratch>();
    std::vector<std::function<bool()>> steps;
    steps.push_back([scratch] {
        // A failure only leaves the real open to compile everything itself.
        if (sqlite3_open_v2(":memory:", &scratch->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK) {
            sqlite3_close(scratch->db);
            scratch->db = nullptr;
        }
        return true;
    });
    for (const char* sql : kStatements)
        steps.push_back([scratch, sql] {
            if (scratch->db) sqlite3_exec(scratch->db, sql, nullptr, nullptr, nullptr);
            return true;
        });
    // The last step closes it.
    steps.push_back([scratch]() mutable {
        scratch.reset();
        return true;
    });
    return steps;
}

}  // namespace yoink::web
