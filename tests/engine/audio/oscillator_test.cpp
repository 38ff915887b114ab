#include "engine/audio/oscillator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace yoink::test {
namespace {

// Over the longest note (2 s at 44.1 kHz) the stepped wave stays on the evaluated one, from a
// low bass to a high arpeggio note; over far longer its radius does not drift.
TEST(OscillatorTest, TheSteppedWaveFollowsTheSineAndKeepsItsRadius) {
    for (const float hz : {32.7f, 261.63f, 1046.5f}) {
        SCOPED_TRACE(hz);
        const double cycles = hz / 44100.0;
        Oscillator o(cycles);
        double worst = 0;
        for (int i = 0; i < 88200; ++i, o.step()) {
            const long double phase = 6.283185307179586476925L * cycles * i;
            worst = std::max({worst, std::fabs(o.sin() - static_cast<double>(std::sin(phase))),
                              std::fabs(o.cos() - static_cast<double>(std::cos(phase)))});
        }
        EXPECT_LT(worst, 1e-9);
        for (int i = 0; i < 2'000'000; ++i) o.step();
        EXPECT_NEAR(o.sin() * o.sin() + o.cos() * o.cos(), 1, 1e-9);
    }
}

}  // namespace
}  // namespace yoink::test
