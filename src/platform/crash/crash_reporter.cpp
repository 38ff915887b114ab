/*
 * Turns the raw reports that crashed runs left in the crashes directory into readable ones, and
 * arms the handlers that would write one for this run. Both initialize() and
 * enableExceptionHandler() go through completePending(), which does its pass once per reporter.
 * Each report it finds is parsed, symbolized, written to a file of its own, logged, offered to the
 * event store and kept in completed_. Whichever of the two is called first triggers the pass, so
 * initialize() has to come first for the app id to appear in those reports.
 */
#include "platform/crash/crash_reporter.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/core/log.h"
#include "platform/crash/crash_internal.h"
#include "platform/events/event_store.h"

namespace yoink::platform {

using crash_detail::Frame;
using crash_detail::RawReport;

namespace {
constexpr std::string_view kPendingPrefix = "pending-";
constexpr int kLoggedFrames = 3;

std::string utc(long long seconds, const char* format) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    // The longest format used here gives 20 characters for a four-digit year, such as
    // 1970-01-01T00:00:00Z for 0, so 32 bytes leave room for the terminator.
    char buf[32];
    std::strftime(buf, sizeof buf, format, &tm);
    return buf;
}

std::string hex(std::uintptr_t v) {
    std::ostringstream s;
    s << "0x" << std::hex << v;
    return s.str();
}

// Without a function name the address stands in, as in "0x1f40 in /usr/lib/libm.so".
std::string frameName(const Frame& f) {
    if (!f.function.empty()) return f.function;
    return hex(f.address) + (f.module.empty() ? "" : " in " + f.module);
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The pid a pending file was made by, or 0 when the name is not one.
long long pendingPid(const std::filesystem::path& file) {
    std::string name = file.filename().string();
    if (!name.starts_with(kPendingPrefix) || !name.ends_with(".txt")) return 0;
    try {
        // The 4 is the length of ".txt": "pending-1234.txt" has 16 characters, and 16 - 8 - 4
        // leaves the four digits. stoll throws when there is no number or it is too large, and
        // both end as 0.
        return std::stoll(name.substr(kPendingPrefix.size(), name.size() - kPendingPrefix.size() - 4));
    } catch (const std::exception&) {
        return 0;
    }
}
}  // namespace

bool isValidAppId(std::string_view id) {
    // The cast matters because isxdigit is undefined for negative char values. Upper and lower
    // case digits both pass.
    return id.size() == 10 &&
           std::all_of(id.begin(), id.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

DesktopCrashReporter::DesktopCrashReporter(std::filesystem::path stateDir, EventStore* events)
    : dir_(std::move(stateDir) / "crashes"), events_(events) {}

DesktopCrashReporter::~DesktopCrashReporter() {
    if (!installed_) return;
    crash_handlers::uninstall();
    std::error_code ec;
    auto pending = dir_ / (std::string(kPendingPrefix) + std::to_string(::getpid()) + ".txt");
    // An empty file means no handler wrote to it, so it can go. One with content stays for the
    // next start to read.
    if (std::filesystem::file_size(pending, ec) == 0 && !ec) std::filesystem::remove(pending, ec);
}

void DesktopCrashReporter::initialize(std::string_view appId) {
    if (isValidAppId(appId)) {
        appId_ = appId;
    } else if (appId.empty()) {
        log::debug("crash reporter: no crash.app_id set; reports are kept on this machine only");
    } else {
        log::warnf(
            "crash.app_id '{}' is not a 10-character hexadecimal id; crash reports are kept on this machine only",
            appId);
    }
    // Runs after the id is stored, since the reports written here carry it.
    completePending();
}

void DesktopCrashReporter::enableExceptionHandler() {
    if (installed_) return;
    // Read what an earlier run left before this run starts writing beside it.
    completePending();
    // The error is not looked at: if the directory is missing and can't be made, opening the file
    // inside it fails and install() returns false.
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    auto pending = dir_ / (std::string(kPendingPrefix) + std::to_string(::getpid()) + ".txt");
    if (!crash_handlers::install(pending.c_str())) {
        log::warnf("crash reporter not installed: cannot open {} (or another reporter is installed)", pending.string());
        return;
    }
    // Set only on success, because the destructor takes it as leave to remove handlers that are
    // process-wide and might belong to another reporter.
    installed_ = true;
}

void DesktopCrashReporter::completePending() {
    if (pendingDone_) return;
    pendingDone_ = true;
    std::error_code ec;
    std::vector<std::pair<RawReport, std::filesystem::path>> found;
    // With an error code the iterator doesn't throw: on a first start the directory is missing and
    // the loop simply has nothing to visit.
    for (auto& e : std::filesystem::directory_iterator(dir_, ec)) {
        long long pid = pendingPid(e.path());
        // Pid 0 also filters out the finished crash-*.txt reports, which live in the same
        // directory. Our own file is left alone because the handlers may hold it open.
        if (pid == 0 || pid == ::getpid()) continue;
        std::error_code sizeEc;
        // Signal 0 sends nothing and only asks whether the pid exists. Just ESRCH lets the file
        // go, since a failure such as EPERM means the process is there.
        if (std::filesystem::file_size(e.path(), sizeEc) == 0) {
            // Empty: that run ended without a crash but could not tidy up (killed), or still runs.
            if (!sizeEc && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
                std::filesystem::remove(e.path(), sizeEc);
            continue;
        }
        auto raw = crash_detail::parseRawReport(readFile(e.path()));
        if (!raw) {
            log::warnf("crash reporter: {} is not a crash report; left as it is", e.path().string());
            continue;
        }
        found.emplace_back(std::move(*raw), e.path());
    }
    // Oldest first, so the log, the event rows and completed_ follow the order of the crashes.
    std::sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.first.time < b.first.time; });

    for (auto& [raw, pendingFile] : found) {
        std::vector<Frame> frames = crash_detail::symbolize(raw);
        // Index of the first frame that isn't runtime code: for raise, abort, update, main it
        // becomes 2.
        size_t top = 0;
        while (top < frames.size() && crash_detail::isRuntimeFrame(frames[top])) ++top;
        // When all frames are runtime code, show them from the start rather than show none. After
        // this, top is a valid index unless frames is empty.
        if (top == frames.size()) top = 0;

        CrashSummary summary;
        summary.signal = raw.signal ? crash_detail::signalName(raw.signal) : "terminate";
        if (raw.signal) summary.address = hex(raw.address);
        summary.exception = raw.exception;
        for (size_t i = top; i < frames.size(); ++i)
            summary.frames.push_back(frameName(frames[i]) +
                                     (frames[i].source.empty() ? "" : " at " + frames[i].source));
        // Time 0 and pid 42 give crash-19700101T000000Z-42.txt. The pid separates crashes within
        // one second, and the prefix keeps a later pass from taking the file for a pending one.
        summary.file = dir_ / ("crash-" + utc(raw.time, "%Y%m%dT%H%M%SZ") + "-" + std::to_string(raw.pid) + ".txt");

        std::ostringstream report;
        report << "Yoink crash report\n"
               << "time: " << utc(raw.time, "%Y-%m-%dT%H:%M:%SZ") << "\n"
               << "pid: " << raw.pid << "\n"
               << "app id: " << (appId_.empty() ? "none" : appId_) << "\n";
        if (raw.signal)
            report << "what: " << summary.signal << " (" << raw.signal << ") at " << summary.address << "\n";
        else
            report << "what: uncaught exception" << (raw.exception.empty() ? "" : " " + raw.exception)
                   << " (terminate)\n";
        if (!raw.complete) report << "note: the report was cut short while it was written\n";
        // The list below keeps the runtime frames that the summary drops, so this number points
        // into it.
        report << "frames (the crash's own code from #" << top << "):\n";
        for (size_t i = 0; i < frames.size(); ++i) {
            const Frame& f = frames[i];
            report << "  #" << i << " " << hex(f.address) << " " << (f.function.empty() ? "??" : f.function);
            if (!f.source.empty()) report << " at " << f.source;
            if (!f.module.empty()) report << " [" << f.module << "]";
            if (f.stale) report << " (file changed since the crash: names may be wrong)";
            report << "\n";
        }
        // The raw text is copied whole because its own file is deleted further down.
        report << "\nraw report:\n" << readFile(pendingFile);
        // The temporary stream is closed at the end of this statement, before the pending file is
        // removed.
        std::ofstream(summary.file, std::ios::binary) << report.str();

        // Innermost frame first, as in "update < tick < main"; with top at 2 these are frames 2, 3
        // and 4.
        std::string topFrames;
        for (size_t i = top; i < frames.size() && i < top + kLoggedFrames; ++i)
            topFrames += (topFrames.empty() ? "" : " < ") + frameName(frames[i]);
        log::warnf("crash in an earlier run (pid {}, {}{}): {}; report kept in {}", raw.pid,
                   raw.signal ? summary.signal + " at " + summary.address : "uncaught exception",
                   raw.exception.empty() ? "" : " " + raw.exception, topFrames.empty() ? "no frames" : topFrames,
                   summary.file.string());

        if (events_) {
            // The keys added after these three are present only when they have a value, so readers
            // must cope without them.
            nlohmann::json fields = {{"signal", summary.signal},
                                     {"frame", frames.empty() ? "" : frameName(frames[top])},
                                     {"report", summary.file.filename().string()}};
            if (raw.signal) fields["address"] = summary.address;
            if (!raw.exception.empty()) fields["exception"] = raw.exception;
            if (!appId_.empty()) fields["app_id"] = appId_;
            events_->append("crash", "crash", fields.dump());
        }
        // Comes after the report is written and announced: if this run dies earlier, the pending
        // file is still there for the next one.
        std::filesystem::remove(pendingFile, ec);
        completed_.push_back(std::move(summary));
    }
}

// ---- crashing on purpose ----------------------------------------------------------------------
// Each in a function of its own, never inlined, so a report has a name to show.

namespace {
// The sanitizers would catch these first; the crash reporter must see the real signal.
[[gnu::noinline, gnu::no_sanitize("undefined", "address")]] void writeThroughNullOnPurpose() {
    // The volatile pointee keeps the store from being dropped, and the volatile pointer keeps the
    // compiler from assuming it is null.
    volatile int* volatile p = nullptr;
    *p = 1;
}
[[gnu::noinline, gnu::no_sanitize("undefined", "address")]] void divideByZeroOnPurpose() {
    // Volatile, so the division is done at run time instead of being folded. The trap is what x86
    // does; not every processor raises one.
    volatile int zero = 0;
    volatile int r = 1 / zero;
    (void)r;
}
[[gnu::noinline]] void trapOnPurpose() { __builtin_trap(); }
[[gnu::noinline]] void abortOnPurpose() { std::abort(); }
[[gnu::noinline]] void throwOnPurpose() { throw std::runtime_error("thrown on purpose"); }
// An exception may not leave here, so it ends in std::terminate wherever this is called from.
[[gnu::noinline]] void throwThroughNoexcept() noexcept { throwOnPurpose(); }
}  // namespace

// The words are matched exactly, and an unknown one does nothing: the call then returns normally.
void crashOnPurpose(std::string_view how) {
    if (how == "segv") writeThroughNullOnPurpose();
    else if (how == "fpe") divideByZeroOnPurpose();
    else if (how == "ill") trapOnPurpose();
    else if (how == "abort") abortOnPurpose();
    else if (how == "terminate") throwThroughNoexcept();
}

}  // namespace yoink::platform
