/*
 * Drives scene changes through the world and checks what is active, what survives and what is
 * reported. The fixture registers three scenes that build and one that fails. A requested load
 * does its work during later frames, so the tests call frame() between a request and its checks,
 * while loadSceneNow gives its result at once.
 */
#include "recorder.h"
#include "world_fixture.h"

namespace yoink::test {
namespace {

class ScenesTest : public WorldTest {
protected:
    // Registration order sets the build index: Boot is 0, Main 1 and Shop 2. Each good scene gets
    // one root named after it, such as "MainRoot", so find() shows which scene is present.
    void SetUp() override {
        for (const char* name : {"Boot", "Main", "Shop"})
            world.addScene(name, [name](World&, std::vector<std::unique_ptr<SceneObject>>& roots) {
                roots.push_back(std::make_unique<SceneObject>(std::string(name) + "Root"));
                roots.back()->addComponent<Recorder>();
                return true;
            });
        // A builder reports failure by returning false.
        world.addScene("Broken", [](World&, auto&) { return false; });
    }
};

TEST_F(ScenesTest, BuildIndicesFollowRegistration) {
    EXPECT_EQ(world.sceneIndex("Main"), 1);
    ASSERT_TRUE(world.loadSceneNow("Boot"));
    // By index, so this asks for Main.
    world.loadScene(1);
    frame();
    EXPECT_EQ(world.activeScene().name(), "Main");
    EXPECT_EQ(world.activeScene().buildIndex(), 1);
    ASSERT_NE(world.find("MainRoot"), nullptr);
    EXPECT_EQ(world.find("BootRoot"), nullptr);
}

TEST_F(ScenesTest, SurvivorsLiveOnAndTheRestIsDestroyedWithHooks) {
    ASSERT_TRUE(world.loadSceneNow("Boot"));
    Journal j;
    auto& keeper = world.createObject("Keeper");
    auto& child = world.createObject("KeeperChild", &keeper);
    world.keepAcrossScenes(child);  // keeps the whole root
    // r is destroyed during the frame below, so afterwards only the Ref and the journal are
    // consulted.
    auto& r = world.createObject("Gone").addComponent<Recorder>();
    r.journal = &j;
    r.label = "gone";
    Ref<SceneObject> keeperRef(keeper), goneRef(r.object());
    world.loadScene("Main");
    frame();
    EXPECT_TRUE(keeperRef);
    EXPECT_FALSE(goneRef);
    EXPECT_EQ(j.back(), "gone.destroy");
    EXPECT_EQ(world.find("KeeperChild"), &child);
    // A second change shows that the keeper stays kept and was not spared just once.
    world.loadScene("Shop");
    frame();
    EXPECT_TRUE(keeperRef);
}

TEST_F(ScenesTest, BackgroundLoadHoldsActivationBack) {
    ASSERT_TRUE(world.loadSceneNow("Boot"));
    auto load = world.loadSceneAsync("Main");
    // With activation held back the load stops at 0.9 and the old scene stays active, however many
    // frames pass.
    load->allowSceneActivation = false;
    EXPECT_LT(load->progress(), 0.9f);
    frames(3);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(world.activeScene().name(), "Boot");
    EXPECT_NE(world.find("BootRoot"), nullptr);
    load->allowSceneActivation = true;
    frame();
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(world.activeScene().name(), "Main");
}

TEST_F(ScenesTest, UnknownOrBrokenScenesFailCleanly) {
    ASSERT_TRUE(world.loadSceneNow("Boot"));
    auto unknown = world.loadSceneAsync("Nowhere");
    // An unknown name fails at the call. A broken builder is only found out when it runs, hence
    // the frame before the next check.
    EXPECT_TRUE(unknown->failed());
    auto broken = world.loadSceneAsync("Broken");
    frame();
    EXPECT_TRUE(broken->failed());
    EXPECT_EQ(world.activeScene().name(), "Boot");
    EXPECT_TRUE(logs.has(log::Level::Error, "Scene 'Nowhere' is not in the scene list"));
    EXPECT_TRUE(logs.has(log::Level::Error, "Scene 'Broken' could not be built"));
}

class Loader : public Component {
    YOINK_COMPONENT(Loader)
public:
    std::vector<float> progress;
    bool resumed = false;
    // Polls until the scene is built, then allows activation and waits for it. The sequence
    // belongs to this component, so its object has to be kept across scenes for resumed to be set.
    Sequence run() {
        auto load = world().loadSceneAsync("Shop");
        load->allowSceneActivation = false;
        while (load->progress() < 0.9f) {
            progress.push_back(load->progress());
            co_await nextFrame();
        }
        load->allowSceneActivation = true;
        co_await load;
        resumed = true;
    }
};

TEST_F(ScenesTest, ASequenceCanAwaitALoadAndSurviveIt) {
    ASSERT_TRUE(world.loadSceneNow("Boot"));
    auto& keeper = world.createObject("Keeper");
    world.keepAcrossScenes(keeper);
    auto& l = keeper.addComponent<Loader>();
    // The call runs up to the first nextFrame() and records 0. The first frame records 0 again,
    // because the scene is built only at that frame's end, and the second finds 0.9 and leaves the
    // loop.
    l.startSequence(l.run());
    frames(4);
    EXPECT_TRUE(l.resumed);
    EXPECT_EQ(world.activeScene().name(), "Shop");
    // Once when started, once in the first frame's sequence pass; built at that frame's end.
    EXPECT_EQ(l.progress, (std::vector<float>{0.0f, 0.0f}));
}

}  // namespace
}  // namespace yoink::test
