#pragma once
// An authoring aid: predicts the flight of an object launched with an impulse and draws it with
// the LineRenderer on its object. In a running game it switches its line off and removes
// itself at begin.
#include <vector>

#include "engine/core/component.h"

namespace yoink {

class LineRenderer;

class TrajectorySimulation : public Component {
    YOINK_COMPONENT(TrajectorySimulation)
public:
    int maxIterations = 10000;
    int maxSegmentCount = 300;
    float segmentStepModulo = 10;

    void fields(FieldList& f) override {
        f("maxIterations", maxIterations);
        f("maxSegmentCount", maxSegmentCount);
        f("segmentStepModulo", segmentStepModulo);
    }

    // Steps the flight of `object` (a body given `impulse`) until it reaches the ground plane
    // y = 0, keeping a point every segmentStepModulo steps, and draws the kept points.
    void SimulatePath(SceneObject& object, Vec3 impulse, float mass, float drag);
    const std::vector<Vec3>& points() const { return segments; }
    int pointCount() const { return numSegments; }

protected:
    void onBegin() override;

private:
    Ref<LineRenderer> lineRenderer;
    std::vector<Vec3> segments;
    int numSegments = 0;
};

}  // namespace yoink
