#pragma once
// Persistent preferences: 32-bit ints and texts under one key space, kept in a SQLite file.
//
// Every set/delete is committed before the call returns (WAL, synchronous=NORMAL), so a crash
// or kill -9 right after a call loses nothing; flush() has the disk synced a moment later, off
// the caller's thread, so that a power cut cannot take the writes back either (until then it
// can, never the file's integrity); writes grouped in transaction() land together. The
// store never throws and never hands back null. Only a damaged file (not a database, corrupt)
// is moved aside (kept, never deleted) for a fresh one. A good file the store cannot write (a
// full disk, read-only, busy, an I/O error) stays where it is: its values are copied into
// memory, the game goes on, and a later flush() (or closing the store) writes this run's
// changes back, without waiting, once it can. That holds from the start and mid-run: a write
// that finds the file held by another program waits once, and one the file cannot take (the
// disk filled up) fails once, then the store plays on from memory instead of stalling or
// failing every write. The store files are never opened through a symlink. Errors
// are reported through the engine log. Main thread only.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/pref_value.h"
#include "engine/prefs/sqlite_file.h"

struct sqlite3_stmt;

namespace yoink {

namespace detail {
struct PrefDb;  // the SQLite connection and its cached statements
}

class PrefStore {
public:
    // Creates the parent folders as needed. Never returns null. `busyTimeoutMs` is the one wait
    // for another program's lock before the store plays on from memory.
    static std::unique_ptr<PrefStore> open(const std::filesystem::path& dbFile,
                                           int busyTimeoutMs = sqlite_file::kBusyTimeoutMs);
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // Missing keys, keys of the other type and read errors all give the fallback.
    int getInt(std::string_view key, int fallback = 0) const;
    // The int under `key` with what was really there, for callers that must not take a
    // damaged value silently.
    PrefInt readInt(std::string_view key, int fallback = 0) const;
    std::string getString(std::string_view key, std::string_view fallback = "") const;

    // A set replaces the key whatever type it held before.
    void setInt(std::string_view key, int value);
    void setString(std::string_view key, std::string_view value);

    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    // Runs `writes` (calls of this store) as one transaction: either all of them are on disk
    // when it returns true, or none is. Nested calls join the outer one.
    bool transaction(const std::function<void()>& writes);

    // Writes this run's changes to a file that could not take them before, and has the
    // write-ahead log synced and folded into the main file a moment later, away from this
    // thread. Writes already survive a crash of the game without it; safe to call at any time.
    void flush();

    // Tries once more to write this run's changes to a file that could not take them; true when
    // every write of this run is in the file (false while the store plays from memory).
    bool saved();

    // Every key, sorted bytewise (for the debug tools).
    std::vector<std::string> keys() const;

    // The file asked for in open(), even when the store fell back to memory.
    const std::filesystem::path& path() const { return path_; }
    // False while the store lives in memory and nothing written will outlive this run (yet).
    bool persistent() const { return persistent_; }
    // How many times a call had to wait for another program's lock on the file.
    int busyWaits() const;

private:
    using Binder = std::function<int(sqlite3_stmt*)>;
    struct Outcome {
        int code;
        std::string message;
    };
    PrefStore(std::filesystem::path path, std::unique_ptr<detail::PrefDb> db, bool persistent, int busyTimeoutMs);
    void retryFile();
    bool detach(int code, const std::string& why);
    bool fallsBack(int code) const;
    void replaceDb(std::unique_ptr<detail::PrefDb> db);
    Outcome run(int stmt, const Binder& bind);
    void write(int stmt, const std::string& what, const Binder& bind);
    void noteFailure() const { ++failures_; }

    std::filesystem::path path_;
    std::unique_ptr<detail::PrefDb> db_;  // null only if even the memory fallback failed
    bool persistent_ = false;
    int busyTimeoutMs_;
    // In memory with a faithful copy of a file that could not be written: flush() tries it again.
    bool retry_ = false;
    int transactionDepth_ = 0;
    mutable int failures_ = 0;  // failed statements so far; a transaction rolls back on any
    int lastFailure_ = 0;       // the code of the latest
    int pastWaits_ = 0;         // busyWaits() of the connections already replaced
};

}  // namespace yoink
