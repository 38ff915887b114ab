#include "platform/events/event_store.h"

#include <sqlite3.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace yoink::platform {

struct EventStore::Db {
    sqlite3* handle = nullptr;
    sqlite3_stmt* insert = nullptr;
    ~Db() {
        if (insert) sqlite3_finalize(insert);
        if (handle) sqlite3_close(handle);
    }
};

namespace {
constexpr const char* kSchema =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=FULL;"
    "CREATE TABLE IF NOT EXISTS events ("
    "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  time REAL NOT NULL,"
    "  service TEXT NOT NULL,"
    "  name TEXT NOT NULL,"
    "  fields TEXT NOT NULL DEFAULT '{}');";

bool prepare(EventStore::Db& db, const char* path) {
    if (sqlite3_open_v2(path, &db.handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) return false;
    sqlite3_busy_timeout(db.handle, 1000);
    char* err = nullptr;
    if (sqlite3_exec(db.handle, kSchema, nullptr, nullptr, &err) != SQLITE_OK) {
        log::errorf("event store {}: {}", path, err ? err : "cannot create the table");
        sqlite3_free(err);
        return false;
    }
    return sqlite3_prepare_v2(db.handle, "INSERT INTO events(time, service, name, fields) VALUES (?1, ?2, ?3, ?4)", -1,
                              &db.insert, nullptr) == SQLITE_OK;
}
}  // namespace

EventStore::~EventStore() = default;

std::unique_ptr<EventStore> EventStore::inMemory() {
    std::unique_ptr<EventStore> s(new EventStore);
    s->db_ = std::make_unique<Db>();
    prepare(*s->db_, ":memory:");
    return s;
}

std::unique_ptr<EventStore> EventStore::open(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::unique_ptr<EventStore> s(new EventStore);
    s->db_ = std::make_unique<Db>();
    if (prepare(*s->db_, file.c_str())) {
        s->persistent_ = true;
        return s;
    }
    // Keep the unreadable file for inspection and start a fresh one.
    s->db_ = std::make_unique<Db>();
    auto aside = file;
    aside += ".corrupt-" + std::to_string(std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()));
    std::filesystem::rename(file, aside, ec);
    for (const char* suffix : {"-wal", "-shm"}) {
        auto a = file, b = aside;
        a += suffix;
        b += suffix;
        std::filesystem::rename(a, b, ec);
    }
    log::warnf("event store {} could not be opened; moved aside to {}", file.string(), aside.string());
    if (prepare(*s->db_, file.c_str())) {
        s->persistent_ = true;
        return s;
    }
    log::errorf("event store {} cannot be created; events are kept in memory for this run", file.string());
    s->db_ = std::make_unique<Db>();
    prepare(*s->db_, ":memory:");
    return s;
}

bool EventStore::append(std::string_view service, std::string_view name, std::string_view fieldsJson) {
    if (!db_ || !db_->insert) {
        log::errorf("event lost (no store): {} {} {}", service, name, fieldsJson);
        return false;
    }
    double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    sqlite3_stmt* st = db_->insert;
    sqlite3_reset(st);
    sqlite3_bind_double(st, 1, now);
    sqlite3_bind_text(st, 2, service.data(), static_cast<int>(service.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 3, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 4, fieldsJson.data(), static_cast<int>(fieldsJson.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st) != SQLITE_DONE) {
        log::errorf("event lost ({}): {} {} {}", sqlite3_errmsg(db_->handle), service, name, fieldsJson);
        sqlite3_reset(st);
        return false;
    }
    sqlite3_reset(st);
    return true;
}

bool EventStore::append(std::string_view service, std::string_view name,
                        std::initializer_list<std::pair<std::string_view, std::string_view>> fields) {
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : fields) j[std::string(k)] = std::string(v);
    return append(service, name, j.dump());
}

std::vector<EventRow> EventStore::rows(std::string_view service) const {
    std::vector<EventRow> out;
    if (!db_ || !db_->handle) return out;
    sqlite3_stmt* st = nullptr;
    const char* sql = service.empty() ? "SELECT id, time, service, name, fields FROM events ORDER BY id"
                                      : "SELECT id, time, service, name, fields FROM events WHERE service = ?1 ORDER BY id";
    if (sqlite3_prepare_v2(db_->handle, sql, -1, &st, nullptr) != SQLITE_OK) return out;
    if (!service.empty()) sqlite3_bind_text(st, 1, service.data(), static_cast<int>(service.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW) {
        auto text = [&](int c) {
            auto* p = sqlite3_column_text(st, c);
            return p ? std::string(reinterpret_cast<const char*>(p)) : std::string();
        };
        out.push_back({sqlite3_column_int64(st, 0), sqlite3_column_double(st, 1), text(2), text(3), text(4)});
    }
    sqlite3_finalize(st);
    return out;
}

std::vector<EventRow> EventStore::rows() const { return rows(""); }

}  // namespace yoink::platform
