/*
 * Checks the camera mapping between world space and screen pixels, first as plain functions over a
 * CameraView, then through Camera components living in a world. The plain tests take their views
 * from a shared table, so perspective, orthographic and offset viewports go through the same
 * assertions. The component tests add what a world brings: lookup by tag, draw order by depth, a
 * viewport given as fractions of the screen, and a pose read from the object's transform. Screen
 * points carry pixels in x and y, and the distance ahead of the camera in z.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "world_fixture.h"

namespace yoink {
namespace {

void expectNear(Vec3 a, Vec3 b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

struct ViewCase {
    const char* name;
    Projection projection;
    Vec3 position;
    Vec3 euler;
    // Pixels as x, y, width, height: the side viewport {400, 0, 400, 600} covers x from 400 to
    // 800.
    Vec4 pixelRect;
};

const ViewCase kViews[] = {
    {"perspective at origin", Projection::Perspective, {0, 0, 0}, {0, 0, 0}, {0, 0, 1280, 720}},
    {"perspective turned and moved", Projection::Perspective, {3, 5, -10}, {20, -35, 5}, {0, 0, 1280, 720}},
    {"perspective letterboxed", Projection::Perspective, {0, 2, -4}, {10, 0, 0}, {0, 656.25f, 1080, 607.5f}},
    {"orthographic", Projection::Orthographic, {1, 2, -6}, {0, 30, 0}, {0, 0, 800, 600}},
    {"orthographic in a side viewport", Projection::Orthographic, {0, 0, -5}, {0, 0, 0}, {400, 0, 400, 600}},
};

// Fields that a case does not list, such as orthographicSize, keep their CameraView defaults.
CameraView viewOf(const ViewCase& c) {
    CameraView v;
    v.projection = c.projection;
    v.position = c.position;
    v.rotation = eulerToQuat(c.euler);
    v.pixelRect = c.pixelRect;
    return v;
}

TEST(CameraMath, ScreenToWorldAndBackRoundTrips) {
    // Distances here are above zero because in perspective every pixel at distance 0 falls on the
    // camera's own position and could not be mapped back. Some points lie outside the smaller
    // viewports, so the mapping has to extend past the rect without clamping.
    const Vec3 points[] = {{640, 360, 10}, {0, 0, 2}, {1279, 719, 35}, {100, 600, 0.5f}, {900, 50, 300}};
    for (const ViewCase& c : kViews) {
        CameraView v = viewOf(c);
        for (Vec3 p : points) {
            Vec3 world = screenToWorldPoint(v, p);
            expectNear(worldToScreenPoint(v, world), p, 0.02f, c.name);
        }
    }
}

TEST(CameraMath, RayPassesThroughTheScreenPoint) {
    const Vec3 points[] = {{640, 360, 0}, {10, 700, 0}, {1200, 20, 0}};
    for (const ViewCase& c : kViews) {
        CameraView v = viewOf(c);
        for (Vec3 p : points) {
            Ray ray = screenPointToRay(v, p);
            EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f) << c.name;
            // Two distances pin down the whole line: a ray with a wrong origin or direction could
            // still cross the right pixel at one of them.
            for (float t : {1.0f, 20.0f}) {
                // Only x and y are compared, since z follows t: off the centre axis in
                // perspective, a point 20 units along the ray is less than 20 units ahead of the
                // camera.
                Vec3 s = worldToScreenPoint(v, ray.point(t));
                EXPECT_NEAR(s.x, p.x, 0.05f) << c.name;
                EXPECT_NEAR(s.y, p.y, 0.05f) << c.name;
            }
        }
    }
}

TEST(CameraMath, LeftHandedScreenAxes) {
    // Looking down +z: +x is to the right of centre, +y above, and z is the distance ahead.
    CameraView v;
    v.pixelRect = {0, 0, 1280, 720};
    Vec3 right = worldToScreenPoint(v, {1, 0, 10}), up = worldToScreenPoint(v, {0, 1, 10});
    EXPECT_GT(right.x, 640);
    EXPECT_NEAR(right.y, 360, 1e-3f);
    EXPECT_GT(up.y, 360);
    // The distance is measured along the view axis, not in a straight line: (1, 0, 10) is about
    // 10.05 units away yet reports 10.
    EXPECT_NEAR(right.z, 10, 1e-4f);
    expectNear(screenPointToRay(v, {640, 360, 0}).direction, vec3::forward, 1e-5f, "centre ray");
    // A point behind the camera reports a negative distance.
    EXPECT_LT(worldToScreenPoint(v, {0, 0, -3}).z, 0);
}

TEST(CameraMath, OrthographicSizeIsHalfTheViewHeight) {
    CameraView v;
    v.projection = Projection::Orthographic;
    v.orthographicSize = 4;
    v.pixelRect = {0, 0, 800, 400};
    // Half height 4 means 8 units over 400 pixels, or 50 pixels per unit. The 800 pixel width is
    // then 16 units, which puts the corners at x = 8 and -8.
    expectNear(screenToWorldPoint(v, {800, 400, 10}), {8, 4, 10}, 1e-4f, "top right");
    expectNear(screenToWorldPoint(v, {0, 0, 10}), {-8, -4, 10}, 1e-4f, "bottom left");
}

class CameraComponentTest : public test::WorldTest {
protected:
    Camera& camera(const char* name, const char* tag, float depth) {
        SceneObject& o = world.createObject(name);
        o.setTag(tag);
        auto& c = o.addComponent<Camera>();
        c.depth = depth;
        return c;
    }
};

TEST_F(CameraComponentTest, FindsCamerasByTagAndOrdersThemByDepth) {
    // Created in the order 5, 0, -1, so the expected order -1, 0, 5 can't come from creation
    // order.
    Camera& ui = camera("UI", "UICamera", 5);
    Camera& main = camera("Main", "MainCamera", 0);
    Camera& back = camera("Back", "Untagged", -1);
    EXPECT_EQ(Camera::main(world), &main);
    EXPECT_EQ(Camera::withTag(world, "UICamera"), &ui);
    EXPECT_EQ(Camera::allInOrder(world), (std::vector<Camera*>{&back, &main, &ui}));
    // Disabled or inactive cameras are neither found nor drawn.
    main.setEnabled(false);
    // The main camera was switched off as a component, this one through its object; lookup and
    // ordering must respect both.
    ui.object().setActive(false);
    EXPECT_EQ(Camera::main(world), nullptr);
    EXPECT_EQ(Camera::withTag(world, "UICamera"), nullptr);
    EXPECT_EQ(Camera::allInOrder(world), (std::vector<Camera*>{&back}));
}

TEST_F(CameraComponentTest, ViewportRectFollowsTheScreen) {
    // A 16:9 band centred on a tall phone screen, as a forced aspect ratio sets it.
    Screen::of(world).setSize(1080, 1920);
    Camera& c = camera("Main", "MainCamera", 0);
    // The height fraction is 1080 * 9 / 16 = 607.5 pixels over 1920, and half of what remains goes
    // below the band: 0.341796875 * 1920 = 656.25.
    c.viewportRect = {0, (1 - 0.31640625f) / 2, 1, 0.31640625f};
    Vec4 r = c.pixelRect();
    EXPECT_NEAR(r.y, 656.25f, 1e-3f);
    EXPECT_NEAR(r.w, 607.5f, 1e-3f);
    EXPECT_NEAR(c.aspect(), 16.0f / 9.0f, 1e-4f);
    // The band's centre looks straight ahead; the screen centre is the band's centre too.
    expectNear(c.screenPointToRay({540, 960, 0}).direction, vec3::forward, 1e-4f, "band centre");
    expectNear(c.viewportToWorldPoint({0.5f, 0.5f, 7}), {0, 0, 7}, 1e-4f, "viewport centre");
}

TEST_F(CameraComponentTest, FollowsItsTransform) {
    Camera& c = camera("Main", "MainCamera", 0);
    c.transform().setPosition({0, 10, 0});
    // A pitch of 90 degrees turns forward from +z to -y, so from y = 10 a point 10 units ahead
    // lands on the origin.
    c.transform().setEulerAngles({90, 0, 0});  // looking straight down
    // Read from the world's screen, so the test holds for whatever size the fixture starts with.
    Vec2 centre = Screen::of(world).size() * 0.5f;
    expectNear(c.screenToWorldPoint({centre.x, centre.y, 10}), {0, 0, 0}, 1e-4f, "ground under the camera");
    Vec3 s = c.worldToScreenPoint({0, 0, 1});  // +z is up the screen when looking down
    EXPECT_GT(s.y, centre.y);
}

}  // namespace
}  // namespace yoink
