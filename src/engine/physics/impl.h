#pragma once
// The physics world's insides: Bullet's objects and the records. Internal to the module.
#include <array>
#include <memory>
#include <vector>

#include "engine/physics/key_set.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/records.h"

namespace yoink::physics_detail {

// Broadphase pair filter: layers, collision detection flags, trigger and static rules.
class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const std::array<std::uint32_t, 32>& matrix) : matrix_(matrix) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    static bool allowed(const Tag& a, const Tag& b, const std::array<std::uint32_t, 32>& matrix);

private:
    const std::array<std::uint32_t, 32>& matrix_;
};

struct Impl {
    explicit Impl(World& w);
    ~Impl();

    World& world;
    std::array<std::uint32_t, 32> matrix;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter{matrix};
    Vec3 gravity{0, -9.81f, 0};
    float linearSleep = 0.8f, angularSleep = 1.0f;  // Bullet's own defaults

    Pool<btRigidBody> bodyPool;  // both outlive the records below
    Pool<BodyRec> recordPool;
    std::vector<Pool<BodyRec>::Handle> bodies;  // creation order (so Bullet's order is ours)
    std::vector<BodyRec*> writeOrder;           // ancestors before descendants once sorted
    // Creation order. A removed record leaves a null until the next flush closes the gaps: a
    // spawned enemy turns a collider per limb off in its first frame, and erasing each from the
    // middle moved every later record.
    std::vector<std::unique_ptr<ColliderRec>> colliders;
    std::size_t colliderGaps = 0;
    std::vector<std::unique_ptr<JointRec>> joints;
    std::uint32_t nextColliderId = 1;
    bool queued = false;        // some record is dirty
    bool jointsQueued = false;  // some joint may be buildable or broken
    bool unsorted = false;
    bool measuring = false;  // time Bullet's step into simulationMicros
    double simulationMicros = 0;

    // What the records were last matched against: nothing to read again while all are the same.
    struct Seen {
        std::uint64_t stamps = ~0ull, layers = 0, structure = 0;
        float step = 0;
        bool operator==(const Seen&) const = default;
    } seen;

    // Touching collider pairs after the last step; the other set is the one being filled.
    KeySet touching, touchingNow;

    // ---- records (world_build.cpp) ---------------------------------------------------
    BodyRec& addBody(Rigidbody& rb);
    void removeBody(BodyRec& b);
    ColliderRec& addCollider(Collider& c);
    void removeCollider(ColliderRec& c);
    JointRec& addJoint(Joint& j);
    void removeJoint(JointRec& j);
    void dropConstraintsOf(const BodyRec& b);
    void markDirty(BodyRec& b) {
        b.dirty = true;
        b.tag.solo = nullptr;  // its colliders may be changing; the rebuild sets it again
        queued = true;
    }
    void markDirty(ColliderRec& c) {
        c.dirty = true;
        queued = true;
    }
    // Applies every queued change.
    void flush();
    void resolveOwner(ColliderRec& c);
    void rebuildBody(BodyRec& b);
    void rebuildOwnObject(ColliderRec& c);
    void buildJoints();
    void applyFlags(BodyRec& b);
    void applyConstraints(BodyRec& b);
    void applyContinuous(BodyRec& b);
    void dropConstraint(JointRec& j);
    bool simulates(const BodyRec& b);
    // Gathered once per flush, at its first need: asking every joint about every body made a
    // level's worth of limbs quadratic. Nothing a flush does changes what a joint ties to what.
    struct DynamicPartners {
        bool fresh = false;
        std::vector<const SceneObject*> objects;  // a joint there connects a dynamic body
        std::vector<const Rigidbody*> connected;  // a dynamic body's joint connects this one
    } dynamicPartners;
    void take(BodyRec& b);
    void join(BodyRec& b);  // take, with its pose read first
    void release(BodyRec& b);
    void take(ColliderRec& c);
    void release(ColliderRec& c);

    // ---- the step (world_sync.cpp, world_contacts.cpp) -------------------------------
    void step(float dt);
    void syncBeforeStep(float dt);
    void syncRecords(float dt);
    void placeBody(BodyRec& b, const Pose& pose, bool drive, float dt);
    void placeFollowers(BodyRec& b);
    void writeBack();
    void reportContacts();
    void sortBodies();
    btTransform bodyFrame(const BodyRec& b, const Pose& pose) const;
};

inline Impl& Access::impl(PhysicsWorld& w) { return *w.impl_; }

}  // namespace yoink::physics_detail
