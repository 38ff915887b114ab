/*
 * Turns the moments at which frames end into periods and summarises them. Two clocks run side by
 * side: the wall clock gives a period its length, the host's clock decides whether it counts. The
 * end of one frame is the start of the next.
 */
#include "engine/app/frame_times.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>

namespace yoink::app {

namespace {
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

FrameStats frameStats(std::vector<double> periods) {
    FrameStats s;
    if (periods.empty()) return s;
    s.frames = int(periods.size());
    s.meanMs = std::accumulate(periods.begin(), periods.end(), 0.0) / double(periods.size()) * 1000;
    // Zero-based nearest rank: 150 periods give ceil(148.5) - 1 = 148, and a single period gives
    // 0.
    const auto rank = std::size_t(std::ceil(0.99 * double(periods.size()))) - 1;
    // Reorders the vector, which is this function's own copy.
    std::nth_element(periods.begin(), periods.begin() + std::ptrdiff_t(rank), periods.end());
    s.p99Ms = periods[rank] * 1000;
    return s;
}

void FrameClock::start(double hostSeconds) { startAt(steadySeconds(), hostSeconds); }
void FrameClock::frameEnded(double hostSeconds) { frameEndedAt(steadySeconds(), hostSeconds); }

void FrameClock::startAt(double wallSeconds, double hostSeconds) {
    lastWall_ = wallSeconds;
    startHost_ = lastHost_ = hostSeconds;
}

void FrameClock::frameEndedAt(double wallSeconds, double hostSeconds) {
    if (startHost_ < 0) startAt(wallSeconds, hostSeconds);
    ++framesRun_;
    // A frame counts when it began past the warm-up.
    if (lastHost_ - startHost_ >= warmup_ - 1e-6) periods_.push_back(wallSeconds - lastWall_);
    lastWall_ = wallSeconds;
    lastHost_ = hostSeconds;
}

}  // namespace yoink::app
