// The crash-report reader on arbitrary bytes (a pending report is a file in the state folder,
// anyone's to edit): parsed, its replay context written back and read again to the same
// arguments, and its event row and replay command made from it.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/crash/crash_internal.h"
#include "platform/crash/crash_reporter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace yoink::platform;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto raw = crash_detail::parseRawReport(bytes);
    if (!raw) return 0;

    const std::string context = crash_detail::contextLines(raw->seed, raw->revision, raw->args);
    auto again = crash_detail::parseRawReport("yoink-crash 1\n" + context);
    if (!again || again->seed != raw->seed || again->revision != raw->revision || again->args != raw->args)
        __builtin_trap();

    CrashSummary summary;
    summary.signal = raw->signal ? crash_detail::signalName(raw->signal) : "terminate";
    summary.exception = raw->exception;
    summary.file = "crash-" + std::to_string(raw->pid) + ".txt";
    if (!nlohmann::json::accept(crash_detail::eventFields(summary, raw->signal != 0, "0a1b2c3d4e"))) __builtin_trap();
    const std::string command = crash_detail::replayCommand(*raw, "crashes/input.json");
    if (command.find('\n') != std::string::npos) __builtin_trap();  // one line, always
    return 0;
}
