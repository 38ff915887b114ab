/*
 * Takes a non-blocking exclusive flock on the folder's lock file and ties it to the returned
 * object: the open descriptor carries the lock, and closing it in the destructor gives it up.
 */
#include "engine/app/data_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace yoink::app {

std::unique_ptr<DataDirLock> DataDirLock::acquire(const std::filesystem::path& dir, std::string* why) {
    const std::filesystem::path file = dir / "yoink.lock";
    // O_CLOEXEC keeps a program started by the game from inheriting the descriptor, and with it
    // the lock.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        *why = "cannot open " + file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, since pread and close may change errno before the reason is chosen.
        const int err = errno;
        char pid[32] = {};
        const ssize_t n = pread(fd, pid, sizeof pid - 1, 0);
        ::close(fd);
        if (err == EWOULDBLOCK) {
            std::string holder = n > 0 ? std::string(pid, static_cast<std::size_t>(n)) : std::string();
            while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
            *why = "another yoink is running on " + dir.string() + (holder.empty() ? "" : " (pid " + holder + ")");
        } else {
            *why = "cannot lock " + file.string() + ": " + std::strerror(err);
        }
        return nullptr;
    }
    // The pid is only a hint for the message above; the flock is the lock.
    const std::string pid = std::to_string(getpid()) + "\n";
    // Emptied before writing, or "99\n" over an older "12345\n" would read back as "99\n45".
    const bool noted =
        ftruncate(fd, 0) == 0 && pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
    (void)noted;
    return std::unique_ptr<DataDirLock>(new DataDirLock(fd));
}

DataDirLock::~DataDirLock() { ::close(fd_); }

}  // namespace yoink::app
