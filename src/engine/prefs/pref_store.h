#pragma once
// Persistent preferences: 32-bit ints and texts under one key space, kept in a SQLite file.
//
// Every set/delete is committed before the call returns (WAL, synchronous=FULL), so a crash or
// kill -9 right after a call loses nothing. The store never throws and never hands back null:
// an unreadable file is moved aside (kept, never deleted) and a fresh one is started; if no file
// can be created at all, the store lives in memory for this run and the game goes on.
// Errors are reported through the engine log. Main thread only.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace yoink {

namespace detail {
struct PrefDb;  // the SQLite connection and its cached statements
}

class PrefStore {
public:
    // Creates the parent folders as needed. Never returns null.
    static std::unique_ptr<PrefStore> open(const std::filesystem::path& dbFile);
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // Missing keys, keys of the other type and read errors all give the fallback.
    int getInt(std::string_view key, int fallback = 0) const;
    std::string getString(std::string_view key, std::string_view fallback = "") const;

    // A set replaces the key whatever type it held before.
    void setInt(std::string_view key, int value);
    void setString(std::string_view key, std::string_view value);

    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    // Folds the write-ahead log into the main file. Writes are already durable without it;
    // safe to call at any time.
    void flush();

    // Every key, sorted bytewise (for the debug tools).
    std::vector<std::string> keys() const;

    // The file asked for in open(), even when the store fell back to memory.
    const std::filesystem::path& path() const { return path_; }
    // False when the store fell back to memory and nothing will outlive this run.
    bool persistent() const { return persistent_; }

private:
    PrefStore(std::filesystem::path path, std::unique_ptr<detail::PrefDb> db, bool persistent);

    std::filesystem::path path_;
    std::unique_ptr<detail::PrefDb> db_;  // null only if even the memory fallback failed
    bool persistent_ = false;
};

}  // namespace yoink
