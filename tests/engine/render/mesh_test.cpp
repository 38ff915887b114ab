/*
 * Tests mesh generation and the renderers that draw the results. The first group calls meshFor()
 * directly and checks size, winding, sharing, smoothing and shapes registered by name. The second
 * works in a world: renderers share a material until one changes its colour, instantiated copies
 * keep their settings, and skinned parts follow their bones. Results are read through bounds() and
 * gather(), which must agree with the current transforms, parts and materials even after edits.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"
#include "world_fixture.h"

namespace yoink {
namespace {

// The defaults describe a unit shape. Round shapes pass an empty size below because their bounds
// come from radius and height alone.
MeshShape shape(const char* kind, Vec3 size = {1, 1, 1}, float radius = 0.5f, float height = 1) {
    MeshShape s;
    s.shape = kind;
    s.size = size;
    s.radius = radius;
    s.height = height;
    return s;
}

struct ShapeCase {
    MeshShape shape;
    Vec3 min, max;
    Vec3 facing;  // zero: closed solid, every face points away from the centre
};

TEST(Meshes, BuiltInShapesHaveTheirSizeAndFaceOutward) {
    // Solids are centred on the origin, and height is the full extent: a capsule of height 2
    // reaches from -1 to 1 with its caps included. Disc and plane lie flat facing +y, with the
    // plane taking its depth from size.z, while the quad stands upright facing -z.
    const ShapeCase cases[] = {
        {shape("box", {2, 1, 0.5f}), {-1, -0.5f, -0.25f}, {1, 0.5f, 0.25f}, {}},
        {shape("sphere", {}, 0.5f), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {}},
        {shape("capsule", {}, 0.25f, 2), {-0.25f, -1, -0.25f}, {0.25f, 1, 0.25f}, {}},
        {shape("cylinder", {}, 0.5f, 3), {-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}, {}},
        {shape("cone", {}, 1, 2), {-1, -1, -1}, {1, 1, 1}, {}},
        {shape("disc", {}, 2), {-2, 0, -2}, {2, 0, 2}, {0, 1, 0}},
        {shape("quad", {3, 2, 1}), {-1.5f, -1, 0}, {1.5f, 1, 0}, {0, 0, -1}},
        {shape("plane", {4, 1, 6}), {-2, 0, -3}, {2, 0, 3}, {0, 1, 0}},
    };
    for (const ShapeCase& c : cases) {
        auto mesh = meshFor(c.shape);
        ASSERT_TRUE(mesh) << c.shape.shape;
        ASSERT_GT(mesh->triangleCount(), 0u);
        // Normals run parallel to positions, one per corner, so the same index reads both here and
        // in the smoothing test.
        ASSERT_EQ(mesh->positions.size(), mesh->normals.size());
        // Round shapes touch their bounds only at some segment counts; allow a sliver.
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(mesh->bounds.min[k], c.min[k], 0.02f) << c.shape.shape << " axis " << k;
            EXPECT_NEAR(mesh->bounds.max[k], c.max[k], 0.02f) << c.shape.shape << " axis " << k;
        }
        // Three consecutive positions make one triangle; there is no index list to go through.
        for (std::size_t i = 0; i < mesh->positions.size(); i += 3) {
            Vec3 centroid = (mesh->positions[i] + mesh->positions[i + 1] + mesh->positions[i + 2]) / 3.0f;
            // The centroid can stand in for the outward direction because the closed shapes are
            // convex and centred on the origin. Flat shapes pass through the origin, where that
            // test says nothing, so they give their facing explicitly.
            Vec3 outward = glm::length(c.facing) > 0 ? c.facing : centroid;
            // One corner is enough: these shapes are faceted, so the three corners of a triangle
            // share its normal.
            ASSERT_GT(glm::dot(mesh->normals[i], outward), 0) << c.shape.shape << " triangle " << i / 3;
        }
    }
}

TEST(Meshes, SameParametersShareOneMeshAndSmoothingSoftensNormals) {
    // Compares the returned handles, not the contents: equal parameters must give the very same
    // mesh.
    EXPECT_EQ(meshFor(shape("sphere")), meshFor(shape("sphere")));
    MeshShape smooth = shape("sphere");
    smooth.smooth = true;
    auto faceted = meshFor(shape("sphere")), soft = meshFor(smooth);
    // The smooth flag has to count as a parameter in that sharing, or the second request would get
    // the faceted mesh back.
    ASSERT_NE(faceted, soft);
    // Faceted corners carry face normals; smoothed ones point from the centre.
    float facetedErr = 0, softErr = 0;
    for (std::size_t i = 0; i < soft->positions.size(); ++i) {
        // One minus the cosine of the angle between the normal and the direction from the centre,
        // which is 0 for a perfect sphere normal. The 0.01 limit corresponds to about 8 degrees.
        softErr = std::max(softErr, 1 - glm::dot(soft->normals[i], glm::normalize(soft->positions[i])));
        facetedErr = std::max(facetedErr, 1 - glm::dot(faceted->normals[i], glm::normalize(faceted->positions[i])));
    }
    EXPECT_LT(softErr, 0.01f);
    EXPECT_GT(facetedErr, 0.01f);
}

TEST(Meshes, GameShapesAndUnknownNames) {
    // Set up before the lookups so that it sees the message they log.
    log::Capture logs;
    defineMeshShape("test-wedge", [](const MeshShape& s) {
        MeshData m;
        // With size {2, 3, 1} the corners are (0, 0, 0), (2, 0, 0) and (0, 3, 0), hence the
        // expected maximum of (2, 3, 0).
        mesh_build::triangle(m, {0, 0, 0}, {s.size.x, 0, 0}, {0, s.size.y, 0});
        return m;
    });
    auto wedge = meshFor(shape("test-wedge", {2, 3, 1}));
    ASSERT_TRUE(wedge);
    EXPECT_EQ(wedge->bounds.max, Vec3(2, 3, 0));
    EXPECT_FALSE(meshFor(shape("no-such-shape")));
    // Different parameters make this a separate request, yet the count below stays at 1: the
    // message is given once per name, not once per parameter set.
    EXPECT_FALSE(meshFor(shape("no-such-shape", {2, 2, 2})));
    EXPECT_EQ(logs.count("unknown mesh shape 'no-such-shape'"), 1);
}

class RendererTest : public test::WorldTest {
protected:
    AssetRef<Material> shared() {
        // Added on the first call only, so later calls return the same record and the crates truly
        // share it.
        if (!world.assets().find<Material>("Crate"))
            world.assets().add<Material>("Crate", makeMaterial("Crate", {1, 0.5f, 0, 1}));
        return world.assets().find<Material>("Crate");
    }
    MeshRenderer& crate(Vec3 at) {
        SceneObject& o = world.createObject("Crate");
        o.transform().setPosition(at);
        auto& r = o.addComponent<MeshRenderer>();
        r.material = shared();
        return r;
    }
};

// Copy on first write: setColor() must leave the shared record alone, since the other crate and
// the asset store still refer to it.
TEST_F(RendererTest, ChangingOneColourCopiesTheMaterialForThatRendererOnly) {
    MeshRenderer& a = crate({0, 0, 0});
    MeshRenderer& b = crate({2, 0, 0});
    a.setColor({0, 0, 1, 1});
    EXPECT_EQ(a.color(), (Color{0, 0, 1, 1}));
    EXPECT_EQ(b.color(), (Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(shared()->color, (Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(a.material.name(), "Crate (Instance)");
    // The second change edits the same copy; a material swap drops it.
    Material* copy = a.sharedMaterial();
    a.setColor({0, 1, 0, 1});
    EXPECT_EQ(a.sharedMaterial(), copy);
    a.setMaterial(shared());
    EXPECT_EQ(a.color(), (Color{1, 0.5f, 0, 1}));
}

TEST_F(RendererTest, CopiesKeepMeshAndMaterialAndBoundsFollowTheTransform) {
    MeshRenderer& a = crate({0, 0, 0});
    a.mesh = shape("box", {2, 2, 2});
    a.contactShadow = true;
    // The box reaches 1 unit from its centre, so a y scale of 3 gives the extent of 3 expected
    // from the copy's bounds.
    a.transform().setLocalScale({1, 3, 1});
    MeshRenderer& copy = world.instantiate(a);
    copy.transform().setPosition({10, 0, 0});
    EXPECT_EQ(copy.mesh, a.mesh);
    EXPECT_TRUE(copy.contactShadow);
    // Neither renderer has changed its colour, so instantiating must go on sharing the material
    // instead of duplicating it.
    EXPECT_EQ(copy.material.get(), a.material.get());
    Bounds b = copy.bounds();
    EXPECT_NEAR(b.center().x, 10, 1e-4f);
    EXPECT_NEAR(b.extents().y, 3, 1e-4f);
    std::vector<MeshDraw> draws;
    copy.gather(draws);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].color, (Color{1, 0.5f, 0, 1}));
}

TEST_F(RendererTest, SkinnedPartsFollowTheirBonesAndCopiesFollowTheCopiedBones) {
    SceneObject& root = world.createObject("Enemy");
    SceneObject& head = world.createObject("Head", &root);
    // Bounds come from the bone, not the renderer's own object, so the sphere's centre should sit
    // at y = 2 while the root stays at the origin.
    head.transform().setLocalPosition({0, 2, 0});
    auto& skin = root.addComponent<SkinnedMeshRenderer>();
    skin.parts.push_back({Ref<Transform>(head.transform()), shape("sphere", {}, 0.5f), {}, {}});
    EXPECT_NEAR(skin.bounds().center().y, 2, 1e-3f);

    // Instantiating copies the child as well, and the part's bone reference must be redirected to
    // the copied head. If it still pointed at the original, moving the copy to x = 5 would leave
    // its bounds at 0.
    auto& copy = world.instantiate(skin);
    copy.transform().setPosition({5, 0, 0});
    EXPECT_NEAR(copy.bounds().center().x, 5, 1e-3f);
    EXPECT_NEAR(skin.bounds().center().x, 0, 1e-3f);

    // A part whose bone is gone is not drawn.
    world.destroy(*copy.object().findChild("Head"));
    // The check is made after a frame has passed, not at the instant destroy() returns.
    frame();
    std::vector<MeshDraw> draws;
    copy.gather(draws);
    EXPECT_TRUE(draws.empty());
}

// A part's mesh and bone-space matrix are kept between frames: every edit of a part must show
// in the next bounds and draws, as a renderer made fresh with the edited parts sees them.
TEST_F(RendererTest, EditedSkinPartsShowAtOnce) {
    SceneObject& root = world.createObject("Enemy");
    SceneObject& arm = world.createObject("Arm", &root);
    arm.transform().setLocalPosition({1, 0, 0});
    auto& skin = root.addComponent<SkinnedMeshRenderer>();
    skin.parts.push_back({Ref<Transform>(arm.transform()), shape("box", {1, 1, 1}), {}, {}});
    // Carries a new renderer for each edit, which has nothing kept from earlier parts. Its own
    // transform doesn't affect the comparison, as the parts are placed by their bones.
    SceneObject& fresh = world.createObject("Fresh");
    // The edits build on each other and must run in this order; after the erase, for example, only
    // the sphere added just before it is left.
    const std::function<void()> edits[] = {
        [&] {
            skin.parts[0].offset = {0, 2, 0};
        },
        [&] {
            skin.parts[0].rotation = {0, 0, 90};
        },
        [&] {
            // The part is still turned 90 degrees about z, so the box's long x side now lies along
            // y. A stale mesh or a stale rotation would both show in the bounds.
            skin.parts[0].mesh = shape("box", {4, 1, 1});
        },
        [&] {
            skin.parts.push_back({Ref<Transform>(arm.transform()), shape("sphere", {}, 2), {0, -3, 0}, {}});
        },
        [&] { skin.parts.erase(skin.parts.begin()); },
        [&] {
            // Moves the bone without touching the parts, so anything kept between frames must not
            // include where the bone was.
            arm.transform().setLocalPosition({0, 0, 5});
        },
    };
    int i = 0;
    for (auto& edit : edits) {
        (void)skin.bounds();  // made from the parts as they were
        // Runs after the bounds have been computed once; without that earlier call there would be
        // nothing stale to detect.
        edit();
        auto& twin = fresh.addComponent<SkinnedMeshRenderer>();
        twin.parts = skin.parts;
        const Bounds want = twin.bounds(), got = skin.bounds();
        // Compared exactly, with no tolerance: kept values must equal freshly computed ones to the
        // last bit.
        EXPECT_EQ(got.min, want.min) << "edit " << i;
        EXPECT_EQ(got.max, want.max) << "edit " << i;
        std::vector<MeshDraw> a, b;
        skin.gather(a);
        twin.gather(b);
        // Stops here on a mismatch, because the loop below indexes both lists with the size of the
        // first.
        ASSERT_EQ(a.size(), b.size()) << "edit " << i;
        for (std::size_t k = 0; k < a.size(); ++k) {
            EXPECT_EQ(a[k].mesh, b[k].mesh) << "edit " << i;
            EXPECT_EQ(a[k].model, b[k].model) << "edit " << i;
        }
        ++i;
    }
}

}  // namespace
}  // namespace yoink
