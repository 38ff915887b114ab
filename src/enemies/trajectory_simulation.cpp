/*
 * Steps a launched body's flight at the fixed physics time step and passes the kept points to a
 * line renderer. The segments buffer keeps its full size between runs and only its first
 * numSegments entries are current, so users of points() must stop at pointCount().
 */
#include "enemies/trajectory_simulation.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/line_renderer.h"

namespace yoink {

void TrajectorySimulation::onBegin() {
    if (auto* line = getComponent<LineRenderer>()) line->setEnabled(false);
    world().destroy(*this);
}

void TrajectorySimulation::SimulatePath(SceneObject& object, Vec3 impulse, float mass, float drag) {
    if (!lineRenderer) lineRenderer = Ref<LineRenderer>(getComponent<LineRenderer>());
    if (lineRenderer) {
        lineRenderer->startWidth = 0.05f;
        lineRenderer->endWidth = 0.03f;
    }
    const float dt = world().time().fixedDeltaTime();
    const Vec3 g = PhysicsWorld::of(world()).gravity();
    Vec3 p = object.transform().position();
    if (auto* rb = object.getComponent<Rigidbody>()) p += rb->centerOfMass();
    // At least one slot, since the start point is stored whatever the limits say.
    const int capacity = std::max(maxSegmentCount, 1);
    if (int(segments.size()) != capacity) segments.assign(std::size_t(capacity), Vec3{0, 0, 0});
    segments[0] = p;
    numSegments = 1;
    // Also guards the division by mass; if any condition fails, only the start point remains.
    if (maxIterations > 0 && p.y > 0 && maxSegmentCount >= 2 && mass > 0) {
        // d is the distance covered per step, not a velocity: impulse 1.5 on mass 0.5 gives speed
        // 3, or 0.06 per step of 0.02 s.
        Vec3 d = impulse / mass * dt;
        const float k = 1 - dt * drag;
        for (int i = 0; i < maxIterations; ++i) {
            d = k * (d + g * dt * dt);
            p += d;
            // With a modulo of 10 this keeps steps 0, 10, 20 and so on; the landing point is kept
            // only if its step falls on one.
            if (std::fmod(float(i), segmentStepModulo) == 0) segments[std::size_t(numSegments++)] = p;
            if (p.y <= 0 || numSegments >= maxSegmentCount) break;
        }
    }
    if (!lineRenderer) return;
    lineRenderer->startColor = lineRenderer->endColor = Color{1, 0, 1, 1};
    lineRenderer->transform().setPosition(segments[0]);
    lineRenderer->positions.assign(segments.begin(), segments.begin() + numSegments);
    log::info("draw");
}

}  // namespace yoink
