// The reference scene written straight against Bullet: what our layer is measured against.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/physics/records.h"
#include "reference_scene.h"

namespace bench {
namespace {
btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion bt(yoink::Quat q) { return {q.x, q.y, q.z, q.w}; }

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

    // The numbers our components end up handing Bullet, so that both sides run one simulation:
    // damping through our drag conversion, capsules from their total height, our box margin.
    const float linear = yoink::physics_detail::bulletDamping(dragFor(kLinearDamping), kStep);
    const float angular = yoink::physics_detail::bulletDamping(dragFor(kAngularDamping), kStep);
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(50, 0.5f, 50)));
    body(shapes.back().get(), 0, btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));

    for (int r = 0; r < ragdolls; ++r) {
        Vec3 at = ragdollPlace(r, variant);
        btRigidBody* limbs[11];
        yoink::Quat roll[11];
        for (int i = 0; i < 11; ++i) {
            const Limb& l = kLimbs[i];
            roll[i] = limbRoll(l);
            shapes.push_back(std::make_unique<btCapsuleShape>(l.radius, capsuleHeight(l) - 2 * l.radius));
            limbs[i] = body(shapes.back().get(), 1, btTransform(bt(roll[i]), bt(at + l.offset)));
            limbs[i]->setDamping(linear, angular);
        }
        for (const Link& k : kLinks) {
            btRigidBody& a = *limbs[k.limb];
            btRigidBody& b = *limbs[k.parent];
            btTransform toA = a.getWorldTransform().inverse(), toB = b.getWorldTransform().inverse();
            // The joint's anchor and axes held in the limb's frame and put back into the world,
            // the way our joints do; a hinge's zero angle where the limb's own up points.
            const yoink::Quat q = roll[k.limb];
            const LocalLink local = localLink(k);
            const Vec3 anchor = at + kLimbs[k.limb].offset + q * local.anchor, axis = q * local.axis;
            using yoink::physics_detail::jointFrame;
            if (k.hinge) {
                btTransform f = jointFrame(anchor, axis, q * yoink::vec3::up);
                f = f * btTransform(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));  // hinge about z
                auto h = std::make_unique<btHingeConstraint>(a, b, toA * f, toB * f);
                h->setLimit(k.a * SIMD_RADS_PER_DEG, k.b * SIMD_RADS_PER_DEG);
                joints.push_back(std::move(h));
            } else {
                btTransform f = jointFrame(anchor, axis, q * local.swingAxis);
                auto c = std::make_unique<btConeTwistConstraint>(a, b, toA * f, toB * f);
                c->setLimit(k.a * SIMD_RADS_PER_DEG, k.b * SIMD_RADS_PER_DEG, k.twist * SIMD_RADS_PER_DEG);
                joints.push_back(std::move(c));
            }
            world.addConstraint(joints.back().get(), true);
        }
    }
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.25f, 0.25f, 0.25f)));
    shapes.back()->setMargin(0.04f);
    for (int i = 0; i < kBoxes; ++i)
        body(shapes.back().get(), 1, btTransform(btQuaternion::getIdentity(), bt(boxPlace(i))));

    double total = 0;
    for (int s = 0; s < kSteps; ++s) {
        const double t0 = threadMs();
        world.stepSimulation(kStep, 0, kStep);
        total += threadMs() - t0;
    }

    Figures f;
    f.msPerStep = total / kSteps;
    for (std::size_t i = 1; i < bodies.size(); ++i) {
        ++f.bodies;
        if (bodies[i]->getActivationState() == ISLAND_SLEEPING) ++f.asleep;
        const btVector3& o = bodies[i]->getCenterOfMassPosition();
        f.ends.push_back({o.x(), o.y(), o.z()});
    }
    for (auto& j : joints) world.removeConstraint(j.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
    return f;
}

}  // namespace bench
