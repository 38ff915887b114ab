/*
 * Drives a running game through its mouse input, one 20 ms frame at a time, and looks up objects
 * by path. The derived class supplies the world, and the manager is the global instance. The
 * button helpers find a screen point and pass it to click, which all presses go through.
 */
#include "screen_driver.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "game/game_manager.h"
#include "game/ui_camera.h"

namespace yoink::test {

GameManager& ScreenDriver::gm() { return *GameManager::Instance(); }

void ScreenDriver::frames(int n) {
    for (int i = 0; i < n; ++i) world().frame(0.02f);
}

void ScreenDriver::click(Vec2 at, Press press) {
    world().input().moveMouse(at);
    world().input().mouseDown(0);
    // Without this frame the press and the release reach the game together in the next one.
    if (press == Press::Slow) frames(1);
    world().input().mouseUp(0);
    frames(1);
}

SceneObject& ScreenDriver::find(const std::string& path) {
    auto slash = path.find('/');
    SceneObject* root = world().find(path.substr(0, slash));
    // "Root/child/path" is split at the first slash: the world finds "Root", and that object finds
    // "child/path". With no slash, the root itself is the answer.
    SceneObject* o = root && slash != std::string::npos ? root->findChild(path.substr(slash + 1)) : root;
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
}

bool ScreenDriver::shown(const std::string& path) { return find(path).activeInHierarchy(); }

void ScreenDriver::clickButton(const std::string& path, Press press) {
    // A failed ASSERT leaves only this helper; the calling test goes on unless it checks for the
    // failure.
    ASSERT_TRUE(shown(path)) << path;
    click(find(path).getComponent<RectTransform>()->screenRect().center(), press);
}

void ScreenDriver::clickWorld(SceneObject& button, Press press) {
    ASSERT_TRUE(button.activeInHierarchy()) << button.name();
    Camera* cam = uiCamera(world());
    ASSERT_NE(cam, nullptr);
    Vec3 s = cam->worldToScreenPoint(button.transform().position());
    click({s.x, s.y}, press);
}

// The state is checked before each frame, so the default limit of 400 allows up to 8 seconds of
// game time.
bool ScreenDriver::waitFor(GameState state, int limit) {
    for (int i = 0; i < limit && gm().currentState() != state; ++i) frames(1);
    return gm().currentState() == state;
}

void ScreenDriver::startPlaying() {
    ASSERT_EQ(gm().currentState(), GameState::Start);
    click({640, 150});
    ASSERT_EQ(gm().currentState(), GameState::Playing);
    frames(5);
}

}  // namespace yoink::test
