#pragma once
// The durable local log of every analytics, attribution and publisher-statistics call, in call
// order. One SQLite table in the state folder; see docs/event_store.md for the schema.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/sqlite_file.h"

namespace yoink::platform {

struct EventRow {
    long long id = 0;
    double time = 0;      // seconds since the Unix epoch, UTC
    std::string service;  // "analytics", "attribution", "publisher" or "crash"
    std::string name;
    std::string fields;  // a JSON object
    double sent = 0;     // when the uploader's batch was acknowledged; 0 while not sent
};

// Which rows to read; every condition that is set must hold. In id order.
struct EventQuery {
    std::string service;    // empty: every service
    long long afterId = 0;  // rows with a larger id
    double fromTime = 0;    // rows at or after this time (seconds since the epoch)
    bool unsentOnly = false;
    int limit = 0;  // 0: no limit
};

class EventStore {
public:
    // Opens (or creates) the store at `file`. A damaged store is moved aside and a fresh one
    // used; when no file can be made the events are kept in memory, with an error. An append
    // waits up to `busyTimeoutMs` once for another program's lock, then keeps rows in memory.
    static std::unique_ptr<EventStore> open(const std::filesystem::path& file,
                                            int busyTimeoutMs = sqlite_file::kBusyTimeoutMs);
    // An in-memory store (tests).
    static std::unique_ptr<EventStore> inMemory();
    // An existing store, as it is: never created, migrated or moved aside (readers, the
    // uploader's own connection). Null, with the reason in `error`, when it cannot be opened.
    enum class Access { ReadOnly, ReadWrite };
    static std::unique_ptr<EventStore> openExisting(const std::filesystem::path& file, Access access,
                                                    std::string* error = nullptr);
    ~EventStore();

    // Appends one row. `fieldsJson` must be a JSON object (use the overload to build one).
    // Never drops a row silently: a failed write is logged as an error. While another program
    // holds the file (after one wait), rows are kept in memory in call order, with their times,
    // and written before the next row once it is free, or when the store closes; reads show
    // them from then on.
    bool append(std::string_view service, std::string_view name, std::string_view fieldsJson = "{}");
    bool append(std::string_view service, std::string_view name,
                std::initializer_list<std::pair<std::string_view, std::string_view>> fields);

    std::vector<EventRow> rows() const;
    std::vector<EventRow> rows(std::string_view service) const;
    std::vector<EventRow> query(const EventQuery& q) const;
    // Marks the rows sent at `time`, all in one transaction. False when the write failed.
    bool markSent(const std::vector<long long>& ids, double time);
    // A random id made when the store was created: with a row's id it names the row uniquely.
    std::string storeId() const;
    bool persistent() const { return persistent_; }
    // How many times an append had to wait for another program's lock on the file.
    int busyWaits() const;

    struct Db;

private:
    EventStore() = default;
    bool writeHeld();
    std::unique_ptr<Db> db_;
    bool persistent_ = false;
    // The file's wait for a lock, put back once the held rows are written.
    int busyTimeoutMs_ = sqlite_file::kBusyTimeoutMs;
    bool hasSent_ = true;  // false for a store read as it is, made before the uploader
};

}  // namespace yoink::platform
