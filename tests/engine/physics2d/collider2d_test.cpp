/*
 * Checks that 2D colliders answer point tests and rays from their object's current transform, and
 * that inactive objects and the ignore-raycast layer drop out of the queries over a whole world.
 */
#include "engine/physics2d/collider2d.h"

#include "engine/core/layers.h"
#include "world_fixture.h"

namespace yoink::test {
namespace {

using Collider2DTest = WorldTest;

TEST_F(Collider2DTest, PointTestsFollowTheObjectsPose) {
    auto& box = world.createObject("box");
    box.transform().setPosition({2, 0, 5});
    box.transform().setEulerAngles({0, 0, 90});
    box.transform().setLocalScale({2, 1, 1});
    box.addComponent<BoxCollider2D>().size = {1, 0.5f};  // 2 x 0.5 in the world, turned upright
    auto& circle = world.createObject("circle");
    circle.addComponent<CircleCollider2D>().radius = 1;
    struct Case {
        Vec2 point;
        bool inBox, inCircle;
    };
    // Turned upright, the box reaches 0.25 to each side of x = 2 and 1 up and down, so 2.2 is
    // inside and 2.3 is not. Its z of 5 plays no part. For the circle, (0.7, 0.7) is 0.99 from the
    // centre and (0.8, 0.8) is 1.13.
    for (auto [p, inBox, inCircle] :
         {Case{{2, 0.9f}, true, false}, Case{{2.3f, 0}, false, false}, Case{{2.2f, 0}, true, false},
          Case{{0.7f, 0.7f}, false, true}, Case{{0.8f, 0.8f}, false, false}}) {
        EXPECT_EQ(box.getComponent<BoxCollider2D>()->overlapPoint(p), inBox) << p.x << "," << p.y;
        EXPECT_EQ(circle.getComponent<CircleCollider2D>()->overlapPoint(p), inCircle) << p.x << "," << p.y;
    }
    // Only the circle covers the origin, as the box starts at x = 1.75; switching the circle off
    // must therefore leave nothing.
    EXPECT_TRUE(physics2d::anyOverlap(world, {0, 0}));
    circle.setActive(false);
    EXPECT_FALSE(physics2d::anyOverlap(world, {0, 0}));
}

TEST_F(Collider2DTest, RayTakesTheNearestAndSkipsIgnoreRaycast) {
    auto& near = world.createObject("near");
    near.transform().setPosition({0, 0, 2});
    near.addComponent<BoxCollider2D>();
    auto& far = world.createObject("far");
    far.transform().setPosition({0, 0, 8});
    far.addComponent<CircleCollider2D>();
    auto hit = physics2d::raycast(world, {0, 0, -10}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->object(), &near);
    // The flat shape is hit at its object's z: from -10 to 2 is 12, where far would give 18.
    EXPECT_FLOAT_EQ(hit->distance, 12);
    near.setLayer(layers::kIgnoreRaycast);
    hit = physics2d::raycast(world, {0, 0, -10}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->object(), &far);
    EXPECT_FALSE(physics2d::raycast(world, {0, 0, -10}, {0, 0, -1}));  // pointing away
    EXPECT_FALSE(physics2d::raycast(world, {5, 5, -10}, {0, 0, 1}));   // misses both
}

}  // namespace
}  // namespace yoink::test
