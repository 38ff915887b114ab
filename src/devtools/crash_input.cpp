#include "devtools/crash_input.h"

#include "devtools/autoplay_session.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/game_manager.h"
#include "platform/crash/crash_reporter.h"

namespace yoink {

CrashInput::CrashInput(World& world, PlantedCrash planted)
    : world_(world), start_(sessionTime(world)), planted_(std::move(planted)) {
    recorder_.toWorld = [&world](Vec3 p) {
        Camera* cam = Camera::main(world);
        return cam ? cam->screenToWorldPoint(p) : Vec3(0);
    };
    recorder_.open([](std::string_view line) {
        platform::crash_input::line(line);
        return true;
    });
    world_.input().setWatcher(this);
}

CrashInput::~CrashInput() { world_.input().setWatcher(nullptr); }

void CrashInput::afterFold(const Input& in) {
    // The session clock of --record and --replay, so that the recording replays as theirs do.
    recorder_.record(in, sessionTime(world_) - start_);
    platform::crash_input::end(recorder_.endLine());

    ++frame_;
    ++levelFrame_;
    // A level attempt begins with its start screen: what came before it goes to disk now.
    const GameManager* gm = GameManager::Instance();
    const bool inStart = gm && gm->currentState() == GameState::Start;
    if (inStart && !inStart_) {
        level_ = gm->levelIndex() + 1;
        levelFrame_ = 1;
        platform::crash_input::levelStarted();
    }
    inStart_ = inStart;
    platform::crash_input::at(frame_, level_, levelFrame_);

    if (!planted_.how.empty() && level_ == planted_.level && levelFrame_ == planted_.frame)
        platform::crashOnPurpose(planted_.how);
}

std::unique_ptr<CrashInput> startCrashInput(World& world, PlantedCrash planted) {
    return std::make_unique<CrashInput>(world, std::move(planted));
}

}  // namespace yoink
