#include "engine/render/outline.h"
#include "engine/ui/event_system.h"
#include "hand_fixture.h"
#include "player/grab_hover.h"

namespace yoink::test {
namespace {

class Panel : public UiElement {
    YOINK_COMPONENT(Panel)
public:
    bool hitTest(Vec2 p, const UiRect&) const override { return p.x < 200; }
};

class GrabHoverTest : public HandTest {
protected:
    GrabHover* hover = nullptr;
    void SetUp() override {
        HandTest::SetUp();
        hover = &pointer->object().addComponent<GrabHover>();
        world.input().simulateTouchesWithMouse = true;  // as the game runs: a click is also a touch
    }
    static Outline& outlineOf(SceneObject& o) { return *o.getComponent<Outline>(); }
    void moveTo(Vec2 p) {
        world.input().moveMouse(p);
        frame();
    }
};

TEST_F(GrabHoverTest, TheThingUnderTheMouseIsOutlinedBeforeThePressAndHeldAfter) {
    SceneObject& box = prop({1, 0.25f, 6});
    SceneObject& other = prop({-1.5f, 0.25f, 6});
    frames(3);
    const Vec2 at = pixelOf(box.transform().position());
    moveTo(at);
    ASSERT_TRUE(outlineOf(box).enabled());
    EXPECT_FALSE(outlineOf(other).enabled());
    const float hoverWidth = outlineOf(box).outlineWidth;
    moveTo(pixelOf(other.transform().position()));
    EXPECT_FALSE(outlineOf(box).enabled());
    EXPECT_TRUE(outlineOf(other).enabled());
    moveTo({at.x, 590});  // the sky: a near miss outlines nothing
    EXPECT_FALSE(outlineOf(box).enabled());
    EXPECT_FALSE(outlineOf(other).enabled());
    EXPECT_EQ(hover->hovered(), nullptr);
    // The press grabs what was outlined; the held outline is the other, thicker one, and stays.
    moveTo(at);
    press(at);
    ASSERT_EQ(pointer->target.get(), &box);
    EXPECT_TRUE(outlineOf(box).enabled());
    EXPECT_GT(outlineOf(box).outlineWidth, hoverWidth);
    drag({at.x, 590});
    EXPECT_TRUE(outlineOf(box).enabled());
    // Let go, the mouse hovers again (its click was also a touch: not a touch screen).
    lift();
    moveTo(pixelOf(other.transform().position()));
    EXPECT_TRUE(outlineOf(other).enabled());
}

TEST_F(GrabHoverTest, NothingIsOutlinedOverTheUiOrOnATouchScreenBetweenTouches) {
    SceneObject& box = prop({1, 0.25f, 6});
    frames(3);
    const Vec2 at = pixelOf(box.transform().position());
    world.createObject("EventSystem").addComponent<EventSystem>();
    auto& panel = world.createObject("Panel").addComponent<Panel>();
    moveTo({100, at.y});  // under the panel: a press there would not reach the world
    SceneObject& hidden = prop(cam->screenPointToRay({100, at.y, 0}).point(5));
    hidden.getComponent<Rigidbody>()->setKinematic(true);
    frame();
    EXPECT_FALSE(outlineOf(hidden).enabled());
    world.destroy(panel.object());
    frame();
    EXPECT_TRUE(outlineOf(hidden).enabled());
    // A finger that lifted leaves the pointer behind; that is no hover.
    world.input().touchDown(0, {at.x, 590});
    frame();
    world.input().touchUp(0, {at.x, 590});
    frames(2);
    moveTo(at);
    EXPECT_FALSE(outlineOf(box).enabled());
}

TEST_F(GrabHoverTest, AShieldedEnemyShowsTheShieldAPressWouldTearOff) {
    Enemy& enemy = shieldedEnemy({0, 1, 6});
    SceneObject& enemyObj = enemy.object();
    SceneObject& shield = *enemy.shieldOfChoice;
    shield.addComponent<Shield>();
    frames(2);
    moveTo(pixelOf(enemyObj.transform().position()));
    EXPECT_TRUE(outlineOf(shield).enabled());
    EXPECT_FALSE(outlineOf(enemyObj).enabled());
}

}  // namespace
}  // namespace yoink::test
