/*
 * Sends each log line first to the live captures, then, if it passes the level filter, to the
 * stderr logger and to the file logger when one is open. All of it hangs on one process-wide state
 * object, built on first use, so logging works before any file is opened. Opening a file first
 * checks the path and creates the file, then hands the path to a rotating sink. Neither the sinks
 * nor the capture list take a lock, so calls must not overlap between threads.
 */
#include "engine/core/log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace yoink::log {

namespace {
struct State {
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    Level level = Level::Info;
    bool toStderr = true;
    // Not owned: each Capture adds itself when constructed and removes itself when destroyed.
    std::vector<Capture*> captures;
};

State& state() {
    static State s = [] {
        State st;
        st.console = std::make_shared<spdlog::logger>("yoink", std::make_shared<spdlog::sinks::stderr_color_sink_st>());
        st.console->set_pattern("%^[%L]%$ %v");
        // Lets everything through, since spdlog loggers start at info and would drop debug lines;
        // write() does the filtering.
        st.console->set_level(spdlog::level::trace);
        return st;
    }();
    return s;
}

spdlog::level::level_enum toSpd(Level l) {
    switch (l) {
        case Level::Debug: return spdlog::level::debug;
        case Level::Info: return spdlog::level::info;
        case Level::Warning: return spdlog::level::warn;
        case Level::Error: return spdlog::level::err;
        case Level::Off: return spdlog::level::off;
    }
    return spdlog::level::info;
}
}  // namespace

void write(Level level, std::string_view message) {
    State& s = state();
    // Captures come before the filter: with the level at Warning (2), an Info (1) line is still
    // captured, then dropped below.
    for (Capture* c : s.captures) c->lines_.push_back({level, std::string(message)});
    if (level < s.level || level == Level::Off) return;
    // The message is passed as an argument, not as the format, so braces in it print as they are.
    if (s.toStderr) s.console->log(toSpd(level), "{}", message);
    if (s.file) {
        s.file->log(toSpd(level), "{}", message);
        if (level >= Level::Warning) s.file->flush();
    }
}

void setLevel(Level level) { state().level = level; }
void setStderr(bool on) { state().toStderr = on; }

Level levelFromName(std::string_view n, Level fallback) {
    if (n == "debug") return Level::Debug;
    if (n == "info") return Level::Info;
    if (n == "warning" || n == "warn") return Level::Warning;
    if (n == "error") return Level::Error;
    if (n == "off") return Level::Off;
    return fallback;
}

namespace {
// The log is appended to by name: a planted link would have it append to the link's target, a
// FIFO would block the start. Made here (never through a link) and checked before the sink
// opens it.
std::string refusal(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return "it is a symbolic link";
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return "it is not a regular file";
    // O_NONBLOCK makes a FIFO without a reader fail at once, and O_NOFOLLOW turns a link in the
    // last path component into ELOOP.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) return errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
    // Asks the descriptor rather than the path, so the answer concerns what was really opened.
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular ? "" : "it is not a regular file";
}
}  // namespace

bool openFile(const std::string& path, std::size_t maxBytes) {
    if (std::string why = refusal(path); !why.empty()) {
        // Dropped before warning, so the message doesn't land in a previously opened file.
        state().file.reset();
        warn("cannot open the log file " + path + ": " + why + "; logging to stderr only");
        return false;
    }
    try {
        // The file is rotated as it fills (yoink.log, yoink.1.log, yoink.2.log), so a long or
        // noisy run never fills the disk.
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_st>(path, maxBytes, 2);
        auto logger = std::make_shared<spdlog::logger>("yoink-file", sink);
        logger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        logger->set_level(spdlog::level::trace);
        logger->flush_on(spdlog::level::warn);
        // Replaces any earlier file only once the new logger is fully set up.
        state().file = logger;
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        state().file.reset();
        warn(std::string("cannot open the log file ") + path + ": " + e.what());
        return false;
    }
}

void closeFile() {
    if (state().file) state().file->flush();
    state().file.reset();
}

Capture::Capture() { state().captures.push_back(this); }
Capture::~Capture() {
    auto& c = state().captures;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

bool Capture::has(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; });
}
bool Capture::has(Level level, std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) { return l.level == level && l.text == text; });
}
int Capture::count(std::string_view fragment) const {
    // Counts lines, not occurrences: "disk full, disk slow" adds 1 for "disk".
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const Line& l) { return l.text.find(fragment) != std::string::npos; }));
}

}  // namespace yoink::log
