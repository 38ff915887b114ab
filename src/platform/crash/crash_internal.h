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
// Puts the previous handlers back and closes the file.
void uninstall();

}  // namespace yoink::platform::crash_handlers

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
    std::string maps;       // the crashed process's /proc/self/maps
    bool complete = false;  // the handler got to the end
};

std::optional<RawReport> parseRawReport(std::string_view text);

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
