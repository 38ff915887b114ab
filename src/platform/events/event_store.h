#pragma once
// The durable local log of every analytics, attribution and publisher-statistics call, in call
// order. One SQLite table in the state folder; see docs/event_store.md for the schema.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace yoink::platform {

struct EventRow {
    long long id = 0;
    double time = 0;      // seconds since the Unix epoch, UTC
    std::string service;  // "analytics", "attribution" or "publisher"
    std::string name;
    std::string fields;   // a JSON object
};

class EventStore {
public:
    // Opens (or creates) the store at `file`. A store that cannot be opened is moved aside and a
    // fresh one used; when no file can be made the events are kept in memory, with an error.
    static std::unique_ptr<EventStore> open(const std::filesystem::path& file);
    // An in-memory store (tests).
    static std::unique_ptr<EventStore> inMemory();
    ~EventStore();

    // Appends one row. `fieldsJson` must be a JSON object (use the overload to build one).
    // Never drops a row silently: a failed write is logged as an error.
    bool append(std::string_view service, std::string_view name, std::string_view fieldsJson = "{}");
    bool append(std::string_view service, std::string_view name,
                std::initializer_list<std::pair<std::string_view, std::string_view>> fields);

    std::vector<EventRow> rows() const;
    std::vector<EventRow> rows(std::string_view service) const;
    bool persistent() const { return persistent_; }

    struct Db;

private:
    EventStore() = default;
    std::unique_ptr<Db> db_;
    bool persistent_ = false;
};

}  // namespace yoink::platform
