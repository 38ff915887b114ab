#pragma once
// Folds an SQLite file's write-ahead log into its main file away from the caller: a fold syncs
// the disk twice, which no frame should wait for. It runs on a thread of its own with a
// connection of its own, started at the first request; without threads (the web build) the
// caller's own connection folds at once. Owned by one store, called from its thread only.
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace yoink {

class WalFolder {
public:
    // `owner` is the store's connection to `file`; it must outlive the folder, which takes its
    // commit hook. A fold is asked for each time the log has grown by `everyPages` since the
    // last request or since it started over.
    WalFolder(std::filesystem::path file, sqlite3* owner, int everyPages);
    // Folds once more, after the owner's last commit, then closes the folder's connection: the
    // owner's close is then the last one and folds anything left.
    ~WalFolder();
    WalFolder(const WalFolder&) = delete;
    WalFolder& operator=(const WalFolder&) = delete;

    // Folds soon and returns at once; requests made while one waits are one fold. A failure of
    // an earlier fold is logged here, on the caller's thread (the log is not thread-safe).
    void request();
    // The same, only when something was committed since the last request.
    void requestIfLogged();

private:
    static int onCommit(void* self, sqlite3*, const char*, int logPages);
    // Once per step: a log that keeps its length while a fold runs must not set off fold after
    // fold.
    void afterCommit(int logPages);
    bool startThread(std::string& failure);
    void serve();
    bool foldOn(sqlite3* conn);

    std::filesystem::path file_;
    sqlite3* owner_;
    int everyPages_;
    int foldAt_;           // the log length of the next request
    bool logged_ = false;  // a commit since the last request
    std::mutex mutex_;
    std::condition_variable wake_;
    bool pending_ = false, stop_ = false;
    bool here_ = false;    // the thread could not open the file: the caller folds
    std::string failure_;  // the last fold's error, until request() logs it
    std::thread thread_;
};

}  // namespace yoink
