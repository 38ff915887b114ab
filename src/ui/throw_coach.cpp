/*
 * Holds the level's enemies still while a looping finger acts out the throw gesture. onEnable
 * decides once whether the lesson runs, and a set enemy_ is what marks it as running. onFrame
 * turns the time since loopStart_ into a pose, and place draws that pose on the canvas. release
 * ends the lesson, on the pointer's OnThrow or when the shown enemy dies, and clears enemy_ so
 * that later frames do nothing.
 */
#include "ui/throw_coach.h"

#include <glm/glm.hpp>

#include "enemies/enemy.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/game_manager.h"
#include "game/progress.h"
#include "level/level.h"
#include "player/gravity_gun_pointer.h"
#include "player/player.h"

namespace yoink {

namespace {
// 0 before `a`, 1 after `b`, eased in between.
float phase(float u, float a, float b) { return glm::smoothstep(a, b, u); }
}  // namespace

void ThrowCoach::fields(FieldList& f) {
    f("finger", finger);
    f("pressMark", pressMark);
    f("fade", fade);
    f("aimOffset", aimOffset);
    f("dragLength", dragLength);
    f("period", period);
}

// The ranges keep the steps apart: at u = 0.22 the finger is fully down (lift 0, press 1) and the
// drag has not begun, and at 0.61 the drag is complete before the lift starts. From 0.88 on alpha
// is 0, which hides the jump back to the start.
FingerPose ThrowCoach::pose(float u) {
    FingerPose p;
    p.alpha = phase(u, 0, 0.1f) * (1 - phase(u, 0.74f, 0.88f));
    const float down = phase(u, 0.1f, 0.2f), up = phase(u, 0.62f, 0.7f);
    p.lift = 1 - down + up;
    p.press = down * (1 - up);
    p.drag = phase(u, 0.24f, 0.6f);
    return p;
}

void ThrowCoach::onEnable() {
    if (started_) return;
    // Set before the checks, so enabling the object again never retries a lesson that did not
    // qualify.
    started_ = true;
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->levelIndex() != 0 || !gm->level || Progress::learned(Progress::kThrowLesson)) return;
    GravityGunPointer* pointer = gm->player ? gm->player->gravityGun.get() : nullptr;
    Enemy* first = gm->level->object().getComponentInChildren<Enemy>();
    if (!pointer || !first || !first->isAlive) return;
    enemy_ = Ref<Enemy>(*first);
    for (Enemy* e : gm->level->object().getComponentsInChildren<Enemy>()) {
        e->waitForPlayer = true;
        held_.push_back(Ref<Enemy>(*e));
    }
    pointer->OnThrow.add(*this, [this] { release(); });
    loopStart_ = world().time().time();
    if (finger) finger->object().setActive(true);
}

void ThrowCoach::release() {
    for (Ref<Enemy>& e : held_)
        if (Enemy* held = e.get()) held->waitForPlayer = false;
    held_.clear();
    enemy_.reset();
    if (finger) finger->object().setActive(false);
}

void ThrowCoach::onFrame() {
    if (!enemy_) return;
    if (!enemy_->isAlive) {
        release();
        return;
    }
    // Out of the way while the player tries: the loop starts again from the top after.
    GameManager* gm = GameManager::Instance();
    GravityGunPointer* pointer = gm && gm->player ? gm->player->gravityGun.get() : nullptr;
    const float now = world().time().time();
    if (world().input().getMouseButton(0) || (pointer && pointer->target)) {
        loopStart_ = now;
        // A default pose has alpha 0, so the finger is invisible meanwhile.
        place(FingerPose{});
        return;
    }
    place(pose(std::fmod(now - loopStart_, period) / period));
}

void ThrowCoach::place(const FingerPose& p) {
    if (fade) fade->alpha = p.alpha;
    Camera* cam = Camera::main(world());
    Canvas* canvas = finger ? Canvas::of(finger->object()) : nullptr;
    if (!cam || !canvas) return;
    const Vec3 s = cam->worldToScreenPoint(enemy_->transform().position() + aimOffset);
    const float ppu = canvas->pixelsPerUnit();
    // A point behind the camera has no usable screen position, and ppu is a divisor below.
    if (s.z <= 0 || ppu <= 0) {
        if (fade) fade->alpha = 0;
        return;
    }
    // Dividing by ppu turns screen pixels into canvas units. A raised finger sits 24 units higher;
    // a full drag with lift 0 ends dragLength below the aim point.
    finger->anchoredPosition = Vec2{s.x, s.y} / ppu + Vec2{0, 24 * p.lift - dragLength * p.drag};
    finger->transform().setLocalScale(Vec3(1 + 0.12f * p.lift));
    if (pressMark) {
        pressMark->color.a = 0.75f * p.press;
        if (auto* rt = pressMark->getComponent<RectTransform>()) rt->sizeDelta = Vec2(56 + 36 * p.press);
    }
}

}  // namespace yoink
