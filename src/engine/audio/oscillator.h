#pragma once
// A sine wave stepped sample by sample: each step turns (cos, sin) of the phase by a fixed
// angle, so a note costs a few multiplications a sample instead of a sin call. In double, its
// drift over a clip of seconds stays far below a float sample's last bit.
#include <cmath>

namespace yoink {

class Oscillator {
public:
    // `cycles` per sample (frequency / sample rate), below 1/40; the phase starts at 0.
    explicit Oscillator(double cycles) {
        // The step's sin from its series (plain arithmetic: the same wave on every target), its
        // cos from the radius 1.
        const double a = 6.28318530717958647692 * cycles, a2 = a * a;
        stepSin_ = a * (1 - a2 / 6 * (1 - a2 / 20 * (1 - a2 / 42 * (1 - a2 / 72 * (1 - a2 / 110)))));
        stepCos_ = std::sqrt(1 - stepSin_ * stepSin_);
    }

    double sin() const { return sin_; }
    double cos() const { return cos_; }

    void step() {
        const double s = sin_ * stepCos_ + cos_ * stepSin_;
        cos_ = cos_ * stepCos_ - sin_ * stepSin_;
        sin_ = s;
    }

private:
    double stepSin_, stepCos_;
    double sin_ = 0, cos_ = 1;
};

}  // namespace yoink
