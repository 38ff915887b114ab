/*
 * Sorts SQLite result codes into held, damaged and unwritable, vets the paths a store is about to
 * open, and renames a damaged database out of the way. For that rename, moveAside takes one time
 * stamp, has freeAsideName turn it into an unused name, then moves the database first and its
 * companions after it. No state is kept between calls.
 */
#include "engine/prefs/sqlite_file.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace yoink::sqlite_file {

bool isBusy(int code) {
    // The low byte of an extended result code is its primary code: SQLITE_BUSY_SNAPSHOT, 517,
    // masks to 5, SQLITE_BUSY.
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool isDamaged(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool isUnwritable(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_IOERR || primary == SQLITE_READONLY;
}

fs::path withSuffix(fs::path p, std::string_view suffix) {
    p += suffix;
    return p;
}

bool occupied(const fs::path& p) {
    std::error_code ec;
    // symlink_status looks at the link itself; following it would report a dangling link as
    // absent, and a rename could then replace it.
    return fs::exists(fs::symlink_status(p, ec));
}

std::string refusal(const fs::path& file) {
    // The empty suffix makes the first round check the database itself.
    for (std::string_view suffix : {std::string_view(), kCompanions[0], kCompanions[1]}) {
        const fs::path p = withSuffix(file, suffix);
        std::error_code ec;
        const fs::file_status st = fs::symlink_status(p, ec);
        if (fs::is_symlink(st)) return p.string() + " is a symbolic link";
        if (fs::exists(st) && !fs::is_regular_file(st)) return p.string() + " is not a regular file";
    }
    return {};
}

namespace {
std::string utcStamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t secs = std::chrono::system_clock::to_time_t(now);
    // Taken from the same `now` as the seconds, so both halves of the stamp name one instant.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[40];
    const std::size_t n = std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%S", &tm);
    std::snprintf(buf + n, sizeof buf - n, ".%03dZ", static_cast<int>(ms));
    return buf;
}
}  // namespace

std::optional<fs::path> freeAsideName(const fs::path& file, std::string_view stamp) {
    const std::string base = ".corrupt-" + std::string(stamp);
    for (int n = 1; n <= kAsideNames; ++n) {
        const fs::path name = withSuffix(file, n == 1 ? base : base + "-" + std::to_string(n));
        // The companions' names must be free too, since moveAside renames onto them and a rename
        // replaces an existing file.
        if (!occupied(name) && !occupied(withSuffix(name, kCompanions[0])) &&
            !occupied(withSuffix(name, kCompanions[1])))
            return name;
    }
    return std::nullopt;
}

std::optional<fs::path> moveAside(const fs::path& file, std::string_view who, std::string* error) {
    const std::string stamp = utcStamp();
    const std::optional<fs::path> target = freeAsideName(file, stamp);
    if (!target) {
        *error = "no free name for " + file.string() + ".corrupt-" + stamp + " after " + std::to_string(kAsideNames) +
                 " tries";
        return std::nullopt;
    }
    std::error_code ec;
    fs::rename(file, *target, ec);
    if (ec) {
        *error = ec.message();
        return std::nullopt;
    }
    // The database has already moved, so a companion's failure is only logged and the new name is
    // still returned.
    for (std::string_view companion : kCompanions) {
        const fs::path from = withSuffix(file, companion);
        if (!occupied(from)) continue;
        fs::rename(from, withSuffix(*target, companion), ec);
        if (ec) log::errorf("{}: cannot move {} aside: {}", who, from.string(), ec.message());
    }
    return target;
}

}  // namespace yoink::sqlite_file
