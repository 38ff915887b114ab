/*
 * Turns lines, discs, polygons and quads into coloured triangles in a ShapeMesh. A tessellate call
 * reads the object's local-to-world matrix, multiplies the shape's colours by groupTint and
 * appends world-space vertices, so nothing downstream has to apply the object's transform again.
 * Disc, RegularPolygon and Quad work out their points in the local xy plane and transform them
 * last, while Line transforms its two end points first and builds its width around them in world
 * space. The fields methods list the members by name and then hand over to Drawable for the shared
 * ones.
 */
#include "engine/render/shapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/scene_object.h"

namespace yoink {

namespace {
constexpr float kTwoPi = 6.2831853f;
// The numbers in these tables are the enumerators' positions in the header's enum classes, so
// reordering an enum there means changing its table here.
constexpr EnumName kGeometry[] = {{"Flat", 0}, {"Billboard", 1}};
constexpr EnumName kCaps[] = {{"None", 0}, {"Round", 1}};
constexpr EnumName kColorModes[] = {{"Single", 0}, {"Gradient", 1}};
constexpr EnumName kDiscTypes[] = {{"Disc", 0}, {"Pie", 1}, {"Ring", 2}, {"Arc", 3}};
constexpr EnumName kFills[] = {{"Solid", 0}, {"LinearGradient", 1}};

// The 1 in w makes the matrix's translation apply; a direction needs 0 instead.
Vec3 toWorld(const Mat4& m, Vec3 p) { return Vec3(m * Vec4(p, 1)); }

// Steps for an arc of `span` radians: smooth at any size the game uses.
int arcSteps(float span) { return std::max(2, int(std::ceil(std::abs(span) / kTwoPi * 72))); }

Vec3 onCircle(float radius, float a) { return {radius * std::cos(a), radius * std::sin(a), 0}; }

// The part of a convex polygon where lo <= f <= hi, for a linear f.
template <class F>
std::vector<Vec3> clipConvex(std::vector<Vec3> poly, F f, float lo, float hi) {
    // One pass cuts against one bound. It walks the edges, wrapping from the last corner to the
    // first, keeps the corners that are inside and adds a point wherever an edge changes sides.
    auto clip = [&](const std::vector<Vec3>& in, auto inside, float edge) {
        std::vector<Vec3> out;
        for (std::size_t i = 0; i < in.size(); ++i) {
            Vec3 a = in[i], b = in[(i + 1) % in.size()];
            float fa = f(a), fb = f(b);
            if (inside(fa)) out.push_back(a);
            // The two ends lie on different sides, so fb - fa cannot be zero. With fa = -1, fb = 3
            // and edge = 0 the new point sits a quarter of the way from a to b.
            if (inside(fa) != inside(fb)) out.push_back(a + (b - a) * ((edge - fa) / (fb - fa)));
        }
        return out;
    };
    poly = clip(
        poly, [&](float v) { return v >= lo; }, lo);
    return clip(
        poly, [&](float v) { return v <= hi; }, hi);
}

template <class C>
void fan(ShapeMesh& out, const Mat4& m, const std::vector<Vec3>& poly, C colorAt) {
    // A polygon of n corners gives n - 2 triangles around corner 0, which covers it only if it is
    // convex. Writing i + 1 < size keeps an empty polygon from wrapping the unsigned size, so
    // fewer than three corners draw nothing. colorAt receives the local points, not the
    // transformed ones.
    for (std::size_t i = 1; i + 1 < poly.size(); ++i)
        out.triangle(toWorld(m, poly[0]), toWorld(m, poly[i]), toWorld(m, poly[i + 1]), colorAt(poly[0]),
                     colorAt(poly[i]), colorAt(poly[i + 1]));
}
}  // namespace

std::span<const EnumName> fieldEnumNames(LineGeometry) { return kGeometry; }
std::span<const EnumName> fieldEnumNames(LineCap) { return kCaps; }
std::span<const EnumName> fieldEnumNames(ColorMode) { return kColorModes; }
std::span<const EnumName> fieldEnumNames(DiscType) { return kDiscTypes; }
std::span<const EnumName> fieldEnumNames(FillType) { return kFills; }

Color Shape::groupTint() const {
    // The walk stops at the first enabled group, so nested groups do not multiply together; a
    // disabled group is passed over and the search goes on upwards.
    for (const SceneObject* o = &object(); o; o = o->parent())
        for (ShapeGroup* g : o->getComponents<ShapeGroup>())
            if (g->enabled()) return g->color;
    return {};
}

// ---- Line -----------------------------------------------------------------------------

void Line::fields(FieldList& f) {
    f("start", start);
    f("end", end);
    f("thickness", thickness);
    f("color", color);
    f("endColor", endColor);
    f("colorMode", colorMode);
    f("geometry", geometry);
    f("endCaps", endCaps);
    Drawable::fields(f);
}

void Line::tessellate(ShapeMesh& out, const CameraView& camera) const {
    const Mat4 m = transform().localToWorld();
    const Color tint = groupTint();
    // In Single mode both ends get the same colour, so the code below need not ask for the mode
    // again.
    const Color c0 = color * tint, c1 = (colorMode == ColorMode::Gradient ? endColor : color) * tint;
    Vec3 a = toWorld(m, start), b = toWorld(m, end);
    Vec3 dir = b - a;
    // This must come before normalize, which would divide by zero. A line without length therefore
    // draws nothing, not even round caps.
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    // The side vector spans the line's width: in the object's plane, or facing the camera.
    Vec3 side;
    // In perspective the direction to the camera is taken from the line's midpoint; an
    // orthographic view has one direction for every point, so the camera's reversed forward axis
    // serves.
    if (geometry == LineGeometry::Billboard) {
        Vec3 toCamera = camera.projection == Projection::Perspective ? camera.position - (a + b) * 0.5f
                                                                     : -(camera.rotation * vec3::forward);
        side = glm::cross(dir, toCamera);
    } else {
        side = glm::cross(dir, Vec3(m * Vec4(0, 0, 1, 0)));
    }
    // The cross product vanishes when the line runs along the facing direction. World up is tried
    // next, and a line that is vertical as well falls back to the right axis.
    if (glm::length(side) < 1e-6f) side = glm::cross(dir, vec3::up);
    if (glm::length(side) < 1e-6f) side = vec3::right;
    // The thickness is applied after the transform, so the object's scale changes the line's
    // length but not its width.
    Vec3 h = glm::normalize(side) * (thickness * 0.5f);
    out.quad(a - h, b - h, b + h, a + h, c0, c1, c1, c0);
    if (endCaps != LineCap::Round) return;
    // Half discs beyond each end, fanned from the end point.
    const int steps = 12;
    for (int end = 0; end < 2; ++end) {
        Vec3 p = end ? b : a, outward = (end ? dir : -dir) * (thickness * 0.5f);
        Color c = end ? c1 : c0;
        for (int i = 0; i < steps; ++i) {
            float t0 = 3.14159265f * float(i) / steps, t1 = 3.14159265f * float(i + 1) / steps;
            // Sweeping t from 0 to pi goes from h through outward to -h. Both vectors are half the
            // thickness long and perpendicular, which makes the cap round and joins it to the
            // quad's corners.
            Vec3 e0 = h * std::cos(t0) + outward * std::sin(t0), e1 = h * std::cos(t1) + outward * std::sin(t1);
            out.triangle(p, p + e0, p + e1, c);
        }
    }
}

// ---- Disc -----------------------------------------------------------------------------

void Disc::fields(FieldList& f) {
    f("type", type);
    f("radius", radius);
    f("thickness", thickness);
    f("angRadiansStart", angRadiansStart);
    f("angRadiansEnd", angRadiansEnd);
    f("color", color);
    Drawable::fields(f);
}

void Disc::tessellate(ShapeMesh& out, const CameraView&) const {
    const Mat4 m = transform().localToWorld();
    const Color c = color * groupTint();
    const bool sector = type == DiscType::Pie || type == DiscType::Arc;
    // Disc and Ring ignore the angle fields and take the full turn.
    float a0 = sector ? angRadiansStart : 0, a1 = sector ? angRadiansEnd : kTwoPi;
    // At most one turn is kept in either direction, so 0 to 3 pi is drawn as 2 pi and does not
    // cover itself twice. A negative span runs clockwise.
    float span = std::clamp(a1 - a0, -kTwoPi, kTwoPi);
    if (std::abs(span) < 1e-5f) return;
    const bool ring = type == DiscType::Ring || type == DiscType::Arc;
    // A ring thicker than its diameter has no hole: radius 1 with thickness 3 gives inner 0 and
    // outer 2.5, and is drawn as triangles from the centre.
    float inner = ring ? std::max(radius - thickness * 0.5f, 0.0f) : 0;
    float outer = ring ? radius + thickness * 0.5f : radius;
    int steps = arcSteps(span);
    Vec3 center = toWorld(m, {0, 0, 0});
    for (int i = 0; i < steps; ++i) {
        // One step's t1 is computed just like the next step's t0, so neighbouring pieces share
        // their edge without a gap.
        float t0 = a0 + span * float(i) / steps, t1 = a0 + span * float(i + 1) / steps;
        Vec3 o0 = toWorld(m, onCircle(outer, t0)), o1 = toWorld(m, onCircle(outer, t1));
        if (inner <= 0) {
            out.triangle(center, o0, o1, c);
        } else {
            Vec3 i0 = toWorld(m, onCircle(inner, t0)), i1 = toWorld(m, onCircle(inner, t1));
            out.quad(i0, o0, o1, i1, c, c, c, c);
        }
    }
}

// ---- RegularPolygon -------------------------------------------------------------------

void RegularPolygon::fields(FieldList& f) {
    f("sides", sides);
    f("radius", radius);
    f("angle", angle);
    f("color", color);
    f("fill", fill);
    f("fillColorStart", fillColorStart);
    f("fillColorEnd", fillColorEnd);
    f("fillLinearStart", fillLinearStart);
    f("fillLinearEnd", fillLinearEnd);
    Drawable::fields(f);
}

void RegularPolygon::tessellate(ShapeMesh& out, const CameraView&) const {
    const int n = std::max(sides, 3);
    const Mat4 m = transform().localToWorld();
    const Color tint = groupTint();
    std::vector<Vec3> corners;
    // The quarter turn puts the first corner at +y; four sides with angle 0 have corners at 90,
    // 180, 270 and 360 degrees.
    for (int i = 0; i < n; ++i) corners.push_back(onCircle(radius, 1.5707963f + angle + kTwoPi * float(i) / n));
    Vec3 axis = fillLinearEnd - fillLinearStart;
    float len2 = glm::dot(axis, axis);
    // Coinciding gradient points leave no axis to divide by, so the polygon is filled with plain
    // color instead.
    if (fill == FillType::Solid || len2 < 1e-12f) {
        fan(out, m, corners, [&](Vec3) { return color * tint; });
        return;
    }
    // The gradient is linear between its end points and flat beyond them: cut the polygon
    // there so that every piece interpolates exactly between its corners.
    auto t = [&](Vec3 p) { return glm::dot(p - fillLinearStart, axis) / len2; };
    // t is the position along the axis, 0 at the start point and 1 at the end. With the default
    // points (0, -1) and (0, 1), the local origin gives 2 / 4 = 0.5.
    auto colorAt = [&](Vec3 p) { return lerpColor(fillColorStart, fillColorEnd, std::clamp(t(p), 0.0f, 1.0f)) * tint; };
    // The bounds of 1e9 stand for no limit on that side. A band the polygon does not reach comes
    // back with too few corners, and fan skips it.
    fan(out, m, clipConvex(corners, t, -1e9f, 0), colorAt);
    fan(out, m, clipConvex(corners, t, 0, 1), colorAt);
    fan(out, m, clipConvex(corners, t, 1, 1e9f), colorAt);
}

// ---- Quad -----------------------------------------------------------------------------

void Quad::fields(FieldList& f) {
    f("size", size);
    f("colorBottomLeft", colorBottomLeft);
    f("colorTopLeft", colorTopLeft);
    f("colorTopRight", colorTopRight);
    f("colorBottomRight", colorBottomRight);
    Drawable::fields(f);
}

void Quad::tessellate(ShapeMesh& out, const CameraView&) const {
    const Mat4 m = transform().localToWorld();
    const Color tint = groupTint();
    float x = size.x * 0.5f, y = size.y * 0.5f;
    // Corners and colours go round from the bottom left through the bottom right, unlike the order
    // of the fields; the two lists must stay in step.
    out.quad(toWorld(m, {-x, -y, 0}), toWorld(m, {x, -y, 0}), toWorld(m, {x, y, 0}), toWorld(m, {-x, y, 0}),
             colorBottomLeft * tint, colorBottomRight * tint, colorTopRight * tint, colorTopLeft * tint);
}

}  // namespace yoink
