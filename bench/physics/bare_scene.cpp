// The reference scene written straight against Bullet: what our layer is measured against.
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

#include "reference_scene.h"

namespace bench {

namespace {
btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }

// World frame at `at` whose x column is `x` and z column lies along `hint` (made orthogonal).
btTransform frame(Vec3 at, Vec3 x, Vec3 hint) {
    btVector3 X = bt(x).normalized();
    btVector3 Z = (bt(hint) - bt(hint).dot(X) * X).normalized();
    btVector3 Y = Z.cross(X);
    return btTransform(btMatrix3x3(X.x(), Y.x(), Z.x(), X.y(), Y.y(), Z.y(), X.z(), Y.z(), Z.z()), bt(at));
}
}  // namespace

Figures runBare(int variant, int ragdolls) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);  // as our layer runs it: sleeping bodies keep their boxes

    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
    auto body = [&](btCollisionShape* shape, float mass, const btTransform& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = at;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
        return bodies.back().get();
    };

    shapes.push_back(std::make_unique<btBoxShape>(btVector3(50, 0.5f, 50)));
    body(shapes.back().get(), 0, btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));

    for (int r = 0; r < ragdolls; ++r) {
        Vec3 at = ragdollPlace(r, variant);
        btRigidBody* limbs[11];
        for (int i = 0; i < 11; ++i) {
            const Limb& l = kLimbs[i];
            shapes.push_back(std::make_unique<btCapsuleShape>(l.radius, l.cylinder));
            btTransform t(btQuaternion(btVector3(0, 0, 1), l.rollDegrees * SIMD_RADS_PER_DEG), bt(at + l.offset));
            limbs[i] = body(shapes.back().get(), 1, t);
            limbs[i]->setDamping(kLinearDamping, kAngularDamping);
        }
        for (const Link& k : kLinks) {
            btRigidBody& a = *limbs[k.limb];
            btRigidBody& b = *limbs[k.parent];
            btTransform toA = a.getWorldTransform().inverse(), toB = b.getWorldTransform().inverse();
            if (k.hinge) {
                btTransform f = frame(at + k.anchor, k.axis, {0, 0, 1});
                f = f * btTransform(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));  // hinge about z
                auto h = std::make_unique<btHingeConstraint>(a, b, toA * f, toB * f);
                h->setLimit(k.a * SIMD_RADS_PER_DEG, k.b * SIMD_RADS_PER_DEG);
                joints.push_back(std::move(h));
            } else {
                btTransform f = frame(at + k.anchor, k.axis, k.swingAxis);
                auto c = std::make_unique<btConeTwistConstraint>(a, b, toA * f, toB * f);
                c->setLimit(k.a * SIMD_RADS_PER_DEG, k.b * SIMD_RADS_PER_DEG, k.twist * SIMD_RADS_PER_DEG);
                joints.push_back(std::move(c));
            }
            world.addConstraint(joints.back().get(), true);
        }
    }
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.25f, 0.25f, 0.25f)));
    for (int i = 0; i < kBoxes; ++i)
        body(shapes.back().get(), 1, btTransform(btQuaternion::getIdentity(), bt(boxPlace(i))));

    using Clock = std::chrono::steady_clock;
    Clock::duration total{};
    for (int s = 0; s < kSteps; ++s) {
        auto t0 = Clock::now();
        world.stepSimulation(kStep, 0, kStep);
        total += Clock::now() - t0;
    }

    Figures f;
    f.msPerStep = std::chrono::duration<double, std::milli>(total).count() / kSteps;
    for (std::size_t i = 1; i < bodies.size(); ++i) {
        ++f.bodies;
        if (bodies[i]->getActivationState() == ISLAND_SLEEPING) ++f.asleep;
    }
    for (auto& j : joints) world.removeConstraint(j.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
    return f;
}

}  // namespace bench
