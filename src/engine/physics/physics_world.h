#pragma once
// The physics service of a World: steps Bullet once per fixed step, keeps bodies and
// transforms in sync, reports contacts and triggers, and answers queries.
//
// Each fixed step (Phase::PhysicsStep, after every component's onStep):
//   1. queued changes are applied (new and removed colliders, bodies, joints, flags),
//   2. transforms written by game code move their bodies,
//   3. Bullet steps by the world's fixed delta time,
//   4. dynamic bodies' poses are written back to their transforms,
//   5. onContact runs for every collider pair that started touching, on both sides' body
//      objects (manifold order, deterministic); then onTriggerEnter likewise for triggers.
// Hooks in step 5 may change anything: the step is over, and structural changes are queued.
//
// Queries see the poses of the last step plus colliders added since (they apply queued
// changes first). They never report a collider the ray starts inside.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/physics_types.h"

namespace yoink {

namespace physics_detail {
struct Impl;
struct Access;
}  // namespace physics_detail

class PhysicsWorld final : public Subsystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    // The world's physics service, added on first use when the app has not added one.
    static PhysicsWorld& of(World& world);

    void run(Phase phase, World& world) override;

    Vec3 gravity() const;
    void setGravity(Vec3 g);

    // Layer collision matrix (symmetric; every pair collides by default).
    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    // Speeds under which a body counts as resting; after 2 s at rest it falls asleep.
    void setSleepThresholds(float linear, float angular);

    // ---- queries ----------------------------------------------------------------------
    // Nearest hit along the ray within maxDistance.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = 1e6f,
                                      std::uint32_t layerMask = kDefaultRaycastLayers,
                                      QueryTriggers triggers = QueryTriggers::Ignore);
    // Every hit along the ray, nearest first (one per collider).
    std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = 1e6f,
                                       std::uint32_t layerMask = kDefaultRaycastLayers,
                                       QueryTriggers triggers = QueryTriggers::Ignore);
    // Colliders touching or inside the sphere, in the order they were added to the world.
    std::vector<Ref<Collider>> overlapSphere(Vec3 centre, float radius, std::uint32_t layerMask = layers::kAll,
                                             QueryTriggers triggers = QueryTriggers::Ignore);
    // The collider a pointer press along this (camera) ray lands on, triggers included;
    // the caller dispatches World::dispatchPointerDown on its body object.
    Ref<Collider> pickCollider(Vec3 origin, Vec3 direction, float maxDistance = 1e6f,
                               std::uint32_t layerMask = kDefaultRaycastLayers);

    // Applies queued changes now (they are also applied before every step and query).
    void flush();

    // Thread CPU time spent inside Bullet's own step since the last call, for benchmarks; always 0
    // until measureSimulation(true).
    void measureSimulation(bool on);
    double takeSimulationMicros();

    std::size_t bodyCount() const;
    // Bodies Bullet steps: a kinematic body with no collider and nothing dynamic jointed to it
    // touches nothing and is left out.
    std::size_t simulatedBodyCount() const;

private:
    friend struct physics_detail::Access;
    World& world_;
    std::unique_ptr<physics_detail::Impl> impl_;
};

}  // namespace yoink
