/*
 * Renders small canvases to an image and compares pixels with what the layout predicts, either at
 * chosen points or by counting everything that is not background. Canvases from makeCanvas have
 * one unit per pixel and pixel rows count upwards from the bottom, so a position in the layout is
 * also the pixel to read. The table-driven tests build, draw and destroy a canvas for each case,
 * since one left in the world would show in the next picture.
 */
#include "../render/render_fixture.h"
#include "engine/ui/ui_text.h"
#include "ui_fixture.h"

namespace yoink::test {
namespace {

constexpr Color kRed{1, 0, 0, 1};

class UiPixels : public RenderTest {
protected:
    // Whatever this rejects counts as ink in the tests below. Pixels within 0.03 of the background
    // pass as empty, so the faintest edge pixels are not counted.
    bool isBackground(const RgbaImage& img, int x, int y) { return colorNear(img.pixel(x, y), kBackground, 0.03f); }
};

TEST_F(UiPixels, ImagesDrawTheirColourAlphaShapeAndFill) {
    struct Sample {
        Vec2 at;
        Color expected;
    };
    struct Case {
        const char* what;
        // Runs on the finished red image just before drawing; null leaves the image as it is.
        std::function<void(Image&, Canvas&)> setup;
        std::vector<Sample> samples;
    };
    const Color bg = kBackground;
    // Half of the source plus half of the background: with a background of (0.1, 0.2, 0.3), white
    // gives 0.5 + 0.05 = 0.55 in red, and pure red leaves 0.1 and 0.15 in the other two channels.
    const Color halfWhite{0.55f, 0.6f, 0.65f, 1}, halfRed{0.55f, 0.1f, 0.15f, 1};
    // The meaning of the origin depends on the method: 0 is left and 1 right for Horizontal, 1 is
    // the top for Vertical, 2 the top for Radial, which then runs clockwise. A vertical quarter of
    // the 80-pixel image fills y 80..100, so 92 is red and 70 is not. The returned setup copies
    // its arguments, as it is called long after this call has ended.
    auto fill = [](FillMethod m, int origin, float amount) {
        return [=](Image& i, Canvas&) {
            i.fillMethod = m;
            i.fillOrigin = origin;
            i.fillAmount = amount;
        };
    };
    // The image covers x and y 20..100; its centre is (60, 60).
    const Case cases[] = {
        {"solid", nullptr, {{{60, 60}, kRed}, {{10, 10}, bg}, {{110, 60}, bg}}},
        {"colour alpha",
         [](Image& i, Canvas&) {
             i.color = {1, 1, 1, 0.5f};
         },
         {{{60, 60}, halfWhite}}},
        {"group alpha",
         [](Image&, Canvas& c) { c.object().addComponent<CanvasGroup>().alpha = 0.5f; },
         {{{60, 60}, halfRed}}},
        {"group alpha 0",
         [](Image&, Canvas& c) { c.object().addComponent<CanvasGroup>().alpha = 0; },
         {{{60, 60}, bg}}},
        {"half, from the left", fill(FillMethod::Horizontal, 0, 0.5f), {{{30, 60}, kRed}, {{90, 60}, bg}}},
        {"half, from the right", fill(FillMethod::Horizontal, 1, 0.5f), {{{30, 60}, bg}, {{90, 60}, kRed}}},
        {"quarter, from the top", fill(FillMethod::Vertical, 1, 0.25f), {{{60, 92}, kRed}, {{60, 70}, bg}}},
        {"radial quarter from the top",
         fill(FillMethod::Radial, 2, 0.25f),
         {{{80, 80}, kRed}, {{40, 80}, bg}, {{40, 40}, bg}, {{80, 40}, bg}}},
        {"radial three quarters from the top",
         fill(FillMethod::Radial, 2, 0.75f),
         {{{80, 80}, kRed}, {{80, 40}, kRed}, {{40, 40}, kRed}, {{40, 80}, bg}}},
        {"fill amount 0", fill(FillMethod::Horizontal, 0, 0), {{{25, 60}, bg}}},
        {"rounded",
         [](Image& i, Canvas&) { i.shape = ImageShape::Rounded, i.cornerRadius = 20; },
         {{{21, 21}, bg}, {{21, 60}, kRed}, {{60, 98}, kRed}}},
        {"circle",
         [](Image& i, Canvas&) { i.shape = ImageShape::Circle; },
         {{{26, 26}, bg}, {{60, 60}, kRed}, {{60, 97}, kRed}}},
    };
    for (const Case& c : cases) {
        Canvas& canvas = makeCanvas(world);
        Image& img = image(world, canvas.object(), {20, 20}, {80, 80}, kRed);
        if (c.setup) c.setup(img, canvas);
        RgbaImage frame = draw();
        for (const Sample& s : c.samples)
            EXPECT_TRUE(colorNear(frame.pixel(int(s.at.x), int(s.at.y)), s.expected))
                << c.what << " at " << s.at.x << ", " << s.at.y;
        // Takes the image and any CanvasGroup added by the setup with it. Otherwise the cases that
        // expect bare background, such as group alpha 0, would see the image of the case before.
        world.destroyImmediate(canvas.object());
    }
}

TEST_F(UiPixels, CanvasesDrawByOrderOverTheSceneChildrenOverParents) {
    mesh("box", {0, 0, 5}, {1, 1, 1, 1}, Shading::Unlit, {20, 20, 1});  // the scene: all white
    // Made before the lower canvas, so creation order alone would put it underneath; only
    // sortingOrder can bring its green over the panel where they overlap, at x 40..60.
    Canvas& top = makeCanvas(world, 1);
    Canvas& bottom = makeCanvas(world, 0);
    image(world, top.object(), {0, 0}, {60, 120}, {0, 1, 0, 1});
    Image& panel = image(world, bottom.object(), {40, 0}, {120, 120}, {0, 0, 1, 1});
    image(world, panel.object(), {40, 0}, {40, 60}, {1, 1, 0, 1});    // x 80..120, lower half
    image(world, bottom.object(), {100, 0}, {60, 30}, {1, 0, 1, 1});  // later sibling over both
    RgbaImage img = draw();
    EXPECT_TRUE(colorNear(img.pixel(50, 60), {0, 1, 0, 1}));  // higher canvas over the panel
    EXPECT_TRUE(colorNear(img.pixel(70, 60), {0, 0, 1, 1}));
    EXPECT_TRUE(colorNear(img.pixel(90, 40), {1, 1, 0, 1}));   // child over its parent
    EXPECT_TRUE(colorNear(img.pixel(110, 10), {1, 0, 1, 1}));  // later sibling over the child
    // Screenshots at a multiple draw the same layout at that multiple.
    RgbaImage big = renderer->capture(world, 2);
    // The point (90, 40) from above, doubled.
    EXPECT_TRUE(colorNear(big.pixel(180, 80), {1, 1, 0, 1}));
    // Taking the canvases away one at a time uncovers what lies beneath the same pixel: first the
    // blue panel, then the white mesh.
    top.setEnabled(false);
    EXPECT_TRUE(colorNear(draw().pixel(50, 60), {0, 0, 1, 1}));
    bottom.object().setActive(false);
    EXPECT_TRUE(colorNear(draw().pixel(50, 60), {1, 1, 1, 1}));
}

TEST_F(UiPixels, TextDrawsInsideItsRectangleWhereItsAlignmentSays) {
    struct Case {
        const char* text;
        TextAlignment alignment;
        bool shrink;
        Vec2 min, size;    // the text's rectangle
        bool left, right;  // ink expected in the left / right half
    };
    // In the last case the five wide characters alone need about 120 pixels at size 24, more than
    // the 100 available, so the text has to shrink to leave no ink outside.
    const Case cases[] = {
        {"YOINK", TextAlignment::Left, false, {0, 60}, {160, 60}, true, false},
        {"YOINK", TextAlignment::Right, false, {0, 60}, {160, 60}, false, true},
        {"金币不足！", TextAlignment::Center, false, {0, 60}, {160, 60}, true, true},
        {"正在加载中......(100%)", TextAlignment::Center, true, {30, 60}, {100, 60}, true, true},
    };
    for (const Case& c : cases) {
        Canvas& canvas = makeCanvas(world);
        auto& t = box(world, canvas.object(), c.min, c.size).addComponent<UiText>();
        t.text = c.text;
        t.fontSize = 24;
        t.alignment = c.alignment;
        t.shrinkToFit = c.shrink;
        RgbaImage img = draw();
        int left = 0, right = 0, outside = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                if (isBackground(img, x, y)) continue;
                // One pixel of slack is allowed at the left and right edges. Ink inside is then
                // split at the middle of the picture, not of the rectangle.
                bool inside = x >= c.min.x - 1 && x <= c.min.x + c.size.x + 1 && y >= c.min.y;
                (inside ? (x < kWidth / 2 ? left : right) : outside)++;
            }
        EXPECT_EQ(outside, 0) << c.text;
        // More than 20 pixels make a half count as inked, so a few stray ones do not fail a case
        // that expects it empty.
        EXPECT_EQ(left > 20, c.left) << c.text << " left " << left;
        EXPECT_EQ(right > 20, c.right) << c.text << " right " << right;
        world.destroyImmediate(canvas.object());
    }
}

TEST_F(UiPixels, IconsFillTheirCentredSquareAndNothingElse) {
    const ImageShape icons[] = {ImageShape::Coin,      ImageShape::Star,       ImageShape::Lock,
                                ImageShape::ArrowLeft, ImageShape::ArrowRight, ImageShape::ArrowUp,
                                ImageShape::ArrowDown, ImageShape::Check,      ImageShape::Cross};
    for (ImageShape shape : icons) {
        Canvas& canvas = makeCanvas(world);
        // The rectangle is wider than it is high, so an icon stretched to fill it would leave ink
        // beyond the square and be caught by the count of outside pixels.
        Image& img = image(world, canvas.object(), {20, 20}, {120, 80});  // the square is x 40..120
        img.shape = shape;
        RgbaImage frame = draw();
        int in = 0, out = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (!isBackground(frame, x, y)) (x >= 38 && x <= 122 && y >= 18 && y <= 102 ? in : out)++;
        // At least an eighth of the square, over 800 of its 6400 pixels, must be inked: low enough
        // for thin shapes, yet an icon that draws nothing fails.
        EXPECT_GT(in, 80 * 80 / 8) << int(shape);
        EXPECT_EQ(out, 0) << int(shape);
        world.destroyImmediate(canvas.object());
    }
}

}  // namespace
}  // namespace yoink::test
