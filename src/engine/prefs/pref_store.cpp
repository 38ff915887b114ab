#include "engine/prefs/pref_store.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "engine/prefs/busy_wait.h"
#include "engine/prefs/sqlite_file.h"
#include "engine/prefs/wal_folder.h"

namespace fs = std::filesystem;

namespace yoink {

using sqlite_file::isBusy;
using sqlite_file::occupied;

namespace {

// One cached statement per operation, in this order.
enum Stmt { Get, Set, Has, Delete, DeleteAll, Keys, StmtCount };
constexpr const char* kStmtSql[StmtCount] = {
    "SELECT value FROM prefs WHERE key = ?1",
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
    "SELECT 1 FROM prefs WHERE key = ?1",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
    "SELECT key FROM prefs ORDER BY key",
};

// Folding the log into the main file syncs the disk twice, so it runs on the folder's thread:
// at each flush() with something new in the log, and whenever commits without a flush have
// grown it by SQLite's usual bound.
constexpr int kAutoFoldPages = 1000;

// In a memory copy, every key written since the copy was made: only those go back to the file,
// so whatever another program changed there meanwhile stays.
// (A trigger's own OR IGNORE would give way to the conflict rule of the write that fires it.)
constexpr const char* kTrackChanges =
    "CREATE TEMP TABLE changed(key TEXT PRIMARY KEY);"
    "CREATE TEMP TRIGGER changed_insert AFTER INSERT ON main.prefs BEGIN "
    "INSERT INTO changed SELECT NEW.key WHERE NOT EXISTS (SELECT 1 FROM changed WHERE key = NEW.key); END;"
    "CREATE TEMP TRIGGER changed_update AFTER UPDATE ON main.prefs BEGIN "
    "INSERT INTO changed SELECT NEW.key WHERE NOT EXISTS (SELECT 1 FROM changed WHERE key = NEW.key); END;"
    "CREATE TEMP TRIGGER changed_delete AFTER DELETE ON main.prefs BEGIN "
    "INSERT INTO changed SELECT OLD.key WHERE NOT EXISTS (SELECT 1 FROM changed WHERE key = OLD.key); END;";

}  // namespace

namespace detail {
struct PrefDb {
    sqlite3* conn = nullptr;
    sqlite3_stmt* stmts[StmtCount] = {};
    BusyWait wait;
    std::unique_ptr<WalFolder> folder;  // files only

    PrefDb() = default;
    PrefDb(const PrefDb&) = delete;
    PrefDb& operator=(const PrefDb&) = delete;
    ~PrefDb() {
        folder.reset();  // its connection closes first, so that ours folds what is left
        for (sqlite3_stmt* s : stmts) sqlite3_finalize(s);
        // Closing the last connection also checkpoints and removes the -wal file.
        if (conn) sqlite3_close_v2(conn);
    }
    std::string message() const { return conn ? sqlite3_errmsg(conn) : "out of memory"; }
};
}  // namespace detail

namespace {

using detail::PrefDb;

// A statement borrowed for one call; reset and unbound on the way out so it never pins a
// finished read or points at the caller's strings.
class Use {
public:
    Use(const std::unique_ptr<PrefDb>& db, Stmt which) : st_(db ? db->stmts[which] : nullptr) {}
    ~Use() {
        if (!st_) return;
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    sqlite3_stmt* get() const { return st_; }

private:
    sqlite3_stmt* st_;
};

int bindText(sqlite3_stmt* st, int index, std::string_view text) {
    // The view outlives the step; SQLITE_STATIC spares a copy.
    return sqlite3_bind_text64(st, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

struct Attempt {
    std::unique_ptr<PrefDb> db;  // null on failure
    int code = SQLITE_OK;
    std::string error;
    bool damaged = false;  // the file itself is bad; anything else (full, busy, read-only) is not
};

// The caller's connection closes as it returns, before any rename of the file.
Attempt failed(int code, std::string error) { return {nullptr, code, std::move(error), sqlite_file::isDamaged(code)}; }

// Runs a pragma or statement and returns its first text column, if any.
int queryFirst(sqlite3* conn, const char* sql, std::string* first) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(conn, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(st, 0);
            if (first) *first = text ? reinterpret_cast<const char*>(text) : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(st);
    return rc;
}

// A non-empty file without the SQLite header is never handed to SQLite, which would otherwise
// build a -shm index next to it. Empty or unreadable files are left for SQLite to judge.
bool looksLikeSqlite(const fs::path& file) {
    static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with its NUL
    std::ifstream in(file, std::ios::binary);
    char head[sizeof kMagic] = {};
    in.read(head, sizeof head);
    const std::streamsize n = in.gcount();
    return n == 0 || (n == sizeof head && std::memcmp(head, kMagic, sizeof head) == 0);
}

// Prepares the store's statements on a connection whose table is in place.
Attempt prepareAll(std::unique_ptr<PrefDb> db) {
    for (int i = 0; i < StmtCount; ++i) {
        sqlite3_finalize(db->stmts[i]);
        db->stmts[i] = nullptr;
        const int rc = sqlite3_prepare_v3(db->conn, kStmtSql[i], -1, SQLITE_PREPARE_PERSISTENT, &db->stmts[i], nullptr);
        if (rc != SQLITE_OK) {
            // A foreign table named prefs: a database, but not a store we can use.
            Attempt a = failed(rc, db->message());
            a.damaged = true;
            return a;
        }
    }
    return {std::move(db), SQLITE_OK, {}};
}

// Opens, checks and configures one database; `file` empty means in memory, which nothing else
// can hold: its wait does not matter.
Attempt openDb(const fs::path& file, int busyMs) {
    const bool onDisk = !file.empty();
    if (onDisk && !looksLikeSqlite(file)) return failed(SQLITE_NOTADB, "not an SQLite database");
    auto db = std::make_unique<PrefDb>();
    int rc = sqlite3_open_v2(onDisk ? file.c_str() : ":memory:", &db->conn,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) return failed(rc, db->message());
    sqlite3_extended_result_codes(db->conn, 1);
    db->wait.install(db->conn, busyMs);
    // Until the file has passed its checks, closing must not checkpoint: that would write the
    // -wal into a damaged file and then delete the -wal we are about to move aside.
    sqlite3_db_config(db->conn, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Damaged pages, or a header SQLite rejects, fail here.
    std::string verdict;
    rc = queryFirst(db->conn, "PRAGMA integrity_check(1)", &verdict);  // the first problem is enough
    if (rc != SQLITE_OK) return failed(rc, db->message());
    if (verdict != "ok") {
        std::replace(verdict.begin(), verdict.end(), '\n', ' ');  // keep the warning on one line
        return failed(SQLITE_CORRUPT, "integrity check: " + verdict);
    }
    // SQLite quietly opens a write-protected file read-only; every later write would fail.
    if (sqlite3_db_readonly(db->conn, "main") == 1) return failed(SQLITE_READONLY, "the file is read-only");

    if (onDisk) {
        std::string mode;
        rc = queryFirst(db->conn, "PRAGMA journal_mode=WAL", &mode);
        if (rc != SQLITE_OK) return failed(rc, db->message());
        if (mode != "wal") return failed(SQLITE_ERROR, "cannot switch to WAL (journal mode " + mode + ")");
    }
    // NORMAL: a commit is in the system's hands when the call returns, so a crash or kill of the
    // game loses nothing; the disk is synced when the log is folded (flush()), off this thread.
    // A sync per write stalled the frame that wrote: a level's first press, its end.
    const char* setup =
        "PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value);";
    rc = sqlite3_exec(db->conn, setup, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed(rc, db->message());

    Attempt ready = prepareAll(std::move(db));
    if (!ready.db) return ready;
    sqlite3_db_config(ready.db->conn, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (onDisk) ready.db->folder = std::make_unique<WalFolder>(file, ready.db->conn, kAutoFoldPages);
    return ready;
}

std::string uriPath(const fs::path& file) {
    std::string out;
    for (unsigned char c : fs::absolute(file).string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return "file:" + out;
}

// A store in memory holding every key `src` holds, keeping track of what is written to it.
Attempt memoryCopy(sqlite3* src) {
    Attempt mem = openDb({}, 0);
    if (!mem.db) return mem;
    sqlite3_backup* b = sqlite3_backup_init(mem.db->conn, "main", src, "main");
    int rc = b ? sqlite3_backup_step(b, -1) : sqlite3_errcode(mem.db->conn);
    if (b) sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) return failed(rc, b ? sqlite3_errmsg(src) : mem.db->message());
    rc = sqlite3_exec(mem.db->conn, kTrackChanges, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed(rc, mem.db->message());
    return prepareAll(std::move(mem.db));
}

// A memory copy of a good file this process cannot write. Read-only first; a file whose -shm
// cannot be made either is read as immutable, which is only faithful when no -wal holds writes
// the main file lacks.
Attempt memoryCopyOf(const fs::path& file, int busyMs) {
    std::error_code ec;
    const fs::path wal = fs::path(file.string() + "-wal");
    const bool walEmpty = !fs::exists(wal, ec) || fs::file_size(wal, ec) == 0;
    Attempt last = failed(SQLITE_CANTOPEN, "no copy made");
    for (const char* mode : {"?mode=ro", "?immutable=1"}) {
        if (std::string_view(mode) == "?immutable=1" && !walEmpty) break;
        sqlite3* src = nullptr;
        const int rc = sqlite3_open_v2((uriPath(file) + mode).c_str(), &src,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(src, busyMs);
            last = memoryCopy(src);
        } else {
            last = failed(rc, src ? sqlite3_errmsg(src) : "out of memory");
        }
        sqlite3_close_v2(src);
        if (last.db) return last;
    }
    return last;
}

}  // namespace

PrefStore::PrefStore(fs::path path, std::unique_ptr<PrefDb> db, bool persistent, int busyTimeoutMs)
    : path_(std::move(path)), db_(std::move(db)), persistent_(persistent), busyTimeoutMs_(busyTimeoutMs) {}

PrefStore::~PrefStore() {
    // The last chance for this run's progress to reach the file.
    if (!db_ || !retry_) return;
    retryFile();
    std::string changed;
    if (retry_ && queryFirst(db_->conn, "SELECT count(*) FROM changed", &changed) == SQLITE_OK && changed != "0")
        log::errorf("prefs: {} still cannot be written; {} change(s) of this run are not saved", path_.string(),
                    changed);
}

int PrefStore::busyWaits() const { return pastWaits_ + (db_ ? db_->wait.waits() : 0); }

void PrefStore::replaceDb(std::unique_ptr<PrefDb> db) {
    if (db_) pastWaits_ += db_->wait.waits();
    db_ = std::move(db);
}

std::unique_ptr<PrefStore> PrefStore::open(const fs::path& dbFile, int busyTimeoutMs) {
    auto make = [&](Attempt& a, bool persistent) {
        return std::unique_ptr<PrefStore>(new PrefStore(dbFile, std::move(a.db), persistent, busyTimeoutMs));
    };
    auto inMemory = [&](const std::string& why) {
        log::errorf("prefs: cannot open a store at {} ({}); preferences are kept in memory for this run",
                    dbFile.string(), why);
        Attempt mem = openDb({}, 0);
        if (!mem.db) log::errorf("prefs: cannot open an in-memory store ({}); preferences are off", mem.error);
        return make(mem, false);
    };

    // A planted link would have us write wherever it points; a FIFO would hang the start.
    if (std::string refused = sqlite_file::refusal(dbFile); !refused.empty())
        return inMemory(refused + "; it is left alone");

    std::error_code ec;
    if (dbFile.has_parent_path())
        fs::create_directories(dbFile.parent_path(), ec);  // a failure shows as an open failure
    const bool existed = occupied(dbFile);

    Attempt attempt = openDb(dbFile, busyTimeoutMs);
    if (attempt.db) return make(attempt, true);
    if (!existed) return inMemory(attempt.error);

    if (!attempt.damaged) {
        // Full, read-only, busy or failing I/O: the file is fine and stays where it is.
        Attempt copy = memoryCopyOf(dbFile, busyTimeoutMs);
        if (copy.db) {
            log::warnf(
                "prefs: cannot write {} ({}); playing on with its progress in memory, saving there again "
                "once it can be written",
                dbFile.string(), attempt.error);
            auto store = make(copy, false);
            store->retry_ = true;
            return store;
        }
        return inMemory(attempt.error + "; the file is kept as it is and this run's progress is not saved");
    }

    std::string moveError;
    if (auto moved = sqlite_file::moveAside(dbFile, "prefs", &moveError)) {
        log::warnf("prefs: {} is unusable ({}); moved it aside to {} and started a fresh store", dbFile.string(),
                   attempt.error, moved->string());
        attempt = openDb(dbFile, busyTimeoutMs);
        if (attempt.db) return make(attempt, true);
        return inMemory(attempt.error);
    }
    log::errorf("prefs: {} is unusable ({}) and cannot be moved aside: {}", dbFile.string(), attempt.error, moveError);
    return inMemory(attempt.error);
}

// Writes this run's changes from the memory copy into the file once the file takes writes
// again. Never waits for a lock: a file still held is simply tried again on a later flush.
void PrefStore::retryFile() {
    if (!sqlite_file::refusal(path_).empty()) return;
    Attempt file = openDb(path_, 0);
    if (!file.db) return;
    sqlite3_stmt* rows = nullptr;
    int rc = sqlite3_exec(file.db->conn, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(
            db_->conn, "SELECT c.key, p.value, p.key IS NULL FROM changed c LEFT JOIN prefs p ON p.key = c.key", -1,
            &rows, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(rows)) == SQLITE_ROW) {
        const bool gone = sqlite3_column_int(rows, 2) != 0;
        Use put(file.db, gone ? Delete : Set);
        sqlite3_bind_value(put.get(), 1, sqlite3_column_value(rows, 0));
        if (!gone) sqlite3_bind_value(put.get(), 2, sqlite3_column_value(rows, 1));
        rc = sqlite3_step(put.get()) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
    }
    sqlite3_finalize(rows);
    if (rc == SQLITE_DONE) rc = sqlite3_exec(file.db->conn, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        sqlite3_exec(file.db->conn, "ROLLBACK", nullptr, nullptr, nullptr);
        return;
    }
    file.db->wait.install(file.db->conn, busyTimeoutMs_);
    replaceDb(std::move(file.db));
    persistent_ = true;
    retry_ = false;
    log::infof("prefs: {} can be written again; this run's progress is saved there", path_.string());
}

// A write waited out the busy timeout on a file another program holds, or found the file unable
// to take it (a full disk). Waiting, or failing, like that on every write would stall or lose
// every save after it, so play on from a copy in memory and hand this run's changes back from
// flush() once the file takes them.
bool PrefStore::detach(int code, const std::string& why) {
    const bool busy = isBusy(code);
    Attempt copy = memoryCopy(db_->conn);
    if (!copy.db) {
        log::errorf("prefs: {} {} ({}) and cannot be copied into memory: {}", path_.string(),
                    busy ? "is held by another program" : "cannot be written", why, copy.error);
        return false;
    }
    if (busy)
        log::warnf(
            "prefs: {} is held by another program ({}); playing on with this run's progress in memory, saving it "
            "there once the file is free",
            path_.string(), why);
    else
        log::warnf(
            "prefs: cannot write {} ({}); playing on with this run's progress in memory, saving it there once it "
            "can be written",
            path_.string(), why);
    replaceDb(std::move(copy.db));
    persistent_ = false;
    retry_ = true;
    return true;
}

// The file keeps its place but cannot take this now: the store goes over to memory.
bool PrefStore::fallsBack(int code) const { return persistent_ && (isBusy(code) || sqlite_file::isUnwritable(code)); }

namespace {
void logFailure(const PrefDb& db, std::string_view what, std::string_view key, const fs::path& path) {
    log::errorf("prefs: cannot {} '{}' in {}: {}", what, key, path.string(), db.message());
}

PrefValue columnValue(sqlite3_stmt* st) {
    PrefValue v;
    v.type = static_cast<PrefValue::Type>(sqlite3_column_type(st, 0));
    if (v.type == PrefValue::Integer) v.integer = sqlite3_column_int64(st, 0);
    if (v.type == PrefValue::Real) v.real = sqlite3_column_double(st, 0);
    if (v.type == PrefValue::Text || v.type == PrefValue::Blob) {
        const void* p = v.type == PrefValue::Text ? static_cast<const void*>(sqlite3_column_text(st, 0))
                                                  : sqlite3_column_blob(st, 0);
        v.bytes =
            std::string_view(static_cast<const char*>(p), p ? static_cast<size_t>(sqlite3_column_bytes(st, 0)) : 0);
    }
    return v;
}
}  // namespace

PrefInt PrefStore::readInt(std::string_view key, int fallback) const {
    Use q(db_, Get);
    if (!q.get()) return {PrefStatus::Error, fallback, {}};
    int rc = bindText(q.get(), 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(q.get());
    if (rc == SQLITE_ROW) return decodePrefInt(columnValue(q.get()), fallback);
    if (rc == SQLITE_DONE) return {PrefStatus::Missing, fallback, {}};
    noteFailure();
    logFailure(*db_, "read", key, path_);
    return {PrefStatus::Error, fallback, {}};
}

bool PrefStore::transaction(const std::function<void()>& writes) {
    if (!db_ || transactionDepth_ > 0) {
        const int before = failures_;
        writes();
        return db_ && failures_ == before;
    }
    int rc = sqlite3_exec(db_->conn, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (fallsBack(rc) && detach(rc, db_->message()))
        rc = sqlite3_exec(db_->conn, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        log::errorf("prefs: cannot begin a transaction in {}: {}", path_.string(), db_->message());
        return false;
    }
    const int before = failures_;
    ++transactionDepth_;
    writes();
    --transactionDepth_;
    if (failures_ == before) {
        rc = sqlite3_exec(db_->conn, "COMMIT", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) return true;
    } else {
        rc = lastFailure_;
    }
    const std::string why = db_->message();
    sqlite3_exec(db_->conn, "ROLLBACK", nullptr, nullptr, nullptr);
    // A full disk refuses the commit: the same writes then land together in memory.
    if (fallsBack(rc) && detach(rc, why)) {
        failures_ = before;
        return transaction(writes);
    }
    if (failures_ == before) log::errorf("prefs: cannot commit to {}: {}", path_.string(), why);
    return false;
}

int PrefStore::getInt(std::string_view key, int fallback) const {
    Use q(db_, Get);
    if (!q.get()) return fallback;
    int rc = bindText(q.get(), 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(q.get());
    if (rc == SQLITE_ROW) {
        if (sqlite3_column_type(q.get(), 0) != SQLITE_INTEGER) return fallback;
        const sqlite3_int64 v = sqlite3_column_int64(q.get(), 0);
        return (v >= INT_MIN && v <= INT_MAX) ? static_cast<int>(v) : fallback;
    }
    if (rc != SQLITE_DONE) logFailure(*db_, "read", key, path_);
    return fallback;
}

std::string PrefStore::getString(std::string_view key, std::string_view fallback) const {
    Use q(db_, Get);
    if (!q.get()) return std::string(fallback);
    int rc = bindText(q.get(), 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(q.get());
    if (rc == SQLITE_ROW) {
        if (sqlite3_column_type(q.get(), 0) != SQLITE_TEXT) return std::string(fallback);
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 0));
        return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(q.get(), 0)));
    }
    if (rc != SQLITE_DONE) logFailure(*db_, "read", key, path_);
    return std::string(fallback);
}

bool PrefStore::hasKey(std::string_view key) const {
    Use q(db_, Has);
    if (!q.get()) return false;
    int rc = bindText(q.get(), 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(q.get());
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) logFailure(*db_, "look up", key, path_);
    return false;
}

PrefStore::Outcome PrefStore::run(int which, const Binder& bind) {
    Use q(db_, static_cast<Stmt>(which));
    if (!q.get()) return {SQLITE_MISUSE, "no store"};
    int rc = bind(q.get());
    if (rc == SQLITE_OK) rc = sqlite3_step(q.get());
    return {rc, rc == SQLITE_DONE ? std::string() : db_->message()};
}

void PrefStore::write(int which, const std::string& what, const Binder& bind) {
    if (!db_) return;
    Outcome done = run(which, bind);
    // Inside a transaction the transaction itself goes over to memory, and replays the writes.
    if (fallsBack(done.code) && transactionDepth_ == 0 && detach(done.code, done.message)) done = run(which, bind);
    if (done.code == SQLITE_DONE) return;
    noteFailure();
    lastFailure_ = done.code;
    if (transactionDepth_ > 0 && fallsBack(done.code)) return;  // said once, by the transaction
    log::errorf("prefs: cannot {} in {}: {}", what, path_.string(), done.message);
}

void PrefStore::setInt(std::string_view key, int value) {
    write(Set, fmt::format("write '{}'", key), [&](sqlite3_stmt* st) {
        const int rc = bindText(st, 1, key);
        return rc == SQLITE_OK ? sqlite3_bind_int(st, 2, value) : rc;
    });
}

void PrefStore::setString(std::string_view key, std::string_view value) {
    write(Set, fmt::format("write '{}'", key), [&](sqlite3_stmt* st) {
        const int rc = bindText(st, 1, key);
        return rc == SQLITE_OK ? bindText(st, 2, value) : rc;
    });
}

void PrefStore::deleteKey(std::string_view key) {
    write(Delete, fmt::format("delete '{}'", key), [&](sqlite3_stmt* st) { return bindText(st, 1, key); });
}

void PrefStore::deleteAll() {
    write(DeleteAll, "delete all keys", [](sqlite3_stmt*) { return SQLITE_OK; });
}

std::vector<std::string> PrefStore::keys() const {
    std::vector<std::string> out;
    Use q(db_, Keys);
    if (!q.get()) return out;
    int rc;
    while ((rc = sqlite3_step(q.get())) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 0));
        out.emplace_back(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(q.get(), 0)));
    }
    if (rc != SQLITE_DONE) log::errorf("prefs: cannot list the keys in {}: {}", path_.string(), db_->message());
    return out;
}

bool PrefStore::saved() {
    if (db_ && retry_ && transactionDepth_ == 0) retryFile();
    return persistent_;
}

void PrefStore::flush() {
    if (db_ && retry_ && transactionDepth_ == 0) retryFile();
    if (db_ && persistent_ && db_->folder) db_->folder->requestIfLogged();
}

}  // namespace yoink
