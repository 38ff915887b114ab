#pragma once
// Polylines that face the camera. LineRenderer draws the points it is given; TrailRenderer
// leaves a fading ribbon behind its moving object, dropping points older than `time` game
// seconds. Width and colour run from the start (first point, or the trail's head at the
// object) to the end (last point, or the trail's oldest point).
#include <vector>

#include "engine/render/drawable.h"

namespace yoink {

class LineRenderer : public Drawable {
    YOINK_COMPONENT(LineRenderer)
public:
    std::vector<Vec3> positions;
    bool useWorldSpace = true;  // off: the points are in the object's space
    bool loop = false;          // joins the last point back to the first
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 1};

    void fields(FieldList& f) override;
    int positionCount() const { return int(positions.size()); }
    void setPositionCount(int n) { positions.resize(std::size_t(std::max(n, 0))); }
    void setPosition(int i, Vec3 p);  // ignored outside 0..count-1
    void tessellate(ShapeMesh& out, const CameraView& camera) const override;
    Vec3 sortPoint() const override;
};

class TrailRenderer : public Drawable {
    YOINK_COMPONENT(TrailRenderer)
public:
    float time = 0.5f;               // seconds a point lives
    float minVertexDistance = 0.1f;  // the object moves this far before a new point is dropped
    float startWidth = 0.1f;
    float endWidth = 0;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    bool emitting = true;  // off: no new points; the old ones still fade

    void fields(FieldList& f) override;
    // Drops every point.
    void clear() { points_.clear(); }
    int pointCount() const { return int(points_.size()); }
    void tessellate(ShapeMesh& out, const CameraView& camera) const override;

protected:
    void onEnable() override;
    void onLateFrame() override;

private:
    struct Point {
        Vec3 position;
        float born;
    };
    std::vector<Point> points_;  // oldest first
};

// A camera-facing strip through `points` (internal; shared by both renderers).
void tessellateStrip(ShapeMesh& out, const std::vector<Vec3>& points, const std::vector<float>& widths,
                     const std::vector<Color>& colors, const CameraView& camera);

}  // namespace yoink
