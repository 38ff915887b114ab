/*
 * Extends the game fixture with a camera, a floor and a player rig, so tests can grab and throw
 * objects with mouse input. SetUp wires the rig's parts together and leaves the game in the
 * Playing state, one frame in. Tests then add props or enemies, turn their world positions into
 * pixels with pixelOf, and pass those to press and drag. Each mouse helper runs one frame after
 * changing the input.
 */
#include "hand_fixture.h"

#include "enemies/enemy_pose_driver.h"
#include "game/tags_layers.h"

namespace yoink::test {

// The manager comes first, and the state changes to Playing only once the pointer and the player
// have their references, so the first frame runs on a complete rig.
void HandTest::SetUp() {
    gm = &makeManager();
    Screen::of(world).setSize(800, 600);
    auto& camObj = world.createObject("Main Camera");
    camObj.setTag("MainCamera");
    camObj.transform().setPosition({0, 2, -1});
    cam = &camObj.addComponent<Camera>();

    auto& floor = world.createObject("Floor");
    floor.setTag("Ground");
    // The box is 1 high and centred at -0.5, so its top is at y = 0. Along z it reaches from -10
    // to 30, which puts the camera above it too.
    floor.transform().setPosition({0, -0.5f, 10});
    floor.addComponent<BoxCollider>().setSize({40, 1, 40});

    auto& rig = world.createObject("PlayerRig");
    auto& lookAt = world.createObject("LookAt", &rig);
    lookAt.transform().setPosition({0.5f, 1.2f, 0});
    world.createObject("hand", &lookAt);
    auto& aimStart = world.createObject("AimStart", &lookAt);
    auto& floatPoint = world.createObject("FloatPoint", &rig);
    floatPoint.transform().setPosition({0, 1.6f, 2});
    auto& aimLine = world.createObject("AimLine", &rig);
    auto& line = aimLine.addComponent<Line>();
    auto& spawn = world.createObject("PowerUpSpawn", &rig);
    spawn.transform().setPosition({0.8f, 1, 1.5f});

    auto& handObj = world.createObject("Pointer", &rig);
    animator = &handObj.addComponent<Animator>();
    pointer = &handObj.addComponent<GravityGunPointer>();
    pointer->AimLine = Ref<Line>(line);
    pointer->AimStart = Ref<Transform>(aimStart.transform());
    pointer->FloatPoint = Ref<Transform>(floatPoint.transform());
    pointer->LookAt = Ref<Transform>(lookAt.transform());
    pointer->LaunchSpeed = -10;
    player = &rig.addComponent<Player>();
    player->gravityGun = Ref<GravityGunPointer>(*pointer);
    player->playerItemSpawn = Ref<Transform>(spawn.transform());
    gm->SetState(GameState::Playing);
    frame();
}

SceneObject& HandTest::prop(Vec3 pos, bool withBody) {
    auto& o = world.createObject("Prop");
    o.setTag("CanGrab");
    o.transform().setPosition(pos);
    o.addComponent<BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
    if (withBody) o.addComponent<Rigidbody>();
    o.addComponent<Grabbable>();
    return o;
}

// The enemy is kinematic, so physics forces do not push it about.
Enemy& HandTest::shieldedEnemy(Vec3 pos) {
    auto& enemyObj = world.createObject("Enemy");
    enemyObj.setTag("CanGrab");
    enemyObj.transform().setPosition(pos);
    enemyObj.addComponent<CapsuleCollider>();
    enemyObj.addComponent<Rigidbody>().setKinematic(true);
    enemyObj.addComponent<Animator>().SetBool(enemy_anim::kShield, true);
    auto& holder = world.createObject("ShieldHolder", &enemyObj);
    // The camera is at z = -1 and looks along +z, so a negative z offset puts the shield between
    // it and an enemy further along +z.
    holder.transform().setLocalPosition({0, 0, -0.6f});
    auto& shield = world.createObject("Shield", &holder);
    shield.setLayer(layers::kEnemy);
    shield.addComponent<BoxCollider>().setSize({1, 1.2f, 0.1f});
    auto& enemy = enemyObj.addComponent<Enemy>();
    enemy.runSpeed = 0;  // stands still, so its place can be compared
    enemy.shieldHolder = Ref<Transform>(holder.transform());
    enemy.shieldOfChoice = Ref<SceneObject>(shield);
    return enemy;
}

// The depth in s.z is dropped, as the mouse needs only x and y.
Vec2 HandTest::pixelOf(Vec3 w) const {
    Vec3 s = cam->worldToScreenPoint(w);
    return {s.x, s.y};
}

void HandTest::press(Vec2 p) {
    world.input().moveMouse(p);
    world.input().mouseDown(0);
    frame();
}

void HandTest::drag(Vec2 p) {
    world.input().moveMouse(p);
    frame();
}

void HandTest::lift() {
    world.input().mouseUp(0);
    frame();
}

// Tests the condition before each frame, so one that already holds costs no frames. The last call
// covers the frame that used up max: with max = 1 it checks, runs a frame and checks again.
bool HandTest::until(const std::function<bool()>& done, int max) {
    for (int i = 0; i < max; ++i) {
        if (done()) return true;
        frame();
    }
    return done();
}

}  // namespace yoink::test
