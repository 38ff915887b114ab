/*
 * Collects shapes in tris_ as a flat list, three vertices per triangle, each coloured by the
 * gradient at its position. Rounded rectangles, discs and strokes become outlines for polygon(),
 * which fans them from a centre and adds a soft edge; plain rectangles and arc bands make their
 * own triangles. The soft edge is a strip feather_ wide that fades to alpha 0 outside the outline,
 * so feathered shapes reach slightly past their nominal size.
 */
#include "engine/ui/ui_geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/render/shape_mesh.h"

namespace yoink {

namespace {
constexpr float kPi = 3.14159265f;

// Keeps the colour channels, so a fringe fades out without shifting towards black.
Color clear(Color c) { return {c.r, c.g, c.b, 0}; }
Vec2 dir(float a) { return {std::cos(a), std::sin(a)}; }

// Shoelace sum: positive for a counter-clockwise outline with y up.
float signedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        Vec2 u = p[i], v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}
}  // namespace

Color UiPaintColor::at(Vec2 p) const {
    // Equal heights would divide by zero below, so they give the bottom colour.
    if (bottom == top || y1 == y0) return bottom;
    return lerpColor(bottom, top, std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f));
}

UiPaintColor UiPaintColor::times(Color k) const { return {bottom * k, top * k, y0, y1}; }

int uiArcSteps(float radius, float span) {
    // Chords may sag at most a fifth of a pixel below the true curve.
    constexpr float kSag = 0.2f;
    // For a radius this small the acos argument drops to 0 or less, and below 0.1 it would leave
    // the range acos accepts.
    if (radius <= kSag) return 2;
    // A chord over angle t sags by radius * (1 - cos(t / 2)), solved here for t. At radius 20 a
    // step is about 0.283 radians, so a full circle takes 23 steps.
    const float perStep = 2 * std::acos(1 - kSag / radius);
    return std::clamp(int(std::ceil(std::abs(span) / perStep)), 2, 128);
}

void UiShapeBuilder::tri(Vec2 a, Vec2 b, Vec2 c) {
    tris_.push_back({a, color_.at(a)});
    tris_.push_back({b, color_.at(b)});
    tris_.push_back({c, color_.at(c)});
}

void UiShapeBuilder::fringeQuad(Vec2 a, Vec2 b, Vec2 aOut, Vec2 bOut) {
    Color ca = color_.at(a), cb = color_.at(b);
    // The outer vertices reuse the colours of the inner ones, so the gradient is not sampled
    // outside the shape.
    tris_.insert(tris_.end(), {{a, ca}, {b, cb}, {bOut, clear(cb)}, {a, ca}, {bOut, clear(cb)}, {aOut, clear(ca)}});
}

void UiShapeBuilder::rect(UiRect r) {
    Vec2 a = r.min, c = r.max, b{c.x, a.y}, d{a.x, c.y};
    tri(a, b, c);
    tri(a, c, d);
}

void UiShapeBuilder::roundedRect(UiRect r, float radius) {
    Vec2 size = r.size();
    // A 100 by 40 rectangle asked for radius 30 gets 20, which makes its short ends half circles.
    // Negative radii pass through here and end up as a plain rectangle.
    radius = std::min(radius, std::min(size.x, size.y) * 0.5f);
    if (radius < 0.5f) return rect(r);
    // Counter-clockwise from the bottom right, to match the arcs below: corner k starts at -90 +
    // 90k degrees. Each arc includes both ends, and the straight sides are the gaps between arcs.
    // When a side has no straight part the ends coincide, and polygon() removes the repeats.
    const Vec2 corners[] = {{r.max.x - radius, r.min.y + radius},
                            {r.max.x - radius, r.max.y - radius},
                            {r.min.x + radius, r.max.y - radius},
                            {r.min.x + radius, r.min.y + radius}};
    const int steps = uiArcSteps(radius, kPi / 2);
    std::vector<Vec2> outline;
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= steps; ++i)
            outline.push_back(corners[k] + dir(-kPi / 2 + kPi / 2 * (float(k) + float(i) / float(steps))) * radius);
    polygon(std::move(outline), r.center());
}

void UiShapeBuilder::disc(Vec2 centre, float radius) {
    if (radius <= 0) return;
    const int steps = uiArcSteps(radius, 2 * kPi);
    std::vector<Vec2> outline;
    // Stops one step short of the full turn, whose point would repeat the first.
    for (int i = 0; i < steps; ++i) outline.push_back(centre + dir(2 * kPi * float(i) / float(steps)) * radius);
    polygon(std::move(outline), centre);
}

// Takes either winding and a concave outline, provided `centre` sees every point of it; otherwise
// the fan would cover area outside the shape.
void UiShapeBuilder::polygon(std::vector<Vec2> pts, Vec2 centre) {
    // Repeated points have no edge direction.
    pts.erase(std::unique(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return glm::length(a - b) < 1e-4f; }),
              pts.end());
    while (pts.size() > 1 && glm::length(pts.front() - pts.back()) < 1e-4f) pts.pop_back();
    if (pts.size() < 3) return;
    // The normals below point outwards only for counter-clockwise order: a bottom edge running
    // along (1, 0) gets (0, -1).
    if (signedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
    const std::size_t n = pts.size();
    std::vector<Vec2> normals(n), outward(n);
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 e = glm::normalize(pts[(i + 1) % n] - pts[i]);
        normals[i] = {e.y, -e.x};
    }
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 prev = normals[(i + n - 1) % n], next = normals[i];
        Vec2 m = prev + next;
        // Where the outline doubles back the two normals cancel and cannot be normalized, so one
        // of them is used alone.
        m = glm::length(m) > 1e-4f ? glm::normalize(m) : next;
        // Longer at sharp corners so the fringe keeps its width; capped at star tips.
        outward[i] = m * (feather_ / std::max(glm::dot(m, next), 0.35f));
    }
    for (std::size_t i = 0; i < n; ++i) tri(centre, pts[i], pts[(i + 1) % n]);
    if (feather_ > 0)
        for (std::size_t i = 0; i < n; ++i) {
            std::size_t j = (i + 1) % n;
            fringeQuad(pts[i], pts[j], pts[i] + outward[i], pts[j] + outward[j]);
        }
}

void UiShapeBuilder::arcBand(Vec2 c, float r0, float r1, float from, float to) {
    if (r1 <= r0) return;
    // The outer radius needs the finest steps, and the inner edge shares them so that the quads
    // line up.
    const int steps = uiArcSteps(r1, to - from);
    for (int i = 0; i < steps; ++i) {
        Vec2 d0 = dir(from + (to - from) * float(i) / float(steps));
        Vec2 d1 = dir(from + (to - from) * float(i + 1) / float(steps));
        tri(c + d0 * r0, c + d0 * r1, c + d1 * r1);
        tri(c + d0 * r0, c + d1 * r1, c + d1 * r0);
        if (feather_ <= 0) continue;
        fringeQuad(c + d0 * r1, c + d1 * r1, c + d0 * (r1 + feather_), c + d1 * (r1 + feather_));
        // The inner fringe fades towards the centre, and is skipped when the hole is too small to
        // hold it. Its ends are swapped to keep the same winding as the outer one.
        if (r0 > feather_) fringeQuad(c + d1 * r0, c + d0 * r0, c + d1 * (r0 - feather_), c + d0 * (r0 - feather_));
    }
}

void UiShapeBuilder::stroke(Vec2 a, Vec2 b, float width) {
    Vec2 d = b - a;
    // A stroke without length becomes a dot, which also avoids dividing by zero below.
    if (glm::length(d) < 1e-4f) return disc(a, width * 0.5f);
    Vec2 n = Vec2{-d.y, d.x} / glm::length(d) * (width * 0.5f);
    polygon({a - n, b - n, b + n, a + n}, (a + b) * 0.5f);
    // The discs round the ends, so the stroke reaches half its width past a and b.
    disc(a, width * 0.5f);
    disc(b, width * 0.5f);
}

}  // namespace yoink
