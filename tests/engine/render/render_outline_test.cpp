#include <algorithm>
#include <cmath>

#include "engine/render/outline.h"
#include "render_fixture.h"

namespace yoink {
namespace {

using test::colorNear;
using test::kBackground;

class RenderOutline : public test::RenderTest {
protected:
    // A unit box at z 5 spans about 0.5 / (5 tan 30) of the half-height: ~10 px each side.
    MeshRenderer& target() { return mesh("box", {0, 0, 5}, {0, 1, 0, 1}); }
    Outline& outline(MeshRenderer& r, float width = 4) {
        auto& o = r.object().addComponent<Outline>();
        o.outlineColor = {9.932f, 8.684f, 3.952f, 1};  // HDR gold, as grabbed objects use
        o.outlineWidth = width;
        return o;
    }
    // Pixels just beyond the box's right edge, on the centre row.
    Color beside(const RgbaImage& img, float pixels) {
        // Uses the front face, at z 5 - 0.5 = 4.5: being nearer, it projects wider than the back
        // face and so forms the silhouette.
        Vec3 edge = cam->worldToScreenPoint({0.5f, 0, 4.5f});
        return img.pixel(int(edge.x + pixels), int(edge.y));
    }
    // The HDR colour with each channel divided by the largest, 9.932: about (1, 0.874, 0.398).
    const Color gold{1, 8.684f / 9.932f, 3.952f / 9.932f, 1};
};

TEST_F(RenderOutline, RingsTheObjectInItsColourOnlyWhileEnabled) {
    MeshRenderer& box = target();
    RgbaImage plain = draw();
    EXPECT_TRUE(colorNear(beside(plain, 2), kBackground));

    Outline& o = outline(box);
    RgbaImage ringed = draw();
    EXPECT_TRUE(colorNear(beside(ringed, 2), gold, 0.03f));
    // The ring is 4 pixels wide, so 2 pixels out lies inside it and 8 lies beyond.
    EXPECT_TRUE(colorNear(beside(ringed, 8), kBackground));
    EXPECT_TRUE(colorNear(at(ringed, *cam, {0, 0, 4.5f}), {0, 1, 0, 1}));  // inside untouched

    o.setEnabled(false);
    EXPECT_TRUE(colorNear(beside(draw(), 2), kBackground));
}

TEST_F(RenderOutline, WidthIsInScreenPixelsWhateverTheRenderScale) {
    outline(target(), 6);
    RgbaImage full = draw();
    renderer->setRenderScale(0.5f);
    RgbaImage half = draw();
    for (const RgbaImage* img : {&full, &half}) {
        // The half-scale ring is blurred by the scale-up, not thinner.
        EXPECT_TRUE(colorNear(beside(*img, 4), gold, 0.15f));
        EXPECT_TRUE(colorNear(beside(*img, 10), kBackground, 0.05f));
    }
}

TEST_F(RenderOutline, VisibleModeSkipsHiddenParts) {
    MeshRenderer& box = target();
    Outline& o = outline(box);
    mesh("box", {0, 0, 3}, {0.5f, 0.5f, 0.5f, 1}, Shading::Unlit, {6, 6, 0.2f});  // a wall in front
    Vec3 edge = cam->worldToScreenPoint({0.5f, 0, 4.5f});
    RgbaImage all = draw();
    EXPECT_TRUE(colorNear(all.pixel(int(edge.x + 2), int(edge.y)), gold, 0.03f));
    // The default mode has just shown the ring through the wall; this one must leave the wall's
    // grey at the same pixel.
    o.mode = OutlineMode::OutlineVisible;
    RgbaImage visible = draw();
    EXPECT_TRUE(colorNear(visible.pixel(int(edge.x + 2), int(edge.y)), {0.5f, 0.5f, 0.5f, 1}));
}

// Every pixel of the ring against a plain search of the silhouette: the alpha of a pixel is
// set by its nearest silhouette pixel within the width (reads past the frame's edge read the
// edge), so a concave shape, a fractional width and a shape cut by the frame's corner all show
// a search that misses a row or a column.
TEST_F(RenderOutline, EachRingPixelFollowsItsNearestSilhouettePixel) {
    struct Case {
        const char* name;
        Vec3 at;
        float width;
    };
    const Case cases[] = {{"an L in the middle", {0, 0, 5}, 4},
                          {"a fractional width", {0.3f, 0.2f, 5}, 5.5f},
                          {"cut by the corner", {-3.6f, -2.6f, 5}, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshRenderer& box = mesh("box", c.at, {0, 1, 0, 1});
        SceneObject& arm = world.createObject("arm", &box.object());
        arm.transform().setLocalPosition({0.8f, 0.9f, 0});
        auto& armMesh = arm.addComponent<MeshRenderer>();
        armMesh.mesh.shape = "box";
        armMesh.mesh.size = {0.6f, 0.8f, 1};
        armMesh.setColor({0, 1, 0, 1});
        armMesh.materialInstance().shading = Shading::Unlit;

        const RgbaImage plain = draw();
        outline(box, c.width);
        const RgbaImage ringed = draw();
        auto inside = [&](int x, int y) {
            return plain.pixel(std::clamp(x, 0, kWidth - 1), std::clamp(y, 0, kHeight - 1)).g > 0.9f;
        };
        const int r = int(std::ceil(c.width));
        const float reach = (c.width + 0.5f) * (c.width + 0.5f);
        int wrong = 0, ring = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                Color want = plain.pixel(x, y);
                float best = reach + 1;
                if (!inside(x, y))
                    for (int dy = -r; dy <= r; ++dy)
                        for (int dx = -r; dx <= r; ++dx)
                            if (inside(x + dx, y + dy)) best = std::min(best, float(dx * dx + dy * dy));
                if (best <= reach) {
                    const float a = std::clamp(c.width + 0.5f - std::sqrt(best), 0.0f, 1.0f);
                    want = {want.r + (gold.r - want.r) * a, want.g + (gold.g - want.g) * a,
                            want.b + (gold.b - want.b) * a, 1};
                    ++ring;
                }
                if (!colorNear(ringed.pixel(x, y), want, 2.5f / 255)) ++wrong;
            }
        EXPECT_GT(ring, 50);
        EXPECT_EQ(wrong, 0);
        world.destroyImmediate(box.object());
    }
}

// Multisampled, the scissor lets samples of the pixels just outside the ring's rectangle
// through: they must find nothing to ring either.
TEST_F(RenderOutline, MultisampledNothingRingsBeyondTheWidth) {
    renderer->settings().msaaSamples = 4;
    MeshRenderer& box = target();
    const RgbaImage plain = draw();
    outline(box, 4);
    const RgbaImage ringed = draw();
    const int clear = 4 + 2;  // the width, and a pixel of antialiased edge either side
    int changed = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            bool near = false;
            for (int dy = -clear; dy <= clear && !near; ++dy)
                for (int dx = -clear; dx <= clear && !near; ++dx)
                    near = !colorNear(plain.pixel(x + dx, y + dy), kBackground, 0.01f) && x + dx >= 0 && y + dy >= 0 &&
                           x + dx < kWidth && y + dy < kHeight;
            if (!near && !colorNear(ringed.pixel(x, y), plain.pixel(x, y), 1.5f / 255)) ++changed;
        }
    EXPECT_EQ(changed, 0);
    EXPECT_TRUE(colorNear(beside(ringed, 2), gold, 0.05f));
}

TEST(OutlineColour, HdrColoursKeepTheirHue) {
    Outline o;
    o.outlineColor = {9.932f, 8.684f, 3.952f, 1};
    Color c = o.displayColor();
    EXPECT_FLOAT_EQ(c.r, 1);
    EXPECT_NEAR(c.g, 0.8743f, 1e-3f);
    EXPECT_NEAR(c.b, 0.3979f, 1e-3f);
    // No channel exceeds 1, so the colour comes back unscaled, alpha included.
    o.outlineColor = {0.2f, 0.4f, 0.6f, 0.5f};
    EXPECT_EQ(o.displayColor(), o.outlineColor);
}

}  // namespace
}  // namespace yoink
