/*
 * Draws small scenes without a window and checks the pixels that come back. Most tests use the
 * fixture's renderer and main camera, place objects, call draw() for one frame and look up a
 * pixel, by fixed column and row or by projecting a world point with at(). Row 0 is the bottom of
 * the image. The camera sees 60 degrees vertically in a 160 x 120 frame, so at distance d half the
 * view is d tan 30 high, which decides where the sample points fall. Two tests set up their
 * renderer by hand: one makes several in turn, the other draws before anything has asked whether
 * the renderer works.
 */
#include "engine/render/light.h"
#include "engine/render/render_scene.h"
#include "engine/render/screen_overlay.h"
#include "engine/render/shapes.h"
#include "engine/render/text.h"
#include "render_fixture.h"

namespace yoink {
namespace {

using test::colorNear;
using test::kBackground;

class RenderPixels : public test::RenderTest {};

TEST_F(RenderPixels, ClearsToTheCameraColourAndDrawsUnlitColoursExactly) {
    mesh("box", {0, 0, 5}, {1, 0, 0, 1});
    RgbaImage img = draw();
    ASSERT_EQ(img.width, kWidth);
    ASSERT_EQ(img.height, kHeight);
    EXPECT_TRUE(colorNear(img.pixel(2, 2), kBackground));
    // The box is one unit deep around z 5, so 4.5 is its front face; the same point is sampled in
    // later tests.
    EXPECT_TRUE(colorNear(at(img, *cam, {0, 0, 4.5f}), {1, 0, 0, 1}));
}

TEST_F(RenderPixels, LitCubeIsBrighterOnTheFaceTowardsTheLight) {
    MeshRenderer& cube = mesh("box", {0, 0, 4}, {0.8f, 0.8f, 0.8f, 1}, Shading::Lit);
    cube.transform().setEulerAngles({0, 45, 0});  // two side faces to the camera
    SceneObject& sun = world.createObject("Sun");
    // With the cube turned 45 degrees, the left face's normal points to -x and -z, against this
    // light, and the right face's points along it, so the right one gets nothing from the sun.
    sun.transform().setForward({1, 0, 0});  // shining to the right: the left face is lit
    sun.addComponent<Light>().color = {1, 1, 1, 1};
    RgbaImage img = draw();
    Color left = at(img, *cam, {-0.3f, 0, 4}), right = at(img, *cam, {0.3f, 0, 4});
    EXPECT_GT(test::brightness(left), test::brightness(right) + 0.2f);
    // The bounce light brightens the far side with its own colour.
    SceneObject& fill = world.createObject("Bounce");
    // Shines the opposite way, onto the face the sun misses. It is pure blue, so blue must rise
    // there while red stays as it was.
    fill.transform().setForward({-1, 0, 0});
    auto& bounce = fill.addComponent<Light>();
    bounce.role = LightRole::Bounce;
    bounce.color = {0, 0, 1, 1};
    Color rightLit = at(draw(), *cam, {0.3f, 0, 4});
    EXPECT_GT(rightLit.b, right.b + 0.2f);
    EXPECT_NEAR(rightLit.r, right.r, 0.02f);
}

TEST_F(RenderPixels, BackgroundGradientHasItsColoursAtTopAndBottom) {
    SceneObject& back = world.createObject("Background");
    back.transform().setPosition({0, 0, 50});
    auto& poly = back.addComponent<RegularPolygon>();
    poly.sides = 4;
    poly.angle = 3.14159265f / 4;
    // Even the nearest point of the square's sides is 100 cos 45, about 71 units, from its centre,
    // while the view at this distance reaches only about 38.5 units sideways, so the gradient
    // fills the frame.
    poly.radius = 100;
    poly.fill = FillType::LinearGradient;
    // Spanning exactly the camera's view height at that distance (60 degrees at 50 units).
    float half = 50 * std::tan(30 * kDegToRad);
    poly.fillLinearStart = {0, -half, 0};
    poly.fillLinearEnd = {0, half, 0};
    poly.fillColorStart = {1, 0.2f, 0.2f, 1};  // bottom
    poly.fillColorEnd = {0.2f, 0.2f, 1, 1};    // top
    RgbaImage img = draw();
    EXPECT_TRUE(colorNear(img.pixel(kWidth / 2, 0), poly.fillColorStart, 0.03f));
    EXPECT_TRUE(colorNear(img.pixel(kWidth / 2, kHeight - 1), poly.fillColorEnd, 0.03f));
    // Halfway up, the colour is the mean of both ends: red and blue are (1 + 0.2) / 2 = 0.6, green
    // stays 0.2.
    EXPECT_TRUE(colorNear(img.pixel(kWidth / 2, kHeight / 2), {0.6f, 0.2f, 0.6f, 1}, 0.03f));
}

TEST_F(RenderPixels, DiscArcCoversOnlyTheAnglesBetweenItsEnds) {
    SceneObject& o = world.createObject("CountDown");
    o.transform().setPosition({0, 0, 5});
    auto& disc = o.addComponent<Disc>();
    disc.type = DiscType::Pie;
    disc.radius = 2;
    disc.angRadiansStart = 0;
    disc.angRadiansEnd = 3.14159265f / 2;  // the top-right quarter
    disc.color = {1, 1, 0, 1};
    RgbaImage img = draw();
    // Samples lie one unit from the centre, half the radius, so a background pixel there can only
    // come from the angle limits, not from the disc's rim.
    auto polar = [&](float degrees) {
        float a = degrees * kDegToRad;
        return at(img, *cam, {std::cos(a), std::sin(a), 5});
    };
    EXPECT_TRUE(colorNear(polar(45), disc.color));
    EXPECT_TRUE(colorNear(polar(10), disc.color));
    EXPECT_TRUE(colorNear(polar(135), kBackground));
    EXPECT_TRUE(colorNear(polar(-45), kBackground));
    EXPECT_TRUE(colorNear(polar(225), kBackground));
}

TEST_F(RenderPixels, TextLeavesGlyphPixelsWhereItIs) {
    struct Case {
        const char* text;
        bool onScreen;
    };
    // Each kind of text, on screen and in the world, is tried with Latin letters and with Chinese
    // characters, which need other glyphs.
    const Case cases[] = {{"YOINK", true}, {"金币不足", true}, {"Level 3", false}, {"选中炸弹", false}};
    for (const Case& c : cases) {
        SceneObject& o = world.createObject("Text");
        if (c.onScreen) {
            auto& t = o.addComponent<ScreenText>();
            t.text = c.text;
            t.fontSize = 24;
            t.anchor = {0.5f, 0.75f};  // upper half
        } else {
            // At z 5 half the view is about 2.89 units high, so 1.2 lands near row 60 + 1.2 / 2.89
            // * 60 = 85, clear of the middle row.
            o.transform().setPosition({0, 1.2f, 5});  // upper half too
            auto& t = o.addComponent<WorldText>();
            t.text = c.text;
            t.fontSize = 0.9f;
        }
        RgbaImage img = draw();
        int inside = 0, outside = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (!colorNear(img.pixel(x, y), kBackground, 0.1f)) (y > kHeight / 2 ? inside : outside)++;
        EXPECT_GT(inside, 40) << c.text;
        EXPECT_EQ(outside, 0) << c.text;
        // Removed at once, or the next case would count this text's pixels as its own.
        world.destroyImmediate(o);
    }
}

TEST(RenderPixelsAgain, EachNewRendererDrawsTheGlyphsEarlierOnesPutInTheAtlas) {
    log::setStderr(false);
    // A renderer made after another is freed may sit at its address; it must still take the
    // whole atlas, glyphs the first one made and uploaded included.
    for (int round = 0; round < 3; ++round) {
        // One world per round, freed when the round ends and before the next is made, so later
        // renderers meet an atlas that already holds these glyphs.
        auto world = std::make_unique<World>();
        std::string error;
        RenderSystem* renderer = addHeadlessRenderer(*world, 160, 120, &error);
        if (!renderer) GTEST_SKIP() << "no headless GL: " << error;
        renderer->settings().msaaSamples = 1;
        SceneObject& camera = world->createObject("MainCamera");
        camera.setTag("MainCamera");
        camera.addComponent<Camera>().backgroundColor = kBackground;
        auto& t = world->createObject("Text").addComponent<ScreenText>();
        t.text = "YOINK";
        t.fontSize = 24;
        world->frame(0.02f);
        RgbaImage img = renderer->readPixels();
        int lit = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x) lit += !colorNear(img.pixel(x, y), kBackground, 0.1f);
        EXPECT_GT(lit, 40) << "round " << round;
    }
}

// A flat screen rectangle, as an outside module (the UI) would draw one.
struct RectOverlay final : ScreenOverlay {
    int order;
    Vec4 rect;  // x, y, width, height in screen pixels
    Color color;
    RectOverlay(int o, Vec4 r, Color c) : order(o), rect(r), color(c) {}
    int overlayOrder() const override { return order; }
    void tessellateOverlay(ShapeMesh& out, Vec2, float k) const override {
        // Opposite corners of the rectangle, scaled by k from screen pixels to the pixels of the
        // image being drawn: k is 1 for a normal frame and 2 for a capture at twice the size.
        Vec3 a{rect.x * k, rect.y * k, 0}, c{(rect.x + rect.z) * k, (rect.y + rect.w) * k, 0};
        out.quad(a, {c.x, a.y, 0}, c, {a.x, c.y, 0}, color, color, color, color);
    }
};

TEST_F(RenderPixels, ScreenOverlaysDrawOverTheSceneByOrderThenInTheOrderAdded) {
    // The front face is 4 units to each side and the view at z 4.5 only about 3.46, so red fills
    // the frame behind the overlays.
    mesh("box", {0, 0, 5}, {1, 0, 0, 1}, Shading::Unlit, {8, 8, 1});
    RectOverlay low(1, {0, 0, 80, 120}, {0, 1, 0, 1}), high(2, {40, 0, 80, 120}, {0, 0, 1, 1});
    RectOverlay same(2, {100, 0, 60, 120}, {1, 1, 1, 0.5f});  // half-transparent, added last
    auto& list = RenderScene::of(world).screenOverlays;
    // Added as 2, 1, 2: `high` must still cover `low`, which shows that order counts first, and
    // `same` must cover `high`, which shows that equal orders keep the order of adding.
    list.add(&high);
    list.add(&low);
    list.add(&same);
    RgbaImage img = draw();
    EXPECT_TRUE(colorNear(img.pixel(20, 60), {0, 1, 0, 1}));
    EXPECT_TRUE(colorNear(img.pixel(60, 60), {0, 0, 1, 1}));         // order 2 over order 1
    EXPECT_TRUE(colorNear(img.pixel(110, 60), {0.5f, 0.5f, 1, 1}));  // blended over the blue
    EXPECT_TRUE(colorNear(img.pixel(140, 60), {1, 0.5f, 0.5f, 1}));  // over the red box
    // A capture at twice the size draws them at twice the size.
    RgbaImage big = renderer->capture(world, 2);
    // At twice the size `high` spans columns 80 to 240 and `same` starts at 200, so column 150 is
    // blue. Unscaled, `high` would end at 120 and miss it.
    EXPECT_TRUE(colorNear(big.pixel(150, 120), {0, 0, 1, 1}));
    // The list was given pointers to locals, and the fixture's world outlives this function, so
    // they must come out before it returns.
    list.remove(&high);
    list.remove(&low);
    list.remove(&same);
    EXPECT_TRUE(colorNear(draw().pixel(20, 60), {1, 0, 0, 1}));
}

TEST_F(RenderPixels, RenderScaleShrinksTheSceneTargetButNotTheFrame) {
    mesh("box", {0, 0, 5}, {0, 1, 0, 1});
    renderer->setRenderScale(0.5f);
    RgbaImage img = draw();
    // The scene is drawn at 80 x 60, while the image read back keeps the full 160 x 120.
    EXPECT_EQ(renderer->sceneTargetSize(), Vec2(kWidth / 2, kHeight / 2));
    EXPECT_EQ(img.width, kWidth);
    EXPECT_TRUE(colorNear(at(img, *cam, {0, 0, 4.5f}), {0, 1, 0, 1}));
    renderer->setRenderScale(0.1f);  // clamped
    EXPECT_EQ(renderer->renderScale(), 0.25f);
    renderer->setRenderScale(1);
    draw();
    EXPECT_EQ(renderer->sceneTargetSize(), Vec2(kWidth, kHeight));
}

TEST_F(RenderPixels, CamerasDrawInDepthOrderWithinTheirViewportsAndMasks) {
    MeshRenderer& enemy = mesh("box", {0, 0, 5}, {1, 0, 0, 1}, Shading::Unlit, {8, 8, 1});
    enemy.object().setLayer(8);
    // A second camera over the right half, drawn after the main one, clearing depth only.
    SceneObject& o = world.createObject("Overlay");
    auto& overlay = o.addComponent<Camera>();
    overlay.depth = 1;
    overlay.viewportRect = {0.5f, 0, 0.5f, 1};
    overlay.clearFlags = ClearFlags::SolidColor;
    overlay.backgroundColor = {0, 0, 1, 1};
    // Every layer but 8, so this camera skips the box and its half shows its own blue; the left
    // half, outside its viewport, keeps the main camera's red.
    overlay.cullingMask = ~int(layers::mask(8));
    RgbaImage img = draw();
    EXPECT_TRUE(colorNear(img.pixel(kWidth / 4, kHeight / 2), {1, 0, 0, 1}));
    EXPECT_TRUE(colorNear(img.pixel(3 * kWidth / 4, kHeight / 2), {0, 0, 1, 1}));
    // -1 has every bit set, so layer 8 is drawn again and the box covers the blue.
    overlay.cullingMask = -1;
    EXPECT_TRUE(colorNear(draw().pixel(3 * kWidth / 4, kHeight / 2), {1, 0, 0, 1}));
}

TEST_F(RenderPixels, DestroyedAndDisabledRenderersAreNotDrawn) {
    MeshRenderer& a = mesh("box", {0, 0, 5}, {1, 0, 0, 1});
    a.setEnabled(false);
    EXPECT_TRUE(colorNear(at(draw(), *cam, {0, 0, 5}), kBackground));
    // Enabled again first, so that the background seen next comes from destroying the object and
    // not from the earlier switch.
    a.setEnabled(true);
    world.destroy(a.object());  // takes effect before this frame's rendering
    EXPECT_TRUE(colorNear(at(draw(), *cam, {0, 0, 5}), kBackground));
}

TEST_F(RenderPixels, OwnMaterialCopyChangesOneObjectOnly) {
    auto shared = makeMaterial("Shared", {0, 1, 0, 1}, Shading::Unlit);
    world.assets().add<Material>("Shared", shared);
    MeshRenderer& a = mesh("box", {-1, 0, 5}, {}, Shading::Unlit);
    MeshRenderer& b = mesh("box", {1, 0, 5}, {}, Shading::Unlit);
    // mesh() has already coloured each box through setColor; from here both use the one green
    // material instead.
    a.setMaterial(world.assets().find<Material>("Shared"));
    b.setMaterial(world.assets().find<Material>("Shared"));
    // Must give `a` a copy of its own: written into the shared material, the change would turn `b`
    // magenta too.
    a.setColor({1, 0, 1, 1});
    RgbaImage img = draw();
    EXPECT_TRUE(colorNear(at(img, *cam, {-1, 0, 4.5f}), {1, 0, 1, 1}));
    EXPECT_TRUE(colorNear(at(img, *cam, {1, 0, 4.5f}), {0, 1, 0, 1}));
}

TEST_F(RenderPixels, ContactShadowDarkensTheGroundUnderAnObject) {
    cam->transform().setPosition({0, 3, -2});
    cam->transform().lookAt({0, 0, 4});
    // Unlit, so the ground keeps its 0.9 wherever nothing darkens it and any drop in brightness
    // comes from the contact shadow. The two balls mirror each other across the camera's axis,
    // which makes their samples comparable.
    mesh("plane", {0, 0, 4}, {0.9f, 0.9f, 0.9f, 1}, Shading::Unlit, {20, 1, 20});
    MeshRenderer& ball = mesh("sphere", {-1.5f, 0.6f, 4}, {1, 0, 0, 1});
    ball.contactShadow = true;
    mesh("sphere", {1.5f, 0.6f, 4}, {1, 0, 0, 1});  // no shadow
    RgbaImage img = draw();
    // Just in front of each ball on the ground.
    float under = test::brightness(at(img, *cam, {-1.5f, 0, 3.65f}));
    float bare = test::brightness(at(img, *cam, {1.5f, 0, 3.65f}));
    EXPECT_LT(under, bare - 0.05f);
    EXPECT_NEAR(bare, 0.9f, 0.02f);
}

// Pixels neither the background nor the box: the blended samples along its slanted edges.
int edgePixels(const RgbaImage& img, Color box) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            Color c = img.pixel(x, y);
            // White is left out as well because the test below draws a white bar, whose pixels
            // would otherwise count as blended edges.
            n += !test::colorNear(c, kBackground, 0.03f) && !colorNear(c, box, 0.03f) &&
                 !colorNear(c, {1, 1, 1, 1}, 0.03f);
        }
    return n;
}

TEST_F(RenderPixels, MsaaStepsKeepTheSceneAndDrawOverlaysAtFullResolutionWhileCapturesKeepTheirSamples) {
    const Color red{1, 0, 0, 1};
    MeshRenderer& box = mesh("box", {0, 0, 5}, red, Shading::Unlit, {2, 2, 1});
    // Turned about the viewing axis, so the edges cross pixels at a slant; upright edges could
    // fall between pixels and leave nothing to blend even with multisampling.
    box.object().transform().setLocalEulerAngles({0, 0, 30});
    RectOverlay bar(1, {10, 10, 1, 100}, {1, 1, 1, 1});  // one pixel wide: any scaling would smear it
    RenderScene::of(world).screenOverlays.add(&bar);
    // Also the ceiling for setMsaa: the request for 8 at the end must come back as 4.
    renderer->settings().msaaSamples = 4;
    struct Step {
        int samples;
        float scale;
        bool blendedEdges;
    } steps[] = {{4, 1, true}, {2, 1, true}, {1, 1, false}, {4, 0.5f, true}};
    for (const Step& s : steps) {
        renderer->setMsaa(s.samples);
        renderer->setRenderScale(s.scale);
        RgbaImage img = draw();
        EXPECT_EQ(renderer->msaa(), s.samples);
        EXPECT_TRUE(colorNear(at(img, *cam, {0, 0, 4.5f}), red)) << s.samples;
        EXPECT_TRUE(colorNear(img.pixel(5, 60), kBackground)) << s.samples;
        // The bar fills column 10 alone, so its neighbour at 11 must be pure background. This
        // holds in the half-scale step too, where an overlay drawn with the scene would spread
        // when scaled up.
        EXPECT_TRUE(colorNear(img.pixel(10, 60), {1, 1, 1, 1})) << s.samples;
        EXPECT_TRUE(colorNear(img.pixel(11, 60), kBackground)) << s.samples;
        EXPECT_EQ(edgePixels(img, red) > 0, s.blendedEdges) << s.samples;
    }
    // Frames without multisampling; a capture still has it.
    renderer->setMsaa(1);
    // Full scale again, since scaling up from half size blends edges by itself and would spoil the
    // count of zero.
    renderer->setRenderScale(1);
    EXPECT_EQ(edgePixels(draw(), red), 0);
    EXPECT_GT(edgePixels(renderer->capture(world), red), 0);
    // Never above the settings' count.
    renderer->setMsaa(8);
    EXPECT_EQ(renderer->msaa(), 4);
    RenderScene::of(world).screenOverlays.remove(&bar);
}

// The shaders are checked when something first needs them: a renderer asked nothing before its
// first frame (the browser's, whose frames wait for the compiler instead) still draws, and the
// sample count it reports first is the one it reports once checked.
class RenderFirstUse : public test::WorldTest {};

// Built on WorldTest because RenderTest's setup calls ok() before any frame, and this test needs
// the first frame to come before that question.
TEST_F(RenderFirstUse, DrawsAndKnowsItsSamplesWithoutBeingCheckedFirst) {
    std::string error;
    RenderSystem* renderer = addHeadlessRenderer(world, 32, 24, &error);
    if (!renderer) GTEST_SKIP() << "no headless GL: " << error;
    EXPECT_TRUE(renderer->ready());  // a desktop driver is waited for, never polled
    // Read before the first frame and compared again after ok(), so a count that changes once the
    // shaders are checked fails the test.
    const int samples = renderer->msaa();
    SceneObject& camera = world.createObject("MainCamera");
    camera.setTag("MainCamera");
    camera.addComponent<Camera>().backgroundColor = kBackground;
    SceneObject& box = world.createObject("box");
    box.transform().setPosition({0, 0, 3});
    auto& r = box.addComponent<MeshRenderer>();
    r.mesh.shape = "box";
    r.setColor({1, 0, 0, 1});
    r.materialInstance().shading = Shading::Unlit;
    frame();
    RgbaImage img = renderer->readPixels();
    ASSERT_FALSE(img.empty());
    // The unit box at z 3 reaches about 4 pixels from the centre of this 32 x 24 frame, so the
    // centre is red and the corner stays background.
    EXPECT_TRUE(colorNear(img.pixel(16, 12), {1, 0, 0, 1}));
    EXPECT_TRUE(colorNear(img.pixel(0, 0), kBackground));
    EXPECT_TRUE(renderer->ok());
    EXPECT_EQ(renderer->msaa(), samples);
}

}  // namespace
}  // namespace yoink
