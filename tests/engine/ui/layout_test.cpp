#include "engine/render/screen.h"
#include "ui_fixture.h"

namespace yoink::test {
namespace {

void expectRect(const UiRect& r, Vec2 min, Vec2 max, const std::string& what) {
    EXPECT_NEAR(r.min.x, min.x, 0.01f) << what;
    EXPECT_NEAR(r.min.y, min.y, 0.01f) << what;
    EXPECT_NEAR(r.max.x, max.x, 0.01f) << what;
    EXPECT_NEAR(r.max.y, max.y, 0.01f) << what;
}

class Layout : public WorldTest {};

// One portrait layout on phones of two sizes and on a landscape desktop screen.
TEST_F(Layout, AnchoredRectanglesFollowTheScreenThroughTheCanvasScale) {
    struct Case {
        int width, height;
        float match;
        float k;  // expected screen pixels per canvas unit
    };
    const Case cases[] = {
        {1080, 1920, 0, 1},          // the reference itself
        {540, 960, 0, 0.5f},         // half size
        {1920, 1080, 1, 0.5625f},    // landscape, matching heights
        {1920, 1080, 0, 1.777778f},  // landscape, matching widths
        {1920, 1080, 0.5f, 1},       // between: log-halfway, the two ratios cancel
    };
    auto& canvas = world.createObject("Canvas").addComponent<Canvas>();
    canvas.referenceResolution = {1080, 1920};
    // A coin badge pinned to the top-right corner.
    auto& badge = world.createObject("Badge", &canvas.object()).addComponent<RectTransform>();
    badge.setAnchors({1, 1}, {1, 1});
    badge.pivot = {1, 1};
    badge.anchoredPosition = {-30, -100};
    badge.sizeDelta = {200, 80};
    // A bar across the bottom with 20-unit margins, and an icon inside its left end.
    auto& bar = world.createObject("Bar", &canvas.object()).addComponent<RectTransform>();
    bar.setAnchors({0, 0}, {1, 0});
    bar.pivot = {0.5f, 0};
    bar.anchoredPosition = {0, 20};
    bar.sizeDelta = {-40, 120};
    auto& icon = world.createObject("Icon", &bar.object()).addComponent<RectTransform>();
    icon.setAnchors({0, 0.5f}, {0, 0.5f});
    icon.pivot = {0, 0.5f};
    icon.anchoredPosition = {10, 0};
    icon.sizeDelta = {50, 50};

    for (const Case& c : cases) {
        Screen::of(world).setSize(c.width, c.height);
        canvas.matchWidthOrHeight = c.match;
        const std::string what =
            std::to_string(c.width) + "x" + std::to_string(c.height) + " match " + std::to_string(c.match);
        const float k = c.k, w = float(c.width), h = float(c.height);
        EXPECT_NEAR(canvas.pixelsPerUnit(), k, 1e-4f) << what;
        expectRect(badge.screenRect(), {w - 230 * k, h - 180 * k}, {w - 30 * k, h - 100 * k}, what + " badge");
        expectRect(bar.screenRect(), {20 * k, 20 * k}, {w - 20 * k, 140 * k}, what + " bar");
        expectRect(icon.screenRect(), {30 * k, 55 * k}, {80 * k, 105 * k}, what + " icon");
        // The bar's size in canvas units is what stretches; the badge's does not.
        EXPECT_NEAR(badge.size().x, 200, 0.01f) << what;
        EXPECT_NEAR(bar.size().x, w / k - 40, 0.05f) << what;
    }
}

TEST_F(Layout, ScaleActsAroundThePivotOnTheWholeSubtreeAndWritesShowAtOnce) {
    Canvas& canvas = makeCanvas(world);
    canvas.scaleFactor = 2;
    SceneObject& panel = box(world, canvas.object(), {100, 100}, {100, 50});
    auto& rt = *panel.getComponent<RectTransform>();
    rt.pivot = {0.5f, 0.5f};
    rt.anchoredPosition = {150, 125};  // same place, pivot at the centre
    SceneObject& child = box(world, panel, {0, 0}, {10, 10});
    SceneObject& filler = world.createObject("Filler", &panel);  // no RectTransform: fills the parent
    expectRect(rt.screenRect(), {200, 200}, {400, 300}, "unscaled");
    expectRect(uiFrameOf(filler).screenRect(), {200, 200}, {400, 300}, "filler");

    panel.transform().setLocalScale({2, 0.5f, 1});
    expectRect(rt.screenRect(), {100, 225}, {500, 275}, "scaled about the centre");
    expectRect(child.getComponent<RectTransform>()->screenRect(), {100, 225}, {140, 235}, "child scaled with it");
    // The layout itself is unchanged: only what is drawn and hit grows.
    expectRect(rt.layoutRect(), {100, 100}, {200, 150}, "layout rect");

    // A tween writes the anchored position through a setter; the next read sees it.
    std::function<void(Vec2)> set = [&](Vec2 p) { rt.anchoredPosition = p; };
    set({150, 325});
    EXPECT_NEAR(rt.screenRect().center().y, 650, 0.01f);
    EXPECT_EQ(rt.screenCorners()[2], rt.screenRect().max);
}

}  // namespace
}  // namespace yoink::test
