/*
 * Checks the geometry of shapes, lines and trails without drawing anything. The fixture places a
 * component in front of a default camera view and tessellates it on the CPU, and the tests inspect
 * the positions and colours of the resulting vertices. Positions come out in world space, so an
 * object's place and rotation show in them. Each call to mesh() builds the geometry afresh, so a
 * test can change a property and compare again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/render/line_renderer.h"
#include "engine/render/shapes.h"
#include "world_fixture.h"

namespace yoink {
namespace {

constexpr float kPi = 3.14159265f;

class ShapesTest : public test::WorldTest {
protected:
    CameraView camera;  // at the origin looking down +z
    template <class T>
    T& shape() {
        SceneObject& o = world.createObject("Shape");
        o.transform().setPosition({0, 0, 5});
        return o.addComponent<T>();
    }
    // Starts from an empty mesh, so only this drawable's triangles are seen, even when a loop has
    // left earlier shapes in the world.
    ShapeMesh mesh(const Drawable& d) {
        ShapeMesh m;
        d.tessellate(m, camera);
        return m;
    }
};

TEST_F(ShapesTest, SectorsStayBetweenTheirAngles) {
    struct Case {
        DiscType type;
        float start, end;
        bool wholeCircle;
    };
    const Case cases[] = {
        {DiscType::Pie, 0, kPi / 2, false},  {DiscType::Arc, kPi / 2, kPi / 2 + 4.4f, false},
        {DiscType::Arc, 1.57f, 7.85f, true},  // a count-down at its start: a full turn
        {DiscType::Pie, kPi, 0, false},       // runs clockwise
        {DiscType::Disc, 0, 0.1f, true},      // whole shapes ignore the angles
        {DiscType::Ring, 0, 0.1f, true},
    };
    for (const Case& c : cases) {
        Disc& d = shape<Disc>();
        d.type = c.type;
        d.radius = 1;
        d.thickness = 0.2f;
        d.angRadiansStart = c.start;
        d.angRadiansEnd = c.end;
        ShapeMesh m = mesh(d);
        ASSERT_GT(m.triangleCount(), 0u);
        // The ends may come in either order: the pie from pi to 0 covers the same half circle as
        // one from 0 to pi.
        float lo = std::min(c.start, c.end), hi = std::max(c.start, c.end);
        float maxR = 0, minR = 10;
        for (const ShapeVertex& v : m.vertices) {
            Vec2 p{v.position.x, v.position.y};
            float r = glm::length(p);
            maxR = std::max(maxR, r);
            // The centre has no meaningful angle and would also spoil the inner radius, so it
            // counts only towards the maximum.
            if (r < 1e-4f) continue;  // a pie's centre
            minR = std::min(minR, r);
            if (c.wholeCircle) continue;
            // atan2 answers within -pi to pi, so whole turns are added until the angle is no
            // longer below the sector's start. For the arc from 1.57 to 5.97, a vertex at 5 reads
            // as -1.28 and becomes 5 again, which passes; one at 6.1 would stay above the end and
            // fail.
            float a = std::atan2(p.y, p.x);
            while (a < lo - 1e-3f) a += 2 * kPi;
            EXPECT_LE(a, hi + 1e-3f) << "disc type " << int(c.type);
        }
        const bool ring = c.type == DiscType::Ring || c.type == DiscType::Arc;
        // Thickness is centred on the radius: 1 + 0.2 / 2 = 1.1 outside and 0.9 inside. Filled
        // shapes end at the radius itself.
        EXPECT_NEAR(maxR, ring ? 1.1f : 1.0f, 1e-4f);
        if (ring) {
            EXPECT_NEAR(minR, 0.9f, 1e-4f);
        }
    }
}

TEST_F(ShapesTest, PolygonGradientRunsFromStartToEnd) {
    // How the level background takes its theme: bottom colour at the start, top at the end.
    auto& p = shape<RegularPolygon>();
    p.sides = 4;
    p.angle = kPi / 4;
    // Radius sqrt(2) with the eighth of a turn puts the corners at x and y of -1 or 1, matching
    // the gradient's ends.
    p.radius = std::sqrt(2.0f);
    p.fill = FillType::LinearGradient;
    p.fillColorStart = {1, 0, 0, 1};
    p.fillColorEnd = {0, 0, 1, 1};
    p.fillLinearStart = {0, -1, 0};
    p.fillLinearEnd = {0, 1, 0};
    for (const ShapeVertex& v : mesh(p).vertices) {
        // Turns y from -1..1 into 0..1: the bottom corners give t = 0, pure red, and the top ones
        // t = 1, pure blue.
        float t = (v.position.y + 1) / 2;
        EXPECT_NEAR(v.color.x, 1 - t, 1e-4f);
        EXPECT_NEAR(v.color.z, t, 1e-4f);
    }
}

TEST_F(ShapesTest, ShapeGroupTintsEveryShapeBelowIt) {
    SceneObject& marker = world.createObject("Marker");
    auto& group = marker.addComponent<ShapeGroup>();
    group.color = {1, 0, 0, 0.5f};
    SceneObject& child = world.createObject("Bang", &marker);
    auto& quad = child.addComponent<Quad>();
    quad.setColor({1, 1, 1, 1});
    // The group's colour multiplies the shape's own, so a white quad takes on exactly the tint,
    // alpha included.
    EXPECT_EQ(toColor(mesh(quad).vertices[0].color), (Color{1, 0, 0, 0.5f}));
    group.setEnabled(false);
    EXPECT_EQ(toColor(mesh(quad).vertices[0].color), (Color{1, 1, 1, 1}));
}

TEST_F(ShapesTest, LineEndsTakeTheirColoursAndWidth) {
    auto& line = shape<Line>();
    line.start = {0, 0, 0};
    line.end = {2, 0, 0};
    line.thickness = 0.5f;
    line.colorMode = ColorMode::Gradient;
    line.color = {1, 0, 0, 1};
    line.endColor = {0, 1, 0, 1};
    for (const ShapeVertex& v : mesh(line).vertices) {
        // Half the thickness of 0.5 lies on each side of the line's axis.
        EXPECT_NEAR(std::abs(v.position.y), 0.25f, 1e-4f);
        // The line runs from x 0 to 2, so x 1 separates the vertices of its two ends.
        EXPECT_EQ(toColor(v.color), v.position.x < 1 ? line.color : line.endColor);
    }
    // Laid flat in its plane a line can be edge-on to the camera; a billboard faces it.
    line.transform().setEulerAngles({90, 0, 0});
    // The quarter turn about x moves the width from y to z, leaving the line no height as the
    // camera sees it.
    for (const ShapeVertex& v : mesh(line).vertices) EXPECT_NEAR(v.position.y, 0, 1e-4f);
    line.geometry = LineGeometry::Billboard;
    for (const ShapeVertex& v : mesh(line).vertices) EXPECT_NEAR(std::abs(v.position.y), 0.25f, 0.02f);
}

TEST_F(ShapesTest, TrailDropsPointsOlderThanItsTime) {
    auto& trail = shape<TrailRenderer>();
    trail.time = 0.1f;
    trail.minVertexDistance = 0.05f;
    for (int i = 0; i < 10; ++i) {
        // Each step of 0.1 exceeds the minimum distance of 0.05, so every frame is far enough
        // along to leave a point.
        trail.transform().translate({0.1f, 0, 0}, Space::World);
        frame(0.02f);
    }
    // 0.1 s at 0.02 s a frame: the last five or six points remain.
    EXPECT_GE(trail.pointCount(), 5);
    EXPECT_LE(trail.pointCount(), 6);
    EXPECT_GT(mesh(trail).triangleCount(), 0u);
    trail.emitting = false;
    // With no new points, the old ones age out and the trail must become empty without leaving
    // triangles behind.
    frames(10);
    EXPECT_EQ(trail.pointCount(), 0);
    EXPECT_EQ(mesh(trail).triangleCount(), 0u);
}

TEST_F(ShapesTest, LineRendererDrawsThroughItsPoints) {
    auto& lr = shape<LineRenderer>();
    lr.setPositionCount(3);
    lr.setPosition(0, {0, 0, 5});
    lr.setPosition(1, {1, 0, 5});
    lr.setPosition(2, {1, 1, 5});
    lr.setPosition(7, {9, 9, 9});  // out of range: ignored
    EXPECT_EQ(lr.positionCount(), 3);
    // Three points make two segments of two triangles each.
    EXPECT_EQ(mesh(lr).triangleCount(), 4u);
    lr.useWorldSpace = false;  // now relative to the object at z 5
    // The points' own z of 5 is now added to the object's 5; before, they were taken as world
    // positions.
    for (const ShapeVertex& v : mesh(lr).vertices) EXPECT_NEAR(v.position.z, 10, 0.05f);  // within the width
}

}  // namespace
}  // namespace yoink
