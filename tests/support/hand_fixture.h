#pragma once
// A headless level with physics, a main camera looking down +z, the hand rig and a few props.
#include "engine/anim/animator.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/shapes.h"
#include "game_fixture.h"
#include "player/grabbable.h"
#include "player/gravity_gun_pointer.h"
#include "player/player.h"

namespace yoink::test {

class HandTest : public GameTest {
protected:
    GameManager* gm = nullptr;
    Camera* cam = nullptr;
    GravityGunPointer* pointer = nullptr;
    Player* player = nullptr;
    Animator* animator = nullptr;

    void SetUp() override;
    // A grabbable box of side 0.5 at `pos`, tagged CanGrab, with a body (or without).
    SceneObject& prop(Vec3 pos, bool withBody = true);
    // A standing enemy at `pos`, tagged CanGrab, carrying a shield (its shieldOfChoice) on the
    // side facing the camera.
    Enemy& shieldedEnemy(Vec3 pos);
    // The screen pixel the camera sees `world` at.
    Vec2 pixelOf(Vec3 world) const;
    void press(Vec2 pixel);
    void drag(Vec2 pixel);
    void lift();
    // Runs frames until `done` or `max` frames; returns whether it held.
    bool until(const std::function<bool()>& done, int max = 200);
};

}  // namespace yoink::test
