// The win screen comes up the frame after the last kill, so the slow motion a player sees is the
// one the throw of the level's last enemy starts: its flight plays out slowly.
#include "enemies/enemy.h"
#include "hand_fixture.h"
#include "level/level.h"

namespace yoink::test {
namespace {

TEST_F(HandTest, OnlyTheThrowOfTheLevelsLastEnemySlowsGameTime) {
    Level& level = playLevel(*gm, 2);
    std::vector<Enemy*> enemies = level.object().getComponentsInChildren<Enemy>();
    gm->SetState(GameState::Playing);
    frames(3);
    // A real throw names what it launched; a prop slows nothing.
    SceneObject& box = prop({0, 0.25f, 5});
    press(pixelOf(box.transform().position()));
    ASSERT_TRUE(
        until([&] { return glm::distance(box.transform().position(), pointer->FloatPoint->position()) < 0.1f; }));
    lift();
    EXPECT_EQ(pointer->thrown.get(), &box);
    EXPECT_EQ(world.time().timeScale(), 1.0f);
    auto thrown = [&](Enemy& e) {
        pointer->thrown = Ref<SceneObject>(e.object());
        pointer->OnThrow();
        return world.time().timeScale();
    };
    EXPECT_EQ(thrown(*enemies[0]), 1.0f) << "another enemy is still alive";
    enemies[0]->die();
    frame();
    world.time().setTimeScale(1);
    EXPECT_EQ(thrown(*enemies[1]), 0.2f) << "the last one flies slowly, before it dies";
    EXPECT_TRUE(enemies[1]->isAlive);
}

}  // namespace
}  // namespace yoink::test
