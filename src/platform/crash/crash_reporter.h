#pragma once
// The crash reporter: fatal signals and uncaught exceptions leave a raw report in the state folder
// (written from the handler with async-signal-safe calls only); the next start symbolizes it,
// keeps it as crashes/crash-<UTC time>-<pid>.txt, logs one line and adds a "crash" event row.
//
// Implementations: DesktopCrashReporter and RecordingCrashReporter (tests). Main thread only.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace yoink::platform {

class EventStore;
namespace crash_detail {
struct RawReport;
}

struct ReplayContext;

class CrashReporter {
public:
    virtual ~CrashReporter() = default;
    // Files reports under `appId` (10 hexadecimal characters; anything else is a warning and the
    // reports stay local) and completes whatever an earlier run that crashed left behind.
    virtual void initialize(std::string_view appId) = 0;
    // Installs the handlers for fatal signals and uncaught exceptions.
    virtual void enableExceptionHandler() = 0;
    // What a report of this run needs to name the command that replays it (before or after
    // the handlers are in).
    virtual void setReplayContext(const ReplayContext&) {}
};

// True for exactly 10 hexadecimal digits.
bool isValidAppId(std::string_view appId);

// What the next start made of one crash.
struct CrashSummary {
    std::filesystem::path file;       // the kept report
    std::string signal;               // "SIGSEGV", ... or "terminate"
    std::string address;              // the faulting address ("0x0"); empty for terminate
    std::string exception;            // the uncaught exception's type, for terminate
    std::vector<std::string> frames;  // "function at file:line" from the top of the crash's own code
    // Where the game was: the level (1-based; 0 before the first began), the frame within it and
    // within the session.
    long long level = 0, levelFrame = 0, frame = 0;
    std::filesystem::path recording;  // the run's input, kept beside the report; empty when none
    std::string replay;               // the command that plays the run again up to the crash
};

// What a report needs to name the command that replays its crash.
struct ReplayContext {
    std::string seed;               // as given to --seed
    std::string revision;           // the build's version
    std::vector<std::string> args;  // the other options that shape play (--set key=value, --size WxH, ...)
};

// The run's input, for the report's replay: the game's recorder hands its lines here. The
// lines of the current level stay in memory and the handler writes them; those of earlier
// levels are on disk. Lines that come before a desktop reporter is installed wait for it (up to
// the memory it keeps).
namespace crash_input {
// One recording line with its '\n'.
void line(std::string_view text);
// The line that marks the session's last tick when it was not written; empty when it was.
void end(std::string_view text);
// A level attempt begins: the lines so far go to disk now.
void levelStarted();
// Where the game is: the session's frame, the level (1-based; 0 before the first) and the frame
// within it.
void at(long frame, int level, long levelFrame);
}  // namespace crash_input

class DesktopCrashReporter final : public CrashReporter {
public:
    // Reports live in `stateDir`/crashes; the "crash" rows go to `events` (may be null).
    DesktopCrashReporter(std::filesystem::path stateDir, EventStore* events);
    // Puts the previous handlers back and removes this run's (empty) pending file.
    ~DesktopCrashReporter() override;
    DesktopCrashReporter(const DesktopCrashReporter&) = delete;
    DesktopCrashReporter& operator=(const DesktopCrashReporter&) = delete;

    void initialize(std::string_view appId) override;
    void enableExceptionHandler() override;
    void setReplayContext(const ReplayContext& context) override;

    bool installed() const { return installed_; }
    const std::string& appId() const { return appId_; }
    // The reports initialize completed, oldest first.
    const std::vector<CrashSummary>& completed() const { return completed_; }

private:
    void completePending();
    void complete(const crash_detail::RawReport& raw, const std::filesystem::path& pendingFile,
                  const std::string& text);
    void setAside(const std::filesystem::path& file, const std::string& why);

    std::filesystem::path dir_;
    EventStore* events_;
    std::string appId_;
    std::vector<CrashSummary> completed_;
    std::string context_;  // the replay context's lines, for the handler
    bool pendingDone_ = false;
    bool installed_ = false;
};

class RecordingCrashReporter final : public CrashReporter {
public:
    void initialize(std::string_view appId) override { calls_.push_back("initialize " + std::string(appId)); }
    void enableExceptionHandler() override { calls_.push_back("enableExceptionHandler"); }
    const std::vector<std::string>& calls() const { return calls_; }

private:
    std::vector<std::string> calls_;
};

// Crashes this process the named way ("segv", "fpe", "ill", "abort", "terminate"); for checking
// the reporter end to end. Returns only for an unknown name.
void crashOnPurpose(std::string_view how);

}  // namespace yoink::platform
