/*
 * Checks how the main scene is put together and driven: which level template an index yields, what
 * water, scenery and background colour go with it, and how state changes, touches, the back key
 * and mouse presses are handled. The scene tests share a fixture holding the manager, a camera rig
 * with a background, and a theme. Whatever the scene reads has to be set before it is placed. The
 * tests then advance frames by hand and read the outcome off world objects, the game state, the
 * captured log and the publisher's recorded calls.
 */
#include <climits>

#include "app/main_scene.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/shapes.h"
#include "game_fixture.h"
#include "level/backgrounds.h"
#include "services/native_ad_manger.h"
#include "ui/simple_button.h"

namespace yoink::test {
namespace {

TEST(MainSceneRules, TemplateChoiceAndBackgroundPasses) {
    struct Case {
        int index, count, templ;
        bool alternate;
    };
    // The rows past the end fit index % (count - 3) + 3, which leaves the first three templates
    // out of the cycle: 30 of 30 gives 30 % 27 + 3 = 6, and 54 gives 0 + 3 = 3. The colours follow
    // a shorter period, alternate when index / (count - 4) is odd: 51 / 26 = 1, 52 / 26 = 2, 78 /
    // 26 = 3. Negative indices must land on the first template, since a C++ remainder keeps the
    // sign of the dividend.
    for (auto c : {Case{2, 10, 2, false}, Case{10, 10, 6, true}, Case{12, 10, 8, false}, Case{30, 30, 6, true},
                   Case{51, 30, 27, true}, Case{52, 30, 28, false}, Case{53, 30, 29, false}, Case{54, 30, 3, false},
                   Case{78, 30, 27, true}, Case{-1, 10, 0, false}, Case{INT_MIN, 10, 0, false}}) {
        EXPECT_EQ(MainScene::templateIndex(c.index, c.count), c.templ) << c.index;
        EXPECT_EQ(MainScene::alternatePass(c.index, c.count), c.alternate) << c.index;
    }
}

class MainSceneTest : public GameTest {
protected:
    GameManager* gm = nullptr;
    SceneObject* rig = nullptr;
    RegularPolygon* background = nullptr;
    std::shared_ptr<LevelTheme> theme = std::make_shared<LevelTheme>();

    void SetUp() override {
        // The two top colours differ, so the background's fillColorEnd alone tells which pass was
        // applied.
        theme->backColorTop = {0, 0, 1, 1};
        theme->AlternativebackColorTop = {0, 1, 0, 1};
        world.assets().add("theme", theme);
        gm = &makeManager([&](GameManager& g) { loopOf(g).defaultTheme = world.assets().find<LevelTheme>("theme"); });
        rig = &world.createObject("CameraRig");
        auto& bg = world.createObject("Background", rig);
        background = &bg.addComponent<RegularPolygon>();
        bg.addComponent<BackgroundGradientPoly>();
    }
    // Assembles the object outside the world, so that cameraRig and whatever `configure` sets are
    // in place before the world can run the component.
    MainScene& buildScene(const std::function<void(MainScene&)>& configure = {}) {
        auto obj = std::make_unique<SceneObject>("MainScene");
        auto& ms = obj->addComponent<MainScene>();
        ms.cameraRig = Ref<Transform>(rig->transform());
        if (configure) configure(ms);
        world.place(std::move(obj));
        frame();
        return ms;
    }
};

TEST_F(MainSceneTest, BuildsTheLevelForTheIndexAndEntersStart) {
    // With ten levels in the list, 10 % 7 + 3 = 6 picks the seventh, and 10 / 6 = 1 is odd, hence
    // the alternate colour below.
    gm->progress().setLevelIndex(10);
    buildScene();
    ASSERT_TRUE(gm->level);
    EXPECT_EQ(gm->level->object().name(), "Level7");  // index 6
    EXPECT_EQ(gm->currentState(), GameState::Start);
    EXPECT_EQ(gm->level->theme.get(), theme.get());
    EXPECT_EQ(background->fillColorEnd, theme->AlternativebackColorTop);
    EXPECT_FLOAT_EQ(gm->level->transform().position().x, 0);
    EXPECT_TRUE(logs.has("MAINSCENE LOAD!"));
}

// Past the end of a list shorter than five the whole list cycles, in the usual colours.
TEST_F(MainSceneTest, PastTheEndOfAShortListTheWholeListCycles) {
    // Two levels are too few for the usual cycle, whose divisor count - 3 would be -1; a plain 5 %
    // 2 = 1 is expected instead.
    gm->Levels.resize(2);
    gm->progress().setLevelIndex(5);
    buildScene();
    ASSERT_TRUE(gm->level);
    EXPECT_EQ(gm->level->object().name(), "Level2");  // index 5 of 2: the second
    EXPECT_EQ(background->fillColorEnd, theme->backColorTop);
    EXPECT_EQ(logs.count("past the end of a list of 2 levels (cycling takes 5): level 2"), 1);
}

TEST_F(MainSceneTest, WaterAndEnvironmentAreCopiedOnce) {
    // Water is switched on in both the theme and the manager. Its template comes from the scene
    // component, while the scenery's comes from the theme.
    theme->water = true;
    gm->water = true;
    auto water = std::make_unique<SceneObject>("Water");
    SceneObject& waterTmpl = world.addTemplate("Water", std::move(water));
    theme->EnvironmentTemplate = Ref<SceneObject>(world.addTemplate("Trees", std::make_unique<SceneObject>("Trees")));
    buildScene([&](MainScene& ms) { ms.waterTemplate = Ref<SceneObject>(waterTmpl); });
    EXPECT_EQ(world.findAllWithTag("Untagged").size() > 0, true);
    int waters = 0, trees = 0;
    for (SceneObject* r : world.roots()) {
        waters += r->name() == "Water";
        trees += r->name() == "Trees";
    }
    EXPECT_EQ(waters, 1);
    EXPECT_EQ(trees, 1);
}

TEST_F(MainSceneTest, StateActivatorsCopyOncePerEntryAndCleanUpOnLeaving) {
    SceneObject& winTmpl = world.addTemplate("WinScreen", std::make_unique<SceneObject>("WinScreen"));
    auto& group = world.createObject("HudGroup");
    auto& act = world.createObject("WinActivator").addComponent<StateActivator>();
    act.state = GameState::Win;
    act.toActivate = {Ref<SceneObject>(group)};
    act.toInstantiate = {Ref<SceneObject>(winTmpl)};
    // The activator's first frame, in a state other than Win, has to switch the group off.
    frame();
    EXPECT_FALSE(group.activeSelf());
    auto count = [&] {
        int n = 0;
        for (SceneObject* r : world.roots()) n += r->name() == "WinScreen";
        return n;
    };
    // Entering the same state twice must not add a second copy. No frame runs before the checks,
    // so the activator has to act within SetState itself.
    gm->SetState(GameState::Win);
    gm->SetState(GameState::Win);
    EXPECT_TRUE(group.activeSelf());
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(logs.has("[STATE ACTIVATOR] ACTIVE: Win"));
    gm->SetState(GameState::Start);
    // The copy is counted only after a frame, so its removal need not be immediate.
    frame();
    EXPECT_EQ(count(), 0);
    EXPECT_FALSE(group.activeSelf());
}

TEST_F(MainSceneTest, ATouchOnAWorldButtonPressesItAndDoesNotStartTheLevel) {
    auto& uiCam = world.createObject("UICamera");
    uiCam.setTag("UICamera");
    auto& cam = uiCam.addComponent<Camera>();
    cam.projection = Projection::Orthographic;
    // On the camera's axis lies the origin, where the 2 x 2 button sits, so a touch at the screen
    // centre hits it.
    uiCam.transform().setPosition({0, 0, -10});
    auto& buttonObj = world.createObject("ShopButton");
    buttonObj.addComponent<BoxCollider2D>().size = {2, 2};
    auto& button = buttonObj.addComponent<SimpleButton>();
    int pressed = 0;
    button.onMouseDown.add([&] { ++pressed; });
    buildScene([&](MainScene& ms) { ms.UICamera = Ref<Camera>(cam); });
    world.input().touchDown(0, {640, 360});  // the screen centre, where the button is
    frame();
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(logs.has("Touched ShopButton"));
    EXPECT_EQ(gm->currentState(), GameState::Start);
    // The finger is lifted first so that the next touchDown counts as a new touch.
    world.input().touchUp(0, {640, 360});
    frame();
    world.input().touchDown(0, {10, 10});  // off the button: the level starts
    frame();
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(gm->currentState(), GameState::Playing);
}

TEST_F(MainSceneTest, BackKeyOpensTheExitPanelOrThePlatformDialog) {
    auto& panel = world.createObject("ExitPanel");
    panel.setActive(false);
    auto& ui = world.createObject("UIManager").addComponent<UIManager>();
    ui.exitPanel = Ref<SceneObject>(panel);
    frame();
    world.input().keyDown(key::Escape);
    frame();
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_TRUE(logs.has("---Not SupportExit"));
    EXPECT_LT(world.time().timeScale(), 0.05f);
    // Releasing the key makes the second keyDown a fresh press; clearing the calls below ties the
    // ones found to that press, made with supportExit on.
    world.input().keyUp(key::Escape);
    frame();
    publisher.supportExit = true;
    publisher.calls.clear();
    world.input().keyDown(key::Escape);
    frame();
    EXPECT_NE(std::find(publisher.calls.begin(), publisher.calls.end(), "OpenExitGame"), publisher.calls.end());
    EXPECT_NE(std::find(publisher.calls.begin(), publisher.calls.end(), "CloseAd:load_msg"), publisher.calls.end());
}

}  // namespace
}  // namespace yoink::test

#include "app/pointer_press.h"
#include "engine/physics/physics.h"

namespace yoink::test {
namespace {

// Counts the presses delivered to its own object, so a repeated or misrouted one shows in the
// number.
class PressProbe : public Component {
    YOINK_COMPONENT(PressProbe)
public:
    int presses = 0;

protected:
    void onPointerDown() override { ++presses; }
};

using PointerPressTest = GameTest;

// The collider sits on a child while the rigidbody and the probe sit on the parent, so the press
// arrives only if the hit is passed from the collider to its body.
TEST_F(PointerPressTest, APressOnABodysColliderReachesTheBodyObject) {
    world.addSubsystem<PointerPressDispatch>();
    auto& camObj = world.createObject("Main Camera");
    camObj.setTag("MainCamera");
    auto& cam = camObj.addComponent<Camera>();
    auto& body = world.createObject("Body");
    body.transform().setPosition({0, 0, 5});
    // Kinematic, so gravity does not pull the body away from the point projected below.
    body.addComponent<Rigidbody>().setKinematic(true);
    auto& probe = body.addComponent<PressProbe>();
    auto& part = world.createObject("Part", &body);
    part.addComponent<BoxCollider>();
    frame();
    // Projecting the body's centre gives the pixel to press whatever the screen size or field of
    // view.
    Vec3 at = cam.worldToScreenPoint({0, 0, 5});
    world.input().moveMouse({at.x, at.y});
    world.input().mouseDown(0);
    frame();
    frame();  // held: no second press
    EXPECT_EQ(probe.presses, 1);
    // Without the release the button would still count as held, and the press on empty space would
    // prove nothing.
    world.input().mouseUp(0);
    world.input().moveMouse({1, 1});
    world.input().mouseDown(0);
    frame();
    EXPECT_EQ(probe.presses, 1);  // a press on empty space
}

}  // namespace
}  // namespace yoink::test
