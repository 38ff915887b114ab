/*
 * Drives the displays seen during a level: the coin counter, the progress bar, the hint with its
 * skip and restart buttons, and the arrow over a target. The tests set up the manager and its
 * progress first and only then create the widget, because several displays decide at their start
 * what to show. After that a test changes coins, kills, video readiness or the target, runs
 * frames, and reads back the text, line end or active flag. Video answers are given by hand
 * through the publisher's stored callbacks.
 */
#include "engine/physics/collider.h"
#include "engine/render/shapes.h"
#include "screens_fixture.h"
#include "ui/coin_ui.h"
#include "ui/in_game_ui.h"
#include "ui/level_progress_ui.h"
#include "ui/tutorial_arrow.h"

namespace yoink::test {
namespace {

// Run-length form of the steps a counter takes: {100, 5} is five steps of +100.
std::vector<std::pair<int, int>> stepsOf(std::vector<int> shown) {
    std::vector<std::pair<int, int>> runs;
    // Starts at the second value, as a step needs two; a list of one or none gives no runs.
    for (std::size_t i = 1; i < shown.size(); ++i) {
        int step = shown[i] - shown[i - 1];
        // Only neighbouring equal steps merge: 0, 100, 200, 210 becomes {100, 2}, {10, 1}.
        if (!runs.empty() && runs.back().first == step) ++runs.back().second;
        else runs.push_back({step, 1});
    }
    return runs;
}

using CoinCounterTest = ScreensTest;

TEST_F(CoinCounterTest, CountsTowardsTheTotalInShrinkingSteps) {
    struct Case {
        int from, to;
        std::vector<std::pair<int, int>> steps;
    };
    // Each step is the largest of 1000, 100, 10 and 1 that is strictly smaller than the gap, or 1
    // for the last unit. From 0 to 600 that is 100 until 100 remain, then 10 until 10 remain, then
    // ones: 500 + 90 + 10. A gap of exactly 10 therefore takes ten single steps.
    const Case cases[] = {
        {0, 600, {{100, 5}, {10, 9}, {1, 10}}},
        {3000, 500, {{-1000, 2}, {-100, 4}, {-10, 9}, {-1, 10}}},
        {0, 1001, {{1000, 1}, {1, 1}}},
        {100, 90, {{-1, 10}}},
    };
    GameManager& gm = makeManager();
    for (const Case& c : cases) {
        // Set before the counter exists, so its first frame shows this amount instead of counting
        // up to it.
        gm.progress().setCoins(c.from);
        auto& text = widget<WorldText>("Coins");
        auto& ui = text.object().addComponent<CoinUI>();
        ui.txtCoins = Ref<WorldText>(text);
        frame();
        EXPECT_EQ(text.text, std::to_string(c.from));
        gm.progress().setCoins(c.to);
        std::vector<int> shown{c.from};
        // The longest case takes 25 steps; the limit of 100 keeps a counter that never arrives
        // from hanging the test.
        for (int i = 0; i < 100 && ui.coins != c.to; ++i) {
            frame();
            // Read from the text, so the steps checked are the ones a player sees.
            shown.push_back(std::stoi(text.text));
        }
        EXPECT_EQ(stepsOf(shown), c.steps) << c.from << " -> " << c.to;
        world.destroy(text.object());
    }
}

TEST(CoinCounterSteps, ExtremeGapsDoNotOverflow) {
    // The gap of 4,000,000,000 does not fit a 32-bit int, so it needs a wider type. The step stays
    // at the largest size, 1000.
    EXPECT_EQ(CoinUI::stepTowards(-2000000000, 2000000000), -1999999000);
    // No gap means no step, otherwise a settled counter would move on.
    EXPECT_EQ(CoinUI::stepTowards(7, 7), 7);
}

class ProgressBarTest : public ScreensTest {
protected:
    Line* line = nullptr;
    LevelProgressUI* bar = nullptr;
    WorldText *title = nullptr, *current = nullptr, *next = nullptr;

    void build() {
        auto& root = world.createObject("LevelProgress");
        bar = &root.addComponent<LevelProgressUI>();
        line = &widget<Line>("Fill", &root);
        // Four units long, so a quarter of the kills moves the end by one. The bar overwrites the
        // line's end as it fills and has to remember this authored one.
        line->start = {-2, 0, 0};
        line->end = {2, 0, 0};
        title = &widget<WorldText>("Title", &root);
        current = &widget<WorldText>("Current", &root);
        next = &widget<WorldText>("Next", &root);
        bar->progressLine = Ref<Line>(*line);
        bar->levelTitle = Ref<WorldText>(*title);
        bar->levelText1 = Ref<WorldText>(*current);
        bar->levelText2 = Ref<WorldText>(*next);
        frame();
    }
};

TEST_F(ProgressBarTest, TitlePutsTheNumberWhereTheLanguageWantsIt) {
    app::setSystemLanguage("Chinese");
    // Added before the manager is made, because the setup callback below looks the asset up.
    world.assets().add(
        "locale", std::make_shared<TextAsset>(
                      TextAsset{R"({"level": {"ZH": "关卡"}, "level_title": {"ZH": "第{0}关", "EN": "Level {0}"}})"}));
    GameManager& gm = makeManager([&](GameManager& g) { g.localeJson = world.assets().find<TextAsset>("locale"); });
    // The index counts from zero and the title from one, so 11 is printed as 12 in place of {0}.
    gm.progress().setLevelIndex(11);
    playLevel(gm, 1);
    build();
    EXPECT_EQ(title->text, "第12关");
}

TEST_F(ProgressBarTest, StartsEmptyAndFillsWithTheKills) {
    GameManager& gm = englishManager();
    gm.progress().setLevelIndex(2);
    Level& level = playLevel(gm, 4);
    build();
    EXPECT_EQ(title->text, "LEVEL 3");
    EXPECT_EQ(current->text, "3");
    EXPECT_EQ(next->text, "4");
    // An empty bar is a line whose end lies on its start.
    EXPECT_EQ(line->end, line->start);
    auto enemies = level.object().getComponentsInChildren<Enemy>();
    enemies[0]->die();
    frame();
    EXPECT_FLOAT_EQ(bar->percent, 0.25f);
    // One kill of four: -2 + 0.25 * 4 = -1.
    EXPECT_FLOAT_EQ(line->end.x, -1);
    for (Enemy* e : enemies) e->die();
    frame();
    EXPECT_FLOAT_EQ(line->end.x, 2);
    // Uncapped, 9 of 4 would be 2.25 and put the end at x = 7.
    level.killedEnemies = 9;  // more kills than enemies: the bar stops at its end
    frame();
    EXPECT_FLOAT_EQ(line->end.x, 2);
}

// With no enemies the share would be 0 / 0; a NaN from it would fail both checks, since NaN equals
// nothing.
TEST_F(ProgressBarTest, ALevelWithNobodyToKillKeepsTheBarEmpty) {
    GameManager& gm = englishManager();
    playLevel(gm, 0);
    build();
    frames(3);
    EXPECT_EQ(line->end, line->start);
    EXPECT_FLOAT_EQ(bar->percent, 0);
}

class InGameUITest : public ScreensTest {
protected:
    InGameUI* hud = nullptr;
    Button *skip = nullptr, *restart = nullptr;
    SceneObject* hint = nullptr;
    UiText* hintText = nullptr;

    void build() {
        auto& root = world.createObject("HUD");
        hud = &root.addComponent<InGameUI>();
        skip = &widget<Button>("Skip", &root);
        restart = &widget<Button>("Restart", &root);
        hintText = &widget<UiText>("Hint", &root);
        // Stands for the authored text: where a case still expects "drag", the HUD must have left
        // it alone.
        hintText->text = "drag";
        hint = &hintText->object();
        hud->btnSkip = Ref<Button>(*skip);
        hud->btnRestart = Ref<Button>(*restart);
        hud->tutorial = Ref<SceneObject>(*hint);
        hud->tutorialText = Ref<UiText>(*hintText);
        frame();
    }
};

TEST_F(InGameUITest, TheHintFollowsTheLevelAndTheBomb) {
    struct Case {
        int levelIndex;
        bool firstUnlockBoom;
        int itemLevel;  // -1: no current power-up
        bool shown;
        const char* text;
    };
    // Index 2 keeps the authored hint. Index 3 shows one only after a first unlock, index 4 only
    // with a power-up of level 1 or more, and index 5 none even at level 2.
    const Case cases[] = {
        {2, false, -1, true, "drag"},          {3, false, -1, false, "drag"}, {3, true, -1, true, "Throw the bomb"},
        {4, false, 1, true, "Throw the bomb"}, {4, false, 0, false, "drag"},  {5, false, 2, false, "drag"},
    };
    GameManager& gm = englishManager();
    auto& item = world.createObject("Bomb").addComponent<PlayerItem>();
    for (const Case& c : cases) {
        gm.progress().setLevelIndex(c.levelIndex);
        gm.firstUnlockBoom = c.firstUnlockBoom;
        item.level = c.itemLevel;
        gm.playerItem = c.itemLevel >= 0 ? Ref<PlayerItem>(item) : Ref<PlayerItem>();
        // Comes after the state is set, since the HUD chooses its hint when it starts.
        build();
        EXPECT_EQ(hint->activeSelf(), c.shown) << c.levelIndex;
        EXPECT_EQ(hintText->text, c.text) << c.levelIndex;
        // The flag is used up by the HUD's start, also in the case that set it, so the bomb hint
        // is not repeated on its account.
        EXPECT_FALSE(gm.firstUnlockBoom);
        world.destroy(hud->object());
        // Lets the destroyed HUD go before the next case builds its own.
        frame();
    }
}

TEST_F(InGameUITest, SkipIsOfferedOnlyWhenTheVideoWasReadyAtTheStart) {
    GameManager& gm = makeManager();
    Level& level = playLevel(gm, 2);
    publisher.ready = false;
    build();
    EXPECT_FALSE(skip->object().activeSelf());
    // A video that becomes ready later does not bring the button back; only the new HUD built
    // below offers it.
    publisher.ready = true;
    frames(3);
    EXPECT_FALSE(skip->object().activeSelf());
    world.destroy(hud->object());
    build();
    ASSERT_TRUE(skip->object().activeSelf());
    skip->onClick.invoke();
    // An assertion, because the callback is called by index below.
    ASSERT_EQ(publisher.callbacks.size(), 1u);
    EXPECT_EQ(count("OpenAd:pass_mfzs:cb"), 1);
    // Answers the video with success, which is what clears the level's enemies; the press alone
    // only asks for the video.
    publisher.callbacks[0](true);
    EXPECT_EQ(level.CountAllEnemiesDeadOrAlive(), 0);
}

TEST_F(InGameUITest, RestartReloadsTheLevelAndAsksForTheRestartInterstitial) {
    makeManager();
    build();
    restart->onClick.invoke();
    // The reload does not have to follow at once, so it gets 40 frames; exactly one load may come
    // of them.
    frames(40);
    EXPECT_EQ(countLoads("Main"), 1);
    EXPECT_EQ(count("OpenAd:restart_game"), 1);
}

class TutorialArrowTest : public ScreensTest {
protected:
    Grabbable* target = nullptr;
    TutorialArrow* arrow = nullptr;

    // `enemy` picks the component, as only an Enemy can die, while a plain Grabbable is enough for
    // the grabbed and destroyed cases.
    void build(bool enemy) {
        auto& obj = world.createObject("Target");
        obj.transform().setPosition({1, 0, 5});
        target = enemy ? &obj.addComponent<Enemy>() : &obj.addComponent<Grabbable>();
        obj.addComponent<BoxCollider>().setSize({0, 2, 0});  // extents (0, 1, 0): one unit of lift
        arrow = &widget<TutorialArrow>("Arrow");
        arrow->target = Ref<Grabbable>(*target);
        arrow->offset = {0, 0.35f, 0};
        frame();
    }
    // Searches by name instead of using `arrow`, which dangles once the object is destroyed.
    bool arrowAlive() const {
        for (SceneObject* r : world.roots())
            if (r->name() == "Arrow") return true;
        return false;
    }
};

TEST_F(TutorialArrowTest, HoversOverItsTargetUntilItIsHeldOrDead) {
    makeManager();
    build(true);
    // Target height 0, plus the collider's extent 1, a fixed lift of 0.65 and the offset 0.35,
    // makes 2. With the target raised to y = 1 below, it is 3.
    EXPECT_NEAR(arrow->transform().position().y, 1 + 0.65f + 0.35f, 1e-5f);
    target->transform().setPosition({3, 1, 5});
    frame();
    EXPECT_NEAR(arrow->transform().position().x, 3, 1e-5f);
    EXPECT_NEAR(arrow->transform().position().y, 3, 1e-5f);
    // The cast holds because build(true) created an Enemy.
    static_cast<Enemy*>(target)->die();
    frame();
    EXPECT_FALSE(arrowAlive());

    build(false);
    target->isGrabbed = true;
    frame();
    EXPECT_FALSE(arrowAlive());

    build(false);
    // The target vanishes without being held or killed, so the arrow has to notice an empty
    // reference.
    world.destroy(target->object());
    frames(2);
    EXPECT_FALSE(arrowAlive());
}

TEST_F(TutorialArrowTest, PastTheEarlyLevelsTheArrowNeverShows) {
    makeManager();
    // Must precede build(), whose frame already lets the arrow decide.
    GameManager::Instance()->progress().setLevelIndex(6);
    build(false);
    frame();
    EXPECT_FALSE(arrowAlive());
    // The warning shows that the arrow went because of the level, not because of its target.
    EXPECT_TRUE(logs.has(log::Level::Warning, "Tutorial arrow not shown because level index over 5"));
}

}  // namespace
}  // namespace yoink::test
