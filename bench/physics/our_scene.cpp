// The reference scene built from our components and stepped by World::frame.
#include <chrono>
#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "reference_scene.h"

namespace bench {

using namespace yoink;

namespace {
// The drag that our conversion turns back into Bullet's damping `d` at the bench step.
float dragFor(float d) { return (1 - std::pow(1 - d, kStep)) / kStep; }
}  // namespace

Figures runOurs(int variant) {
    World world;
    PhysicsWorld& physics = PhysicsWorld::of(world);

    SceneObject& floor = world.createObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().setSize({100, 1, 100});

    std::vector<Rigidbody*> bodies;
    for (int r = 0; r < kRagdolls; ++r) {
        Vec3 at = ragdollPlace(r, variant);
        SceneObject& root = world.createObject("Ragdoll");
        root.transform().setPosition(at);
        SceneObject* limbs[11];
        for (int i = 0; i < 11; ++i) {
            const Limb& l = kLimbs[i];
            SceneObject& o = world.createObject(l.name, &root);
            o.transform().setLocalPosition(l.offset);
            o.transform().setLocalRotation(angleAxis(l.rollDegrees, vec3::forward));
            auto& cap = o.addComponent<CapsuleCollider>();
            cap.setRadius(l.radius);
            cap.setHeight(l.cylinder + 2 * l.radius);
            auto& body = o.addComponent<Rigidbody>();
            body.setDrag(dragFor(kLinearDamping));
            body.setAngularDrag(dragFor(kAngularDamping));
            bodies.push_back(&body);
            limbs[i] = &o;
        }
        for (const Link& k : kLinks) {
            SceneObject& o = *limbs[k.limb];
            Transform& t = o.transform();
            Joint* j;
            if (k.hinge) {
                auto& h = o.addComponent<HingeJoint>();
                h.useLimits = true;
                h.minAngle = k.a;
                h.maxAngle = k.b;
                j = &h;
            } else {
                auto& c = o.addComponent<CharacterJoint>();
                c.swingAxis = t.inverseTransformDirection(k.swingAxis);
                c.swing1Limit = k.a;
                c.swing2Limit = k.b;
                c.lowTwistLimit = -k.twist;
                c.highTwistLimit = k.twist;
                j = &c;
            }
            j->connectedBody = Ref<Rigidbody>(limbs[k.parent]->getComponent<Rigidbody>());
            j->anchor = t.inverseTransformPoint(at + k.anchor);
            j->axis = t.inverseTransformDirection(k.axis);
        }
    }
    for (int i = 0; i < kBoxes; ++i) {
        SceneObject& o = world.createObject("Box");
        o.transform().setPosition(boxPlace(i));
        o.addComponent<BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
        auto& body = o.addComponent<Rigidbody>();
        body.setAngularDrag(0);
        bodies.push_back(&body);
    }
    physics.flush();  // building is not part of the step cost

    using Clock = std::chrono::steady_clock;
    Clock::duration total{};
    for (int s = 0; s < kSteps; ++s) {
        auto t0 = Clock::now();
        world.frame(kStep);  // one fixed step per frame: the whole frame is counted
        total += Clock::now() - t0;
    }

    Figures f;
    f.msPerStep = std::chrono::duration<double, std::milli>(total).count() / kSteps;
    for (Rigidbody* b : bodies) {
        ++f.bodies;
        if (b->isSleeping()) ++f.asleep;
    }
    return f;
}

}  // namespace bench
