#include "platform/events/event_store.h"

#include <sqlite3.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/prefs/busy_wait.h"
#include "engine/prefs/sqlite_file.h"
#include "engine/prefs/wal_folder.h"

namespace yoink::platform {

struct EventStore::Db {
    // A row appended while another program held the file, waiting for it to be free.
    struct Held {
        double time;
        std::string service, name, fields;
    };
    sqlite3* handle = nullptr;
    sqlite3_stmt* insert = nullptr;
    BusyWait wait;
    std::vector<Held> held;  // in call order; they go to the file before any newer row
    std::unique_ptr<WalFolder> folder;
    ~Db() {
        folder.reset();  // its connection closes first, so that ours folds what is left
        if (insert) sqlite3_finalize(insert);
        if (handle) sqlite3_close(handle);
    }
};

namespace {
// NORMAL: a row's commit is in the system's hands when append() returns, so a crash or kill of
// the game loses none; only a system crash or power cut can take back the latest rows, never
// the file's integrity. A sync per row cost the frame it landed in several times its own work.
constexpr const char* kSchema =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS events ("
    "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  time REAL NOT NULL,"
    "  service TEXT NOT NULL,"
    "  name TEXT NOT NULL,"
    "  fields TEXT NOT NULL DEFAULT '{}',"
    "  sent REAL);";

// Version 1: the uploader's `sent` column (stores made before it get it here, in place) and
// the store's own id. Re-running it is harmless.
constexpr int kSchemaVersion = 1;

bool hasColumn(sqlite3* db, const char* table, const char* column) {
    sqlite3_stmt* st = nullptr;
    std::string sql = std::string("PRAGMA table_info(") + table + ")";
    bool found = false;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return false;
    while (sqlite3_step(st) == SQLITE_ROW)
        if (auto* name = sqlite3_column_text(st, 1);
            name && std::string_view(reinterpret_cast<const char*>(name)) == column)
            found = true;
    sqlite3_finalize(st);
    return found;
}

int userVersion(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    int v = 0;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        v = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return v;
}

bool migrate(sqlite3* db, const char* path) {
    if (userVersion(db) >= kSchemaVersion) return true;
    std::string sql = "BEGIN IMMEDIATE;";
    if (!hasColumn(db, "events", "sent")) sql += "ALTER TABLE events ADD COLUMN sent REAL;";
    sql +=
        "CREATE INDEX IF NOT EXISTS events_unsent ON events(id) WHERE sent IS NULL;"
        "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
        "INSERT OR IGNORE INTO meta(key, value) VALUES ('store_id', lower(hex(randomblob(8))));"
        "PRAGMA user_version = 1;"
        "COMMIT;";
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        log::errorf("event store {}: cannot update the schema: {}", path, err ? err : "unknown error");
        sqlite3_free(err);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

// SQLite's code of the first failure, so that the caller can tell a damaged file from a busy one.
// Once a foreign lock has been waited out for `busyMs`, appends stop waiting until the file is
// free again.
int prepareCode(EventStore::Db& db, const char* path, int busyMs) {
    if (int rc = sqlite3_open_v2(path, &db.handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                                 nullptr);
        rc != SQLITE_OK)
        return rc;
    db.wait.install(db.handle, busyMs);
    char* err = nullptr;
    if (int rc = sqlite3_exec(db.handle, kSchema, nullptr, nullptr, &err); rc != SQLITE_OK) {
        log::errorf("event store {}: {}", path, err ? err : "cannot create the table");
        sqlite3_free(err);
        return rc;
    }
    migrate(db.handle, path);  // a store that cannot take the upload column still records rows
    return sqlite3_prepare_v2(db.handle, "INSERT INTO events(time, service, name, fields) VALUES (?1, ?2, ?3, ?4)", -1,
                              &db.insert, nullptr);
}

bool prepare(EventStore::Db& db, const char* path, int busyMs) { return prepareCode(db, path, busyMs) == SQLITE_OK; }

// Nothing else can hold a store in memory, so it never waits.
bool prepareInMemory(EventStore::Db& db) { return prepare(db, ":memory:", 0); }

// About 80 rows: the log is folded into the main file on the folder's thread each time it has
// grown this much, instead of inside the append that reaches SQLite's own bound.
constexpr int kFoldPages = 256;

void foldAway(EventStore::Db& db, const std::filesystem::path& file) {
    db.folder = std::make_unique<WalFolder>(file, db.handle, kFoldPages);
}

}  // namespace

EventStore::~EventStore() {
    if (!db_ || db_->held.empty() || writeHeld()) return;
    log::errorf("event store: {} event(s) lost: another program still holds the file", db_->held.size());
}

int EventStore::busyWaits() const { return db_ ? db_->wait.waits() : 0; }

namespace {
int insertRow(sqlite3_stmt* st, double time, std::string_view service, std::string_view name,
              std::string_view fieldsJson) {
    // The views outlive the step and the bindings are cleared after it: no copies needed.
    sqlite3_bind_double(st, 1, time);
    sqlite3_bind_text64(st, 2, service.data(), service.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_text64(st, 3, name.data(), name.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_text64(st, 4, fieldsJson.data(), fieldsJson.size(), SQLITE_STATIC, SQLITE_UTF8);
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc;
}
}  // namespace

// The held rows in one transaction, without waiting: a file still held keeps them for later.
bool EventStore::writeHeld() {
    sqlite3* db = db_->handle;
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    bool ok = true;
    for (const Db::Held& h : db_->held)
        if (!(ok = insertRow(db_->insert, h.time, h.service, h.name, h.fields) == SQLITE_DONE)) break;
    if (ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
        log::infof("event store: the file is free again; {} held event(s) written", db_->held.size());
        db_->held.clear();
        db_->wait.install(db, busyTimeoutMs_);
        return true;
    }
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

std::unique_ptr<EventStore> EventStore::inMemory() {
    std::unique_ptr<EventStore> s(new EventStore);
    s->db_ = std::make_unique<Db>();
    prepareInMemory(*s->db_);
    return s;
}

std::unique_ptr<EventStore> EventStore::open(const std::filesystem::path& file, int busyTimeoutMs) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::unique_ptr<EventStore> s(new EventStore);
    s->busyTimeoutMs_ = busyTimeoutMs;
    s->db_ = std::make_unique<Db>();
    if (std::string refused = sqlite_file::refusal(file); !refused.empty()) {
        log::errorf("event store: {}; it is left alone and events are kept in memory for this run", refused);
        prepareInMemory(*s->db_);
        return s;
    }
    const int rc = prepareCode(*s->db_, file.c_str(), busyTimeoutMs);
    if (rc == SQLITE_OK) {
        s->persistent_ = true;
        s->hasSent_ = hasColumn(s->db_->handle, "events", "sent");
        foldAway(*s->db_, file);
        return s;
    }
    s->db_ = std::make_unique<Db>();
    if (!sqlite_file::isDamaged(rc)) {
        // Busy, full, read-only: the file is fine and stays; this run's events live in memory.
        log::warnf("event store {} cannot be written now ({}); events are kept in memory for this run", file.string(),
                   sqlite3_errstr(rc));
        prepareInMemory(*s->db_);
        return s;
    }
    // Keep the damaged file for inspection and start a fresh one.
    std::string moveError;
    const auto aside = sqlite_file::moveAside(file, "event store", &moveError);
    if (!aside) {
        log::errorf(
            "event store {} could not be opened and cannot be moved aside ({}); events are kept in memory "
            "for this run",
            file.string(), moveError);
        prepareInMemory(*s->db_);
        return s;
    }
    log::warnf("event store {} could not be opened; moved aside to {}", file.string(), aside->string());
    if (prepare(*s->db_, file.c_str(), busyTimeoutMs)) {
        s->persistent_ = true;
        s->hasSent_ = hasColumn(s->db_->handle, "events", "sent");
        foldAway(*s->db_, file);
        return s;
    }
    log::errorf("event store {} cannot be created; events are kept in memory for this run", file.string());
    s->db_ = std::make_unique<Db>();
    prepareInMemory(*s->db_);
    return s;
}

std::unique_ptr<EventStore> EventStore::openExisting(const std::filesystem::path& file, Access access,
                                                     std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return nullptr;
    };
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec)))
        return fail("no event store at " + file.string());
    if (std::string refused = sqlite_file::refusal(file); !refused.empty()) return fail(refused);
    std::unique_ptr<EventStore> s(new EventStore);
    s->db_ = std::make_unique<Db>();
    int flags = (access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOFOLLOW;
    if (sqlite3_open_v2(file.c_str(), &s->db_->handle, flags, nullptr) != SQLITE_OK)
        return fail(file.string() + ": " + sqlite3_errmsg(s->db_->handle));
    sqlite3_busy_timeout(s->db_->handle, s->busyTimeoutMs_);
    // Reading the table tells a database from any other file.
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(s->db_->handle, "SELECT count(*) FROM events", -1, &st, nullptr) != SQLITE_OK) {
        std::string why = file.string() + " is not an event store: " + sqlite3_errmsg(s->db_->handle);
        sqlite3_finalize(st);
        return fail(why);
    }
    sqlite3_finalize(st);
    s->hasSent_ = hasColumn(s->db_->handle, "events", "sent");
    s->persistent_ = true;
    return s;
}

bool EventStore::append(std::string_view service, std::string_view name, std::string_view fieldsJson) {
    if (!db_ || !db_->insert) {
        log::errorf("event lost (no store): {} {} {}", service, name, fieldsJson);
        return false;
    }
    double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    auto hold = [&] {
        db_->held.push_back({now, std::string(service), std::string(name), std::string(fieldsJson)});
        return true;
    };
    if (!db_->held.empty() && !writeHeld()) return hold();
    const int rc = insertRow(db_->insert, now, service, name, fieldsJson);
    if (rc == SQLITE_DONE) return true;
    if (sqlite_file::isBusy(rc) && persistent_) {
        // Waiting a second on every event would stall the game for as long as the lock lasts.
        log::warnf("event store: the file is held by another program ({}); events are kept in memory until it is free",
                   sqlite3_errmsg(db_->handle));
        db_->wait.install(db_->handle, 0);
        return hold();
    }
    log::errorf("event lost ({}): {} {} {}", sqlite3_errmsg(db_->handle), service, name, fieldsJson);
    return false;
}

bool EventStore::append(std::string_view service, std::string_view name,
                        std::initializer_list<std::pair<std::string_view, std::string_view>> fields) {
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : fields) j[std::string(k)] = std::string(v);
    return append(service, name, j.dump());
}

std::vector<EventRow> EventStore::rows(std::string_view service) const {
    return query({.service = std::string(service)});
}

std::vector<EventRow> EventStore::query(const EventQuery& q) const {
    std::vector<EventRow> out;
    if (!db_ || !db_->handle) return out;
    std::string sql = std::string("SELECT id, time, service, name, fields, ") + (hasSent_ ? "sent" : "NULL") +
                      " FROM events WHERE id > ?1 AND time >= ?2";
    if (!q.service.empty()) sql += " AND service = ?3";
    if (q.unsentOnly && hasSent_) sql += " AND sent IS NULL";
    sql += " ORDER BY id";
    if (q.limit > 0) sql += " LIMIT " + std::to_string(q.limit);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_->handle, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        log::errorf("event store: cannot read: {}", sqlite3_errmsg(db_->handle));
        return out;
    }
    sqlite3_bind_int64(st, 1, q.afterId);
    sqlite3_bind_double(st, 2, q.fromTime);
    if (!q.service.empty())
        sqlite3_bind_text(st, 3, q.service.data(), static_cast<int>(q.service.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW) {
        auto text = [&](int c) {
            auto* p = sqlite3_column_text(st, c);
            return p ? std::string(reinterpret_cast<const char*>(p)) : std::string();
        };
        out.push_back({sqlite3_column_int64(st, 0), sqlite3_column_double(st, 1), text(2), text(3), text(4),
                       sqlite3_column_double(st, 5)});
    }
    sqlite3_finalize(st);
    return out;
}

bool EventStore::markSent(const std::vector<long long>& ids, double time) {
    if (!db_ || !db_->handle || !hasSent_) return false;
    sqlite3* db = db_->handle;
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(db, "UPDATE events SET sent = ?1 WHERE id = ?2", -1, &st, nullptr) == SQLITE_OK;
    for (size_t i = 0; ok && i < ids.size(); ++i) {
        sqlite3_reset(st);
        sqlite3_bind_double(st, 1, time);
        sqlite3_bind_int64(st, 2, ids[i]);
        ok = sqlite3_step(st) == SQLITE_DONE;
    }
    sqlite3_finalize(st);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
}

std::string EventStore::storeId() const {
    std::string id;
    sqlite3_stmt* st = nullptr;
    if (db_ && db_->handle &&
        sqlite3_prepare_v2(db_->handle, "SELECT value FROM meta WHERE key = 'store_id'", -1, &st, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        if (auto* p = sqlite3_column_text(st, 0)) id = reinterpret_cast<const char*>(p);
    sqlite3_finalize(st);
    return id;
}

std::vector<EventRow> EventStore::rows() const { return rows(""); }

}  // namespace yoink::platform
