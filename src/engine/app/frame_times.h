#pragma once
// Wall-clock frame times of a run, for the hosts' --json figures: each frame's period (from the
// end of the frame before to the end of this one, showing and waiting included), counted only
// once the run is past its warm-up (the scene's load and the first uploads). The warm-up is
// counted on the host's clock (World's realtimeSinceStartup: real time in a window, fixed
// steps headless), so a headless run skips the same frames whatever the machine.
#include <vector>

namespace yoink::app {

struct FrameStats {
    int frames = 0;  // frames measured (past the warm-up)
    double meanMs = 0, p99Ms = 0;
};

// Mean and 99th percentile (nearest rank) of frame periods in seconds; zeros for none.
FrameStats frameStats(std::vector<double> periods);

class FrameClock {
public:
    explicit FrameClock(double warmupSeconds = 1) : warmup_(warmupSeconds) {}

    // Before the run's first frame, with the host's clock (the clock starts itself at the first
    // frameEnded otherwise).
    void start(double hostSeconds);
    // After each frame.
    void frameEnded(double hostSeconds);
    // The same with the wall-clock time given (seconds on any steady clock): what tests drive.
    void startAt(double wallSeconds, double hostSeconds);
    void frameEndedAt(double wallSeconds, double hostSeconds);

    int framesRun() const { return framesRun_; }
    FrameStats stats() const { return frameStats(periods_); }

private:
    double warmup_;
    double startHost_ = -1, lastHost_ = -1, lastWall_ = -1;
    int framesRun_ = 0;
    std::vector<double> periods_;
};

}  // namespace yoink::app
