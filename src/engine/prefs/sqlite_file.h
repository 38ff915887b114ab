#pragma once
// The file-safety rules every SQLite store of the game follows (the preference store, the event
// store): which failures mean the file is held or damaged, how long to wait for another
// program's lock, and how a damaged file is moved aside so that nothing is ever deleted.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace yoink::sqlite_file {

// The game's wait for a lock another program (or the uploader's own connection) holds: long
// enough for a batch to finish, which beats playing on from memory. A store waits it out once,
// then stops waiting until the file is free (each store's open() takes another; tests pass a
// few milliseconds).
constexpr int kBusyTimeoutMs = 1000;

// Another connection holds the file: it is fine and must stay where it is.
bool isBusy(int code);
// The file is no database, or a damaged one: it may be moved aside for a fresh one.
bool isDamaged(int code);
// The file is fine but takes no writes now (a full disk, a read-only one, an I/O error): it
// stays where it is and is tried again later.
bool isUnwritable(int code);

// The files SQLite keeps beside a database in WAL mode; they travel with it.
inline constexpr std::string_view kCompanions[] = {"-wal", "-shm"};
std::filesystem::path withSuffix(std::filesystem::path p, std::string_view suffix);
// Anything at `p`, a dangling symbolic link included.
bool occupied(const std::filesystem::path& p);
// Why a store must not open `file` or one of its companions: a symbolic link would have it
// write wherever the link points, and a FIFO or a device would block it or never end. Empty
// when each is a regular file or absent.
std::string refusal(const std::filesystem::path& file);

// How many names moveAside tries before it gives up.
constexpr int kAsideNames = 1000;
// The first of <file>.corrupt-<stamp>, <file>.corrupt-<stamp>-2, ... -<kAsideNames> that is free
// together with its -wal and -shm; none when every one of them is taken.
std::optional<std::filesystem::path> freeAsideName(const std::filesystem::path& file, std::string_view stamp);

// Renames `file` and its companions to a free name stamped with the UTC time to the millisecond
// (20240501T120000.123Z), never over an earlier copy, and returns where it went. When the file
// stays (no free name, the rename failed) the reason is in `error`. A companion that cannot
// follow is logged as an error with `who` in front: a stale -wal beside a fresh store would be
// replayed into it.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file, std::string_view who,
                                               std::string* error);

}  // namespace yoink::sqlite_file
