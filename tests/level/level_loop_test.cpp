/*
 * Drives a GameManager through start, play, win and fail, a frame at a time, and checks the state
 * it ends in and the calls recorded on the way. A test loads a level with playLevel, sets the
 * state, changes what the manager watches, such as dying enemies or the player's isDead, and runs
 * frames until it reacts. The recorders keep calls in order, so tests clear them after set-up when
 * only later calls count. The last tests follow the game's time scale and render scale instead.
 */
#include "engine/physics2d/collider2d.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "game_fixture.h"
#include "services/attribution_agent.h"

namespace yoink::test {
namespace {

// A UI element covering a screen rectangle.
class Panel : public UiElement {
    YOINK_COMPONENT(Panel)
public:
    Vec4 rect{0, 0, 100, 100};
    bool hitTest(Vec2 p, const UiRect&) const override {
        // rect holds x, y, width and height, and all four edges count as inside: {0, 0, 200, 200}
        // is hit by a press at (50, 50) and still at (200, 200).
        return p.x >= rect.x && p.y >= rect.y && p.x <= rect.x + rect.z && p.y <= rect.y + rect.w;
    }
};

class GameManagerTest : public GameTest {
protected:
    GameManager* gm = nullptr;
    int stateChanges = 0;
    void SetUp() override {
        gm = &makeManager();
        gm->OnStateChange.add([this] { ++stateChanges; });
        world.createObject("EventSystem").addComponent<EventSystem>();
    }
};

TEST_F(GameManagerTest, SetStateFiresOnlyOnChangeAndSkipsDeadListeners) {
    auto& listener = world.createObject("l").addComponent<Panel>();
    int heard = 0;
    gm->OnStateChange.add(listener, [&] { ++heard; });
    // The first call is a real change, since a new manager is not yet in Start; the second sets
    // the same state and must not fire, leaving both counters at 1.
    gm->SetState(GameState::Start);
    gm->SetState(GameState::Start);
    EXPECT_EQ(stateChanges, 1);
    EXPECT_EQ(heard, 1);
    world.destroy(listener.object());
    frame();
    gm->SetState(GameState::Playing);
    EXPECT_EQ(stateChanges, 2);
    EXPECT_EQ(heard, 1);
}

struct PressCase {
    const char* label;
    bool overUi;
    bool over2d;
    bool starts;
};

class StartPressTest : public GameManagerTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(StartPressTest, OnlyAPressOnTheSceneryStartsTheLevel) {
    const PressCase& c = GetParam();
    playLevel(*gm);
    if (c.overUi) world.createObject("Button").addComponent<Panel>().rect = {0, 0, 200, 200};
    auto& cam = world.createObject("UICamera");
    cam.setTag("UICamera");
    auto& camera = cam.addComponent<Camera>();
    camera.projection = Projection::Orthographic;
    cam.transform().setPosition({0, 0, -10});
    if (c.over2d) {
        auto& button = world.createObject("WorldButton");
        button.addComponent<BoxCollider2D>().size = {100, 100};
    }
    gm->SetState(GameState::Start);
    // Drops what loading and entering Start recorded, so the list below holds only what the press
    // caused. publisherStats() is not cleared: it must be empty up to the press.
    analytics.calls.clear();
    pressAt({50, 50});
    EXPECT_EQ(gm->currentState() == GameState::Playing, c.starts);
    if (c.starts) {
        EXPECT_EQ(analytics.calls, (std::vector<std::string>{"Start:level_1"}));
        EXPECT_EQ(publisherStats(), (std::vector<std::string>{"StartLevel:L_1"}));
    } else {
        EXPECT_TRUE(analytics.calls.empty());
        EXPECT_TRUE(publisherStats().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StartPressTest,
                         ::testing::Values(PressCase{"Scenery", false, false, true},
                                           PressCase{"OverUi", true, false, false},
                                           PressCase{"OverWorldButton", false, true, false}),
                         [](const auto& i) { return std::string(i.param.label); });

TEST_F(GameManagerTest, NoEventSystemCountsAsNotOverUi) {
    for (auto* e : world.findObjectsOfType<EventSystem>()) world.destroy(e->object());
    frame();
    playLevel(*gm);
    gm->SetState(GameState::Start);
    pressAt({10, 10});
    EXPECT_TRUE(logs.has(log::Level::Error, "null EventSystem"));
    EXPECT_EQ(gm->currentState(), GameState::Playing);
}

TEST_F(GameManagerTest, WinningSavesBeforeTheStateChangeAndSendsInOrder) {
    auto& agent = gm->object().addComponent<AttributionAgent>();
    loopOf(*gm).attributionAgent = Ref<AttributionAgent>(agent);
    Level& level = playLevel(*gm, 2);
    makePlayer(*gm);
    gm->SetState(GameState::Playing);
    // -1 tells a listener that never ran for Win from one that read a saved index of 0.
    int savedAtWin = -1;
    gm->OnStateChange.add([&] {
        // Reads the stored value while the change is still being announced; the 1 expected below
        // is there only if the save came before the listeners were called.
        if (gm->currentState() == GameState::Win) savedAtWin = prefs->getInt("levelIndex");
    });
    frame();  // the agent connects at its begin
    analytics.calls.clear();
    attribution.calls.clear();
    killAll(level);
    frames(3);
    EXPECT_EQ(gm->currentState(), GameState::Win);
    // The index counts from 0 and the reported names from 1: winning index 0 sends level_1, L_1
    // and Level1_complete, and leaves the index at 1.
    EXPECT_EQ(gm->levelIndex(), 1);
    EXPECT_EQ(gm->coins(), 150);
    EXPECT_EQ(savedAtWin, 1);
    EXPECT_EQ(prefs->getInt("coins"), 150);
    EXPECT_EQ(analytics.calls, (std::vector<std::string>{"Complete:level_1"}));
    EXPECT_EQ(attribution.calls, (std::vector<std::string>{"Level1_complete"}));
    EXPECT_EQ(publisherStats(), (std::vector<std::string>{"FinishLevel:L_1:"}));
    EXPECT_EQ(haptics.calls(), (std::vector<platform::HapticKind>{platform::HapticKind::Success}));
    EXPECT_TRUE(logs.has("[GAMEMANAGER] SAVED"));
}

TEST_F(GameManagerTest, MilestonesOnlyAtTheirLevels) {
    auto& agent = gm->object().addComponent<AttributionAgent>();
    loopOf(*gm).attributionAgent = Ref<AttributionAgent>(agent);
    // Indices 1, 4 and 9 are levels 2, 5 and 10. Level 2 must send nothing, so just two names are
    // expected for three wins.
    for (int index : {1, 4, 9}) {
        gm->progress().setLevelIndex(index);
        Level& level = playLevel(*gm);
        gm->SetState(GameState::Playing);
        killAll(level);
        frame();
        gm->SetState(GameState::Start);
    }
    std::vector<std::string> sent;
    for (auto& c : attribution.calls)
        if (c != "connect") sent.push_back(c);
    EXPECT_EQ(sent, (std::vector<std::string>{"Level5_complete", "Level10_complete"}));
}

TEST_F(GameManagerTest, WinAndDeathInOneFrameIsAWin) {
    Level& level = playLevel(*gm);
    Player& player = makePlayer(*gm);
    gm->SetState(GameState::Playing);
    killAll(level);
    // Both conditions are set before a frame runs, so the manager finds them together in its next
    // update.
    player.isDead = true;
    frames(80);
    EXPECT_EQ(gm->currentState(), GameState::Win);
    EXPECT_FALSE(gm->gameOverStarted());
    EXPECT_EQ(analytics.calls.back(), "Complete:level_1");
    EXPECT_EQ(haptics.calls(), (std::vector<platform::HapticKind>{platform::HapticKind::Success}));
}

TEST_F(GameManagerTest, ALateWinCancelsThePendingGameOver) {
    Level& level = playLevel(*gm);
    Player& player = makePlayer(*gm);
    gm->SetState(GameState::Playing);
    player.isDead = true;
    frame();
    EXPECT_TRUE(gm->gameOverStarted());
    // The analytics failure goes out as soon as the death is noticed; the publisher's FailLevel
    // and the failure haptic wait for the Fail state, so the late win keeps both from being sent.
    EXPECT_EQ(analytics.calls.back(), "Fail:level_1");
    frames(20);
    killAll(level);
    frames(60);
    EXPECT_EQ(gm->currentState(), GameState::Win);
    EXPECT_EQ(stateChanges, 2);  // Playing, Win
    EXPECT_EQ(haptics.calls(), (std::vector<platform::HapticKind>{platform::HapticKind::Success}));
    for (auto& s : publisherStats()) EXPECT_FALSE(s.starts_with("FailLevel")) << s;
}

TEST_F(GameManagerTest, DeathEndsInFailOneGameSecondLater) {
    playLevel(*gm);
    Player& player = makePlayer(*gm);
    gm->SetState(GameState::Playing);
    player.isDead = true;
    frames(50);  // seen dead at 0.02 s, so the fail is due at 1.02 s
    EXPECT_EQ(gm->currentState(), GameState::Playing);
    frame();
    EXPECT_EQ(gm->currentState(), GameState::Fail);
    EXPECT_EQ(haptics.calls(), (std::vector<platform::HapticKind>{platform::HapticKind::Failure}));
    EXPECT_EQ(publisherStats(), (std::vector<std::string>{"FailLevel:L_1:"}));
    int fails = 0;
    // Adds 1 for each match; a total of 1 over 51 frames shows the failure is not sent again on
    // every frame the player stays dead.
    for (auto& c : analytics.calls) fails += c == "Fail:level_1";
    EXPECT_EQ(fails, 1);
}

TEST_F(GameManagerTest, ALevelWithoutEnemiesIsNeverWonOrLost) {
    Level& level = playLevel(*gm, 0);
    Player& player = makePlayer(*gm);
    gm->SetState(GameState::Playing);
    player.isDead = true;
    // 400 frames of 0.02 s are 8 game seconds, well past the one second after which a death ends
    // in Fail.
    frames(400);
    EXPECT_EQ(level.totalEnemies, 0);
    EXPECT_EQ(gm->currentState(), GameState::Playing);
}

TEST_F(GameManagerTest, TheKillThatWinsTheLevelSlowsGameTimeAndOnlyThatOne) {
    Level& level = playLevel(*gm, 3);
    gm->SetState(GameState::Playing);
    std::vector<Enemy*> enemies = level.object().getComponentsInChildren<Enemy>();
    ASSERT_EQ(enemies.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        enemies[i]->die();
        frame();
        EXPECT_EQ(world.time().timeScale(), 1.0f);
    }
    enemies[2]->die();
    EXPECT_EQ(world.time().timeScale(), 0.2f);
    const float before = world.time().time();
    frame(0.02f);  // real time
    // The frame advances by the scale in force when it starts: 0.02 s at 0.2 gives 0.004 s. Had
    // the recovery to 0.21 come first, it would be 0.0042 s, outside the tolerance.
    EXPECT_NEAR(world.time().time() - before, 0.2f * 0.02f, 1e-6f);
}

struct RecoveryCase {
    float from;
    int frames;
};

class TimeScaleRecoveryTest : public GameManagerTest, public ::testing::WithParamInterface<RecoveryCase> {};

TEST_P(TimeScaleRecoveryTest, RisesByAHundredthPerFrameInSinglePrecision) {
    auto [from, expected] = GetParam();
    world.time().setTimeScale(from);
    int n = 0;
    while (world.time().timeScale() < 1.0f && n < 1000) {
        frame();
        ++n;
    }
    // From 0.2, eighty steps of 0.01 would reach 1 exactly, but the rounded single-precision sum
    // is still just below it, so an 81st frame is needed and ends near 1.01. From 0 it is 101
    // instead of 100.
    EXPECT_EQ(n, expected);
    EXPECT_LE(world.time().timeScale(), 1.0101f);
}

INSTANTIATE_TEST_SUITE_P(Scales, TimeScaleRecoveryTest,
                         ::testing::Values(RecoveryCase{0.2f, 81}, RecoveryCase{0.0f, 101}));

struct FpsCase {
    float fps;
    float scale;
};

class RenderScaleTest : public GameManagerTest, public ::testing::WithParamInterface<FpsCase> {};

TEST_P(RenderScaleTest, FollowsTheFrameRateOverFourSecondWindows) {
    auto [fps, scale] = GetParam();
    // Runs 4.2 s worth of frames, a little more than one four-second window, so one measurement is
    // complete: at 20 fps about 84 frames of 0.05 s.
    for (int i = 0; i < static_cast<int>(fps * 4.2f); ++i) frame(1.0f / fps);
    EXPECT_NEAR(gm->frameRate().fps(), fps, 0.3f);
    EXPECT_FLOAT_EQ(gm->renderScale(), scale);
}

// The rates sit on both sides of two steps: 29.5 and 31 show the change from 0.5 to 0.75, 39.5 and
// 41 the one from 0.75 to 1.
INSTANTIATE_TEST_SUITE_P(Rates, RenderScaleTest,
                         ::testing::Values(FpsCase{20, 0.5f}, FpsCase{29.5f, 0.5f}, FpsCase{31, 0.75f},
                                           FpsCase{39.5f, 0.75f}, FpsCase{41, 1.0f}, FpsCase{60, 1.0f}));

}  // namespace
}  // namespace yoink::test
