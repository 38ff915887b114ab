/*
 * Drives buttons and toggles with simulated pointer input and checks clicks, looks and signals.
 * The fixture places two buttons on a canvas with one unit per pixel, so widget coordinates are
 * also screen points. Input is queued first and takes effect when a frame runs, so most checks
 * follow a tap or a frame. The last test builds its widgets from JSON instead and clicks one whose
 * signal is bound in that data.
 */
#include "engine/data/loader.h"
#include "engine/ui/button.h"
#include "engine/ui/register.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_text.h"
#include "ui_fixture.h"

namespace yoink::test {
namespace {

// A covers x 0 to 100 and B x 200 to 300, both y 0 to 100, so x = 150 hits neither. The pointers
// belong to the current canvas and dangle once it is destroyed, until build() sets them again.
class Widgets : public UiTest {
protected:
    Canvas* canvas = nullptr;
    Image* imageA = nullptr;
    Button* a = nullptr;
    Button* b = nullptr;
    int clicksA = 0, clicksB = 0;
    // The base set-up adds the EventSystem that the taps rely on, so it has to be called here.
    void SetUp() override {
        UiTest::SetUp();
        build();
    }
    // Two buttons side by side, with a gap between them; counters at zero.
    void build() {
        clicksA = clicksB = 0;
        canvas = &makeCanvas(world);
        imageA = &image(world, canvas->object(), {0, 0}, {100, 100});
        a = &imageA->object().addComponent<Button>();
        b = &image(world, canvas->object(), {200, 0}, {100, 100}).object().addComponent<Button>();
        // The listeners count into fixture members, which outlive the buttons when a test rebuilds
        // them.
        a->onClick.add([&] { ++clicksA; });
        b->onClick.add([&] { ++clicksB; });
    }
};

TEST_F(Widgets, AClickNeedsPressAndReleaseOnTheSameInteractableButton) {
    const Vec2 onA{50, 50}, onB{250, 50}, off{150, 50};
    struct Case {
        const char* what;
        Vec2 down, up;
        // Runs after the widgets are built and before the tap; it reads the fixture's pointers
        // when called, so it reaches the buttons of its own case.
        std::function<void()> setup;
        int a, b;
    };
    const Case cases[] = {
        {"down and up on A", onA, onA, nullptr, 1, 0},
        {"released off the button", onA, off, nullptr, 0, 0},
        {"pressed off, released on it", off, onA, nullptr, 0, 0},
        {"pressed on A, released on B", onA, onB, nullptr, 0, 0},
        {"not interactable", onA, onA, [&] { a->interactable = false; }, 0, 0},
        {"locked by a group", onA, onA, [&] { canvas->object().addComponent<CanvasGroup>().interactable = false; }, 0,
         0},
        {"disabled button", onA, onA, [&] { a->setEnabled(false); }, 0, 0},
    };
    for (const Case& c : cases) {
        // The old canvas goes at once, so its buttons cannot lie under the new ones and take the
        // tap.
        world.destroyImmediate(canvas->object());
        build();  // fresh widgets for each case
        if (c.setup) c.setup();
        tap(c.down, c.up);
        EXPECT_EQ(clicksA, c.a) << c.what;
        EXPECT_EQ(clicksB, c.b) << c.what;
    }
}

TEST_F(Widgets, ATapWithinOneFrameClicksOnce) {
    world.input().moveMouse({50, 50});
    world.input().mouseDown(0);
    world.input().mouseUp(0);
    // Press and release are both waiting when the first of these frames starts; the other two
    // would show a click counted again.
    frames(3);
    EXPECT_EQ(clicksA, 1);
}

TEST_F(Widgets, PressedLookWhileHeldAndDisabledLook) {
    world.input().moveMouse({50, 50});
    world.input().mouseDown(0);
    // Several frames give the visual scale time to settle at its pressed value.
    frames(10);
    EXPECT_TRUE(a->isPressed());
    EXPECT_EQ(imageA->stateTint(), a->pressedColor);
    EXPECT_NEAR(a->visualScale(), a->pressedScale, 1e-3f);
    // Drawn squashed, hit at full size.
    UiRect drawn = uiFrameOf(imageA->object(), true).screenRect();
    EXPECT_NEAR(drawn.size().x, 100 * a->pressedScale, 0.1f);
    // The box has its pivot at the bottom-left corner, yet the squash keeps the centre at 50.
    // Scaling about that corner by 0.9, say, would move the centre to 45.
    EXPECT_NEAR(drawn.center().x, 50, 0.01f);
    EXPECT_NEAR(uiFrameOf(imageA->object()).screenRect().size().x, 100, 0.01f);
    world.input().mouseUp(0);
    frames(10);
    EXPECT_FALSE(a->isPressed());
    EXPECT_EQ(imageA->stateTint(), a->normalColor);
    EXPECT_EQ(a->visualScale(), 1);
    a->interactable = false;
    // The tint follows the flag when a frame runs, not at the assignment.
    frame();
    EXPECT_EQ(imageA->stateTint(), a->disabledColor);
}

TEST_F(Widgets, ToggleFlipsOnClickAndSignalsOnlyRealChanges) {
    // The box spans x 400 to 500, clear of A and B, and the check mark x 410 to 490. A tap at
    // (450, 50) therefore lands on the lit mark as well, and has to reach the toggle on its
    // parent.
    Image& box = image(world, canvas->object(), {400, 0}, {100, 100});
    auto& toggle = box.object().addComponent<Toggle>();
    Image& check = image(world, box.object(), {10, 10}, {80, 80});
    check.shape = ImageShape::Check;
    Image& knob = image(world, check.object(), {40, 0}, {40, 40});  // drawn on the lit graphic
    toggle.graphic = &check;
    std::vector<bool> heard;
    toggle.onValueChanged.add([&] { heard.push_back(toggle.isOn); });
    // The knob is visible only through its parent chain, so this also proves that the check mark's
    // object is active.
    auto shown = [&] { return check.enabled() && knob.object().activeInHierarchy(); };
    frame();
    EXPECT_FALSE(check.object().activeInHierarchy());
    EXPECT_FALSE(knob.object().activeInHierarchy()) << "an off switch shows the lit one's knob too";
    tap({450, 50});
    EXPECT_TRUE(toggle.isOn);
    EXPECT_TRUE(shown());
    tap({450, 50});
    toggle.setIsOn(false);  // already off
    // Changes the value and the graphic without a signal; the next check runs before any frame.
    toggle.setIsOnWithoutNotify(true);
    EXPECT_TRUE(shown());
    toggle.isOn = false;  // written directly: the check mark follows by the end of the frame
    frame();
    EXPECT_FALSE(knob.object().activeInHierarchy());
    // Only the two taps are heard: on, then off. Setting the same value, the silent setter and the
    // direct write add nothing.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    // A graphic on the toggle's own object is switched alone, never its object.
    toggle.graphic = &box;
    // isOn is still false here, so the new graphic has to go dark.
    frame();
    EXPECT_FALSE(box.enabled());
    EXPECT_TRUE(box.object().activeSelf());
}

// A listener the scene data binds to a button.
class Counter : public Component {
    YOINK_COMPONENT(Counter)
public:
    int count = 0;
    void operations(OperationList& ops) override {
        // The name is what the scene data gives as "op".
        ops("Count", [this] { ++count; });
    }
};

TEST_F(Widgets, ScenesBuildWidgetsAndBindTheirSignalsInData) {
    ComponentRegistry registry;
    registerUiComponents(registry);
    // The data names Counter as a component type, so it must be registered before the text is
    // loaded.
    registry.add<Counter>();
    DataLoader loader(world, registry);
    ASSERT_TRUE(loader.loadTemplateText(R"({"template": "Menu", "root": {
        "name": "Menu", "id": "menu",
        "components": [{"type": "Canvas", "scaleMode": "ConstantPixelSize", "sortingOrder": 3}, {"type": "Counter"}],
        "children": [{"name": "Play", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
             "anchoredPosition": [600, 0], "sizeDelta": [100, 100]},
            {"type": "Image", "shape": "Rounded", "color": "#ffcc33ff", "fillMethod": "Radial", "fillAmount": 0.5},
            {"type": "Button", "onClick": [{"object": "menu", "op": "Count"}]}],
          "children": [{"name": "Label", "components": [{"type": "UiText", "text": "开始 Play", "fontSize": 30}]}]
        }]}})",
                                        "menu.json"))
        << (loader.errors().empty() ? "" : loader.errors().front());
    // Loading only stores the template; the widgets exist from here on. Play spans x 600 to 700,
    // away from the fixture's buttons.
    SceneObject& menu = world.instantiate(*world.findTemplate("Menu"));
    EXPECT_EQ(menu.getComponent<Canvas>()->sortingOrder, 3);
    EXPECT_EQ(menu.findChild("Play/Label")->getComponent<UiText>()->text, "开始 Play");
    tap({650, 50});  // on the label: the press goes to the button under it
    // The binding names the id "menu", and the click counts on this instance's Counter.
    EXPECT_EQ(menu.getComponent<Counter>()->count, 1);
}

}  // namespace
}  // namespace yoink::test
