// The reference scene written straight against Bullet: what our layer is measured against.
#include <memory>

#include "bullet_world.h"
#include "engine/physics/records.h"

namespace bench {
namespace {
btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion bt(yoink::Quat q) { return {q.x, q.y, q.z, q.w}; }

class BareScene final : public Scene {
public:
    BareScene(int variant, int ragdolls) {
        // The numbers our components end up handing Bullet, so that both sides run one simulation:
        // damping through our drag conversion, capsules from their total height, our box margin.
        const float linear = yoink::physics_detail::bulletDamping(dragFor(kLinearDamping), kStep);
        const float angular = yoink::physics_detail::bulletDamping(dragFor(kAngularDamping), kStep);
        bt_.body(bt_.shape(std::make_unique<btBoxShape>(btVector3(50, 0.5f, 50))), 0,
                 btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));

        for (int r = 0; r < ragdolls; ++r) {
            Vec3 at = ragdollPlace(r, variant);
            btRigidBody* limbs[11];
            yoink::Quat roll[11];
            for (int i = 0; i < 11; ++i) {
                const Limb& l = kLimbs[i];
                roll[i] = limbRoll(l);
                btCollisionShape* capsule =
                    bt_.shape(std::make_unique<btCapsuleShape>(l.radius, capsuleHeight(l) - 2 * l.radius));
                limbs[i] = bt_.body(capsule, 1, btTransform(bt(roll[i]), bt(at + l.offset)));
                limbs[i]->setDamping(linear, angular);
            }
            for (const Link& k : kLinks) joint(k, *limbs[k.limb], *limbs[k.parent], at, roll[k.limb]);
        }
        btCollisionShape* box = bt_.shape(std::make_unique<btBoxShape>(btVector3(0.25f, 0.25f, 0.25f)));
        box->setMargin(0.04f);
        for (int i = 0; i < kBoxes; ++i) bt_.body(box, 1, btTransform(btQuaternion::getIdentity(), bt(boxPlace(i))));
    }

    void step() override { bt_.step(); }

    Figures figures() const override {
        Figures f;
        for (std::size_t i = 1; i < bt_.bodies.size(); ++i) {
            ++f.bodies;
            if (bt_.bodies[i]->getActivationState() == ISLAND_SLEEPING) ++f.asleep;
            const btVector3& o = bt_.bodies[i]->getCenterOfMassPosition();
            f.ends.push_back({o.x(), o.y(), o.z()});
        }
        return f;
    }

private:
    void joint(const Link& k, btRigidBody& a, btRigidBody& b, Vec3 at, yoink::Quat q) {
        btTransform toA = a.getWorldTransform().inverse(), toB = b.getWorldTransform().inverse();
        // The joint's anchor and axes held in the limb's frame and put back into the world,
        // the way our joints do; a hinge's zero angle where the limb's own up points.
        const LocalLink local = localLink(k);
        const Vec3 anchor = at + kLimbs[k.limb].offset + q * local.anchor, axis = q * local.axis;
        using yoink::physics_detail::jointFrame;
        btTransform f;
        if (k.hinge) {
            f = jointFrame(anchor, axis, q * yoink::vec3::up);
            f = f * btTransform(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));  // hinge about z
        } else {
            f = jointFrame(anchor, axis, q * local.swingAxis);
        }
        bt_.join(k, a, b, toA * f, toB * f);
    }

    BulletWorld bt_;
};

}  // namespace

std::unique_ptr<Scene> buildBare(int variant, int ragdolls) { return std::make_unique<BareScene>(variant, ragdolls); }

}  // namespace bench
