#pragma once
// Another program's write transaction on an SQLite file, as `sqlite3 FILE` with BEGIN EXCLUSIVE
// leaves it, until release() or the end of the scope. (With the game's store open nobody can
// shut its reads out as well.) Tests that use it link SQLite themselves.
#include <filesystem>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace yoink::test {

// The lock wait the tests give a store: one short nap, then it plays on as it would after the
// game's full second.
constexpr int kHeldWaitMs = 10;

class HeldDatabase {
public:
    explicit HeldDatabase(const std::filesystem::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        exec("BEGIN EXCLUSIVE");
    }
    ~HeldDatabase() { release(); }
    HeldDatabase(const HeldDatabase&) = delete;
    HeldDatabase& operator=(const HeldDatabase&) = delete;

    void exec(const char* sql) { EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
    void release() {
        if (!db_) return;
        exec("COMMIT");
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace yoink::test
