#pragma once
// A plain Bullet world that owns what is added to it, set up as our layer runs Bullet: the bare
// side of the bench and Bullet's training program (tools/bullet_training) build on it.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "reference_scene.h"

namespace bench {

class BulletWorld {
public:
    BulletWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);  // as our layer runs it: sleeping bodies keep their boxes
    }

    ~BulletWorld() {
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }

    btCollisionShape* shape(std::unique_ptr<btCollisionShape> s) {
        shapes.push_back(std::move(s));
        return shapes.back().get();
    }

    btRigidBody* body(btCollisionShape* s, float mass, const btTransform& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) s->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, s, inertia);
        info.m_startWorldTransform = at;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
        return bodies.back().get();
    }

    // A ragdoll link's hinge or cone-twist joint, its frames given in each body's own frame.
    void join(const Link& k, btRigidBody& a, btRigidBody& b, const btTransform& inA, const btTransform& inB) {
        if (k.hinge) {
            auto h = std::make_unique<btHingeConstraint>(a, b, inA, inB);
            h->setLimit(k.a * SIMD_RADS_PER_DEG, k.b * SIMD_RADS_PER_DEG);
            joints.push_back(std::move(h));
        } else {
            auto c = std::make_unique<btConeTwistConstraint>(a, b, inA, inB);
            c->setLimit(k.a * SIMD_RADS_PER_DEG, k.b * SIMD_RADS_PER_DEG, k.twist * SIMD_RADS_PER_DEG);
            joints.push_back(std::move(c));
        }
        world.addConstraint(joints.back().get(), true);
    }

    void step() { world.stepSimulation(kStep, 0, kStep); }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
};

}  // namespace bench
