#pragma once
// A path through points: a Catmull-Rom spline (or straight lines) cut into a fixed number of
// pieces per segment and measured, so it can be travelled at a constant speed. The path
// passes exactly through every point.
#include <cstddef>
#include <vector>

#include "engine/core/math.h"

namespace yoink {

class SplinePath {
public:
    enum class Type { CatmullRom, Linear };

    // Points closer than 1e-6 to the one before are dropped. Fewer than two points make a
    // path of length 0 that stays on its point (or at the origin when there is none).
    explicit SplinePath(std::vector<Vec3> points, Type type = Type::CatmullRom, int subdivisions = 10);

    float length() const { return distances_.empty() ? 0 : distances_.back(); }
    const std::vector<Vec3>& points() const { return points_; }
    // The point `distance` along the path, clamped to its ends.
    Vec3 pointAt(float distance) const;
    // How far along the path it passes points()[i].
    float distanceOf(std::size_t i) const;
    // The raw curve: segment i (points[i] to points[i + 1]) at u in 0..1.
    Vec3 curve(std::size_t segment, float u) const;

private:
    std::vector<Vec3> points_;
    Type type_;
    int subdivisions_;
    std::vector<float> distances_;  // along the path at each sample, subdivisions_ per segment
};

}  // namespace yoink
