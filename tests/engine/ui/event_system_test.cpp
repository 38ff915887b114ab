#include "engine/ui/button.h"
#include "ui_fixture.h"

namespace yoink::test {
namespace {

// Two canvases: a panel with a button and a label on it, and an overlay canvas above.
class RaycastTest : public UiTest {
protected:
    Canvas* low = nullptr;
    Canvas* high = nullptr;
    Image* panel = nullptr;
    Image* buttonImage = nullptr;
    Image* cover = nullptr;    // a later sibling over the button's right half
    Image* overlay = nullptr;  // on the higher canvas, over the top band
    EventSystem* events = nullptr;

    void SetUp() override {
        UiTest::SetUp();
        events = EventSystem::current(world);
        high = &makeCanvas(world, 1);  // made first: order, not creation, decides
        low = &makeCanvas(world, 0);
        panel = &image(world, low->object(), {0, 0}, {400, 400});
        buttonImage = &image(world, panel->object(), {100, 100}, {200, 100});
        cover = &image(world, low->object(), {200, 0}, {200, 150});
        overlay = &image(world, high->object(), {0, 300}, {400, 100});
    }
    UiElement* top(Vec2 p) { return events->raycast(p); }
};

TEST_F(RaycastTest, TopmostIsByCanvasOrderThenDrawingOrder) {
    EXPECT_EQ(top({150, 150}), buttonImage);  // child over parent
    EXPECT_EQ(top({250, 120}), cover);        // later sibling over the button
    EXPECT_EQ(top({50, 50}), panel);
    EXPECT_EQ(top({50, 350}), overlay);  // higher canvas over everything
    EXPECT_EQ(top({500, 500}), nullptr);
    EXPECT_EQ(events->raycastAll({250, 120}), (std::vector<UiElement*>{cover, buttonImage, panel}));
    // Equal orders: the canvas enabled later is on top. An edited field shows from the next
    // frame (one walk a frame); enabling shows at once.
    high->sortingOrder = 0;
    EXPECT_EQ(top({50, 350}), overlay);
    frame();
    EXPECT_EQ(top({50, 350}), panel);
    high->setEnabled(false);
    high->setEnabled(true);
    EXPECT_EQ(top({50, 350}), overlay);
}

TEST_F(RaycastTest, OnlyLiveTargetsOfActiveCanvasesAreHit) {
    struct Case {
        const char* what;
        std::function<void()> change, undo;
        Vec2 at;
        UiElement* expected;
    };
    CanvasGroup* group = nullptr;
    const Case cases[] = {
        {"not a raycast target",
         [&] { cover->raycastTarget = false; },
         [&] { cover->raycastTarget = true; },
         {250, 120},
         buttonImage},
        {"disabled", [&] { cover->setEnabled(false); }, [&] { cover->setEnabled(true); }, {250, 120}, buttonImage},
        {"inactive object",
         [&] { cover->object().setActive(false); },
         [&] { cover->object().setActive(true); },
         {250, 120},
         buttonImage},
        {"parent inactive",
         [&] { panel->object().setActive(false); },
         [&] { panel->object().setActive(true); },
         {150, 150},
         nullptr},
        {"canvas disabled", [&] { high->setEnabled(false); }, [&] { high->setEnabled(true); }, {50, 350}, panel},
        {"group lets presses through",
         [&] {
             group = &high->object().addComponent<CanvasGroup>();
             group->blocksRaycasts = false;
         },
         [&] { group->blocksRaycasts = true; },
         {50, 350},
         panel},
        {"invisible still blocks", [&] { cover->color.a = 0; }, [&] { cover->color.a = 1; }, {250, 120}, cover},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(top(c.at), c.expected) << c.what;
        EXPECT_EQ(events->isPointerOver(c.at), c.expected != nullptr) << c.what;
        c.undo();
    }
}

// The hit list is kept across frames while nothing it was made from changes: each layout
// input, edited by code, must show in hits from the next frame (and not before).
TEST_F(RaycastTest, LayoutEditsShowFromTheNextFrame) {
    auto* rt = buttonImage->object().getComponent<RectTransform>();
    CanvasGroup& group = panel->object().addComponent<CanvasGroup>();
    struct Case {
        const char* what;
        std::function<void()> change, undo;
        Vec2 at;
        UiElement* expected;
    };
    const Case cases[] = {
        {"moved",
         [&] {
             rt->anchoredPosition = {100, 250};
         },
         [&] {
             rt->anchoredPosition = {100, 100};
         },
         {150, 270},
         buttonImage},
        {"resized",
         [&] {
             rt->sizeDelta = {200, 250};
         },
         [&] {
             rt->sizeDelta = {200, 100};
         },
         {150, 270},
         buttonImage},
        {"pivot",
         [&] {
             rt->pivot = {0, 1};
         },
         [&] {
             rt->pivot = {0, 0};
         },
         {150, 50},
         buttonImage},
        {"anchors",
         [&] {
             rt->setAnchors({0.5f, 0}, {0.5f, 0});
         },
         [&] {
             rt->setAnchors({0, 0}, {0, 0});
         },
         {350, 180},
         buttonImage},
        {"scaled",
         [&] {
             buttonImage->transform().setLocalScale({2, 2, 1});
         },
         [&] {
             buttonImage->transform().setLocalScale({1, 1, 1});
         },
         {150, 270},
         buttonImage},
        {"group stops blocking",
         [&] { group.blocksRaycasts = false; },
         [&] { group.blocksRaycasts = true; },
         {50, 50},
         nullptr},
        {"canvas order", [&] { high->sortingOrder = -1; }, [&] { high->sortingOrder = 1; }, {50, 350}, panel},
        {"canvas scale", [&] { low->scaleFactor = 2; }, [&] { low->scaleFactor = 1; }, {600, 50}, cover},
    };
    frame();
    for (const Case& c : cases) {
        UiElement* before = top(c.at);
        ASSERT_NE(before, c.expected) << c.what;
        c.change();
        EXPECT_EQ(top(c.at), before) << c.what << ": this frame keeps its walk";
        frame();
        EXPECT_EQ(top(c.at), c.expected) << c.what;
        frame();
        EXPECT_EQ(top(c.at), c.expected) << c.what << ", a frame later";
        c.undo();
        frame();
        EXPECT_EQ(top(c.at), before) << c.what << " undone";
    }
}

TEST_F(RaycastTest, APressGoesOnlyToTheWidgetOnTop) {
    auto& button = buttonImage->object().addComponent<Button>();
    int clicks = 0;
    button.onClick.add([&] { ++clicks; });
    // A label on the button catches presses for the button, not against it.
    auto& label = image(world, buttonImage->object(), {10, 10}, {40, 40});
    tap({250, 120});  // under the cover
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(events->pressTarget({250, 120}), nullptr);
    tap({150, 120});  // the uncovered half
    EXPECT_EQ(clicks, 1);
    tap(label.object().getComponent<RectTransform>()->screenRect().center());
    EXPECT_EQ(clicks, 2);
    // The overlay canvas moves over the button: it takes the press.
    overlay->object().getComponent<RectTransform>()->anchoredPosition = {0, 50};
    tap({150, 120});
    EXPECT_EQ(clicks, 2);
}

// Asks, in its frame hook, whether the frame's press went down on the UI.
class PressProbe : public Component {
    YOINK_COMPONENT(PressProbe)
public:
    std::vector<bool> answers;

protected:
    void onFrame() override {
        if (world().input().getMouseButtonDown(0)) answers.push_back(EventSystem::current(world())->isPressOver());
    }
};

TEST_F(RaycastTest, APressIsOverTheUiItWentDownOnEvenWhenItsButtonClosesThePanel) {
    // The probe runs after the event system, which hides the panel on the click.
    auto& probe = world.createObject("probe").addComponent<PressProbe>();
    auto& close = buttonImage->object().addComponent<Button>();
    close.onClick.add([&] { panel->object().setActive(false); });
    world.input().moveMouse({150, 120});
    world.input().mouseDown(0);
    world.input().mouseUp(0);  // a quick click: both in one frame
    frame();
    EXPECT_FALSE(panel->object().activeSelf());
    EXPECT_FALSE(events->isPointerOver({150, 120}));
    EXPECT_EQ(probe.answers, std::vector<bool>{true});
    frame();
    EXPECT_FALSE(events->isPressOver());  // no press this frame
    tap({150, 120});                      // the panel is gone now
    EXPECT_EQ(probe.answers, (std::vector<bool>{true, false}));
}

TEST_F(RaycastTest, WithoutAnEventSystemNothingIsPressedAndOnlyOneSystemWorks) {
    auto& button = buttonImage->object().addComponent<Button>();
    int clicks = 0;
    button.onClick.add([&] { ++clicks; });
    auto& second = world.createObject("Second").addComponent<EventSystem>();
    tap({150, 150});
    EXPECT_EQ(clicks, 1);  // not once per event system
    world.destroyImmediate(second.object());
    world.destroyImmediate(events->object());
    EXPECT_EQ(EventSystem::current(world), nullptr);
    tap({150, 150});
    EXPECT_EQ(clicks, 1);
}

// The current system is remembered between queries; every way a system can stop or start
// being eligible must show in the very next answer, mid-frame included.
TEST_F(RaycastTest, TheCurrentSystemFollowsEveryChangeAtOnce) {
    EventSystem& second = world.createObject("Second").addComponent<EventSystem>();
    SceneObject& holder = world.createObject("Holder");
    struct Step {
        const char* what;
        std::function<void()> change;
        std::function<EventSystem*()> expected;
    };
    EventSystem* third = nullptr;
    const Step steps[] = {
        {"the first made", [] {}, [&] { return events; }},
        {"first disabled", [&] { events->setEnabled(false); }, [&] { return &second; }},
        {"first enabled again", [&] { events->setEnabled(true); }, [&] { return events; }},
        {"first's object inactive", [&] { events->object().setActive(false); }, [&] { return &second; }},
        {"second's parent inactive",
         [&] {
             second.transform().setParent(&holder.transform());
             holder.setActive(false);
         },
         [&]() -> EventSystem* { return nullptr; }},
        {"a new one", [&] { third = &world.createObject("Third").addComponent<EventSystem>(); }, [&] { return third; }},
        {"first back", [&] { events->object().setActive(true); }, [&] { return events; }},
        {"first's destroy requested", [&] { world.destroy(*events); }, [&] { return third; }},
        {"first removed", [&] { frame(); }, [&] { return third; }},
        {"second's parent back", [&] { holder.setActive(true); }, [&] { return &second; }},
    };
    for (const Step& step : steps) {
        step.change();
        EventSystem* want = step.expected();
        EXPECT_EQ(EventSystem::current(world), want) << step.what;
        EXPECT_EQ(EventSystem::current(world), want) << step.what << " (asked again)";
    }
}

// An element outside every canvas (a custom widget) still counts, under the canvases.
class Hotspot : public UiElement {
    YOINK_COMPONENT(Hotspot)
public:
    bool hitTest(Vec2 p, const UiRect&) const override { return p.x < 50; }
};

TEST_F(RaycastTest, ElementsOutsideCanvasesAnswerForThemselvesBelowTheCanvases) {
    auto& spot = world.createObject("Spot").addComponent<Hotspot>();
    EXPECT_EQ(top({20, 500}), &spot);
    EXPECT_EQ(top({20, 50}), panel);
    EXPECT_EQ(events->raycastAll({20, 50}).back(), &spot);
}

}  // namespace
}  // namespace yoink::test
