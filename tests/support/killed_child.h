#pragma once
// The kill -9 harness of the store tests: a child process does some work, reporting each step
// it has finished (an int) through a pipe, and is killed with SIGKILL after a while, or left
// to end by itself. What the parent then finds on disk must hold every step reported.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

namespace yoink::test {

struct ChildRun {
    int status = 0;    // as waitpid() gives it
    int reported = 0;  // the last step the child reported; `none` when it reported none
};

using Report = std::function<void(int step)>;

// Runs `work(report)` in a child, which exits with status 0 when it returns; `killAfter` empty
// waits for the child to end by itself.
inline ChildRun runChild(const std::function<void(const Report&)>& work,
                         std::optional<std::chrono::microseconds> killAfter, int none = 0) {
    ChildRun run{0, none};
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "no pipe";
        return run;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        work([&](int step) {
            if (write(fds[1], &step, sizeof step) != sizeof step) _exit(2);
        });
        _exit(0);
    }
    close(fds[1]);
    if (child < 0) {
        ADD_FAILURE() << "no fork";
        close(fds[0]);
        return run;
    }
    if (killAfter) {
        std::this_thread::sleep_for(*killAfter);
        kill(child, SIGKILL);
    }
    EXPECT_EQ(waitpid(child, &run.status, 0), child);
    for (int v; read(fds[0], &v, sizeof v) == sizeof v;) run.reported = v;
    close(fds[0]);
    return run;
}

}  // namespace yoink::test
