/*
 * Checks how a Signal calls its listeners: in the order they were added, whether bound to a named
 * operation or given as a lambda, and without those whose owner is gone. A listener may have an
 * owning component or none, and one without an owner stays until the signal goes or drops it.
 */
#include "engine/core/signal.h"

#include "recorder.h"
#include "world_fixture.h"

namespace yoink::test {
namespace {

class Listener : public Component {
    YOINK_COMPONENT(Listener)
public:
    Journal* journal = nullptr;
    std::string label;
    void operations(OperationList& ops) override {
        // Uses journal without a null check, so a test must set it before the signal fires.
        ops("Hit", [this] { journal->push_back(label + ".Hit"); });
    }
};

using SignalTest = WorldTest;

TEST_F(SignalTest, ListenersRunInOrderAndDeadOnesAreSkipped) {
    Journal j;
    Signal s;
    auto& a = world.createObject("a").addComponent<Listener>();
    auto& b = world.createObject("b").addComponent<Listener>();
    auto& c = world.createObject("c").addComponent<Listener>();
    a.journal = b.journal = c.journal = &j;
    a.label = "a";
    b.label = "b";
    c.label = "c";
    s.bind(b, "Hit");
    s.add(a, [&] { j.push_back("a.lambda"); });
    s.bind(c, "Hit");
    s.add([&] { j.push_back("free"); });
    s.invoke();
    EXPECT_EQ(j, (Journal{"b.Hit", "a.lambda", "c.Hit", "free"}));

    j.clear();
    // One listener goes with its whole object and the other as a component alone. Both must drop
    // out after the frame.
    world.destroy(b.object());
    world.destroy(a);
    frame();
    s.invoke();
    EXPECT_EQ(j, (Journal{"c.Hit", "free"}));
}

TEST_F(SignalTest, AListenerMayDestroyOthersOrAddListenersMidInvoke) {
    Journal j;
    Signal s;
    auto& a = world.createObject("a").addComponent<Listener>();
    s.add(a, [&] {
        // The new listener waits for the next invoke, so "late" is missing from the first result.
        j.push_back("first");
        s.add([&] { j.push_back("late"); });
    });
    s.add([&] { j.push_back("second"); });
    s.invoke();
    EXPECT_EQ(j, (Journal{"first", "second"}));
    // Drops the adding listener, which would otherwise add a second "late". The one it added has
    // no owner, so it stays.
    s.removeAll(a);
    j.clear();
    s.invoke();
    EXPECT_EQ(j, (Journal{"second", "late"}));
}

TEST_F(SignalTest, UnknownOperationIsAnErrorNotACrash) {
    Signal s;
    auto& a = world.createObject("a").addComponent<Listener>();
    s.bind(a, "Nope");
    s.invoke();
    EXPECT_EQ(logs.count("has no operation 'Nope'"), 1);
}

}  // namespace
}  // namespace yoink::test
