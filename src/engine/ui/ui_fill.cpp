/*
 * Describes a partial fill as convex regions and cuts triangles to them. fillRegions() makes each
 * region a list of half-planes, and emitClipped() clips every triangle against each region
 * separately, so one triangle can come out as several pieces. An empty region list means no
 * clipping, not an empty result.
 */
#include "engine/ui/ui_fill.h"

#include <algorithm>
#include <cmath>

namespace yoink {

namespace {
constexpr float kPi = 3.14159265f;
constexpr EnumName kMethods[] = {{"None", 0}, {"Horizontal", 1}, {"Vertical", 2}, {"Radial", 3}};

// Sutherland-Hodgman against one half-plane, colours interpolated along cut edges.
void clip(std::vector<UiVertex>& poly, const HalfPlane& h, std::vector<UiVertex>& scratch) {
    scratch.clear();
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const UiVertex& a = poly[i];
        const UiVertex& b = poly[(i + 1) % poly.size()];
        float fa = glm::dot(h.n, a.p) - h.d, fb = glm::dot(h.n, b.p) - h.d;
        if (fa >= 0) scratch.push_back(a);
        // The ends lie on different sides, so fa - fb cannot be zero. With fa = 3 and fb = -1, t
        // is 0.75 and the new point lies three quarters of the way to b.
        if ((fa >= 0) != (fb >= 0)) {
            float t = fa / (fa - fb);
            scratch.push_back({a.p + (b.p - a.p) * t, lerpColor(a.c, b.c, t)});
        }
    }
    poly.swap(scratch);
}

void emit(ShapeMesh& out, const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    out.triangle(Vec3(a.p, 0), Vec3(b.p, 0), Vec3(c.p, 0), a.c, b.c, c.c);
}
}  // namespace

std::span<const EnumName> fieldEnumNames(FillMethod) { return kMethods; }

std::vector<ConvexRegion> fillRegions(UiRect r, const FillSpec& fill) {
    const float a = std::clamp(fill.amount, 0.0f, 1.0f);
    if (fill.method == FillMethod::None || a >= 1) return {};
    const Vec2 size = r.size();
    switch (fill.method) {
        case FillMethod::Horizontal:
            // For x from 100 to 300 and an amount of 0.25, origin 1 keeps x >= 250. The line below
            // keeps x <= 150, written with both sides negated to fit dot(n, p) >= d.
            if (fill.origin == 1) return {{{{1, 0}, r.max.x - size.x * a}}};
            return {{{{-1, 0}, -(r.min.x + size.x * a)}}};
        case FillMethod::Vertical:
            if (fill.origin == 1) return {{{{0, 1}, r.max.y - size.y * a}}};
            return {{{{0, -1}, -(r.min.y + size.y * a)}}};
        default: break;
    }
    // Radial: a wedge about the centre, cut into pieces of at most a quarter turn so each
    // piece is convex (the part between two half-planes through the centre).
    const float starts[] = {-kPi / 2, 0, kPi / 2, kPi};
    const float start = starts[std::clamp(fill.origin, 0, 3)];
    const float sweep = a * 2 * kPi;
    // Angles always run upwards from `lo`, so a clockwise fill begins at its far end. A quarter
    // from the top has start 90 and sweep 90 degrees, giving 0 to 90: the upper right.
    const float lo = fill.clockwise ? start - sweep : start;
    // The small subtraction stops rounding from adding a sliver piece when the sweep is a whole
    // number of quarters.
    const int pieces = std::max(1, int(std::ceil(sweep / (kPi / 2) - 1e-4f)));
    const Vec2 c = r.center();
    std::vector<ConvexRegion> out;
    for (int i = 0; i < pieces; ++i) {
        float b0 = lo + sweep * float(i) / float(pieces), b1 = lo + sweep * float(i + 1) / float(pieces);
        // n0 points counter-clockwise from the first edge and n1 clockwise from the second, so
        // both face into the wedge. For 0 to 90 degrees they are (0, 1) and (1, 0).
        Vec2 n0{-std::sin(b0), std::cos(b0)}, n1{std::sin(b1), -std::cos(b1)};
        out.push_back({{n0, glm::dot(n0, c)}, {n1, glm::dot(n1, c)}});
    }
    return out;
}

void emitClipped(const std::vector<UiVertex>& tris, const std::vector<ConvexRegion>& regions, ShapeMesh& out) {
    if (regions.empty()) {
        for (std::size_t i = 0; i + 2 < tris.size(); i += 3) emit(out, tris[i], tris[i + 1], tris[i + 2]);
        return;
    }
    std::vector<UiVertex> poly, scratch;
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3)
        for (const ConvexRegion& region : regions) {
            // Each region starts again from the uncut triangle, since clip() overwrites the
            // polygon.
            poly.assign(tris.begin() + std::ptrdiff_t(i), tris.begin() + std::ptrdiff_t(i + 3));
            for (const HalfPlane& h : region) {
                clip(poly, h, scratch);
                if (poly.size() < 3) break;
            }
            // Cutting a triangle by half-planes leaves it convex, so a fan from its first point
            // covers it. With fewer than three points the loop adds nothing.
            for (std::size_t k = 1; k + 1 < poly.size(); ++k) emit(out, poly[0], poly[k], poly[k + 1]);
        }
}

}  // namespace yoink
