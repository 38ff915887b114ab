/*
 * Builds one template tree in the fixture, copies it through the world and checks where the
 * references of each copy lead. A reference to a part of the copied tree must land on the matching
 * part of the copy, while one to an object outside must stay as it was. Linker holds both sorts in
 * single fields, in a list and in a signal, and its creation hook records the speed it found. The
 * later tests use the same tree to check hook timing, changes to a template, and copies made from
 * a live object.
 */
#include "engine/core/signal.h"
#include "recorder.h"
#include "world_fixture.h"

namespace yoink::test {
namespace {

struct Stat {
    std::string id;
    int level = 0;
    void fields(FieldList& f) {
        f("id", id);
        f("level", level);
    }
};

class Linker : public Component {
    YOINK_COMPONENT(Linker)
public:
    Ref<SceneObject> inside;
    Ref<Linker> peer;
    Ref<SceneObject> outside;
    std::vector<Ref<Transform>> points;
    std::vector<Stat> stats;
    Signal onHit;
    float speed = 1;
    // Starts at a value no speed here has, so a test can tell a hook that did not run (-1) from
    // one that ran before the fields were copied (1).
    int createdSpeedSeen = -1;
    void fields(FieldList& f) override {
        f("inside", inside);
        f("peer", peer);
        f("outside", outside);
        f("points", points);
        f("stats", stats);
        f("onHit", onHit);
        f("speed", speed);
    }
    void operations(OperationList& ops) override {
        // Adds a large amount so that the listener's effect stands out: the hand's speed goes from
        // 1 to 101.
        ops("Hit", [this] { speed += 100; });
    }

protected:
    void onCreate() override { createdSpeedSeen = static_cast<int>(speed); }
};

class TemplatesTest : public WorldTest {
protected:
    SceneObject* tmpl = nullptr;
    SceneObject* outsider = nullptr;
    void SetUp() override {
        outsider = &world.createObject("Outsider");
        // The tree is built detached. Moving the owning pointer into the world later does not move
        // the objects, so the references set up below stay valid.
        auto root = std::make_unique<SceneObject>("Enemy");
        root->setTag("CanGrab");
        auto& rootLinker = root->addComponent<Linker>();
        auto& arm = root->addChild(std::make_unique<SceneObject>("Arm"));
        auto& hand = arm.addChild(std::make_unique<SceneObject>("Hand"));
        auto& handLinker = hand.addComponent<Linker>();
        // Inactive for two reasons: the flag itself must be copied, and the hand's creation must
        // wait until it is activated.
        hand.setActive(false);
        rootLinker.inside = Ref<SceneObject>(hand);
        rootLinker.peer = Ref<Linker>(handLinker);
        rootLinker.outside = Ref<SceneObject>(*outsider);
        // One target inside the tree and one outside in the same list, so remapping has to decide
        // for each element.
        rootLinker.points = {Ref<Transform>(arm.transform()), Ref<Transform>(outsider->transform())};
        rootLinker.stats = {{"bomb", 2}};
        rootLinker.speed = 7;
        rootLinker.onHit.bind(handLinker, "Hit");
        arm.transform().setLocalPosition({0, 1, 0});
        tmpl = &world.addTemplate("Enemy", std::move(root));
    }
};

TEST_F(TemplatesTest, CopiesPointAtTheirOwnPartsAndKeepOutsideRefs) {
    auto& copy = world.instantiate(*tmpl);
    auto* l = copy.getComponent<Linker>();
    ASSERT_NE(l, nullptr);
    SceneObject* hand = copy.findChild("Arm/Hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(l->inside.get(), hand);
    EXPECT_EQ(l->peer.get(), hand->getComponent<Linker>());
    EXPECT_EQ(l->outside.get(), outsider);
    EXPECT_EQ(l->points[0].get(), &copy.findChild("Arm")->transform());
    EXPECT_EQ(l->points[1].get(), &outsider->transform());
    EXPECT_EQ(l->stats[0].id, "bomb");
    EXPECT_EQ(l->stats[0].level, 2);
    EXPECT_EQ(copy.tag(), "CanGrab");
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_FLOAT_EQ(copy.findChild("Arm")->transform().localPosition().y, 1);
    // The data-bound listener follows the copy, not the template.
    l->onHit.invoke();
    EXPECT_FLOAT_EQ(hand->getComponent<Linker>()->speed, 101);
    EXPECT_FLOAT_EQ(tmpl->findChild("Arm/Hand")->getComponent<Linker>()->speed, 1);
}

// Hundreds of parts, as a spawned enemy has: every reference inside lands on its own copy and
// every one outside stays, however the parts fall in the lookup table.
TEST_F(TemplatesTest, LargeCopiesRemapEveryPart) {
    constexpr int kParts = 400;
    auto root = std::make_unique<SceneObject>("Swarm");
    std::vector<Linker*> parts;
    for (int i = 0; i < kParts; ++i) {
        auto& part = root->addChild(std::make_unique<SceneObject>("Part" + std::to_string(i)));
        parts.push_back(&part.addComponent<Linker>());
    }
    // A second loop, because a part may point at one that comes later; the last wraps round to
    // part 0.
    for (int i = 0; i < kParts; ++i) {
        parts[i]->peer = Ref<Linker>(*parts[(i + 1) % kParts]);
        // 7 and 400 share no factor, so the targets are a permutation: part 60 points at 420 % 400
        // = 20, and no two parts share a target.
        parts[i]->inside = Ref<SceneObject>(parts[(i * 7) % kParts]->object());
        parts[i]->outside = Ref<SceneObject>(*outsider);
    }
    auto& swarm = world.addTemplate("Swarm", std::move(root));
    auto& copy = world.instantiate(swarm);
    const auto& kids = copy.children();
    ASSERT_EQ(kids.size(), static_cast<std::size_t>(kParts));
    for (int i = 0; i < kParts; ++i) {
        auto* l = kids[i]->getComponent<Linker>();
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->peer.get(), kids[(i + 1) % kParts]->getComponent<Linker>()) << i;
        EXPECT_EQ(l->inside.get(), kids[(i * 7) % kParts].get()) << i;
        EXPECT_EQ(l->outside.get(), outsider) << i;
    }
}

TEST_F(TemplatesTest, CreationHooksRunInsideInstantiateWithFieldsAndPose) {
    // Instantiating from a component copies its whole object and returns the matching component of
    // the copy.
    auto& l = world.instantiate(*tmpl->getComponent<Linker>(), Vec3{3, 0, 0}, identityQuat());
    EXPECT_EQ(l.createdSpeedSeen, 7);
    EXPECT_TRUE(l.created());
    EXPECT_FLOAT_EQ(l.transform().position().x, 3);
    // The inactive hand is not created until activated.
    auto* hand = l.peer.get();
    EXPECT_FALSE(hand->created());
    // Activation alone creates the component: no frame runs before the next check.
    hand->object().setActive(true);
    EXPECT_TRUE(hand->created());
}

TEST_F(TemplatesTest, TemplateChangesReachLaterCopiesOnly) {
    auto& first = world.instantiate(*tmpl);
    tmpl->getComponent<Linker>()->speed = 42;
    auto& second = world.instantiate(*tmpl);
    EXPECT_FLOAT_EQ(first.getComponent<Linker>()->speed, 7);
    EXPECT_FLOAT_EQ(second.getComponent<Linker>()->speed, 42);
}

TEST_F(TemplatesTest, TemplatesNeverRunHooksAndCannotBeDestroyed) {
    EXPECT_FALSE(tmpl->getComponent<Linker>()->created());
    frames(2);
    EXPECT_FALSE(tmpl->getComponent<Linker>()->begun());
    world.destroy(*tmpl);
    // Objects may leave at the end of a frame, so one is run before checking that the template is
    // still there.
    frame();
    EXPECT_EQ(world.findTemplate("Enemy"), tmpl);
    EXPECT_EQ(logs.count("it is a template"), 1);
}

TEST_F(TemplatesTest, CopyOfALiveObjectRemapsToo) {
    auto& a = world.instantiate(*tmpl, Vec3{1, 2, 3}, identityQuat());
    auto& b = world.instantiate(a);
    EXPECT_EQ(b.getComponent<Linker>()->inside.get(), b.findChild("Arm/Hand"));
    EXPECT_FLOAT_EQ(b.transform().position().z, 3);
    // Had b's reference still led into a, it would be empty once a is gone.
    world.destroy(a);
    frame();
    EXPECT_TRUE(b.getComponent<Linker>()->inside);
}

}  // namespace
}  // namespace yoink::test
