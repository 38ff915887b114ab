#include "engine/prefs/wal_folder.h"

#include <sqlite3.h>

#include <system_error>
#include <utility>

#include "engine/core/log.h"

namespace yoink {

WalFolder::WalFolder(std::filesystem::path file, sqlite3* owner, int everyPages)
    : file_(std::move(file)), owner_(owner), everyPages_(everyPages), foldAt_(everyPages) {
    sqlite3_wal_hook(owner_, onCommit, this);
}

int WalFolder::onCommit(void* self, sqlite3*, const char*, int logPages) {
    static_cast<WalFolder*>(self)->afterCommit(logPages);
    return SQLITE_OK;
}

void WalFolder::requestIfLogged() {
    if (logged_) request();
}

void WalFolder::afterCommit(int logPages) {
    logged_ = true;
    if (logPages < foldAt_ - everyPages_) foldAt_ = everyPages_;  // folded: the log started over
    if (logPages < foldAt_) return;
    foldAt_ = logPages + everyPages_;
    request();
}

WalFolder::~WalFolder() {
    sqlite3_wal_hook(owner_, nullptr, nullptr);
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        // One last fold, after every commit: a fold that ran beside a commit may have stopped
        // short of it, and the owner's close folds nothing while another program reads the file.
        pending_ = true;
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

// PASSIVE never waits for a lock: a busy log is simply folded at a later request or at close.
bool WalFolder::foldOn(sqlite3* conn) {
    const int rc = sqlite3_wal_checkpoint_v2(conn, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    const int primary = rc & 0xff;
    return rc == SQLITE_OK || primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

void WalFolder::request() {
    logged_ = false;
#ifdef __EMSCRIPTEN__
    const bool here = true;
#else
    std::string failure, noThread;
    bool here = false;
    {
        std::lock_guard lock(mutex_);
        failure = std::exchange(failure_, {});
        here = here_;
        if (!here) {
            pending_ = true;
            if (!thread_.joinable()) here = !startThread(noThread);
        }
    }
    if (!failure.empty()) log::errorf("{}: cannot fold the log: {}", file_.string(), failure);
    if (!noThread.empty()) log::warnf("{}: {}", file_.string(), noThread);
    if (!here) {
        wake_.notify_one();
        return;
    }
#endif
    if (here && !foldOn(owner_)) log::errorf("{}: cannot fold the log: {}", file_.string(), sqlite3_errmsg(owner_));
}

// Called with the lock held. A process out of threads (a limit on processes or on memory)
// folds in the caller from then on, as the web build does.
bool WalFolder::startThread(std::string& failure) {
    try {
        thread_ = std::thread([this] { serve(); });
        return true;
    } catch (const std::system_error& e) {
        here_ = true;
        pending_ = false;
        failure = std::string("no thread to fold the log in (") + e.what() + "); folding it in the game's thread";
        return false;
    }
}

void WalFolder::serve() {
    sqlite3* conn = nullptr;
    int rc = sqlite3_open_v2(file_.c_str(), &conn, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
    // A connection that has read nothing has no log open yet, and its folds would do nothing.
    if (rc == SQLITE_OK) rc = sqlite3_exec(conn, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    std::unique_lock lock(mutex_);
    if (rc != SQLITE_OK) {
        // Folding in the caller beats a log that grows for the whole run.
        failure_ = std::string(conn ? sqlite3_errmsg(conn) : "out of memory") + "; folding in the game's thread";
        here_ = true;
        pending_ = false;
        lock.unlock();
        sqlite3_close_v2(conn);
        return;
    }
    sqlite3_db_config(conn, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);  // the owner folds at its close
    for (;;) {
        wake_.wait(lock, [&] { return pending_ || stop_; });
        if (!pending_) break;  // stopping, with nothing asked for
        pending_ = false;
        lock.unlock();
        std::string failure;
        if (!foldOn(conn)) failure = sqlite3_errmsg(conn);
        lock.lock();
        if (!failure.empty()) failure_ = std::move(failure);
    }
    lock.unlock();
    sqlite3_close_v2(conn);
}

}  // namespace yoink
