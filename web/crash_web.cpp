// Crash reports in a browser: a wasm trap is not a signal and leaves no process to inspect, so
// the handlers install nothing and the report parts answer empty. The reporter's event and log
// line paths stay the desktop's.
#include "platform/crash/crash_internal.h"

namespace yoink::platform::crash_handlers {

bool install(const char*) { return false; }
void uninstall() {}

}  // namespace yoink::platform::crash_handlers

namespace yoink::platform::crash_detail {

std::optional<RawReport> parseRawReport(std::string_view) { return std::nullopt; }

std::vector<Frame> symbolize(const RawReport& report) {
    std::vector<Frame> frames;
    for (auto a : report.frames) frames.push_back({.address = a});
    return frames;
}

bool isRuntimeFrame(const Frame&) { return false; }

const char* signalName(int) { return "signal"; }

}  // namespace yoink::platform::crash_detail
