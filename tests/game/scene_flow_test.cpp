/*
 * Checks how the manager moves between scenes: a request sets the state and starts a wait, and the
 * load follows some frames later. The tests count those frames through the fixture's list of
 * loads, at 0.02 s a frame. A transition, when one is set, determines the wait and hides the
 * canvas meanwhile. Failed loads must undo both the state change and the overlay, so that a later
 * request still works.
 */
#include "game/transition.h"
#include "game_fixture.h"

namespace yoink::test {
namespace {

class SceneFlowTest : public GameTest {
protected:
    GameManager* gm = nullptr;
    void SetUp() override { gm = &makeManager(); }
    // Frames until a scene was loaded (or `max`), counting this frame as 1.
    int framesUntilLoad(int max = 500) {
        // The count is taken on entry, so only loads made from here on end the loop. Reaching the
        // limit gives -1, which matches no expected frame count.
        std::size_t before = loads.size();
        for (int i = 1; i <= max; ++i) {
            frame();
            if (loads.size() > before) return i;
        }
        return -1;
    }
    // The duration is in seconds of game time. The manager gets a reference to a template, and a
    // copy named Fade appears in the world when a load is requested.
    void useTransition(float duration) {
        auto root = std::make_unique<SceneObject>("Fade");
        root->addComponent<Transition>().duration = duration;
        gm->TransitionOut = Ref<Transition>(world.addTemplate("Fade", std::move(root)).getComponent<Transition>());
    }
};

// The level index is the one in force when StartNextLevel is called, and checkpoint tells whether
// checkpoint_lvl2 must be stored by the time the scene has loaded.
struct NextLevelCase {
    const char* label;
    int levelIndex;
    bool rewarded;
    bool transition;
    int frames;  // frames of 0.02 s until "Main" loads
    bool checkpoint;
};

class NextLevelTest : public SceneFlowTest, public ::testing::WithParamInterface<NextLevelCase> {};

TEST_P(NextLevelTest, WaitsForTheTransitionAndTheInterstitialGate) {
    const NextLevelCase& c = GetParam();
    if (c.transition) useTransition(1.0f);
    gm->progress().setLevelIndex(c.levelIndex);
    gm->RewardedWatchedInLevel = c.rewarded;
    gm->StartNextLevel();
    EXPECT_EQ(framesUntilLoad(), c.frames);
    EXPECT_EQ(loads.back(), "Main");
    EXPECT_EQ(prefs->hasKey("checkpoint_lvl2"), c.checkpoint);
}

// At 0.02 s a frame, the 1 s transition takes 50 frames and the 0.4 s wait without one takes 20.
// At index 2 the interstitial gate adds 0.5 s, or 25 frames, giving 75, unless a rewarded ad was
// watched in the level. Only index 1 writes the checkpoint.
INSTANTIATE_TEST_SUITE_P(Cases, NextLevelTest,
                         ::testing::Values(NextLevelCase{"SecondLevelWritesTheCheckpoint", 1, false, true, 50, true},
                                           NextLevelCase{"NoTransitionWaitsFourTenths", 1, false, false, 20, true},
                                           NextLevelCase{"InterstitialAddsHalfASecond", 2, false, true, 75, false},
                                           NextLevelCase{"RewardedSkipsTheHalfSecond", 2, true, true, 50, false}),
                         [](const auto& i) { return std::string(i.param.label); });

TEST_F(SceneFlowTest, TimeScaleZeroStretchesTheWait) {
    world.time().setTimeScale(0);
    gm->RestartLevel();
    // The manager raises the scale by 0.01 a frame; 0.4 s of game time take far longer.
    int n = framesUntilLoad();
    // After n frames the game time is about 0.02 * 0.01 * n(n+1)/2 s, which reaches 0.4 s near n =
    // 63. A wait in real time would end after 20 frames, and a scale stuck at 0 would run to the
    // limit and give -1.
    EXPECT_GT(n, 60);
    EXPECT_LT(n, 120);
}

// Starting from Playing makes the change to Menu visible, and it is checked before any frame runs,
// so it belongs to the request and not to the load. Each load is run through before the next
// request.
TEST_F(SceneFlowTest, ShopAndDebugMenuSetMenuFirst) {
    gm->SetState(GameState::Playing);
    gm->OpenShop();
    EXPECT_EQ(gm->currentState(), GameState::Menu);
    EXPECT_EQ(analytics.calls.back(), "design:UI:Shop");
    framesUntilLoad();
    EXPECT_EQ(loads.back(), "Shop");
    gm->DebugMenu();
    framesUntilLoad();
    EXPECT_EQ(loads.back(), "DebugMenu");
    gm->StartGame();
    EXPECT_EQ(gm->currentState(), GameState::Start);  // before the load
    framesUntilLoad();
    EXPECT_EQ(loads.back(), "Main");
    EXPECT_TRUE(logs.has("Done"));
}

TEST_F(SceneFlowTest, TheTransitionHidesTheCanvasWhileItLives) {
    useTransition(0.5f);
    auto& canvas = world.createObject("Canvas");
    gm->RestartLevel();
    EXPECT_FALSE(canvas.activeSelf());
    // No frame has run since the restart, so the overlay is created within the call itself.
    // Destroying it by hand shows that the canvas comes back with the overlay's end, whatever
    // becomes of the load.
    Ref<SceneObject> fade(world.find("Fade"));
    ASSERT_TRUE(fade);
    world.destroy(*fade);
    frame();
    EXPECT_TRUE(canvas.activeSelf());
}

// A load that fails, however it was asked for, puts back the state it left and takes the
// overlay away, so that state's screens show again and the next press still works.
struct FailedLoadCase {
    // ask is a plain function pointer, so the lambdas in the case list must not capture anything.
    const char* label;
    GameState from;
    void (*ask)(GameManager&);
    // GoogleTest finds this by argument lookup and prints the label; otherwise it would dump the
    // raw bytes of the struct, pointers included.
    friend void PrintTo(const FailedLoadCase& c, std::ostream* os) { *os << c.label; }
};

class FailedLoadTest : public SceneFlowTest, public ::testing::WithParamInterface<FailedLoadCase> {};

TEST_P(FailedLoadTest, ReturnsToTheStateAndScreensItLeft) {
    const FailedLoadCase& c = GetParam();
    // "NoSuchScene" is not listed and fails at once; the others are listed but cannot be built.
    world.addScene("Broken", [](World&, std::vector<std::unique_ptr<SceneObject>>&) { return false; });
    for (const char* failing : {"DebugMenu", "Shop"})
        world.addScene(failing, [](World&, std::vector<std::unique_ptr<SceneObject>>&) { return false; });
    useTransition(0.2f);
    auto& canvas = world.createObject("Canvas");
    // DebugMenu and OpenShop switch to Menu before loading, so the state to return to is this one,
    // not the one in force when the load fails.
    gm->SetState(c.from);
    c.ask(*gm);
    EXPECT_FALSE(canvas.activeSelf());
    // 40 frames are 0.8 s, well past the 0.2 s transition, so the failure and the clean-up after
    // it have both happened.
    frames(40);
    EXPECT_EQ(gm->currentState(), c.from);
    EXPECT_TRUE(canvas.activeSelf());
    EXPECT_FALSE(world.find("Fade"));
    EXPECT_EQ(logs.count("[SCENEFLOW] could not load"), 1);
    // Not stranded: the next load goes through.
    gm->RestartLevel();
    framesUntilLoad();
    EXPECT_EQ(loads.back(), "Main");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedLoadTest,
    ::testing::Values(FailedLoadCase{"UnlistedScene", GameState::Playing,
                                     [](GameManager& g) { g.TransitionAndLoadScene("NoSuchScene"); }},
                      FailedLoadCase{"BuilderFails", GameState::Win,
                                     [](GameManager& g) { g.TransitionAndLoadScene("Broken"); }},
                      FailedLoadCase{"DebugMenuFromPlay", GameState::Playing, [](GameManager& g) { g.DebugMenu(); }},
                      FailedLoadCase{"ShopFails", GameState::Start, [](GameManager& g) { g.OpenShop(); }}),
    [](const auto& i) { return std::string(i.param.label); });

TEST_F(SceneFlowTest, SkipLevelKillsTheLivingAndStopsTheSpawners) {
    // Two enemies are placed and one spawner holds three more, which makes the total of 5.
    Level& level = world.instantiate(*levelTemplate("Skip", 2, {3}).getComponent<Level>());
    gm->level = Ref<Level>(level);
    EXPECT_EQ(level.totalEnemies, 5);
    gm->SkipLevel();
    EXPECT_EQ(level.killedEnemies, 2);
    EXPECT_FALSE(level.object().getComponentInChildren<EnemySpawner>(true)->enabled());
    // 260 frames are 5.2 s. The three enemies that were not spawned are counted as killed by that
    // check, taking the count from 2 to 5; without it the skipped level could not reach its total.
    frames(260);  // the first periodic check finds nobody alive
    EXPECT_EQ(level.killedEnemies, 5);
}

}  // namespace
}  // namespace yoink::test
