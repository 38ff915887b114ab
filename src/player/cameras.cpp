/*
 * Moves two kinds of camera from positions recorded in onBegin. The look camera shifts its target
 * around the recorded place while the button is held, puts it back on release, and turns a little
 * towards it each frame. The follow camera damps its own position towards the target plus the
 * starting offset.
 */
#include "player/cameras.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/render/screen.h"
#include "game/game_manager.h"

namespace yoink {

void SlightlyLookCamera::onBegin() {
    if (Target) startPosTarget = Target->position();
}

void SlightlyLookCamera::onFrame() {
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->currentState() != GameState::Playing || !Target) return;
    Input& in = world().input();
    if (in.getMouseButton(0)) {
        Screen& screen = Screen::of(world());
        float hw = static_cast<float>(screen.width() / 2), hh = static_cast<float>(screen.height() / 2);
        Vec3 m = in.mousePosition();
        float dy = m.y - hh, dx = m.x - hw;
        // Proportional to the whole offset from the centre once past the dead zone.
        float ty =
            std::fabs(dy) / hh > ScreenDeadZonePercent.y ? LookAroundFactor.y * std::clamp(dy, -hh, hh) / hh : 0.0f;
        // With hw = 540 and a factor of 0.5, dx = 270 is still in the dead zone and gives 0, while
        // dx = 405 gives 0.375.
        float tx =
            std::fabs(dx) / hw > ScreenDeadZonePercent.x ? LookAroundFactor.x * std::clamp(dx, -hw, hw) / hw : 0.0f;
        // Added to the recorded start, not the current position, so the shift can't build up over
        // frames.
        Target->setPosition({startPosTarget.x + tx, startPosTarget.y + ty, Target->position().z});
    } else {
        Target->setPosition(startPosTarget);
    }
    Quat look = lookRotation(Target->position() - transform().position(), vec3::up);
    // Capped at 1 so a long frame ends on the target rotation instead of turning past it.
    float t = std::clamp(world().time().deltaTime() * SlerpSpeed, 0.0f, 1.0f);
    transform().setRotation(glm::slerp(transform().rotation(), look, t));
}

void SimpleCameraFollow::onBegin() {
    startPos = transform().position();
    if (target) startOffset = transform().position() - target->position();
}

void SimpleCameraFollow::onLateFrame() {
    if (!target) return;
    Vec3 p = smoothDamp(transform().position(), target->position() + startOffset, velocity, smooth,
                        world().time().deltaTime());
    // Applied after the damping, so the height stays at its starting value whatever the target
    // does.
    if (lockY) p.y = startPos.y;
    transform().setPosition(p);
}

}  // namespace yoink
