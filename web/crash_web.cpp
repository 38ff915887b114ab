// Crash reports in a browser: a wasm trap is not a signal and leaves no process to inspect, so
// the handlers install nothing and keep no input, and frames have no names. Reading and writing
// reports is the desktop's code (crash_report_text.cpp).
#include "platform/crash/crash_internal.h"

namespace yoink::platform::crash_handlers {

bool install(const char*) { return false; }
void uninstall() {}
void setContext(std::string) {}
bool openInput(const char*, std::size_t) { return false; }
void appendInput(std::string_view) {}

}  // namespace yoink::platform::crash_handlers

namespace yoink::platform::crash_detail {

std::vector<Frame> symbolize(const RawReport& report) {
    std::vector<Frame> frames;
    for (auto a : report.frames) frames.push_back({.address = a});
    return frames;
}

bool isRuntimeFrame(const Frame&) { return false; }

}  // namespace yoink::platform::crash_detail
