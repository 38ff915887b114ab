#pragma once
// Bookkeeping behind the components: one record per simulated body, enabled collider and
// joint, owned by the world's Impl. Internal to the physics module.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/bt_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/pool.h"
#include "engine/physics/rigidbody.h"

namespace yoink::physics_detail {

// A transform's world pose, composed from the local values up the parent chain. Recomputing
// it for an untouched transform gives the same bits, which is how game writes are noticed.
struct Pose {
    Vec3 p{0, 0, 0};
    Quat q{1, 0, 0, 0};
    Vec3 s{1, 1, 1};
    int depth = 0;
};
Pose worldPose(const Transform& t);
inline bool sameSpot(const Pose& a, const Pose& b) { return a.p == b.p && a.q == b.q; }
bool finitePose(const Pose& p);

struct BodyRec;
struct ColliderRec;
struct Impl;

// Hung on every Bullet collision object: what the pair filter and the queries need.
struct Tag {
    BodyRec* body = nullptr;          // owning body (null: static collider)
    ColliderRec* collider = nullptr;  // set on a collider's own object (static or trigger)
    int layer = 0;
    bool trigger = false;
    bool dynamic = false;  // owned by a non-kinematic body
    bool detect = true;    // false: collides with nothing
    // The one collider behind every contact point, when there is one (not a compound body);
    // kept here so contact reports read nothing else per manifold.
    ColliderRec* solo = nullptr;
    std::uint32_t soloId = 0;
};

struct ColliderRec {
    Collider* component = nullptr;
    std::uint32_t id = 0;  // never reused: contact pairs are keyed by it
    BodyRec* owner = nullptr;
    bool trigger = false;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // own object: static colliders and triggers
    bool inWorld = false;
    btTransform local = btTransform::getIdentity();  // in the owner's centre-of-mass frame
    Pose pose;                                       // static: the pose last applied
    std::uint64_t poseSeen = 0;                      // the transform's pose stamp when `pose` last matched it
    SceneObject* parentSeen = nullptr;
    bool resolve = true;  // owner to be looked up again
    bool dirty = true;    // own object to be rebuilt
    Tag tag;
};

struct JointRec {
    Joint* component = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyRec* a = nullptr;
    BodyRec* b = nullptr;
    bool warned = false;
};

struct BodyRec {
    // Read or written every step, so kept together at the front.
    Pool<btRigidBody>::Handle body;
    Transform* transform = nullptr;     // the component's, cached: written every step
    const Transform* parent = nullptr;  // transform->parent(), read while the structure stays
    std::uint64_t parentFor = ~0ull;    // ... at this World::structureVersion()
    std::uint64_t poseSeen = 0;         // the transform's pose stamp when `pose` last matched it
    Pose pose;                          // the pose last applied or written back
    btVector3 com{0, 0, 0};             // centre of mass offset, object frame, world units
    btVector3 arrival{0, 0, 0};         // linear velocity going into the last step
    btVector3 pins{0, 0, 0};            // frozen position coordinates
    int frozen = 0;                     // the component's frozen position axes, as last applied
    float dampingStep = 0;              // fixed step the damping was converted for
    bool inWorld = false;
    bool dirty = true;     // shape, mass and flags to be rebuilt
    bool badPose = false;  // a non-finite transform was reported and is being ignored
    Tag tag;

    Rigidbody* component = nullptr;
    std::vector<ColliderRec*> solids;    // compound child order
    std::vector<ColliderRec*> triggers;  // followers with their own objects
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    // Shapes of removed colliders, kept until the compound stops pointing at them.
    std::vector<std::unique_ptr<btCollisionShape>> retired;
};

// Friend of the components: the only way the internals reach their private state.
struct Access {
    static Impl& impl(PhysicsWorld& w);  // impl.h
    static BodyRec*& rec(Rigidbody& b) { return b.rec_; }
    static ColliderRec*& rec(Collider& c) { return c.rec_; }
    static JointRec*& rec(Joint& j) { return j.rec_; }
    static bool& sleepRequested(Rigidbody& b) { return b.sleepRequested_; }
    static Vec3& cachedVelocity(Rigidbody& b) { return b.velocity_; }
    static Vec3& cachedAngularVelocity(Rigidbody& b) { return b.angularVelocity_; }
};

// Collider shapes (shapes.cpp). Sizes in world units for the given world scale.
std::unique_ptr<btCollisionShape> buildShape(const Collider& c, Vec3 scale);
// Half the smallest extent of a shape: what continuous collision sweeps with.
float smallestHalfExtent(const btCollisionShape& shape);

// Bullet's damping is a fraction lost per second; ours is drag x step lost per step.
float bulletDamping(float drag, float step);

// The collider of a collision object, given the child index Bullet reports.
ColliderRec* colliderOf(const btCollisionObject* object, int childIndex);

// Joints (joint_build.cpp): the world frame at `point` whose x column is `x` and whose z column
// leans toward `hint` (orthonormalised, x kept); and the constraint for `j` between its bodies, or null.
btTransform jointFrame(Vec3 point, Vec3 x, Vec3 hint);
std::unique_ptr<btTypedConstraint> buildConstraint(Joint& j, BodyRec& a, BodyRec* b);

}  // namespace yoink::physics_detail
