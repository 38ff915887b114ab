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

class BareScene final : public Scene {
public:
    BareScene(int variant, int ragdolls) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        world_.setForceUpdateAllAabbs(false);  // as our layer runs it: sleeping bodies keep their boxes
        // The numbers our components end up handing Bullet, so that both sides run one simulation:
        // damping through our drag conversion, capsules from their total height, our box margin.
        const float linear = yoink::physics_detail::bulletDamping(dragFor(kLinearDamping), kStep);
        const float angular = yoink::physics_detail::bulletDamping(dragFor(kAngularDamping), kStep);
        // Bullet takes half extents, so this is a 100 x 1 x 100 floor, and its centre at y = -0.5
        // puts the top at y = 0.
        shapes_.push_back(std::make_unique<btBoxShape>(btVector3(50, 0.5f, 50)));
        // Mass 0 makes the floor static. It must be the first body added, because figures() skips
        // index 0.
        body(shapes_.back().get(), 0, btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));

        for (int r = 0; r < ragdolls; ++r) {
            Vec3 at = ragdollPlace(r, variant);
            btRigidBody* limbs[11];
            yoink::Quat roll[11];
            for (int i = 0; i < 11; ++i) {
                const Limb& l = kLimbs[i];
                roll[i] = limbRoll(l);
                // btCapsuleShape wants the length between the cap centres, so both radii come off
                // the total: the pelvis is 0.50 high in all, less 2 * 0.15, which leaves 0.20.
                shapes_.push_back(std::make_unique<btCapsuleShape>(l.radius, capsuleHeight(l) - 2 * l.radius));
                limbs[i] = body(shapes_.back().get(), 1, btTransform(bt(roll[i]), bt(at + l.offset)));
                limbs[i]->setDamping(linear, angular);
            }
            // Joints wait until all eleven limbs exist, since a link names two of them by index,
            // and joint() reads their world transforms while they still stand in the starting
            // pose.
            for (const Link& k : kLinks) joint(k, *limbs[k.limb], *limbs[k.parent], at, roll[k.limb]);
        }
        // One shape serves all the boxes. The bodies hold plain pointers to it, so shapes_ has to
        // keep it alive as long as they do.
        shapes_.push_back(std::make_unique<btBoxShape>(btVector3(0.25f, 0.25f, 0.25f)));
        shapes_.back()->setMargin(0.04f);
        for (int i = 0; i < kBoxes; ++i)
            body(shapes_.back().get(), 1, btTransform(btQuaternion::getIdentity(), bt(boxPlace(i))));
    }

    ~BareScene() override {
        // The world holds plain pointers to joints and bodies, so they are taken out here, before
        // the vectors free them; joints go first because they refer to the bodies.
        for (auto& j : joints_) world_.removeConstraint(j.get());
        for (auto& b : bodies_) world_.removeRigidBody(b.get());
    }

    // With zero substeps allowed, Bullet advances by exactly the time given, in one step, with no
    // leftover time carried over or interpolated.
    void step() override { world_.stepSimulation(kStep, 0, kStep); }

    Figures figures() const override {
        Figures f;
        // Starts at 1 to leave out the floor, so the bodies are the limbs and then the boxes, in
        // the order they were built.
        for (std::size_t i = 1; i < bodies_.size(); ++i) {
            ++f.bodies;
            if (bodies_[i]->getActivationState() == ISLAND_SLEEPING) ++f.asleep;
            const btVector3& o = bodies_[i]->getCenterOfMassPosition();
            f.ends.push_back({o.x(), o.y(), o.z()});
        }
        return f;
    }

private:
    btRigidBody* body(btCollisionShape* shape, float mass, const btTransform& at) {
        btVector3 inertia(0, 0, 0);
        // A static body keeps zero inertia; for the others the shape works it out from the mass.
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = at;
        bodies_.push_back(std::make_unique<btRigidBody>(info));
        world_.addRigidBody(bodies_.back().get());
        return bodies_.back().get();
    }

    void joint(const Link& k, btRigidBody& a, btRigidBody& b, Vec3 at, yoink::Quat q) {
        // Multiplying a world frame by these inverses expresses it in each body's own space. Both
        // sides get the same world frame, so the joint starts with no error to correct.
        btTransform toA = a.getWorldTransform().inverse(), toB = b.getWorldTransform().inverse();
        // The joint's anchor and axes held in the limb's frame and put back into the world,
        // the way our joints do; a hinge's zero angle where the limb's own up points.
        const LocalLink local = localLink(k);
        // The limb's rotation undoes the one localLink took out: the spine's anchor, 1.1 up with
        // the limb at 1.2, is held as -0.1 and comes back as 1.1 above the ragdoll's place.
        const Vec3 anchor = at + kLimbs[k.limb].offset + q * local.anchor, axis = q * local.axis;
        using yoink::physics_detail::jointFrame;
        if (k.hinge) {
            btTransform f = jointFrame(anchor, axis, q * yoink::vec3::up);
            // The quarter turn about y brings the frame's z axis to where its x axis was:
            // btHingeConstraint turns about z, while btConeTwistConstraint twists about x and so
            // takes its frame unturned.
            f = f * btTransform(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));  // hinge about z
            auto h = std::make_unique<btHingeConstraint>(a, b, toA * f, toB * f);
            h->setLimit(k.a * SIMD_RADS_PER_DEG, k.b * SIMD_RADS_PER_DEG);
            joints_.push_back(std::move(h));
        } else {
            btTransform f = jointFrame(anchor, axis, q * local.swingAxis);
            auto c = std::make_unique<btConeTwistConstraint>(a, b, toA * f, toB * f);
            c->setLimit(k.a * SIMD_RADS_PER_DEG, k.b * SIMD_RADS_PER_DEG, k.twist * SIMD_RADS_PER_DEG);
            joints_.push_back(std::move(c));
        }
        // The flag turns off collision between the two linked bodies; neighbouring limbs such as
        // pelvis and spine overlap from the start and would otherwise push each other apart.
        world_.addConstraint(joints_.back().get(), true);
    }

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    // Declared after the four parts it points to, so it is built after them and destroyed before
    // them. The vectors below go before the world does, which is why the destructor empties it
    // first.
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<std::unique_ptr<btTypedConstraint>> joints_;
};

}  // namespace

std::unique_ptr<Scene> buildBare(int variant, int ragdolls) { return std::make_unique<BareScene>(variant, ragdolls); }

}  // namespace bench
