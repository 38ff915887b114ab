/*
 * Asks the world to destroy objects and components, then checks when a Ref to them turns empty.
 * Destruction is only a request: the target stays live until a frame ends, so these tests call
 * destroy, run frame() or frames(), and look again. The last two tests cover lookup instead, where
 * deactivating an object hides it from searches without ending its life.
 */
#include "recorder.h"
#include "world_fixture.h"

namespace yoink::test {
namespace {

using LivenessTest = WorldTest;

TEST_F(LivenessTest, RefsTestAbsentOnlyOnceTheTargetIsRemoved) {
    auto& o = world.createObject("a");
    auto& r = o.addComponent<Recorder>();
    Ref<SceneObject> obj(o);
    Ref<Recorder> comp(r);
    Ref<Component> base = comp;
    world.destroy(o);
    EXPECT_TRUE(obj && comp && base);  // still live until the end of the frame
    EXPECT_TRUE(o.destroyRequested());
    frame();
    EXPECT_FALSE(obj);
    EXPECT_FALSE(comp);
    EXPECT_FALSE(base);
    EXPECT_EQ(obj.get(), nullptr);
    EXPECT_TRUE(obj == nullptr);
}

// Objects made together share where their life flags are kept: each flag must still be its
// own object's, and a Ref must outlive all of them without reading freed memory.
TEST_F(LivenessTest, ObjectsMadeTogetherDieAlone) {
    std::vector<Ref<SceneObject>> refs;
    for (int i = 0; i < 200; ++i) refs.emplace_back(world.createObject("o" + std::to_string(i)));
    // Takes indices 0, 3, ... 198, so 67 objects die in this frame and 133 must survive among
    // them.
    for (int i = 0; i < 200; i += 3) world.destroy(*refs[static_cast<std::size_t>(i)]);
    frame();
    for (int i = 0; i < 200; ++i) EXPECT_EQ(bool(refs[static_cast<std::size_t>(i)]), i % 3 != 0) << i;
    // Refs emptied by the first round give null here, so only the survivors are destroyed and
    // nothing is asked to go twice.
    for (int i = 0; i < 200; ++i)
        if (SceneObject* o = refs[static_cast<std::size_t>(i)].get()) world.destroy(*o);
    frame();
    for (const auto& r : refs) EXPECT_FALSE(r);
}

TEST_F(LivenessTest, DestroyingOneComponentLeavesTheObject) {
    auto& o = world.createObject("a");
    Ref<Recorder> r(o.addComponent<Recorder>());
    world.destroy(*r);
    frame();
    EXPECT_FALSE(r);
    EXPECT_EQ(o.getComponent<Recorder>(), nullptr);
    EXPECT_EQ(o.components().size(), 1u);  // the transform stays
}

TEST_F(LivenessTest, TransformCannotBeDestroyedAlone) {
    auto& o = world.createObject("a");
    // The request is refused with one log line, and the object keeps its transform through the
    // frame.
    world.destroy(o.transform());
    frame();
    EXPECT_TRUE(logs.count("cannot destroy the transform") == 1);
    EXPECT_EQ(&o.transform().object(), &o);
}

TEST_F(LivenessTest, DelayedDestroyWaitsGameTime) {
    Ref<SceneObject> o(world.createObject("a"));
    world.destroy(*o, 0.1f);
    frames(4);  // 0.08 s
    EXPECT_TRUE(o);
    // Six frames make 0.12 s, past the 0.1 s delay with a frame to spare for rounding.
    frames(2);
    EXPECT_FALSE(o);
}

TEST_F(LivenessTest, CastsAndFinding) {
    auto& o = world.createObject("a");
    o.setTag("Player");
    auto& r = o.addComponent<Recorder>();
    Ref<Component> base(r);
    EXPECT_EQ(base.as<Recorder>().get(), &r);
    // A cast to a type the target does not have gives an empty Ref.
    EXPECT_EQ(base.as<Transform>().get(), nullptr);
    EXPECT_EQ(world.findWithTag("Player"), &o);
    EXPECT_EQ(world.find("a"), &o);
    EXPECT_EQ(world.findObjectOfType<Recorder>(), &r);
    o.setActive(false);
    EXPECT_EQ(world.find("a"), nullptr);
    EXPECT_EQ(world.findObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(world.findObjectOfType<Recorder>(true), &r);
}

TEST_F(LivenessTest, ComponentsInChildrenAndParents) {
    auto& root = world.createObject("root");
    auto& mid = world.createObject("mid", &root);
    auto& leaf = world.createObject("leaf", &mid);
    auto& a = mid.addComponent<Recorder>();
    auto& b = leaf.addComponent<Recorder>();
    EXPECT_EQ(root.getComponentInChildren<Recorder>(), &a);
    // The search upwards starts at the object itself, so leaf finds its own b before mid's a.
    EXPECT_EQ(leaf.getComponentInParent<Recorder>(), &b);
    EXPECT_EQ(root.getComponentsInChildren<Recorder>().size(), 2u);
    // This hides both recorders, since leaf is inactive through its parent.
    mid.setActive(false);
    EXPECT_EQ(root.getComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root.getComponentsInChildren<Recorder>(true).size(), 2u);
    EXPECT_EQ(root.findChild("mid/leaf"), &leaf);
    EXPECT_EQ(root.transform().find("mid/leaf"), &leaf.transform());
    // A path starts at the direct children, and leaf is a grandchild of root.
    EXPECT_EQ(root.findChild("leaf"), nullptr);
}

}  // namespace
}  // namespace yoink::test
