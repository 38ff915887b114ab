/*
 * Checks both ways a misuse report can go: with no handler it becomes an error line in the log,
 * once per distinct text, and with the test programs' handler each report is a test failure.
 */
#include "engine/core/misuse.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace yoink {
namespace {

// A per-frame mistake is one line in a run's log, not one a frame.
TEST(MisuseTest, ARunLogsEachDistinctReportOnceAsAnError) {
    // The handler is global, so the previous one is kept and put back below.
    const misuse::Handler tests = misuse::setHandler(nullptr);
    log::setStderr(false);
    log::Capture log;
    for (int frame = 0; frame < 3; ++frame) {
        misuse::report("[MISUSE TEST] first");
        misuse::report("[MISUSE TEST] second");
    }
    log::setStderr(true);
    EXPECT_EQ(misuse::setHandler(tests), nullptr);
    // Six reports of two texts leave two lines.
    EXPECT_EQ(log.count("[MISUSE TEST]"), 2);
    EXPECT_TRUE(log.has(log::Level::Error, "[MISUSE TEST] first"));
    EXPECT_TRUE(log.has(log::Level::Error, "[MISUSE TEST] second"));
}

TEST(MisuseTest, TheTestProgramsTurnEveryReportIntoAFailure) {
    EXPECT_NONFATAL_FAILURE(misuse::report("[MISUSE TEST] in a test"), "[MISUSE TEST] in a test");
    // Repeated on purpose: the same text must fail again.
    EXPECT_NONFATAL_FAILURE(misuse::report("[MISUSE TEST] in a test"), "[MISUSE TEST] in a test");
}

}  // namespace
}  // namespace yoink
