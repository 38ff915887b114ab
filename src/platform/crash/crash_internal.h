#pragma once
// Inside the crash reporter: the handlers (async-signal-safe side) and the reading of their raw
// reports at the next start.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yoink::platform::crash_handlers {

// Opens `pendingFile` now (the handlers only write to it) and installs the signal and terminate
// handlers. False when the file cannot be opened or handlers are already installed.
bool install(const char* pendingFile);
// Puts the previous handlers back and closes the files.
void uninstall();

// Lines the handler writes into a report after its header (what reproduces the crash). Set once,
// before play.
void setContext(std::string text);
// Where the game is: the session's frame, the level (1-based; 0 before the first) and the frame
// within it.
void setPosition(long frame, int level, long levelFrame);

// The input recording beside the report: `file` is made new (never through a link); lines kept
// in memory, up to `capacity` bytes, go to it when flushInput is called (each level start) or
// the memory is full, and the handler writes what is left, then the end line.
bool openInput(const char* file, std::size_t capacity);
bool inputOpen();
void appendInput(std::string_view line);
void flushInput();
// The line that marks the session's last tick when it was not written (empty: it was).
void setInputEnd(std::string_view line);
// A write to the recording failed (a full disk): it no longer replays the whole run.
bool inputFailed();

}  // namespace yoink::platform::crash_handlers

namespace yoink::platform {
struct CrashSummary;
}

namespace yoink::platform::crash_detail {

// A pending report as the handler wrote it.
struct RawReport {
    long long pid = 0;
    long long time = 0;     // seconds since the Unix epoch
    int signal = 0;         // 0 for an uncaught exception
    std::string exception;  // mangled type name of the uncaught exception, if any
    std::uintptr_t address = 0;
    std::optional<std::uintptr_t> pc;
    std::vector<std::uintptr_t> frames;
    std::vector<std::string> stack;  // a browser's stack, one line a frame, as it gave it
    std::string maps;                // the crashed process's /proc/self/maps
    bool complete = false;           // the handler got to the end
    // Where the game was (level 0: before the first level began) and what replays it.
    long long frame = 0, level = 0, levelFrame = 0;
    std::string seed, revision;
    std::vector<std::string> args;  // the options besides the seed and the input that shape play
};

// Reads a report as the handler wrote it (or anything else: bytes that are not UTF-8 are
// replaced, an over-long exception name is cut). None when it is no report.
std::optional<RawReport> parseRawReport(std::string_view text);

// The replay context lines of a report, as the handler writes them.
std::string contextLines(std::string_view seed, std::string_view revision, const std::vector<std::string>& args);

// The "crash" event row's fields (a JSON object; bad bytes replaced).
std::string eventFields(const CrashSummary& summary, bool signal, const std::string& appId);

// `yoink --headless --replay <recording> --seed S <args>`, quoted for a POSIX shell.
std::string replayCommand(const RawReport& report, std::string_view recording);

struct Frame {
    std::uintptr_t address = 0;
    std::string function;  // demangled; empty when unknown
    std::string module;    // the file it was mapped from
    std::string source;    // "file:line" when known
    bool stale = false;    // the file on disk is not the one that was mapped
};

// Resolves the report's frames against the files it had mapped, from the faulting instruction
// on (signals) or from the top (terminate).
std::vector<Frame> symbolize(const RawReport& report);

// True for frames of the C and C++ runtimes and of the reporter's own handlers: the first frame
// that is not one of these is the crash's own code.
bool isRuntimeFrame(const Frame& frame);

const char* signalName(int signal);

}  // namespace yoink::platform::crash_detail
