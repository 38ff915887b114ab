// Ray casts (first hit, all hits, masks, distances), sphere overlaps, pointer picks.
#include "physics_fixture.h"

namespace yoink::test {
namespace {

constexpr int kEnemy = 8;  // any layer but the engine's own

class QueryTest : public PhysicsTest {
protected:
    // Three unit boxes along +x at 3, 6 and 9; the middle one dynamic, on a layer of its own.
    SceneObject* near_ = nullptr;
    SceneObject* middle_ = nullptr;
    SceneObject* far_ = nullptr;
    void SetUp() override {
        near_ = &box({3, 0, 0}, {1, 1, 1}, 0, "Near");
        middle_ = &box({6, 0, 0}, {1, 1, 1}, 1, "Middle");
        // Without gravity the dynamic box keeps its place on the ray's line even if the world is
        // stepped.
        rb(*middle_).setUseGravity(false);
        middle_->setLayer(kEnemy);
        far_ = &box({9, 0, 0}, {1, 1, 1}, 0, "Far");
    }
};

TEST_F(QueryTest, FirstHitIsTheNearestWithItsPointNormalAndOwners) {
    auto hit = physics.raycast({0, 0, 0}, {2, 0, 0});  // the direction need not be unit length
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object.get(), near_);
    EXPECT_EQ(hit->collider.get(), near_->getComponent<Collider>());
    // The near box was built with mass 0 and so has no Rigidbody to report.
    EXPECT_FALSE(hit->rigidbody);
    // Distance is in world units, not in multiples of the direction: the face is at 3 - 0.5 = 2.5,
    // while counting lengths of {2, 0, 0} would give 1.25.
    EXPECT_NEAR(hit->distance, 2.5f, 1e-4f);
    EXPECT_NEAR(hit->point.x, 2.5f, 1e-4f);
    EXPECT_NEAR(hit->normal.x, -1, 1e-4f);

    // From x = 12 the first face met is the far box's right one at 9.5, and its normal points back
    // towards the ray's origin, hence +1.
    auto fromBehind = physics.raycast({12, 0, 0}, vec3::left);
    ASSERT_TRUE(fromBehind);
    EXPECT_EQ(fromBehind->object.get(), far_);
    EXPECT_NEAR(fromBehind->normal.x, 1, 1e-4f);
}

TEST_F(QueryTest, AllHitsComeNearestFirstWithinTheMaximumDistance) {
    auto all = physics.raycastAll({0, 0, 0}, vec3::right);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].object.get(), near_);
    EXPECT_EQ(all[1].object.get(), middle_);
    EXPECT_EQ(all[1].rigidbody.get(), &rb(*middle_));
    EXPECT_EQ(all[2].object.get(), far_);
    EXPECT_NEAR(all[2].distance, 8.5f, 1e-4f);

    // The middle box is entered at 5.5, so a limit of 5.6 still takes it in and 5.4 leaves only
    // the near one; 2.4 ends just short of the first face at 2.5.
    EXPECT_EQ(physics.raycastAll({0, 0, 0}, vec3::right, 5.6f).size(), 2u);
    EXPECT_EQ(physics.raycastAll({0, 0, 0}, vec3::right, 5.4f).size(), 1u);
    EXPECT_FALSE(physics.raycast({0, 0, 0}, vec3::right, 2.4f));
}

TEST_F(QueryTest, MasksSkipLayersAndTheDefaultSkipsIgnoreRaycast) {
    std::uint32_t enemiesOnly = layers::mask(kEnemy);
    auto hit = physics.raycast({0, 0, 0}, vec3::right, 100, enemiesOnly);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object.get(), middle_);
    // The inverted mask takes every layer but kEnemy, which leaves the near and far boxes.
    EXPECT_EQ(physics.raycastAll({0, 0, 0}, vec3::right, 100, ~enemiesOnly).size(), 2u);

    near_->setLayer(layers::kIgnoreRaycast);
    hit = physics.raycast({0, 0, 0}, vec3::right);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object.get(), middle_);
    // An explicit kAll replaces the default mask, so the near box is found again although its
    // layer has not changed.
    EXPECT_EQ(physics.raycast({0, 0, 0}, vec3::right, 100, layers::kAll)->object.get(), near_);
}

TEST_F(QueryTest, TriggersAreSkippedUnlessAskedForAndPicksSeeThem) {
    // The zone spans x = 0.75 to 1.25, ahead of the near box, so it would be the first hit in any
    // cast that counted triggers.
    SceneObject& zone = box({1, 0, 0}, {0.5f, 0.5f, 0.5f}, 0, "Zone");
    zone.getComponent<Collider>()->setTrigger(true);
    EXPECT_EQ(physics.raycast({0, 0, 0}, vec3::right)->object.get(), near_);
    EXPECT_EQ(physics.raycast({0, 0, 0}, vec3::right, 100, kDefaultRaycastLayers, QueryTriggers::Collide)->object.get(),
              &zone);
    // A pick takes no trigger option and still returns the trigger.
    EXPECT_EQ(physics.pickCollider({0, 0, 0}, vec3::right).get(), zone.getComponent<Collider>());
}

TEST_F(QueryTest, ARayStartingInsideAColliderDoesNotReportIt) {
    // The ray starts at the centre of the near box, so only the middle and far boxes remain.
    auto all = physics.raycastAll({3, 0, 0}, vec3::right);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].object.get(), middle_);
    // Nor does it hide what lies beyond from the first-hit cast (a camera inside a body).
    ball({0, 0, 0}, 0.5f, true, "Around");
    // The last two origins lie inside the ball, the third about 0.32 from its centre against a
    // radius of 0.5, and must see the near box beyond it. The first lies inside the near box and
    // must see the middle one.
    for (Vec3 from : {Vec3{3, 0, 0}, Vec3{0, 0, 0}, Vec3{0.3f, 0.1f, 0}}) {
        auto hit = physics.raycast(from, vec3::right);
        ASSERT_TRUE(hit) << from.x;
        EXPECT_EQ(hit->object.get(), from.x > 1 ? middle_ : near_) << from.x;
    }
}

TEST_F(QueryTest, BadRaysAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(physics.raycast({nan, 0, 0}, vec3::right));
    EXPECT_TRUE(physics.raycastAll({0, 0, 0}, {0, nan, 0}).empty());
    // One line for the non-finite origin and one for the non-finite direction. The zero direction
    // comes after this count, so it is only required to miss.
    EXPECT_EQ(logs.count("non-finite"), 2);
    EXPECT_FALSE(physics.raycast({0, 0, 0}, vec3::zero));
}

struct OverlapCase {
    float gap;  // from the sphere's surface to the box's face; negative overlaps
    bool found;
};

class OverlapTest : public PhysicsTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlapTest, ASphereFindsWhatTouchesIt) {
    // Unit boxes on both sides of a radius-1 sphere at the origin, one static, one dynamic.
    float x = 1 + GetParam().gap + 0.5f;
    // x is the box's centre: radius 1, plus the gap, plus half the box's width. A gap of 0.01
    // gives 1.51 and a face at 1.01, just out of reach; -0.01 puts the face at 0.99, just inside.
    SceneObject& stat = box({x, 0, 0}, {1, 1, 1}, 0);
    SceneObject& dyn = box({-x, 0, 0}, {1, 1, 1}, 1);
    rb(dyn).setUseGravity(false);
    auto found = physics.overlapSphere({0, 0, 0}, 1);
    if (GetParam().found) {
        ASSERT_EQ(found.size(), 2u);
        // The order counts here: the static box, which is also the one created first, comes before
        // the dynamic one.
        EXPECT_EQ(found[0].get(), stat.getComponent<Collider>());
        EXPECT_EQ(found[1].get(), dyn.getComponent<Collider>());
    } else {
        EXPECT_TRUE(found.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Gaps, OverlapTest,
                         ::testing::Values(OverlapCase{-0.5f, true}, OverlapCase{-0.01f, true},
                                           OverlapCase{0.01f, false},
                                           OverlapCase{-3, true}));  // the box swallows the sphere

TEST_F(PhysicsTest, OverlapsReportEachColliderOfACompoundAndHonourMasks) {
    SceneObject& body = world.createObject("Body");
    body.addComponent<Rigidbody>().setUseGravity(false);
    // Spheres of radius 0.5 at -0.6 and 0.6 both reach to within 0.1 of the origin, so a query of
    // radius 0.2 touches each. They share one body but must be listed separately.
    for (float x : {-0.6f, 0.6f}) {
        SceneObject& part = world.createObject("Part", &body);
        part.transform().setLocalPosition({x, 0, 0});
        part.addComponent<SphereCollider>().setRadius(0.5f);
    }
    SceneObject& off = ball({0, 0, 3}, 0.5f, false);
    off.setLayer(kEnemy);
    // Its surface comes within 0.5 of the origin, so only its being disabled keeps it out of the
    // radius 3 results.
    SceneObject& disabled = ball({0, 0, -1}, 0.5f, false);
    disabled.getComponent<Collider>()->setEnabled(false);

    EXPECT_EQ(physics.overlapSphere({0, 0, 0}, 0.2f).size(), 2u);
    // The two parts and the ball at z = 3, whose surface starts at 2.5. Masking out that ball's
    // layer brings the count back to 2.
    EXPECT_EQ(physics.overlapSphere({0, 0, 0}, 3).size(), 3u);
    EXPECT_EQ(physics.overlapSphere({0, 0, 0}, 3, ~layers::mask(kEnemy)).size(), 2u);
}

}  // namespace
}  // namespace yoink::test
