#pragma once
// The engine log: information, warning and error lines to stderr, to a log file once one is
// opened, and to any live Capture (tests assert on exact lines).
#include <fmt/format.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace yoink::log {

enum class Level { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

void write(Level level, std::string_view message);
inline void debug(std::string_view m) { write(Level::Debug, m); }
inline void info(std::string_view m) { write(Level::Info, m); }
inline void warn(std::string_view m) { write(Level::Warning, m); }
inline void error(std::string_view m) { write(Level::Error, m); }

template <class... A>
void infof(fmt::format_string<A...> f, A&&... a) {
    info(fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void warnf(fmt::format_string<A...> f, A&&... a) {
    warn(fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void errorf(fmt::format_string<A...> f, A&&... a) {
    error(fmt::format(f, std::forward<A>(a)...));
}

// Lines below `level` go nowhere except to captures. Default: Info.
void setLevel(Level level);
Level levelFromName(std::string_view name, Level fallback);
// Also writes to `path` (appending). False when the file cannot be opened.
// Opens the log file; once it holds `maxBytes` it becomes <stem>.1<ext> (the previous one
// <stem>.2<ext>, older ones are dropped).
bool openFile(const std::string& path, std::size_t maxBytes = 4 * 1024 * 1024);
void closeFile();
// Silences stderr (the captures and the file still get every line).
void setStderr(bool on);

struct Line {
    Level level;
    std::string text;
};

// Collects every line logged while it lives, whatever the level filter.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    bool has(std::string_view text) const;
    bool has(Level level, std::string_view text) const;
    // Lines that contain `fragment`.
    int count(std::string_view fragment) const;
    void clear() { lines_.clear(); }

private:
    friend void write(Level, std::string_view);
    std::vector<Line> lines_;
};

}  // namespace yoink::log
