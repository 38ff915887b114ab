#pragma once
// The input a crash report needs for its replay: the session's input, recorded as --record does
// and from the same moment, handed line by line to the crash reporter (platform/crash,
// crash_input), which keeps the current level's lines in memory for its handler and writes the
// earlier ones to disk at each level start. It watches the input beside any tap (--record,
// --replay), so a replay keeps one too. It can also plant a crash at a frame of a level, which a
// replay of the recording reaches at the same frame when the game is deterministic.
#include <memory>
#include <string>

#include "engine/input/input_recording.h"

namespace yoink {

class World;

struct PlantedCrash {
    std::string how;  // "segv", ... (crashOnPurpose); empty: none
    int level = 0;    // 1-based
    int frame = 0;    // frames since that level began, from 1
};

class CrashInput final : public InputTap {
public:
    CrashInput(World& world, PlantedCrash planted);
    ~CrashInput() override;
    CrashInput(const CrashInput&) = delete;
    CrashInput& operator=(const CrashInput&) = delete;

    void afterFold(const Input& in) override;

private:
    World& world_;
    float start_;
    InputRecorder recorder_;
    PlantedCrash planted_;
    bool inStart_ = false;
    int level_ = 0;
    long frame_ = 0, levelFrame_ = 0;
};

// Watches the world's input from now on.
std::unique_ptr<CrashInput> startCrashInput(World& world, PlantedCrash planted = {});

}  // namespace yoink
