#include "recorder.h"
#include "world_fixture.h"

namespace yoink::test {
namespace {

// The journal outlives the world, which still reports disable / destroy as it goes.
struct JournalFirst {
    Journal j;
};

class HooksTest : public JournalFirst, public WorldTest {
protected:
    Recorder& add(SceneObject& o, std::string label) {
        // Set the journal before onCreate runs: attach a blank, detached-style.
        auto r = std::make_unique<Recorder>();
        r->journal = &j;
        r->label = std::move(label);
        return static_cast<Recorder&>(o.attach(std::move(r)));
    }
};

TEST_F(HooksTest, FrameOrderOfOneComponent) {
    auto& o = world.createObject("a");
    add(o, "a");
    frames(2);
    EXPECT_EQ(
        j, (Journal{"a.create", "a.enable", "a.begin", "a.step", "a.frame", "a.late", "a.step", "a.frame", "a.late"}));
}

// Overrides one hook only; the passes learn to skip it for the other two.
class FrameOnly final : public Component {
    YOINK_COMPONENT(FrameOnly)
public:
    Journal* journal = nullptr;

protected:
    void onFrame() override { journal->push_back("f.frame"); }
};

TEST_F(HooksTest, PassesSkipHooksAClassLeavesAloneAndKeepTheRestThroughCompaction) {
    std::vector<SceneObject*> blanks;
    for (int i = 0; i < 100; ++i) blanks.push_back(&world.createObject("blank"));
    for (SceneObject* b : blanks) b->addComponent<FrameOnly>().journal = &j;
    add(world.createObject("a"), "a");
    frames(2);  // the first frame teaches the passes which hooks each one leaves alone
    // Enough holes to renumber the list: what was learned must move with each component.
    for (SceneObject* b : blanks) world.destroy(*b);
    auto& late = world.createObject("late");
    late.addComponent<FrameOnly>().journal = &j;
    frame();
    j.clear();
    frame();
    EXPECT_EQ(j, (Journal{"a.step", "a.frame", "f.frame", "a.late"}));
}

// A hook that changes the components after it in the same pass: the pass sees each change at
// once and never runs what is gone, disabled or not yet begun.
TEST_F(HooksTest, ChangesMadeMidPassShowToTheRestOfThatPass) {
    auto& a = add(world.createObject("a"), "a");
    auto& b = add(world.createObject("b"), "b");
    SceneObject& cObject = world.createObject("c");
    add(cObject, "c");
    auto& e = add(world.createObject("e"), "e");
    frame();
    bool done = false;
    a.atFrame = [&](Recorder&) {
        if (std::exchange(done, true)) return;
        b.setEnabled(false);
        world.destroyImmediate(cObject);
        add(world.createObject("d"), "d");
        e.object().setActive(false);
        e.object().setActive(true);  // back before its turn: it runs
    };
    j.clear();
    frame();
    EXPECT_EQ(j, (Journal{"a.step", "b.step", "c.step", "e.step", "a.frame", "b.disable", "c.disable", "c.destroy",
                          "d.create", "d.enable", "e.disable", "e.enable", "e.frame", "a.late", "e.late"}));
    j.clear();
    frame();
    EXPECT_EQ(j, (Journal{"d.begin", "a.step", "e.step", "d.step", "a.frame", "e.frame", "d.frame", "a.late", "e.late",
                          "d.late"}));
}

TEST_F(HooksTest, ObjectsCreatedDuringBeginBeginInTheSameFrameBeforeTheirFirstFrame) {
    auto& o = world.createObject("a");
    auto& a = add(o, "a");
    a.atBegin = [&](Recorder&) { add(world.createObject("b"), "b"); };
    frame();
    EXPECT_EQ(j, (Journal{"a.create", "a.enable", "a.begin", "b.create", "b.enable", "b.begin", "a.step", "b.step",
                          "a.frame", "b.frame", "a.late", "b.late"}));
}

TEST_F(HooksTest, ComponentCreatedDuringStepBeginsAfterTheStepsAndNeverStepsFirst) {
    auto& a = add(world.createObject("a"), "a");
    frame();
    bool spawned = false;
    a.atStep = [&](Recorder&) {
        if (!spawned) add(world.createObject("b"), "b");
        spawned = true;
    };
    j.clear();
    frame(0.04f);  // two steps: b is created in the first and must not step in the second
    EXPECT_EQ(
        j, (Journal{"a.step", "b.create", "b.enable", "a.step", "b.begin", "a.frame", "b.frame", "a.late", "b.late"}));
}

TEST_F(HooksTest, ComponentCreatedDuringFrameWaitsForNextFrameToBegin) {
    auto& a = add(world.createObject("a"), "a");
    bool spawned = false;
    a.atFrame = [&](Recorder&) {
        if (!spawned) add(world.createObject("b"), "b");
        spawned = true;
    };
    frame();
    EXPECT_EQ(j, (Journal{"a.create", "a.enable", "a.begin", "a.step", "a.frame", "b.create", "b.enable", "a.late"}));
    j.clear();
    frame();
    EXPECT_EQ(j, (Journal{"b.begin", "a.step", "b.step", "a.frame", "b.frame", "a.late", "b.late"}));
}

TEST_F(HooksTest, InactiveObjectCreatesItsComponentsOnFirstActivation) {
    auto& o = world.createObject("a");
    o.setActive(false);
    add(o, "a");
    frames(2);
    EXPECT_TRUE(j.empty());
    o.setActive(true);
    EXPECT_EQ(j, (Journal{"a.create", "a.enable"}));
    o.setActive(false);
    o.setActive(true);
    EXPECT_EQ(j, (Journal{"a.create", "a.enable", "a.disable", "a.enable"}));
    frame();
    EXPECT_EQ(j.back(), "a.late");
}

TEST_F(HooksTest, ChildOfInactiveParentFollowsTheParent) {
    auto& parent = world.createObject("p");
    auto& child = world.createObject("c", &parent);
    add(child, "c");
    parent.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    parent.setActive(true);
    EXPECT_EQ(j, (Journal{"c.create", "c.enable", "c.disable", "c.enable"}));
}

TEST_F(HooksTest, DisabledComponentSkipsFrameHooksButKeepsState) {
    auto& a = add(world.createObject("a"), "a");
    frame();
    a.setEnabled(false);
    j.clear();
    frames(3);
    EXPECT_TRUE(j.empty());
    a.setEnabled(true);
    EXPECT_EQ(j, (Journal{"a.enable"}));
}

TEST_F(HooksTest, DestroyRunsDisableThenDestroyAtEndOfFrameAndNoHookAfter) {
    auto& a = add(world.createObject("a"), "a");
    auto& b = add(world.createObject("b"), "b");
    frame();
    j.clear();
    a.atFrame = [&](Recorder&) { world.destroy(b.object()); };
    frame();
    // b's frame and late hooks are skipped once a asked for its destruction.
    EXPECT_EQ(j, (Journal{"a.step", "b.step", "a.frame", "a.late", "b.disable", "b.destroy"}));
}

TEST_F(HooksTest, DestroyDuringContactDispatchIsDeferredAndSafe) {
    auto& a = add(world.createObject("a"), "a");
    auto& b = add(world.createObject("b"), "b");
    frame();
    Ref<SceneObject> bref(b.object());
    a.atContact = [&](Recorder&) { world.destroy(b.object()); };
    Contact c;
    c.other = bref;
    world.dispatchContact(a.object(), c);
    world.dispatchContact(b.object(), c);  // b was asked to go: its contact hook stays silent
    EXPECT_TRUE(bref);                     // but it stays live until the end of the frame
    frame();
    EXPECT_FALSE(bref);
    EXPECT_EQ(std::count(j.begin(), j.end(), "b.contact"), 0);
    EXPECT_EQ(std::count(j.begin(), j.end(), "a.contact"), 1);
}

TEST_F(HooksTest, DestroyingAParentTakesTheSubtree) {
    auto& p = world.createObject("p");
    auto& c = world.createObject("c", &p);
    add(c, "c");
    Ref<SceneObject> cref(c);
    world.destroy(p);
    frame();
    EXPECT_FALSE(cref);
    EXPECT_EQ(j, (Journal{"c.create", "c.enable", "c.disable", "c.destroy"}));
}

TEST_F(HooksTest, ContactReachesDisabledComponentsButNotInactiveObjects) {
    auto& a = add(world.createObject("a"), "a");
    frame();
    a.setEnabled(false);
    world.dispatchContact(a.object(), Contact{});
    a.object().setActive(false);
    world.dispatchContact(a.object(), Contact{});
    EXPECT_EQ(std::count(j.begin(), j.end(), "a.contact"), 1);
}

TEST_F(HooksTest, PauseAndResumeReachRunningComponentsOncePerChange) {
    add(world.createObject("a"), "a");
    auto& off = add(world.createObject("off"), "off");
    frame();
    off.setEnabled(false);
    add(world.createObject("new"), "new");  // not begun yet
    j.clear();
    world.setApplicationPaused(true);
    world.setApplicationPaused(true);
    world.setApplicationPaused(false);
    EXPECT_EQ(j, (Journal{"a.pause", "a.resume"}));
    EXPECT_FALSE(world.applicationPaused());
}

}  // namespace
}  // namespace yoink::test
