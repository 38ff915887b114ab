/*
 * Fills an empty world with one fixed scene for the renderer. buildScene() sets up the camera rig
 * and lights, then registers the materials, then places props, figures, lines, shapes and texts
 * that refer to them. The small helpers wrap the steps that repeat: a colour from hex, a
 * registered material, a mesh object. Motion comes from two local components, Bob and Orbit, which
 * rewrite their object's transform each frame from the world's clock.
 */
#include "demo_scene.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/outline.h"
#include "engine/render/shapes.h"
#include "engine/render/text.h"

namespace yoink::demo {

namespace {
// Turns its object about y and bobs it, so the windowed demo moves.
class Bob : public Component {
    YOINK_COMPONENT(Bob)
public:
    // Turn per unit of world time: onFrame() scales it by the frame's delta, so the frame rate
    // does not change it.
    float speed = 40;
    // At 0 the object only spins in place.
    float height = 0;

protected:
    // Taken once, so the object must be in place before this runs; a later move from elsewhere is
    // overwritten by onFrame().
    void onBegin() override { base_ = transform().position(); }
    void onFrame() override {
        float t = world().time().time();
        transform().rotate(Vec3(0, 1, 0), speed * world().time().deltaTime(), Space::World);
        // The bracket runs from 0 to 1, so the object moves between its base and base + height,
        // never below. Starting from base_ each frame keeps errors from adding up.
        transform().setPosition(base_ + Vec3(0, height * (0.5f + 0.5f * std::sin(t * 2)), 0));
    }

private:
    Vec3 base_{0, 0, 0};
};

// Flies in a circle, for the trail.
class Orbit : public Component {
    YOINK_COMPONENT(Orbit)
protected:
    void onFrame() override {
        // One lap takes 2 pi / 1.6, about 3.9 seconds.
        float t = world().time().time() * 1.6f;
        // The path is an ellipse about (0, 1.6, 4), reaching 2.2 in x and 1.2 in z, while the
        // height swings between 1.3 and 1.9 twice a lap. The position is absolute, so where the
        // object was created does not matter.
        transform().setPosition({std::cos(t) * 2.2f, 1.6f + 0.3f * std::sin(t * 2), 4 + std::sin(t) * 1.2f});
    }
};

// Takes 0xRRGGBB and gives an opaque colour: 0xf5a142 becomes 245, 161 and 66 over 255, about
// (0.96, 0.63, 0.26). The casts come before the division, which would otherwise be done in
// integers.
Color rgb(int hex) {
    return {float((hex >> 16) & 255) / 255, float((hex >> 8) & 255) / 255, float(hex & 255) / 255, 1};
}

// Registers the material, then looks it up again, because the renderers take an AssetRef. The name
// is the lookup key, and buildScene() uses a different one for each material.
AssetRef<Material> material(World& w, const std::string& name, Color c, Shading s = Shading::Lit) {
    auto m = makeMaterial(name, c, s);
    w.assets().add<Material>(name, m);
    return w.assets().find<Material>(name);
}

// Returns the renderer so that a caller can go on to its transform() or object(), as the tilted
// and outlined crates do.
MeshRenderer& prop(World& w, const char* name, MeshShape shape, const AssetRef<Material>& mat, Vec3 pos,
                   bool shadow = true) {
    SceneObject& o = w.createObject(name);
    o.transform().setPosition(pos);
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = std::move(shape);
    r.material = mat;
    r.contactShadow = shadow;
    return r;
}

// Passing {} for `size`, as the round shapes do, gives a default-made Vec3, not the {1, 1, 1}
// declared here.
MeshShape shape(const char* kind, Vec3 size = {1, 1, 1}, float radius = 0.5f, float height = 1, int segments = 12) {
    MeshShape s;
    s.shape = kind;
    s.size = size;
    s.radius = radius;
    s.height = height;
    s.segments = segments;
    return s;
}

// A runner: capsule body and sphere head on child bones, one material for all.
void character(World& w, Vec3 pos, const AssetRef<Material>& mat, float turn) {
    // The three bones are children of this root, so its position and turn carry the whole figure;
    // their own offsets are local to it.
    SceneObject& root = w.createObject("Figure");
    root.setLayer(8);
    root.transform().setPosition(pos);
    root.transform().setEulerAngles({0, turn, 0});
    SceneObject& body = w.createObject("Body", &root);
    body.transform().setLocalPosition({0, 0.75f, 0});
    SceneObject& head = w.createObject("Head", &root);
    head.transform().setLocalPosition({0, 1.55f, 0});
    SceneObject& arm = w.createObject("Arm", &root);
    arm.transform().setLocalPosition({0.38f, 0.95f, 0.15f});
    arm.transform().setLocalEulerAngles({-60, 0, 0});
    auto& skin = root.addComponent<SkinnedMeshRenderer>();
    skin.material = mat;
    skin.contactShadow = true;
    // Each part is tied to one bone's transform, so moving that bone moves its part while a single
    // renderer on the root draws them all.
    skin.parts.push_back({Ref<Transform>(body.transform()), shape("capsule", {}, 0.32f, 1.2f, 10), {}, {}});
    skin.parts.push_back({Ref<Transform>(head.transform()), shape("sphere", {}, 0.26f, 1, 10), {}, {}});
    skin.parts.push_back({Ref<Transform>(arm.transform()), shape("capsule", {}, 0.1f, 0.6f, 8), {}, {}});
}
}  // namespace

void buildScene(World& w) {
    // Camera rig: the main camera looking down the play area, the gradient far behind.
    SceneObject& rig = w.createObject("CameraRig");
    // Camera and background both hang on the rig: the camera has no offset of its own, and the
    // background stays 80 in front of it wherever the rig goes.
    rig.transform().setPosition({0, 3.2f, -4.5f});
    rig.transform().setEulerAngles({16, 0, 0});
    SceneObject& camObj = w.createObject("MainCamera", &rig);
    camObj.setTag("MainCamera");
    auto& cam = camObj.addComponent<Camera>();
    cam.fieldOfView = 55;
    cam.backgroundColor = rgb(0x8fd3ff);
    SceneObject& back = w.createObject("Background", &rig);
    back.transform().setLocalPosition({0, 0, 80});
    auto& poly = back.addComponent<RegularPolygon>();
    poly.sides = 4;
    // A quarter of pi, an eighth of a turn in radians, so the square stands on a side and not on a
    // corner.
    poly.angle = 0.785398f;
    poly.radius = 160;
    poly.fill = FillType::LinearGradient;
    poly.fillColorStart = rgb(0xfff0c8);  // bottom: warm haze at the horizon
    poly.fillColorEnd = rgb(0x4aa8f0);    // top: deep sky
    // The colour ramp covers only y -10 to 40, a small part of a shape with radius 160.
    poly.fillLinearStart = {0, -10, 0};
    poly.fillLinearEnd = {0, 40, 0};
    poly.sortingOrder = -100;

    SceneObject& sun = w.createObject("MainLight");
    sun.transform().setEulerAngles({50, -30, 0});
    auto& main = sun.addComponent<Light>();
    main.color = rgb(0xfff4e0);
    main.intensity = 0.55f;
    SceneObject& fill = w.createObject("BounceLight");
    // The yaw is the sun's plus 180 (-30 + 180 = 150) and the pitch is negative, so this light
    // comes from the opposite side and from below.
    fill.transform().setEulerAngles({-40, 150, 0});
    auto& bounce = fill.addComponent<Light>();
    bounce.role = LightRole::Bounce;
    bounce.color = rgb(0x6a5acd);
    bounce.intensity = 0.35f;

    auto ground = material(w, "Floor", rgb(0xa8e07a));
    auto path = material(w, "Path", rgb(0xf2dfa7));
    auto crate = material(w, "Box", rgb(0xf5a142));
    auto red = material(w, "Figure", rgb(0xf0544f));
    auto blue = material(w, "Enemy2", rgb(0x4f8ef0));
    auto wood = material(w, "Trunk", rgb(0x9b6b43));
    auto leaf = material(w, "Leaves", rgb(0x3fbf6f));
    auto stone = material(w, "Stone", rgb(0xdad7e6));

    prop(w, "Floor", shape("plane", {30, 1, 40}), ground, {0, 0, 8}, false);
    // Raised by 0.005 because two planes at the same height would flicker through each other.
    // Neither flat plane asks for a contact shadow.
    prop(w, "Path", shape("plane", {3, 1, 40}), path, {0, 0.005f, 8}, false);
    // y is half the height, 0.5 for a box of 1 and 0.4 for the next one of 0.8, which rests a
    // centred shape on the floor.
    prop(w, "Box", shape("box", {1, 1, 1}), crate, {-2.2f, 0.5f, 3});
    prop(w, "Crate2", shape("box", {0.8f, 0.8f, 0.8f}), crate, {-2.7f, 0.4f, 4.4f})
        .transform()
        .setEulerAngles({0, 25, 0});
    auto& held = prop(w, "Held", shape("box", {0.7f, 0.7f, 0.7f}), crate, {0.8f, 1.7f, 1.8f});
    held.transform().setEulerAngles({20, 35, 10});
    auto& outline = held.object().addComponent<Outline>();
    outline.outlineColor = {9.932f, 8.684f, 3.952f, 1};
    outline.outlineWidth = 6;
    // Only the speed is set, so the crate turns but stays at its height; the aim line below relies
    // on that.
    held.object().addComponent<Bob>().speed = 30;
    prop(w, "Drum", shape("cylinder", {}, 0.4f, 1, 10), stone, {2.4f, 0.5f, 3.5f});
    prop(w, "Sphere", shape("sphere", {}, 0.45f, 1, 12), blue, {1.6f, 0.45f, 5.5f});
    for (int i = 0; i < 4; ++i) {
        // Even i goes left and odd i right, with z at 6, 9.5, 13 and 16.5, so the trees alternate
        // along the path.
        float x = i % 2 ? 5.0f : -5.0f, z = 6.0f + float(i) * 3.5f;
        prop(w, "Trunk", shape("cylinder", {}, 0.18f, 1, 6), wood, {x, 0.5f, z});
        prop(w, "Crown", shape("cone", {}, 1.0f, 2.2f, 7), leaf, {x, 2.0f, z});
    }
    character(w, {-0.8f, 0, 7}, red, 180);
    character(w, {1.2f, 0, 9.5f}, red, 200);
    character(w, {0.1f, 0, 12}, blue, 170);

    // Aim line from the hand to the held crate, and a trail flying round.
    SceneObject& aim = w.createObject("AimLine");
    auto& line = aim.addComponent<Line>();
    line.start = {1.6f, 1.2f, -2.5f};
    // The held crate's position, copied by hand: move the crate and this must change too.
    line.end = {0.8f, 1.7f, 1.8f};
    line.thickness = 0.05f;
    line.geometry = LineGeometry::Billboard;
    line.colorMode = ColorMode::Gradient;
    // Alpha rises from 0.1 to 0.9, so the line grows stronger toward the crate.
    line.color = {1, 1, 1, 0.1f};
    line.endColor = {1, 1, 1, 0.9f};
    line.endCaps = LineCap::Round;
    SceneObject& bullet = w.createObject("Pellet");
    bullet.addComponent<MeshRenderer>().mesh = shape("sphere", {}, 0.12f, 1, 8);
    bullet.getComponent<MeshRenderer>()->material = material(w, "Pellet", rgb(0xffe14d), Shading::Unlit);
    auto& trail = bullet.addComponent<TrailRenderer>();
    trail.startWidth = 0.18f;
    trail.time = 0.6f;
    trail.startColor = rgb(0xfff3a0);
    trail.endColor = {1, 0.6f, 0.2f, 0};
    // Orbit sets the position each frame, so the pellet is given none here.
    bullet.addComponent<Orbit>();

    // A warning marker over an enemy: a shape group tinting a disc and a triangle.
    SceneObject& marker = w.createObject("WarningMarker");
    // Directly above the second figure, which stands at (1.2, 0, 9.5).
    marker.transform().setPosition({1.2f, 2.6f, 9.5f});
    marker.addComponent<ShapeGroup>().color = rgb(0xff3b30);
    auto& ring = marker.addComponent<Disc>();
    ring.type = DiscType::Ring;
    ring.radius = 0.35f;
    ring.thickness = 0.08f;
    // Must be a child of the marker for the group's colour to reach it.
    SceneObject& bang = w.createObject("Bang", &marker);
    auto& tri = bang.addComponent<RegularPolygon>();
    tri.sides = 3;
    tri.radius = 0.2f;

    // World-space HUD bits: a count-down arc and a level title.
    SceneObject& disc = w.createObject("CountDown");
    disc.transform().setPosition({-2.6f, 3.6f, 2});
    auto& arc = disc.addComponent<Disc>();
    arc.type = DiscType::Arc;
    arc.radius = 0.35f;
    arc.thickness = 0.1f;
    arc.angRadiansStart = 1.5708f;
    // Starts at pi / 2 and sweeps 4.4 of the full 6.283 radians, about 70 percent of the ring.
    arc.angRadiansEnd = 1.5708f + 4.4f;
    arc.color = {1, 1, 1, 0.95f};
    SceneObject& title = w.createObject("Title");
    title.transform().setPosition({0, 4.3f, 3});
    // The same pitch as the camera rig, so the title faces the camera squarely.
    title.transform().setEulerAngles({16, 0, 0});
    auto& t = title.addComponent<WorldText>();
    t.text = "LEVEL 3";
    t.fontSize = 0.6f;
    t.color = {1, 1, 1, 1};

    SceneObject& hint = w.createObject("Hint");
    auto& st = hint.addComponent<ScreenText>();
    st.text = "选中炸弹后松开手指释放";
    st.fontSize = 30;
    // Screen texts are placed by anchor and offset, not by a transform: this one sits at the
    // middle of the bottom edge, 48 up. The coins use the top right corner with negative offsets,
    // which lead inward.
    st.anchor = {0.5f, 0};
    st.offset = {0, 48};
    st.color = {1, 1, 1, 1};
    SceneObject& coins = w.createObject("Coins");
    auto& ct = coins.addComponent<ScreenText>();
    ct.text = "金币 150";
    ct.fontSize = 28;
    ct.alignment = TextAlignment::Right;
    ct.anchor = {1, 1};
    ct.offset = {-24, -36};
    ct.color = rgb(0xffe14d);
}

}  // namespace yoink::demo
