// A new player's first lessons: the waiting enemy and the finger of level 1, the drag hint that
// goes for good after the first throw, and the tips that each come once a profile.
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "game/progress.h"
#include "hand_fixture.h"
#include "player/power_ups.h"
#include "services/native_ad_manger.h"
#include "services/tips.h"
#include "ui/first_sight_tips.h"
#include "ui/in_game_ui.h"
#include "ui/throw_coach.h"

namespace yoink::test {
namespace {

class OnboardingTest : public HandTest {
protected:
    std::vector<Enemy*> enemies;
    SceneObject* finger = nullptr;

    // A level of two runners, the first nearer, as level `index`.
    void startLevel(int index) {
        gm->progress().setLevelIndex(index);
        Level& level = playLevel(*gm, 2);
        enemies = level.object().getComponentsInChildren<Enemy>();
        enemies[0]->transform().setPosition({0, 0, 12});
        enemies[1]->transform().setPosition({1.5f, 0, 14});
    }
    ThrowCoach& coach() {
        auto& canvas = world.createObject("Canvas");
        canvas.addComponent<Canvas>();
        auto& obj = world.createObject("Coach", &canvas);
        obj.setActive(false);
        obj.addComponent<RectTransform>();
        finger = &world.createObject("Finger", &obj);
        finger->setActive(false);
        auto& c = obj.addComponent<ThrowCoach>();
        c.finger = Ref<RectTransform>(finger->addComponent<RectTransform>());
        obj.setActive(true);  // as the HUD comes with play
        return c;
    }
    // Grabs a crate and lets go once it reached the float point (`launch`) or at once.
    void throwACrate(bool launch = true) {
        SceneObject& box = prop({1, 0.25f, 6});
        frames(3);
        press(pixelOf(box.transform().position()));
        if (launch)
            until([&] { return glm::distance(box.transform().position(), pointer->FloatPoint->position()) < 0.1f; });
        lift();
    }
    float distanceRun(Enemy* e, int n) {
        const Vec3 from = e->transform().position();
        frames(n);
        return glm::distance(from, e->transform().position());
    }
};

TEST_F(OnboardingTest, OnLevelOneTheEnemiesWaitWithTheFingerUntilTheFirstThrow) {
    startLevel(0);
    ThrowCoach& c = coach();
    frame();
    EXPECT_EQ(c.waiting(), enemies[0]);
    EXPECT_TRUE(finger->activeSelf());
    EXPECT_NEAR(distanceRun(enemies[0], 30), 0, 1e-5f);
    EXPECT_NEAR(distanceRun(enemies[1], 30), 0, 1e-5f) << "the second would run down a player watching the finger";
    // A crate let go before it reached the hand only drops: no throw yet.
    throwACrate(false);
    EXPECT_EQ(c.waiting(), enemies[0]);
    EXPECT_NEAR(distanceRun(enemies[0], 10), 0, 1e-5f);
    throwACrate();
    EXPECT_EQ(c.waiting(), nullptr);
    EXPECT_FALSE(finger->activeSelf());
    EXPECT_GT(distanceRun(enemies[0], 30), 0.3f);
    EXPECT_GT(distanceRun(enemies[1], 30), 0.3f);
}

TEST_F(OnboardingTest, NoEnemyWaitsPastLevelOneOrForAPlayerWhoHasThrown) {
    for (bool learned : {false, true}) {
        SCOPED_TRACE(learned ? "level 1, learned" : "level 2");
        if (learned) Progress::markLearned(Progress::kThrowLesson);
        startLevel(learned ? 0 : 1);
        ThrowCoach& c = coach();
        frame();
        EXPECT_EQ(c.waiting(), nullptr);
        EXPECT_FALSE(finger->activeSelf());
        EXPECT_GT(distanceRun(enemies[0], 30), 0.3f);
        world.destroy(*c.object().parent());
        world.destroy(gm->level->object());
        frame();
    }
}

TEST_F(OnboardingTest, TheFingerLoopsPressDragAndRelease) {
    const FingerPose start = ThrowCoach::pose(0.05f), pressed = ThrowCoach::pose(0.22f),
                     dragged = ThrowCoach::pose(0.6f), released = ThrowCoach::pose(0.72f),
                     end = ThrowCoach::pose(0.99f);
    EXPECT_GT(start.lift, 0.9f);
    EXPECT_LT(pressed.lift, 0.1f);
    EXPECT_GT(pressed.press, 0.9f);
    EXPECT_NEAR(pressed.drag, 0, 0.05f);
    EXPECT_GT(dragged.press, 0.9f);
    EXPECT_NEAR(dragged.drag, 1, 1e-5f);
    EXPECT_GT(released.lift, 0.9f);
    EXPECT_LT(released.press, 0.1f);
    EXPECT_NEAR(end.alpha, 0, 1e-5f);  // gone before the loop starts again from the top
}

class DragHintTest : public OnboardingTest {
protected:
    SceneObject* hint = nullptr;
    InGameUI& hud() {
        auto& root = world.createObject("HUD");
        auto& ui = root.addComponent<InGameUI>();
        hint = &world.createObject("Hint", &root);
        ui.tutorial = Ref<SceneObject>(*hint);
        ui.tutorialText = Ref<UiText>(hint->addComponent<UiText>());
        frame();
        return ui;
    }
};

TEST_F(DragHintTest, GoesWithTheFirstThrowAndStaysGoneAfterARestart) {
    gm->progress().setLevelIndex(0);
    InGameUI& first = hud();
    EXPECT_TRUE(hint->activeSelf());
    throwACrate(false);
    EXPECT_TRUE(hint->activeSelf());
    reopenPrefs();  // not learned yet: a restart brings the hint back
    world.destroy(first.object());
    hud();
    EXPECT_TRUE(hint->activeSelf());
    throwACrate();
    EXPECT_FALSE(hint->activeSelf());
    reopenPrefs();
    world.destroy(*hint->parent());
    gm->progress().setLevelIndex(1);
    hud();
    EXPECT_FALSE(hint->activeSelf());
    // The bomb's hint is another lesson: a throw leaves it.
    gm->firstUnlockBoom = true;
    hud();
    throwACrate();
    EXPECT_TRUE(hint->activeSelf());
}

class TipsTest : public HandTest {
protected:
    std::vector<std::string> shown;
    void SetUp() override {
        HandTest::SetUp();
        world.createObject("AdManager").addComponent<NativeAdManger>();
        NativeAdManger::Instance()->toast = [this](const std::string& t) { shown.push_back(t); };
    }
    void tips() { world.createObject("HUD").addComponent<FirstSightTips>(); }
    // An enemy with a shield to tear off, and a spawner not yet sending anyone.
    void shieldAndSpawner() {
        auto& e = world.createObject("Enemy");
        auto& holder = world.createObject("Holder", &e);
        auto& shield = world.createObject("Shield", &holder);
        auto& enemy = e.addComponent<Enemy>();
        enemy.runSpeed = 0;
        enemy.shieldHolder = Ref<Transform>(holder.transform());
        enemy.shieldOfChoice = Ref<SceneObject>(shield);
        world.createObject("Spawner").addComponent<EnemySpawner>();
    }
};

TEST_F(TipsTest, EachTipShowsOnceAProfileAndOneAtATime) {
    gm->SetState(GameState::Start);
    shieldAndSpawner();
    tips();
    frames(5);
    EXPECT_TRUE(shown.empty()) << "nothing before play";
    gm->SetState(GameState::Playing);
    frame();
    EXPECT_EQ(shown, std::vector<std::string>{kTipShields.original});
    frames(60);  // 1.2 s: the next waits its turn
    EXPECT_EQ(shown.size(), 1u);
    frames(100);
    EXPECT_EQ(shown, (std::vector<std::string>{kTipShields.original, kTipSpawner.original}));
    frames(200);
    EXPECT_EQ(shown.size(), 2u) << "each once";
    // After a restart the profile remembers both; the bomb is new.
    reopenPrefs();
    shown.clear();
    tips();
    world.createObject("Bomb").addComponent<PlayerItemBomb>();
    frames(200);
    EXPECT_EQ(shown, std::vector<std::string>{kTipBomb.original});
}

TEST_F(TipsTest, ATipWaitsWhileTheLessonRowIsUp) {
    auto& hint = world.createObject("Hint");
    world.createObject("Bomb").addComponent<PlayerItemBomb>();
    world.createObject("HUD").addComponent<FirstSightTips>().hint = Ref<SceneObject>(hint);
    gm->SetState(GameState::Playing);
    frames(100);
    EXPECT_TRUE(shown.empty()) << "the bomb's hint is up";
    hint.setActive(false);
    frame();
    EXPECT_EQ(shown, std::vector<std::string>{kTipBomb.original});
}

}  // namespace
}  // namespace yoink::test
