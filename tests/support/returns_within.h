#pragma once
// For code that must not hang (a FIFO where a file should be): runs `work` in a child that an
// alarm ends, so a hang fails the test instead of stalling the suite.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "engine/core/log.h"

namespace yoink::test {

inline bool returnsWithin(unsigned seconds, const std::function<void()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        alarm(seconds);
        log::setStderr(false);
        work();
        _exit(0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace yoink::test
