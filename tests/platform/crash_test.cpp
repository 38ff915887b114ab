// Crashes child processes for real and reads what the next start makes of them.
#include "platform/crash/crash_reporter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/core/log.h"
#include "platform/events/event_store.h"
#include "temp_dir.h"

namespace yoink::platform {
namespace {

using ::testing::HasSubstr;

// The sanitizers would catch these first; the crash reporter must see the real signal.
[[gnu::noinline, gnu::no_sanitize("undefined", "address")]] void writeThroughNull() {
    // The pointer itself is volatile, so the compiler cannot see that it is null and drop the
    // write. noinline keeps the function a frame of its own; otherwise the report might not name
    // it.
    volatile int* volatile p = nullptr;
    *p = 7;
}
[[gnu::noinline, gnu::no_sanitize("undefined", "address")]] void divideByZero() {
    // Volatile operands stop the division from being worked out or removed at compile time.
    // Integer division by zero traps as SIGFPE on x86.
    volatile int zero = 0;
    volatile int r = 10 / zero;
    (void)r;
}
// std::abort raises the signal deeper down, yet the report's first frame must still name
// abortHere.
[[gnu::noinline]] void abortHere() { std::abort(); }
[[gnu::noinline]] void throwUncaught() { throw std::runtime_error("nobody catches this"); }
// gtest would catch the exception; a noexcept frame sends it to std::terminate instead.
[[gnu::noinline]] void throwPastNoexcept() noexcept { throwUncaught(); }

// The root is made once and shared by the tests in this process, so a name must belong to one use:
// asking for it again empties the folder.
std::filesystem::path freshDir(const std::string& name) {
    static const test::TempDir root("crash");
    auto dir = root / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A file that cannot be opened gives an empty string, so a content check fails on it instead of
// throwing.
std::string readFile(const std::filesystem::path& f) {
    std::ifstream in(f);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int pendingFiles(const std::filesystem::path& dir) {
    int n = 0;
    // With an error code the iterator becomes an end iterator when the folder is missing, so that
    // counts as 0 files and nothing is thrown.
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(dir / "crashes", ec))
        n += e.path().filename().string().starts_with("pending-") && e.path().extension() == ".txt";
    return n;
}

// Runs `crash` in a child with the reporter installed; returns the child's wait status.
int crashChild(const std::filesystem::path& dir, const std::function<void()>& crash) {
    // The crash has to kill a process, so it happens in a forked copy and the test process lives
    // on to look at the files.
    pid_t pid = ::fork();
    if (pid == 0) {
        // No core files: these crashes are meant to happen.
        rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        log::setStderr(false);
        // Without an event store: the crashing run only leaves a pending file, and the row is
        // added by the start that completes it.
        DesktopCrashReporter reporter(dir, nullptr);
        reporter.initialize("0a1b2c3d4e");
        reporter.enableExceptionHandler();
        // If crash() returns, the child leaves with status 0 and the parent's WIFSIGNALED check
        // fails. _exit skips static destructors and the rest of the test program, which belong to
        // the parent.
        crash();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

struct CrashCase {
    const char* name;
    std::function<void()> crash;
    // diesOf is the signal the parent sees, signal the text in the report. They differ for the
    // uncaught exception: std::terminate ends in SIGABRT, but the report says terminate.
    int diesOf;
    const char* signal;
    const char* function;
};

class CrashReportTest : public ::testing::TestWithParam<CrashCase> {};

TEST_P(CrashReportTest, TheNextStartNamesTheCrashingFunctionKeepsTheReportAndAddsOneRow) {
    const CrashCase& c = GetParam();
#if defined(__SANITIZE_ADDRESS__)
    // ASan's own __cxa_throw is then the innermost frame, not the function that threw.
    if (std::string(c.signal) == "terminate") GTEST_SKIP() << "frames differ under AddressSanitizer";
#endif
    auto dir = freshDir(c.name);
    int status = crashChild(dir, c.crash);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child did not die of a signal";
    EXPECT_EQ(WTERMSIG(status), c.diesOf);  // the handler re-raises: the parent sees the real cause
    ASSERT_EQ(pendingFiles(dir), 1);

    log::Capture logs;
    log::setStderr(false);
    auto store = EventStore::inMemory();
    {
        // A second reporter on the same folder plays the next start. Its initialize does the work:
        // it turns the pending file into a kept report, logs it and adds the row.
        DesktopCrashReporter next(dir, store.get());
        next.initialize("0a1b2c3d4e");
        ASSERT_EQ(next.completed().size(), 1u);
        const CrashSummary& s = next.completed()[0];
        EXPECT_EQ(s.signal, c.signal);
        ASSERT_FALSE(s.frames.empty());
        // The first reported frame must be the test function, with no signal handling or library
        // frames ahead of it.
        EXPECT_THAT(s.frames[0], HasSubstr(c.function));
        EXPECT_THAT(s.frames[0], HasSubstr("crash_test.cpp:"));
        EXPECT_THAT(s.file.filename().string(), ::testing::MatchesRegex("crash-[0-9]{8}T[0-9]{6}Z-[0-9]+\\.txt"));
        std::string kept = readFile(s.file);
        EXPECT_THAT(kept, HasSubstr(c.function));
        EXPECT_THAT(kept, HasSubstr("app id: 0a1b2c3d4e"));
        if (std::string(c.signal) == "SIGSEGV") {
            EXPECT_EQ(s.address, "0x0");
        }
        if (std::string(c.signal) == "terminate") {
            EXPECT_EQ(s.exception, "std::runtime_error");
        }
    }
    EXPECT_EQ(logs.count("crash in an earlier run"), 1);
    EXPECT_EQ(logs.count(c.function), 1);
    // next never installs its handler, so it opens no pending file of its own and 0 means that the
    // old one is gone.
    EXPECT_EQ(pendingFiles(dir), 0);

    auto rows = store->rows("crash");
    ASSERT_EQ(rows.size(), 1u);
    auto fields = nlohmann::json::parse(rows[0].fields);
    EXPECT_EQ(fields["signal"], c.signal);
    EXPECT_THAT(fields["frame"].get<std::string>(), HasSubstr(c.function));
    EXPECT_EQ(fields["app_id"], "0a1b2c3d4e");

    // Reported once: the start after that finds nothing.
    DesktopCrashReporter again(dir, store.get());
    again.initialize("0a1b2c3d4e");
    EXPECT_TRUE(again.completed().empty());
    EXPECT_EQ(store->rows("crash").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Crashes, CrashReportTest,
                         ::testing::Values(CrashCase{"segv", writeThroughNull, SIGSEGV, "SIGSEGV", "writeThroughNull"},
                                           CrashCase{"fpe", divideByZero, SIGFPE, "SIGFPE", "divideByZero"},
                                           CrashCase{"abort", abortHere, SIGABRT, "SIGABRT", "abortHere"},
                                           CrashCase{"terminate", throwPastNoexcept, SIGABRT, "terminate",
                                                     "throwUncaught"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(CrashReporterTest, AMalformedAppIdIsAWarningAndReportsStillCompleteLocally) {
    // Exactly ten hexadecimal digits in either case: nine, eleven, a non-digit such as x, and an
    // empty id are refused.
    for (auto [id, ok] : {std::pair{"0123456789", true},
                          {"ABCDEFabcd", true},
                          {"012345678", false},
                          {"0123456789a", false},
                          {"01234567xz", false},
                          {"", false}})
        EXPECT_EQ(isValidAppId(id), ok) << id;

    auto dir = freshDir("bad-id");
    ASSERT_TRUE(WIFSIGNALED(crashChild(dir, writeThroughNull)));
    log::Capture logs;
    log::setStderr(false);
    auto store = EventStore::inMemory();
    DesktopCrashReporter next(dir, store.get());
    next.initialize("not-hex!");
    EXPECT_EQ(logs.count("crash.app_id 'not-hex!' is not a 10-character hexadecimal id"), 1);
    EXPECT_TRUE(next.appId().empty());
    ASSERT_EQ(next.completed().size(), 1u);
    // crashChild ran with a valid id, so the none here shows that the id comes from the start that
    // completes the report, not from the run that crashed.
    EXPECT_THAT(readFile(next.completed()[0].file), HasSubstr("app id: none"));
    auto fields = nlohmann::json::parse(store->rows("crash").at(0).fields);
    EXPECT_FALSE(fields.contains("app_id"));
}

// Reports that waited over several runs come out oldest first: in the log, completed() and the
// event store, whatever order the folder lists them in.
TEST(CrashReporterTest, SeveralWaitingReportsAreHandledOldestFirst) {
    auto dir = freshDir("several");
    std::filesystem::create_directories(dir / "crashes");
    // By time the order is 3999992, 3999993, 3999991, which is neither rising nor falling by pid,
    // so sorting by file name cannot pass by chance.
    const struct {
        long long pid, time;
    } runs[] = {{3999991, 1'700'000'300}, {3999992, 1'700'000'100}, {3999993, 1'700'000'200}};
    for (const auto& r : runs)
        std::ofstream(dir / "crashes" / ("pending-" + std::to_string(r.pid) + ".txt"))
            << "yoink-crash 1\npid " << r.pid << "\ntime " << r.time << "\nsignal 11\nframes 0\nmaps\nend\n";

    log::Capture logs;
    log::setStderr(false);
    auto store = EventStore::inMemory();
    DesktopCrashReporter next(dir, store.get());
    next.initialize("");
    const std::vector<std::string> oldestFirst = {"-3999992.txt", "-3999993.txt", "-3999991.txt"};
    ASSERT_EQ(next.completed().size(), 3u);
    std::vector<std::string> logged;
    for (const auto& l : logs.lines())
        if (l.text.starts_with("crash in an earlier run")) logged.push_back(l.text);
    ASSERT_EQ(logged.size(), 3u);
    const auto rows = store->rows("crash");
    ASSERT_EQ(rows.size(), 3u);
    // The same index in all three lists: a report must not be first in one and second in another.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_THAT(next.completed()[i].file.string(), ::testing::EndsWith(oldestFirst[i])) << i;
        EXPECT_THAT(logged[i], ::testing::EndsWith(oldestFirst[i])) << i;
        EXPECT_THAT(rows[i].fields, HasSubstr(oldestFirst[i])) << i;
    }
}

// A browser's report has no addresses, only its stack as text: the next start names its top
// frames from that, keeps the lines in the report, and a stack that claims more lines than there
// are does not swallow the rest of the file.
TEST(CrashReporterTest, ABrowsersStackStandsInForTheFrames) {
    // stack 9 is followed by one real line, so maps and end are taken as stack lines too. No end
    // line is left after them, and the report is marked as cut short.
    const struct {
        const char* name;
        const char* stack;
        const char* loggedFrames;
        bool complete;
    } cases[] = {
        {"stack", "stack 3\nat $trapOnPurpose (wasm)\nat $main_loop (wasm)\nat tick (yoink_web.js:1:99)\n",
         "at $trapOnPurpose (wasm) < at $main_loop (wasm) < at tick (yoink_web.js:1:99)", true},
        {"no_stack", "stack 0\n", "no frames", true},
        {"stack_cut_short", "stack 9\nat $f (wasm)\n", "at $f (wasm) < maps < end", false},
    };
    for (const auto& c : cases) {
        auto dir = freshDir(std::string("browser-") + c.name);
        std::filesystem::create_directories(dir / "crashes");
        std::ofstream(dir / "crashes" / "pending-3999980.txt")
            << "yoink-crash 1\npid 3999980\ntime 1700000000\nexception RuntimeError: unreachable\nlevel 2\n"
            << "seed 7\nrevision 0.1.0.9000.1\nframes 0\n"
            << c.stack << "maps\nend\n";
        log::Capture logs;
        log::setStderr(false);
        auto store = EventStore::inMemory();
        DesktopCrashReporter next(dir, store.get());
        next.initialize("");
        ASSERT_EQ(next.completed().size(), 1u) << c.name;
        EXPECT_EQ(logs.count(std::string("uncaught exception RuntimeError: unreachable): ") + c.loggedFrames), 1)
            << c.name;
        const std::string report = readFile(next.completed()[0].file);
        EXPECT_THAT(report, HasSubstr("where: level 2\n")) << c.name;
        EXPECT_THAT(report, HasSubstr("revision: 0.1.0.9000.1")) << c.name;
        EXPECT_EQ(report.find("cut short") == std::string::npos, c.complete) << c.name;
        // no_stack has no lines to list, and the truncated case begins with another frame, so the
        // section is looked for in the first case alone.
        if (c.complete && std::string(c.stack) != "stack 0\n") {
            EXPECT_THAT(report, HasSubstr("stack (as the browser gave it):\n  at $trapOnPurpose (wasm)\n")) << c.name;
        }
        auto fields = nlohmann::json::parse(store->rows("crash").at(0).fields);
        EXPECT_EQ(fields["exception"], "RuntimeError: unreachable") << c.name;
    }
}

// A pending report from the state folder, written by anyone: the next start reads it at most
// once, never hangs on it, never reads without end, and never writes where a planted link says.
struct HostileReport {
    const char* name;
    // Must create something at exactly this path, since the name is how the next start finds it.
    std::function<void(const std::filesystem::path& pending)> plant;
    const char* warning;  // empty: it is completed as a report
};

class HostilePendingReportTest : public ::testing::TestWithParam<HostileReport> {};

// kReport and the planted link's name repeat this number as text, so the three change together.
constexpr long long kDeadPid = 3999990;
const std::string kReport = "yoink-crash 1\npid 3999990\ntime 1700000000\n";

// Fails instead of hanging: the start runs first in a child that an alarm ends.
void startsWithinSeconds(const std::filesystem::path& dir, unsigned seconds) {
    pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(seconds);
        log::setStderr(false);
        DesktopCrashReporter next(dir, nullptr);
        next.initialize("");
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // SIGALRM ends a child stuck in a blocking read, and the parent, waiting for it, then sees a
    // process that did not exit by itself.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the start hung or died on the report";
}

TEST_P(HostilePendingReportTest, IsReadOnceAtMostAndNeverBricksTheStart) {
    const HostileReport& c = GetParam();
    // Builds the whole scene anew under the given name, since a start uses up the pending file and
    // the second run needs its own.
    auto prepare = [&](const std::string& name) {
        auto dir = freshDir(name);
        std::filesystem::create_directories(dir / "crashes");
        c.plant(dir / "crashes" / ("pending-" + std::to_string(kDeadPid) + ".txt"));
        std::ofstream(dir / "outside.txt") << "keep me";
        return dir;
    };
    // In a child first: a FIFO would block a reader for ever.
    startsWithinSeconds(prepare(std::string("hostile-child-") + c.name), 20);
    auto dir = prepare(std::string("hostile-") + c.name);
    const auto outside = dir / "outside.txt";

    log::Capture logs;
    log::setStderr(false);
    auto store = EventStore::inMemory();
    {
        DesktopCrashReporter next(dir, store.get());
        next.initialize("");
        // A non-empty warning means the file is refused: one message and no report. Otherwise it
        // is completed like a real one.
        if (*c.warning) {
            EXPECT_EQ(logs.count(c.warning), 1);
            EXPECT_TRUE(next.completed().empty());
        } else {
            ASSERT_EQ(next.completed().size(), 1u);
            // Every row of the store stays JSON, whatever bytes the report held.
            for (const auto& row : store->rows("crash")) EXPECT_TRUE(nlohmann::json::accept(row.fields)) << row.fields;
        }
    }
    EXPECT_EQ(pendingFiles(dir), 0) << "left to be read again at every start";
    // A summary written through the planted link would have replaced this text.
    EXPECT_EQ(readFile(outside), "keep me");

    // The start after that finds nothing more to say.
    logs.clear();
    DesktopCrashReporter again(dir, store.get());
    again.initialize("");
    EXPECT_TRUE(again.completed().empty());
    EXPECT_EQ(logs.count("crash in an earlier run") + logs.count("set aside"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, HostilePendingReportTest,
    ::testing::Values(
        HostileReport{"exception_not_utf8",
                      [](const auto& p) {
                          // The bytes after "exception" are not valid UTF-8, while JSON text must
                          // be, so they cannot go into the row as they are.
                          std::ofstream(p) << kReport << "terminate\nexception \xff\xfe\xc0\x80\nframes 0\nmaps\nend\n";
                      },
                      ""},
        HostileReport{"summary_name_planted_as_a_link",
                      [](const auto& p) {
                          // The link works only if its name matches the summary's exactly: the
                          // report's time 1700000000 as a UTC stamp, then its pid. A changed time
                          // or pid in kReport needs a new name here.
                          std::ofstream(p) << kReport << "signal 11\naddress 0x0\nframes 0\nmaps\nend\n";
                          // The name the summary would take, pointing outside the folder.
                          std::filesystem::create_symlink(p.parent_path().parent_path() / "outside.txt",
                                                          p.parent_path() / "crash-20231114T221320Z-3999990.txt");
                      },
                      ""},
        HostileReport{"maps_at_the_very_end",
                      [](const auto& p) { std::ofstream(p) << kReport << "signal 11\nframes 0\nmaps"; }, ""},
        HostileReport{"fifo", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "is not a regular file"},
        HostileReport{"link_to_dev_zero", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); },
                      "is not a regular file"},
        HostileReport{"too_large",
                      [](const auto& p) {
                          // 5u << 20 is 5 MiB, above the 4 MiB limit. The opening lines and the
                          // end line are in order, so the size alone gets it refused.
                          std::ofstream(p) << kReport << "signal 11\nframes 0\nmaps\n"
                                           << std::string(5u << 20, 'x') << "\nend\n";
                      },
                      "is larger than 4 MiB"},
        HostileReport{"not_a_report", [](const auto& p) { std::ofstream(p) << "hello\n"; }, "is not a crash report"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(CrashReporterTest, ACleanRunLeavesNothingAndAKilledRunsEmptyFileIsTidiedAway) {
    auto dir = freshDir("clean");
    {
        // The inner scope ends the run cleanly: the destructor removes the file that
        // enableExceptionHandler opened.
        DesktopCrashReporter r(dir, nullptr);
        r.enableExceptionHandler();
        ASSERT_TRUE(r.installed());
        EXPECT_EQ(pendingFiles(dir), 1);  // opened in advance
    }
    EXPECT_EQ(pendingFiles(dir), 0);

    // A run killed with SIGKILL cannot remove its (empty) file; the next start does.
    pid_t pid = ::fork();
    // SIGKILL cannot be caught, so neither the handler nor the destructor runs, and the child
    // never gets past raise into the parent's code.
    if (pid == 0) {
        DesktopCrashReporter r(dir, nullptr);
        r.enableExceptionHandler();
        ::raise(SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_EQ(pendingFiles(dir), 1);
    // An empty file stands for no crash, so it is removed without a report. No handler is
    // installed here, so the final count covers that file alone.
    DesktopCrashReporter next(dir, nullptr);
    next.initialize("");
    EXPECT_TRUE(next.completed().empty());
    EXPECT_EQ(pendingFiles(dir), 0);
}

}  // namespace
}  // namespace yoink::platform
