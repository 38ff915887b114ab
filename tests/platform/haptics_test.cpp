/*
 * Sends haptic kinds through the Haptics interface to two implementations and reads back what each
 * one did: the desktop one through captured log lines, the recording one through its list of
 * calls.
 */
#include "platform/haptics/haptics.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace yoink::platform {
namespace {

constexpr HapticKind kAll[] = {HapticKind::Success, HapticKind::Failure, HapticKind::LightImpact,
                               HapticKind::MediumImpact, HapticKind::HeavyImpact};

TEST(Haptics, TheDesktopLogsEachRequestAtDebugLevel) {
    log::Capture logs;
    DesktopHaptics desktop;
    Haptics& h = desktop;
    for (HapticKind k : kAll) h.play(k);
    const char* expected[] = {"[HAPTICS] success", "[HAPTICS] failure", "[HAPTICS] light impact",
                              "[HAPTICS] medium impact", "[HAPTICS] heavy impact"};
    // This has to stop the test on a wrong count, because the loop below indexes five lines
    // without checking.
    ASSERT_EQ(logs.lines().size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(logs.lines()[i].level, log::Level::Debug);
        EXPECT_EQ(logs.lines()[i].text, expected[i]);
    }
}

TEST(Haptics, TheRecordingDoubleKeepsCallsInOrder) {
    RecordingHaptics rec;
    Haptics& h = rec;
    // The same kind twice in a row shows that repeats are kept, not merged.
    h.play(HapticKind::HeavyImpact);
    h.play(HapticKind::HeavyImpact);
    h.play(HapticKind::Success);
    EXPECT_EQ(rec.calls(),
              (std::vector<HapticKind>{HapticKind::HeavyImpact, HapticKind::HeavyImpact, HapticKind::Success}));
    rec.clear();
    EXPECT_TRUE(rec.calls().empty());
}

}  // namespace
}  // namespace yoink::platform
