/*
 * Turns point lists into camera-facing quads. Both renderers build three parallel arrays (points,
 * widths, colours) and hand them to tessellateStrip(), which needs one width and one colour per
 * point. LineRenderer spreads its gradient by distance along the line, TrailRenderer by the age of
 * each point. The trail's points are dropped and expired in onLateFrame(); tessellate() only reads
 * them.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>

#include "engine/core/world.h"

namespace yoink {

void tessellateStrip(ShapeMesh& out, const std::vector<Vec3>& pts, const std::vector<float>& widths,
                     const std::vector<Color>& colors, const CameraView& camera) {
    const std::size_t n = pts.size();
    if (n < 2) return;
    std::vector<Vec3> left(n), right(n);
    for (std::size_t i = 0; i < n; ++i) {
        // An inner point takes its direction from both neighbours (next minus previous), an end
        // point from its one segment. Adjacent quads then share the same edge at each point, so a
        // bend leaves no gap.
        Vec3 tangent = pts[std::min(i + 1, n - 1)] - pts[i == 0 ? 0 : i - 1];
        // The neighbours coincide when a path doubles straight back, as in A, B, A; any fixed
        // direction keeps the normalize below from dividing by zero.
        if (glm::length(tangent) < 1e-7f) tangent = vec3::right;
        // In perspective the direction to the eye differs per point; otherwise all points share
        // the reversed view direction.
        Vec3 toCamera = camera.projection == Projection::Perspective ? camera.position - pts[i]
                                                                     : -(camera.rotation * vec3::forward);
        Vec3 side = glm::cross(tangent, toCamera);
        // A segment pointing straight at the camera has no sideways direction, so world up stands
        // in for the view; if the segment is vertical too, up itself becomes the side.
        if (glm::length(side) < 1e-7f) side = glm::cross(tangent, vec3::up);
        if (glm::length(side) < 1e-7f) side = vec3::up;
        side = glm::normalize(side) * (widths[i] * 0.5f);
        left[i] = pts[i] - side;
        right[i] = pts[i] + side;
    }
    for (std::size_t i = 0; i + 1 < n; ++i)
        out.quad(left[i], left[i + 1], right[i + 1], right[i], colors[i], colors[i + 1], colors[i + 1], colors[i]);
}

namespace {
// Width and colour at each point, by its share of the strip's length from the start.
void alongLength(const std::vector<Vec3>& pts, float w0, float w1, Color c0, Color c1, std::vector<float>& widths,
                 std::vector<Color>& colors) {
    // Running distance from the start. For points at distances 0, 1 and 4 the shares are 0, 0.25
    // and 1, so a width going from 0.1 to 0.5 is 0.2 at the middle point.
    std::vector<float> at(pts.size(), 0);
    for (std::size_t i = 1; i < pts.size(); ++i) at[i] = at[i - 1] + glm::length(pts[i] - pts[i - 1]);
    float total = at.empty() ? 0 : at.back();
    for (std::size_t i = 0; i < pts.size(); ++i) {
        // When all points coincide there is no length to share out, so the index is used instead;
        // the max keeps a single point from dividing by zero.
        float t = total > 0 ? at[i] / total : float(i) / float(std::max<std::size_t>(pts.size() - 1, 1));
        widths.push_back(w0 + (w1 - w0) * t);
        colors.push_back(lerpColor(c0, c1, t));
    }
}
}  // namespace

// ---- LineRenderer ---------------------------------------------------------------------

void LineRenderer::fields(FieldList& f) {
    f("positions", positions);
    f("useWorldSpace", useWorldSpace);
    f("loop", loop);
    f("startWidth", startWidth);
    f("endWidth", endWidth);
    f("startColor", startColor);
    f("endColor", endColor);
    Drawable::fields(f);
}

void LineRenderer::setPosition(int i, Vec3 p) {
    if (i >= 0 && i < positionCount()) positions[std::size_t(i)] = p;
}

Vec3 LineRenderer::sortPoint() const {
    if (positions.empty()) return transform().position();
    Vec3 sum{0, 0, 0};
    for (Vec3 p : positions) sum += p;
    sum /= float(positions.size());
    // Transforming the average once gives the same result as averaging the transformed points.
    return useWorldSpace ? sum : transform().transformPoint(sum);
}

void LineRenderer::tessellate(ShapeMesh& out, const CameraView& camera) const {
    std::vector<Vec3> pts;
    pts.reserve(positions.size() + 1);
    for (Vec3 p : positions) pts.push_back(useWorldSpace ? p : transform().transformPoint(p));
    // Two points are left open, since closing them would only draw the same segment again. The
    // added point counts towards the length, so the end width and colour are reached back at the
    // first point.
    if (loop && pts.size() > 2) pts.push_back(pts.front());
    std::vector<float> widths;
    std::vector<Color> colors;
    alongLength(pts, startWidth, endWidth, startColor, endColor, widths, colors);
    tessellateStrip(out, pts, widths, colors, camera);
}

// ---- TrailRenderer --------------------------------------------------------------------

void TrailRenderer::fields(FieldList& f) {
    f("time", time);
    f("minVertexDistance", minVertexDistance);
    f("startWidth", startWidth);
    f("endWidth", endWidth);
    f("startColor", startColor);
    f("endColor", endColor);
    f("emitting", emitting);
    Drawable::fields(f);
}

void TrailRenderer::onEnable() {
    Drawable::onEnable();
    // A trail re-enabled elsewhere must not draw a streak from where it was switched off.
    points_.clear();
}

void TrailRenderer::onLateFrame() {
    const float now = world().time().time();
    // Expiry comes before the emitting check, so a trail that has stopped emitting still shrinks
    // away.
    std::erase_if(points_, [&](const Point& p) { return now - p.born > time; });
    if (!emitting) return;
    Vec3 here = transform().position();
    if (points_.empty() || glm::length(here - points_.back().position) >= minVertexDistance)
        points_.push_back({here, now});
}

void TrailRenderer::tessellate(ShapeMesh& out, const CameraView& camera) const {
    // A lifetime of zero or less draws nothing, which also protects the division by time below.
    if (points_.empty() || time <= 0) return;
    const float now = world().time().time();
    // Head first: the object itself while emitting, then the points from newest to oldest.
    std::vector<Vec3> pts;
    std::vector<float> ages;
    if (emitting) {
        pts.push_back(transform().position());
        ages.push_back(0);
    }
    for (auto it = points_.rbegin(); it != points_.rend(); ++it) {
        // In the frame a point is dropped it coincides with the head; skipping it avoids a
        // zero-length segment.
        if (!pts.empty() && glm::length(it->position - pts.back()) < 1e-5f) continue;
        pts.push_back(it->position);
        ages.push_back(std::clamp((now - it->born) / time, 0.0f, 1.0f));
    }
    std::vector<float> widths;
    std::vector<Color> colors;
    // With time 0.5, a point 0.2 seconds old has t = 0.4, so a width going from 0.1 to 0 is 0.06
    // there.
    for (float t : ages) {
        widths.push_back(startWidth + (endWidth - startWidth) * t);
        colors.push_back(lerpColor(startColor, endColor, t));
    }
    tessellateStrip(out, pts, widths, colors, camera);
}

}  // namespace yoink
