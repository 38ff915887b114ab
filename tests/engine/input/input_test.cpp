/*
 * Checks how raw input events turn into the state that game code reads. Each test queues events on
 * an Input, calls beginFrame to take them in, and then reads held states, edges, axes and touches,
 * which describe that frame until the next beginFrame. Touch and mouse mirror each other: a finger
 * also drives button 0 and the pointer, and with simulateTouchesWithMouse the mouse also appears
 * as a touch. The last test goes through a World instead, where frame() takes in the events and
 * physics steps read them.
 */
#include "engine/input/input.h"

#include "world_fixture.h"

namespace yoink::test {
namespace {

// One frame's view of a button, in the order the expected values are written: {true, true, false}
// is the frame of a press, {true, false, false} a later frame of holding. The defaulted comparison
// lets one EXPECT_EQ check the whole state.
struct Flags {
    bool held, down, up;
    friend bool operator==(const Flags&, const Flags&) = default;
};
Flags mouse0(const Input& in) { return {in.getMouseButton(0), in.getMouseButtonDown(0), in.getMouseButtonUp(0)}; }

TEST(InputTest, PressHoldReleasePhasesPerFrame) {
    Input in;
    in.mouseDown(0);
    in.beginFrame();
    EXPECT_EQ(mouse0(in), (Flags{true, true, false}));
    in.beginFrame();
    EXPECT_EQ(mouse0(in), (Flags{true, false, false}));
    in.mouseUp(0);
    in.beginFrame();
    EXPECT_EQ(mouse0(in), (Flags{false, false, true}));
    in.beginFrame();
    EXPECT_EQ(mouse0(in), (Flags{false, false, false}));
    // A click inside one frame shows both edges and leaves the button up.
    in.mouseDown(0);
    in.mouseUp(0);
    in.beginFrame();
    EXPECT_EQ(mouse0(in), (Flags{false, true, true}));
    EXPECT_TRUE(in.getKeyDown(key::Mouse0));
}

TEST(InputTest, KeysButtonsAndAxes) {
    Input in;
    in.keyDown(key::Escape);
    in.keyDown(key::RightArrow);
    in.moveMouse({100, 50});
    in.beginFrame();
    in.moveMouse({110, 45});
    in.beginFrame();
    EXPECT_TRUE(in.getKey(key::Escape));
    EXPECT_FALSE(in.getKeyDown(key::Escape));
    EXPECT_TRUE(in.getButton("Cancel"));
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 1);
    // The second frame moved the pointer by (10, -5) and the axes read a tenth of that. The first
    // move, to (100, 50), belongs to the frame before and must not add to it.
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 1.0f);
    EXPECT_FLOAT_EQ(in.getAxis("Mouse Y"), -0.5f);
    EXPECT_EQ(in.mousePosition(), (Vec3{110, 45, 0}));
    EXPECT_TRUE(in.anyKey());
    EXPECT_FLOAT_EQ(in.getAxis("No Such Axis"), 0);
}

TEST(InputTest, TouchPhasesAndTouchAsMouse) {
    Input in;
    // The 7 identifies the finger across events, while getTouch takes an index into the current
    // touches, so this finger is read at 0.
    in.touchDown(7, {10, 10});
    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(mouse0(in), (Flags{true, true, false}));
    in.beginFrame();
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Stationary);
    in.touchMove(7, {20, 15});
    in.beginFrame();
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.getTouch(0).deltaPosition, (Vec2{10, 5}));
    EXPECT_EQ(in.mousePosition(), (Vec3{20, 15, 0}));
    in.touchUp(7, {20, 15});
    in.beginFrame();
    // A lifted finger stays listed for one frame so that its end can be seen; the next beginFrame
    // drops it.
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(mouse0(in), (Flags{false, false, true}));
    in.beginFrame();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(InputTest, TheMouseCanActAsATouch) {
    Input in;
    in.simulateTouchesWithMouse = true;
    in.moveMouse({30, 40});
    in.mouseDown(0);
    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.getTouch(0).position, (Vec2{30, 40}));
    EXPECT_EQ(mouse0(in), (Flags{true, true, false}));  // the touch is not fed back as a second press
    in.moveMouse({50, 40});
    in.beginFrame();
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Moved);
    in.mouseUp(0);
    in.beginFrame();
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Ended);
    in.beginFrame();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(InputTest, ATouchLiftedInTheFrameItBeganReadsAsBegunThenEnded) {
    for (bool fromMouse : {false, true}) {
        SCOPED_TRACE(fromMouse ? "the mouse as a touch" : "a finger");
        Input in;
        in.simulateTouchesWithMouse = fromMouse;
        // The mouse sends position and button as separate events, so the move goes first to make
        // the press land at p.
        auto down = [&](Vec2 p) { fromMouse ? (in.moveMouse(p), in.mouseDown(0)) : in.touchDown(3, p); };
        auto up = [&](Vec2 p) { fromMouse ? (in.moveMouse(p), in.mouseUp(0)) : in.touchUp(3, p); };
        down({10, 20});
        up({90, 20});  // a quick flick: both in one frame
        in.beginFrame();
        ASSERT_EQ(in.touchCount(), 1);
        EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Began);
        EXPECT_EQ(in.getTouch(0).position, (Vec2{90, 20}));  // where it went, as the pointer
        EXPECT_EQ(mouse0(in), (Flags{false, true, true}));
        // No new event came in. The end was held back from the frame before, so that a reader of
        // phases sees Began before Ended.
        in.beginFrame();
        ASSERT_EQ(in.touchCount(), 1);
        EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Ended);
        // The finger comes down again in the frame its first tap ends: a new beginning, held.
        down({30, 40});
        in.beginFrame();
        // The new touch replaces the ended one, so the count stays at 1.
        ASSERT_EQ(in.touchCount(), 1);
        EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Began);
        EXPECT_EQ(in.getTouch(0).position, (Vec2{30, 40}));
        in.beginFrame();
        EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Stationary);
        up({30, 40});
        in.beginFrame();
        EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Ended);
        in.beginFrame();
        EXPECT_EQ(in.touchCount(), 0);
    }
}

TEST(InputTest, KeyCodeTableIsAscendingWithTheFixedNumbers) {
    auto all = key::all();
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
    for (int code : {13, 27, 32, 48, 57, 97, 122, 282, 323, 329, 330}) EXPECT_TRUE(key::isKnown(code)) << code;
    EXPECT_EQ(key::mouse(6), 329);
}

class StepProbe : public Component {
    YOINK_COMPONENT(StepProbe)
public:
    // One entry per physics step, in order and across frames, so back() is the latest step.
    std::vector<Flags> seen;

protected:
    void onStep() override { seen.push_back(mouse0(world().input())); }
};

using InputWorldTest = WorldTest;

TEST_F(InputWorldTest, EveryPhysicsStepOfAFrameSeesThatFramesEdges) {
    auto& probe = world.createObject("p").addComponent<StepProbe>();
    world.input().mouseDown(0);
    // At 0.02 s a step, 0.06 s makes three steps. The edge must last through all of them and be
    // gone in the single step of the next frame.
    frame(0.06f);  // three steps in one frame
    ASSERT_EQ(probe.seen.size(), 3u);
    for (const Flags& f : probe.seen) EXPECT_EQ(f, (Flags{true, true, false}));
    frame(0.02f);
    EXPECT_EQ(probe.seen.back(), (Flags{true, false, false}));
}

}  // namespace
}  // namespace yoink::test
