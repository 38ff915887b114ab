#include "platform/crash/crash_reporter.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <sstream>
#include <stdexcept>
#include <tuple>

#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "platform/crash/crash_internal.h"
#include "platform/events/event_store.h"

namespace yoink::platform {

using crash_detail::Frame;
using crash_detail::RawReport;

namespace fs = std::filesystem;

namespace {
constexpr std::string_view kPendingPrefix = "pending-";
constexpr std::string_view kInputPrefix = "input-";
constexpr int kLoggedFrames = 3;
// A report holds 64 addresses and the process's address map: a few hundred KiB at most.
constexpr std::size_t kMaxReportBytes = 4u << 20;
// The current level's input kept in memory for the handler; more goes to disk at once.
constexpr std::size_t kInputMemory = 1u << 20;

std::string utc(long long seconds, const char* format) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (!gmtime_r(&t, &tm)) tm = {};
    char buf[64];
    if (std::strftime(buf, sizeof buf, format, &tm) == 0) return "0";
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

// The pid in a name `<prefix><pid><suffix>`, or 0 when the name is not one.
long long pidIn(const fs::path& file, std::string_view prefix, std::string_view suffix) {
    std::string name = file.filename().string();
    if (!name.starts_with(prefix) || !name.ends_with(suffix)) return 0;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    long long pid = 0;
    auto r = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    return r.ec == std::errc() && r.ptr == digits.data() + digits.size() && pid > 0 ? pid : 0;
}

fs::path pendingName(const fs::path& dir, long long pid) {
    return dir / (std::string(kPendingPrefix) + std::to_string(pid) + ".txt");
}
fs::path inputName(const fs::path& dir, long long pid) {
    return dir / (std::string(kInputPrefix) + std::to_string(pid) + ".json");
}

bool gone(long long pid) { return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

bool regularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(p, ec));
}

// A report is read only from a regular file, never through a link, never past the cap: the
// state folder may hold a FIFO (which would block) or a link to /dev/zero (which never ends).
enum class Read { Ok, Empty, NotRegular, TooLarge, Failed };
Read readReport(const fs::path& file, std::string& out, std::string& why) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return errno == ELOOP ? Read::NotRegular : Read::Failed;
    }
    struct stat st {};
    Read result = Read::Ok;
    if (::fstat(fd, &st) != 0) result = Read::Failed, why = std::strerror(errno);
    else if (!S_ISREG(st.st_mode)) result = Read::NotRegular;
    else if (st.st_size == 0) result = Read::Empty;
    else if (static_cast<std::size_t>(st.st_size) > kMaxReportBytes) result = Read::TooLarge;
    char buf[65536];
    while (result == Read::Ok) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) result = Read::Failed, why = std::strerror(errno);
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
        if (out.size() > kMaxReportBytes) result = Read::TooLarge;  // it grew while we read
    }
    ::close(fd);
    return result;
}

// Made new, never through a link nor over anything already there (its name can be guessed):
// <stem>.txt, else <stem>-2.txt, ... Empty when none could be written.
fs::path writeNewFile(const fs::path& dir, const std::string& stem, const std::string& text, std::string& why) {
    for (int n = 1; n <= 100; ++n) {
        const fs::path file = dir / (stem + (n == 1 ? "" : "-" + std::to_string(n)) + ".txt");
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            why = std::strerror(errno);
            return {};
        }
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t w = ::write(fd, text.data() + done, text.size() - done);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) break;
            done += static_cast<std::size_t>(w);
        }
        const bool ok = done == text.size();
        if (!ok) why = std::strerror(errno);
        if (::close(fd) != 0 && ok) why = std::strerror(errno);
        if (ok && why.empty()) return file;
        ::unlink(file.c_str());
        return {};
    }
    why = "every name is taken";
    return {};
}

std::string reportText(const RawReport& raw, const CrashSummary& summary, const std::vector<Frame>& frames, size_t top,
                       const std::string& appId, const std::string& rawText) {
    std::ostringstream report;
    report << "Yoink crash report\n"
           << "time: " << utc(raw.time, "%Y-%m-%dT%H:%M:%SZ") << "\n"
           << "pid: " << raw.pid << "\n"
           << "app id: " << (appId.empty() ? "none" : appId) << "\n";
    if (raw.signal) report << "what: " << summary.signal << " (" << raw.signal << ") at " << summary.address << "\n";
    else report << "what: uncaught exception" << (raw.exception.empty() ? "" : " " + raw.exception) << " (terminate)\n";
    if (raw.level > 0 && raw.levelFrame > 0)
        report << "where: level " << raw.level << ", frame " << raw.levelFrame << " of the level (frame " << raw.frame
               << " of the session)\n";
    else if (raw.level > 0) report << "where: level " << raw.level << "\n";  // a browser's report counts no frames
    if (!raw.revision.empty()) report << "revision: " << raw.revision << "\n";
    if (!summary.replay.empty()) report << "replay: " << summary.replay << "\n";
    if (!raw.complete) report << "note: the report was cut short while it was written\n";
    report << "frames (the crash's own code from #" << top << "):\n";
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        report << "  #" << i << " " << hex(f.address) << " " << (f.function.empty() ? "??" : f.function);
        if (!f.source.empty()) report << " at " << f.source;
        if (!f.module.empty()) report << " [" << f.module << "]";
        if (f.stale) report << " (file changed since the crash: names may be wrong)";
        report << "\n";
    }
    if (!raw.stack.empty()) report << "stack (as the browser gave it):\n";
    for (const std::string& line : raw.stack) report << "  " << line << "\n";
    report << "\nraw report:\n" << validUtf8(rawText);
    return report.str();
}
}  // namespace

namespace crash_input {
namespace {
// Lines that came before the reporter took the recording (its handlers go in at the boot
// scene's first frame), up to what it keeps in memory.
std::string g_early;
bool g_earlyCut = false;
}  // namespace
void line(std::string_view text) {
    if (crash_handlers::inputOpen()) return crash_handlers::appendInput(text);
    if (g_early.size() + text.size() <= kInputMemory) g_early += text;
    else g_earlyCut = true;
}
void end(std::string_view text) { crash_handlers::setInputEnd(text); }
void levelStarted() { crash_handlers::flushInput(); }
void at(long frame, int level, long levelFrame) { crash_handlers::setPosition(frame, level, levelFrame); }
// The reporter took the recording file: the early lines go first.
bool takeEarly() {
    if (!g_early.empty()) crash_handlers::appendInput(g_early);
    g_early.clear();
    g_early.shrink_to_fit();
    return !g_earlyCut;
}
}  // namespace crash_input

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
    auto pending = pendingName(dir_, ::getpid());
    if (std::filesystem::file_size(pending, ec) == 0 && !ec) {
        std::filesystem::remove(pending, ec);
        std::filesystem::remove(inputName(dir_, ::getpid()), ec);
    }
}

void DesktopCrashReporter::initialize(std::string_view appId) {
    if (isValidAppId(appId)) {
        appId_ = appId;
    } else if (appId.empty()) {
        log::debug("crash reporter: no crash.app_id set; reports are kept on this machine only");
    } else {
        log::warnf(
            "crash.app_id '{}' is not a 10-character hexadecimal id; crash reports are kept on this machine only",
            validUtf8(appId));
    }
    completePending();
}

void DesktopCrashReporter::enableExceptionHandler() {
    if (installed_) return;
    // Read what an earlier run left before this run starts writing beside it.
    completePending();
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    auto pending = pendingName(dir_, ::getpid());
    if (!crash_handlers::install(pending.c_str())) {
        log::warnf("crash reporter not installed: cannot open {} (or another reporter is installed)", pending.string());
        return;
    }
    installed_ = true;
    crash_handlers::setContext(context_);
    const fs::path input = inputName(dir_, ::getpid());
    if (!crash_handlers::openInput(input.c_str(), kInputMemory))
        log::warnf("crash reporter: cannot record the input in {}; a crash will not be replayable", input.string());
    else if (!crash_input::takeEarly())
        log::warn(
            "crash reporter: the input before the reporter started was too long to keep; a crash will not be "
            "replayable");
}

void DesktopCrashReporter::setReplayContext(const ReplayContext& c) {
    context_ = crash_detail::contextLines(c.seed, c.revision, c.args);
    if (installed_) crash_handlers::setContext(context_);
}

void DesktopCrashReporter::setAside(const fs::path& file, const std::string& why) {
    std::error_code ec;
    const fs::path aside = fs::path(file.string() + ".unreadable");
    fs::rename(file, aside, ec);
    if (!ec) {
        log::warnf("crash reporter: {} {}; set aside as {}", file.string(), why, aside.filename().string());
        return;
    }
    // A name that cannot move must not be read again at every start.
    fs::remove(file, ec);
    log::warnf("crash reporter: {} {}; removed ({})", file.string(), why, ec ? ec.message() : "it could not be moved");
}

void DesktopCrashReporter::completePending() {
    if (pendingDone_) return;
    pendingDone_ = true;
    std::error_code ec;
    std::vector<fs::path> names;
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) names.push_back(it->path());

    std::vector<std::tuple<RawReport, fs::path, std::string>> found;
    for (const fs::path& file : names) {
        if (long long pid = pidIn(file, kInputPrefix, ".json"); pid && pid != ::getpid()) {
            // A recording whose run ended without a report to go with it.
            if (!regularFile(pendingName(dir_, pid)) && gone(pid)) fs::remove(file, ec);
            continue;
        }
        long long pid = pidIn(file, kPendingPrefix, ".txt");
        if (pid == 0 || pid == ::getpid()) continue;
        std::string text, why;
        switch (readReport(file, text, why)) {
            case Read::Empty:
                // That run ended without a crash but could not tidy up (killed), or still runs.
                if (gone(pid)) {
                    fs::remove(file, ec);
                    fs::remove(inputName(dir_, pid), ec);
                }
                continue;
            case Read::NotRegular: setAside(file, "is not a regular file"); continue;
            case Read::TooLarge: setAside(file, fmt::format("is larger than {} MiB", kMaxReportBytes >> 20)); continue;
            case Read::Failed: setAside(file, "cannot be read (" + why + ")"); continue;
            case Read::Ok: break;
        }
        auto raw = crash_detail::parseRawReport(text);
        if (!raw) {
            setAside(file, "is not a crash report");
            continue;
        }
        found.emplace_back(std::move(*raw), file, std::move(text));
    }
    std::stable_sort(found.begin(), found.end(),
                     [](auto& a, auto& b) { return std::get<0>(a).time < std::get<0>(b).time; });

    for (auto& [raw, pendingFile, text] : found) {
        try {
            complete(raw, pendingFile, text);
        } catch (const std::exception& e) {
            // Whatever is wrong with it, it must not stop this start or the next.
            if (regularFile(pendingFile)) setAside(pendingFile, std::string("could not be completed: ") + e.what());
        }
    }
}

void DesktopCrashReporter::complete(const RawReport& raw, const fs::path& pendingFile, const std::string& text) {
    std::vector<Frame> frames = crash_detail::symbolize(raw);
    size_t top = 0;
    while (top < frames.size() && crash_detail::isRuntimeFrame(frames[top])) ++top;
    if (top == frames.size()) top = 0;

    CrashSummary summary;
    summary.signal = raw.signal ? crash_detail::signalName(raw.signal) : "terminate";
    if (raw.signal) summary.address = hex(raw.address);
    summary.exception = raw.exception;
    summary.level = raw.level;
    summary.levelFrame = raw.levelFrame;
    summary.frame = raw.frame;
    for (size_t i = top; i < frames.size(); ++i)
        summary.frames.push_back(
            validUtf8(frameName(frames[i]) + (frames[i].source.empty() ? "" : " at " + frames[i].source)));
    // A browser gives no addresses, only its stack's text.
    if (frames.empty()) summary.frames = raw.stack;

    const std::string stem = "crash-" + utc(raw.time, "%Y%m%dT%H%M%SZ") + "-" + std::to_string(raw.pid);
    std::error_code ec;
    const fs::path input = inputName(dir_, raw.pid);
    if (regularFile(input) && fs::file_size(input, ec) > 0 && !ec) {
        const fs::path kept = dir_ / (stem + "-input.json");
        if (!fs::exists(fs::symlink_status(kept, ec))) fs::rename(input, kept, ec);
        if (!ec && regularFile(kept)) {
            summary.recording = kept;
            summary.replay = crash_detail::replayCommand(raw, kept.string());
        }
    }
    fs::remove(input, ec);  // a link, an empty one or one that could not move: no replay

    std::string why;
    summary.file = writeNewFile(dir_, stem, reportText(raw, summary, frames, top, appId_, text), why);
    if (summary.file.empty()) log::warnf("crash reporter: cannot keep the report in {}: {}", dir_.string(), why);
    // Gone before anything else can fail: a report is completed once, never at every start.
    fs::remove(pendingFile, ec);

    std::string topFrames;
    for (size_t i = top; i < frames.size() && i < top + kLoggedFrames; ++i)
        topFrames += (topFrames.empty() ? "" : " < ") + frameName(frames[i]);
    for (size_t i = 0; frames.empty() && i < raw.stack.size() && i < kLoggedFrames; ++i)
        topFrames += (topFrames.empty() ? "" : " < ") + raw.stack[i];
    log::warnf("crash in an earlier run (pid {}, {}{}): {}; report kept in {}", raw.pid,
               raw.signal ? summary.signal + " at " + summary.address : "uncaught exception",
               raw.exception.empty() ? "" : " " + raw.exception, topFrames.empty() ? "no frames" : validUtf8(topFrames),
               summary.file.empty() ? "nowhere" : summary.file.string());
    if (!summary.replay.empty()) log::info("crash replay: " + summary.replay);

    if (events_) events_->append("crash", "crash", crash_detail::eventFields(summary, raw.signal != 0, appId_));
    completed_.push_back(std::move(summary));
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
