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

class CrashReporter {
public:
    virtual ~CrashReporter() = default;
    // Files reports under `appId` (10 hexadecimal characters; anything else is a warning and the
    // reports stay local) and completes whatever an earlier run that crashed left behind.
    virtual void initialize(std::string_view appId) = 0;
    // Installs the handlers for fatal signals and uncaught exceptions.
    virtual void enableExceptionHandler() = 0;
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
};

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

    bool installed() const { return installed_; }
    const std::string& appId() const { return appId_; }
    // The reports initialize completed, oldest first.
    const std::vector<CrashSummary>& completed() const { return completed_; }

private:
    void completePending();

    std::filesystem::path dir_;
    EventStore* events_;
    std::string appId_;
    std::vector<CrashSummary> completed_;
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
