/*
 * Turns a list of points into a curve that can be looked up by distance travelled. The constructor
 * samples curve() at even parameter steps and stores the running length at each sample. pointAt()
 * searches that table and converts the distance back to a segment and parameter for curve(). The
 * lengths are sums of straight chords between samples, so more subdivisions measure a bent path
 * more closely.
 */
#include "engine/tween/spline_path.h"

#include <algorithm>

namespace yoink {

SplinePath::SplinePath(std::vector<Vec3> points, Type type, int subdivisions)
    : type_(type), subdivisions_(std::max(1, subdivisions)) {
    for (Vec3 p : points)
        if (points_.empty() || glm::length(p - points_.back()) > 1e-6f) points_.push_back(p);
    if (points_.size() < 2) return;
    // Entry s * subdivisions_ belongs to points_[s], which pointAt() and distanceOf() rely on:
    // three points with 10 subdivisions make 21 entries, and entry 10 is the middle point.
    distances_.push_back(0);
    Vec3 prev = points_[0];
    for (std::size_t s = 0; s + 1 < points_.size(); ++s)
        for (int k = 1; k <= subdivisions_; ++k) {
            Vec3 p = curve(s, static_cast<float>(k) / static_cast<float>(subdivisions_));
            distances_.push_back(distances_.back() + glm::length(p - prev));
            prev = p;
        }
}

// Needs s + 1 to be a valid index into points_; there is no check. The cubic gives exactly p1 at u
// = 0 and p2 at u = 1.
Vec3 SplinePath::curve(std::size_t s, float u) const {
    const std::size_t n = points_.size();
    const Vec3 p1 = points_[s], p2 = points_[s + 1];
    if (type_ == Type::Linear) return p1 + (p2 - p1) * u;
    // The ends get mirrored neighbours, so the curve leaves and reaches them head-on.
    const Vec3 p0 = s > 0 ? points_[s - 1] : p1 + (p1 - p2);
    const Vec3 p3 = s + 2 < n ? points_[s + 2] : p2 + (p2 - p1);
    const float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

Vec3 SplinePath::pointAt(float distance) const {
    if (points_.empty()) return Vec3(0);
    if (distances_.empty() || distance <= 0) return points_.front();
    if (distance >= length()) return points_.back();
    // The sample span holding `distance`, then the curve at the matching parameter: close to
    // constant speed without walking the polyline's corners.
    const auto it = std::upper_bound(distances_.begin(), distances_.end(), distance);
    const std::size_t k = static_cast<std::size_t>(it - distances_.begin()) - 1;
    const float span = distances_[k + 1] - distances_[k];
    const float f = span > 0 ? (distance - distances_[k]) / span : 0;
    // With 10 subdivisions, k = 13 and f = 0.5 mean segment 1, piece 3, so u is 0.35.
    const std::size_t segment = k / static_cast<std::size_t>(subdivisions_);
    const float piece = static_cast<float>(k % static_cast<std::size_t>(subdivisions_));
    return curve(segment, (piece + f) / static_cast<float>(subdivisions_));
}

float SplinePath::distanceOf(std::size_t i) const {
    if (distances_.empty()) return 0;
    return distances_[std::min(i, points_.size() - 1) * static_cast<std::size_t>(subdivisions_)];
}

}  // namespace yoink
