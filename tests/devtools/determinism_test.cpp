#include <gtest/gtest.h>

#include "app/game_app.h"
#include "devtools/state_hash.h"
#include "engine/app/paths.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "temp_dir.h"

namespace yoink {
namespace {

// A scripted grab, pull and throw in the hand test scene; the state hash after each phase.
std::vector<std::string> scriptedRun(std::uint64_t seed) {
    const test::TempDir dir("determinism");
    std::vector<std::string> hashes;
    {
        GameApp game({.dataDir = dir.path(), .seed = seed});
        game.loadData();
        EXPECT_TRUE(game.start("HandTest"));
        World& w = game.world();
        for (int i = 0; i < 30; ++i) w.frame(1.0f / 60);
        Camera* cam = Camera::main(w);
        EXPECT_NE(cam, nullptr);
        if (!cam) return hashes;
        // Press where the first crate is, hold while it is pulled in, drag a little, let go.
        SceneObject* crate = w.find("Crate");
        EXPECT_NE(crate, nullptr);
        Vec3 s = cam->worldToScreenPoint(crate ? crate->transform().position() : Vec3(0, 0, 5));
        w.input().moveMouse({s.x, s.y});
        w.input().mouseDown(0);
        for (int i = 0; i < 40; ++i) {
            if (i == 20) w.input().moveMouse({s.x + 30, s.y + 20});
            w.frame(1.0f / 60);
        }
        hashes.push_back(stateHashText(stateHash(w)));
        w.input().mouseUp(0);
        for (int i = 0; i < 120; ++i) w.frame(1.0f / 60);
        hashes.push_back(stateHashText(stateHash(w)));
    }
    return hashes;
}

TEST(DeterminismTest, TheSameScriptedThrowGivesTheSameState) {
    auto a = scriptedRun(7);
    auto b = scriptedRun(7);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace yoink
