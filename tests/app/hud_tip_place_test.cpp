// A new player's first-sight tip, on the levels that bring each new thing, on a phone and a
// desktop: while it shows it covers neither the enemies nor the bullets it speaks of, nor the
// banner, and it stays on screen.
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include "enemies/bullet.h"
#include "enemies/enemy.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "game/game_manager.h"

#include "shipped_game.h"

namespace yoink::test {
namespace {

struct Case {
    int level;  // from 1
    int width, height;
};
void PrintTo(const Case& c, std::ostream* os) { *os << "level " << c.level << " at " << c.width << "x" << c.height; }

class HudTipPlaceTest : public ShippedGame, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {}
    bool until(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit && !done(); ++i) frames(1);
        return done();
    }
    // The toast on screen, wherever it was put.
    SceneObject* shownTip() {
        for (UiText* t : world().findObjectsOfType<UiText>())
            if (SceneObject* toast = t->object().parent(); toast && toast->name() == "Toast") return toast;
        return nullptr;
    }
};

TEST_P(HudTipPlaceTest, TheTipCoversNoEnemyBulletOrBanner) {
    const Case c = GetParam();
    open({.seed = 3, .width = c.width, .height = c.height});
    // A player who has thrown: the drag hint is gone from the lesson row.
    ASSERT_NO_FATAL_FAILURE(play("Main", {{"levelIndex", c.level - 1}, {"learned_first_throw", 1}}));
    ASSERT_TRUE(
        until([] { return GameManager::Instance() && GameManager::Instance()->currentState() == GameState::Start; }));
    click({c.width * 0.5f, c.height * 0.5f});  // the start press
    ASSERT_TRUE(until([&] { return shownTip() != nullptr; })) << "no tip on level " << c.level;
    Camera* cam = Camera::main(world());
    ASSERT_NE(cam, nullptr);
    std::vector<std::string> covered;
    auto inside = [](const UiRect& r, Vec3 s) { return s.z > 0 && r.contains({s.x, s.y}); };
    // Until it moves on and fades (0.8 s): the enemy from its feet to its head, the bullets.
    for (int frame = 0; frame < 40; ++frame) {
        SceneObject* tip = shownTip();
        ASSERT_NE(tip, nullptr);
        const UiRect r = tip->getComponent<RectTransform>()->screenRect();
        SceneObject* banner = world().find("Banner");
        if (frame >= 25) {  // risen: it slides in from behind the banner
            EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max.x <= c.width && r.max.y <= c.height)
                << fmt::format("the tip ({}, {})-({}, {}) leaves the screen", r.min.x, r.min.y, r.max.x, r.max.y);
            if (banner && banner->activeInHierarchy()) {
                EXPECT_GE(r.min.y, banner->getComponent<RectTransform>()->screenRect().max.y) << "over the banner";
            }
        }
        for (Enemy* e : world().findObjectsOfType<Enemy>()) {
            if (!e->isAlive) continue;
            for (float up : {0.0f, 0.5f, 1.0f, 1.5f, 2.0f})
                if (inside(r, cam->worldToScreenPoint(e->transform().position() + Vec3{0, up, 0})))
                    covered.push_back(fmt::format("{} at frame {}", e->object().name(), frame));
        }
        for (Bullet* b : world().findObjectsOfType<Bullet>())
            if (inside(r, cam->worldToScreenPoint(b->transform().position())))
                covered.push_back(fmt::format("a bullet at frame {}", frame));
        frames(1);
    }
    EXPECT_TRUE(covered.empty()) << "the tip covers " << fmt::format("{}", fmt::join(covered, ", "));
    shot(fmt::format("hud-tip-level{}-{}x{}", c.level, c.width, c.height));
}

// The bullets, the shields, the brute and the spawner each come first on one of these levels.
std::vector<Case> cases() {
    std::vector<Case> out;
    for (int level : {3, 4, 5, 6})
        for (auto [w, h] : {std::pair{720, 1280}, std::pair{1280, 720}}) out.push_back({level, w, h});
    return out;
}

INSTANTIATE_TEST_SUITE_P(FirstSights, HudTipPlaceTest, ::testing::ValuesIn(cases()), [](const auto& p) {
    return fmt::format("Level{}_{}x{}", p.param.level, p.param.width, p.param.height);
});

}  // namespace
}  // namespace yoink::test
