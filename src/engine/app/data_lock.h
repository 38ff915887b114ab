#pragma once
// One running game per data folder: two writers of the same save would each roll the other's
// progress back. The lock is an flock on <dir>/yoink.lock, released by the kernel however the
// process ends, so a crash never leaves a stale lock behind.
#include <filesystem>
#include <memory>
#include <string>

namespace yoink::app {

class DataDirLock {
public:
    // The lock, or null with `why` set: held by another process (its pid when known) or the
    // lock file cannot be made.
    static std::unique_ptr<DataDirLock> acquire(const std::filesystem::path& dir, std::string* why);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

private:
    explicit DataDirLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace yoink::app
