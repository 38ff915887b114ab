#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/shapes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "screens_fixture.h"
#include "ui/canvas_matched_camera.h"
#include "ui/force_aspect_ratio.h"
#include "ui/no_scale.h"
#include "ui/portrait_layout.h"
#include "ui/pulse.h"
#include "ui/screen_anchor.h"

namespace yoink::test {
namespace {

// Marks a side that is not set. It has to differ from zero, because a distance of 0 is a real
// setting that puts the object right on the edge.
constexpr float kOff = ScreenAnchor::kOff;

class ScreenFitTest : public ScreensTest {
protected:
    // Null until uiCamera() has run, so a test that reads it must call that first. The world owns
    // the camera.
    Camera* ui = nullptr;

    // An orthographic UI camera at the origin's height showing 16 units top to bottom.
    void uiCamera() {
        auto& obj = world.createObject("UICamera");
        obj.setTag("UICamera");
        ui = &obj.addComponent<Camera>();
        ui->projection = Projection::Orthographic;
        // The orthographic size is half the visible height: 8 puts the top edge at y = 8 and the
        // bottom edge at y = -8.
        ui->orthographicSize = 8;
        obj.transform().setPosition({0, 0, -10});
    }
};

TEST_F(ScreenFitTest, AnchorsPinToTheViewEdgesOnLandscapeAndPortraitScreens) {
    struct Case {
        float top, bottom, left, right, verticalCenter;
        // Expected x and y on a 1280 x 720 screen (half width 8 * 16/9) and on 720 x 1280
        // (half width 4.5); the object starts at (0.5, 0.25).
        Vec2 landscape, portrait;
    };
    // Half the visible width is the half height times width over height: 8 * 1280 / 720 is about
    // 14.22 and 8 * 720 / 1280 is 4.5.
    const float wide = 8 * 1280.0f / 720.0f, narrow = 8 * 720.0f / 1280.0f;
    // Top and bottom are distances inwards from their edge: top 1 gives 8 - 1 = 7, bottom 2 gives
    // -8 + 2 = -6. The vertical centre is measured down from y = 4, so 4.6 gives -0.6. An axis
    // with no side set keeps its starting coordinate.
    const Case cases[] = {
        {kOff, kOff, kOff, kOff, kOff, {0.5f, 0.25f}, {0.5f, 0.25f}},
        {1, kOff, kOff, kOff, kOff, {0.5f, 7}, {0.5f, 7}},
        {kOff, 2, kOff, kOff, kOff, {0.5f, -6}, {0.5f, -6}},
        {1, 2, kOff, kOff, kOff, {0.5f, 7}, {0.5f, 7}},  // top wins
        {kOff, kOff, 1, kOff, kOff, {-wide + 1, 0.25f}, {-narrow + 1, 0.25f}},
        {kOff, kOff, kOff, 1.5f, kOff, {wide - 1.5f, 0.25f}, {narrow - 1.5f, 0.25f}},
        {kOff, kOff, 1, 1.5f, kOff, {-wide + 1, 0.25f}, {-narrow + 1, 0.25f}},  // left wins
        {kOff, kOff, kOff, kOff, 4.6f, {0.5f, 4 - 4.6f}, {0.5f, 4 - 4.6f}},
        {1, kOff, kOff, kOff, 4.6f, {0.5f, 7}, {0.5f, 7}},  // an edge overrides it
        {0, 0, 0, 0, kOff, {-wide, 8}, {-narrow, 8}},       // zero is a distance
    };
    uiCamera();
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
        Screen::of(world).setSize(w, h);
        for (const Case& c : cases) {
            // A fresh anchor for each case, so a position or side left by the previous case cannot
            // hide a wrong result.
            auto& anchor = widget<ScreenAnchor>("Anchored");
            anchor.transform().setPosition({0.5f, 0.25f, 0});
            anchor.top = c.top, anchor.bottom = c.bottom, anchor.left = c.left, anchor.right = c.right;
            anchor.verticalCenter = c.verticalCenter;
            frame();
            Vec2 want = w > h ? c.landscape : c.portrait;
            Vec3 p = anchor.transform().position();
            EXPECT_NEAR(p.x, want.x, 1e-4f) << w << "x" << h << " top " << c.top << " left " << c.left;
            EXPECT_NEAR(p.y, want.y, 1e-4f) << w << "x" << h << " top " << c.top << " vc " << c.verticalCenter;
            // Anchoring works in x and y; the depth has to come through untouched.
            EXPECT_FLOAT_EQ(p.z, 0);
            world.destroy(anchor.object());
        }
    }
}

TEST_F(ScreenFitTest, AnAnchorFollowsTheScreenAndCanFaceItsCamera) {
    uiCamera();
    auto& anchor = widget<ScreenAnchor>("Anchored");
    anchor.right = 1;
    anchor.lookAtCamera = true;
    anchor.transform().setPosition({0, 0, 0});
    // This frame places the anchor at the starting screen size. Without it the test would pass
    // even if the anchor read the screen just once.
    frame();
    Screen::of(world).setSize(720, 1280);
    frame();
    EXPECT_NEAR(anchor.transform().position().x, 4.5f - 1, 1e-4f);
    // Both vectors have length 1, so their dot product reaches 1 only when the anchor's forward
    // axis points straight at the camera.
    Vec3 toCamera = glm::normalize(ui->transform().position() - anchor.transform().position());
    EXPECT_NEAR(glm::dot(anchor.transform().forward(), toCamera), 1, 1e-4f);
}

TEST(ForceAspectRatioViewports, BarsWhereTheScreenIsNot16By9) {
    struct Case {
        float w, h;
        Vec4 viewport;
    };
    // Viewports are x, y, width and height as fractions of the screen. On 1080 x 1920 a 16:9
    // picture is 1080 * 9 / 16 = 607.5 pixels high, and 607.5 / 1920 = 0.31640625, with the rest
    // split between two equal bars. On 2560 x 1080 it is 1920 wide: 1920 / 2560 = 0.75, leaving
    // 0.125 on either side.
    for (auto c : {Case{1920, 1080, {0, 0, 1, 1}}, Case{1080, 1920, {0, (1 - 0.31640625f) / 2, 1, 0.31640625f}},
                   Case{2560, 1080, {0.125f, 0, 0.75f, 1}}, Case{1280, 960, {0, 0.125f, 1, 0.75f}}}) {
        Vec4 v = ForceAspectRatio::viewportFor(c.w, c.h);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(v[i], c.viewport[i], 1e-5f) << c.w << "x" << c.h << " [" << i << "]";
    }
}

TEST_F(ScreenFitTest, ForceAspectRatioSetsItsCamerasViewportOnce) {
    Screen::of(world).setSize(1080, 1920);
    auto& cam = widget<Camera>("Cam");
    cam.object().addComponent<ForceAspectRatio>();
    frame();
    // The w here is the fourth component of the rect, its height, and not the width.
    EXPECT_NEAR(cam.viewportRect.w, 0.31640625f, 1e-6f);
    Screen::of(world).setSize(1920, 1080);
    frame();
    EXPECT_NEAR(cam.viewportRect.w, 0.31640625f, 1e-6f);  // not followed
}

TEST_F(ScreenFitTest, NoScaleKeepsTheApparentSize) {
    auto& camObj = world.createObject("Main Camera");
    camObj.setTag("MainCamera");
    auto& cam = camObj.addComponent<Camera>();
    // The orthographic widget's scale is the camera's size over 10: 5 gives 0.5 and later 8 gives
    // 0.8. The perspective widget's scale is its distance over 10: 20 gives 2 and 5 gives 0.5.
    // Both change after the first frame, so the scales must be recomputed while running.
    cam.orthographicSize = 5;
    auto& ortho = widget<NoScaleOrthographic>("Ortho");
    auto& persp = widget<NoScalePerspective>("Persp");
    persp.transform().setPosition({0, 0, 20});
    frame();
    EXPECT_NEAR(ortho.transform().localScale().x, 0.5f, 1e-6f);
    EXPECT_NEAR(persp.transform().localScale().y, 2, 1e-5f);
    cam.orthographicSize = 8;
    persp.transform().setPosition({0, 0, 5});
    frame();
    EXPECT_NEAR(ortho.transform().localScale().z, 0.8f, 1e-6f);
    EXPECT_NEAR(persp.transform().localScale().x, 0.5f, 1e-5f);
}

// A world unit of the UI camera keeps the screen size of 45 canvas units (720 / 16 at the
// reference), whatever the screen's shape; at 16:9 the authored size stays.
TEST_F(ScreenFitTest, TheUiCameraScalesWithTheCanvas) {
    uiCamera();
    auto& fit = ui->object().addComponent<CanvasMatchedCamera>();
    EXPECT_FLOAT_EQ(fit.referenceSize, 8);
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{1080, 1920}, std::pair{1080, 2520},
                        std::pair{1536, 2048}, std::pair{2560, 1080}}) {
        Screen::of(world).setSize(w, h);
        frame();
        // The camera shows twice its size from top to bottom. At 1280 x 720 that is 720 / 16 = 45
        // pixels per unit with a canvas scale of 1; at 1920 x 1080 it is 67.5 with a scale of 1.5,
        // which is 45 again.
        const float pixelsPerWorldUnit = float(h) / (2 * ui->orthographicSize);
        const float pixelsPerCanvasUnit = referenceScale({float(w), float(h)}, {1280, 720}, 0.5f);
        EXPECT_NEAR(pixelsPerWorldUnit / pixelsPerCanvasUnit, 45, 1e-3f) << w << "x" << h;
        // Cross-multiplied integers test for exactly 16:9 without rounding: 1280 * 9 and 720 * 16
        // are both 11520.
        if (w * 9 == h * 16) {
            EXPECT_FLOAT_EQ(ui->orthographicSize, 8) << w << "x" << h;
        }
    }
}

// Portrait values replace the authored ones while the screen is taller than wide and give
// them back when it turns; what they leave out, and what code changed meanwhile, stays.
TEST_F(ScreenFitTest, PortraitPlacementsSwitchWithTheScreenAndKeepTheRest) {
    uiCamera();
    auto& anchor = widget<ScreenAnchor>("Panel");
    anchor.top = 2, anchor.left = 1;
    auto& placement = anchor.object().addComponent<PortraitPlacement>();
    placement.top = 5;
    placement.scale = {0.5f, 0.5f, 0.5f};
    auto& panel = anchor.object().addComponent<Quad>();
    panel.size = {3, 5};
    placement.quadSize = {6, 2};
    frame();
    EXPECT_FLOAT_EQ(anchor.top, 2);
    anchor.verticalCenter = 4.6f;  // a start screen lifting its shop button
    Screen::of(world).setSize(720, 1280);
    frame();
    EXPECT_FLOAT_EQ(anchor.top, 5);
    EXPECT_FLOAT_EQ(anchor.left, 1);
    EXPECT_FLOAT_EQ(anchor.verticalCenter, 4.6f);
    EXPECT_FLOAT_EQ(anchor.transform().localScale().y, 0.5f);
    EXPECT_EQ(panel.size, Vec2(6, 2));
    frame();
    EXPECT_NEAR(anchor.transform().position().y, 8 - 5, 1e-4f);  // the anchor used it
    Screen::of(world).setSize(1280, 720);
    frame();
    EXPECT_FLOAT_EQ(anchor.top, 2);
    EXPECT_FLOAT_EQ(anchor.verticalCenter, 4.6f);
    EXPECT_FLOAT_EQ(anchor.transform().localScale().x, 1);
    EXPECT_EQ(panel.size, Vec2(3, 5));

    // Begun on a portrait screen: a canvas rect, only the values given.
    Screen::of(world).setSize(720, 1280);
    auto& rt = widget<RectTransform>("Hint");
    rt.pivot = {0.5f, 0};
    rt.anchoredPosition = {0, 110};
    rt.sizeDelta = {820, 92};
    auto& rect = rt.object().addComponent<PortraitRect>();
    rect.anchorMin = {0, 0}, rect.anchorMax = {1, 0}, rect.sizeDelta = {-40, 92};
    frame();
    EXPECT_EQ(rt.anchorMax, Vec2(1, 0));
    EXPECT_EQ(rt.sizeDelta, Vec2(-40, 92));
    EXPECT_EQ(rt.pivot, Vec2(0.5f, 0));
    EXPECT_EQ(rt.anchoredPosition, Vec2(0, 110));
    Screen::of(world).setSize(1280, 720);
    frame();
    EXPECT_EQ(rt.anchorMin, Vec2(0.5f, 0.5f));
    EXPECT_EQ(rt.sizeDelta, Vec2(820, 92));
}

// A placement with tall-screen values: a 3:4 tablet gets `scale` and `top`, a 9:19.5 phone the
// tall ones, a 9:16 phone values in proportion; a resize within portrait follows, and landscape
// gets the authored values back.
TEST_F(ScreenFitTest, APortraitPlacementGrowsWithTheScreensTallness) {
    uiCamera();
    auto& anchor = widget<ScreenAnchor>("Preview");
    anchor.top = 2;
    auto& placement = anchor.object().addComponent<PortraitPlacement>();
    placement.scale = Vec3(0.4f), placement.tallScale = Vec3(0.8f);
    placement.top = 5, placement.tallTop = 9;
    struct Size {
        int w, h;
        float scale, top;
    };
    const float k916 = (16.0f / 9 - 4.0f / 3) / (19.5f / 9 - 4.0f / 3);
    for (Size s : {Size{768, 1024, 0.4f, 5}, Size{720, 1560, 0.8f, 9},
                   Size{720, 1280, 0.4f + 0.4f * k916, 5 + 4 * k916}, Size{600, 2000, 0.8f, 9}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        Screen::of(world).setSize(s.w, s.h);
        frame();
        EXPECT_NEAR(anchor.transform().localScale().x, s.scale, 1e-5f);
        EXPECT_NEAR(anchor.top, s.top, 1e-5f);
    }
    Screen::of(world).setSize(1280, 720);
    frame();
    EXPECT_FLOAT_EQ(anchor.transform().localScale().x, 1);
    EXPECT_FLOAT_EQ(anchor.top, 2);
}

// A pulsing burst laid out smaller in portrait breathes around its portrait scale, not the
// landscape one it had when it began (the shop's burst covered the title above it), and around
// the landscape one again after a turn.
TEST_F(ScreenFitTest, APulseBreathesAroundTheScaleTheLayoutGivesIt) {
    Screen::of(world).setSize(720, 1280);
    auto& pulse = widget<Pulse>("Burst");
    pulse.amount = 0.1f;
    pulse.period = 0.5f;
    auto& placement = pulse.object().addComponent<PortraitPlacement>();
    placement.scale = {0.5f, 0.5f, 0.5f};
    const Transform& t = pulse.transform();
    auto breathesAround = [&](float scale) {
        float lo = 10, hi = 0;
        for (int i = 0; i < 40; ++i) {
            frame();
            lo = std::min(lo, t.localScale().x), hi = std::max(hi, t.localScale().x);
        }
        EXPECT_GE(lo, scale * 0.9f - 1e-3f);
        EXPECT_LE(hi, scale * 1.1f + 1e-3f);
        EXPECT_GT(hi - lo, scale * 0.05f) << "it still breathes";
    };
    breathesAround(0.5f);
    Screen::of(world).setSize(1280, 720);
    breathesAround(1);
}

}  // namespace
}  // namespace yoink::test
