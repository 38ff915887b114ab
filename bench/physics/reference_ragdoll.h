#pragma once
// The eleven-capsule ragdoll of the reference scene built from our components: one root with
// the limbs as children, joined by hinges and cone-twist joints. The bench and the joint tests
// both build it from here.
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "reference_scene.h"

namespace bench {

// The limbs, in kLimbs order, of a ragdoll placed at `at`.
inline std::vector<yoink::SceneObject*> buildRagdoll(yoink::World& world, yoink::Vec3 at, float drag,
                                                     float angularDrag) {
    using namespace yoink;
    SceneObject& root = world.createObject("Ragdoll");
    root.transform().setPosition(at);
    std::vector<SceneObject*> limbs;
    for (const Limb& l : kLimbs) {
        SceneObject& o = world.createObject(l.name, &root);
        o.transform().setLocalPosition(l.offset);
        o.transform().setLocalRotation(limbRoll(l));
        auto& cap = o.addComponent<CapsuleCollider>();
        cap.setRadius(l.radius);
        cap.setHeight(capsuleHeight(l));
        auto& body = o.addComponent<Rigidbody>();
        body.setDrag(drag);
        body.setAngularDrag(angularDrag);
        limbs.push_back(&o);
    }
    for (const Link& k : kLinks) {
        SceneObject& o = *limbs[static_cast<std::size_t>(k.limb)];
        const LocalLink local = localLink(k);
        Joint* j;
        if (k.hinge) {
            auto& h = o.addComponent<HingeJoint>();
            h.useLimits = true;
            h.minAngle = k.a;
            h.maxAngle = k.b;
            j = &h;
        } else {
            auto& c = o.addComponent<CharacterJoint>();
            c.swingAxis = local.swingAxis;
            c.swing1Limit = k.a;
            c.swing2Limit = k.b;
            c.lowTwistLimit = -k.twist;
            c.highTwistLimit = k.twist;
            j = &c;
        }
        j->connectedBody = Ref<Rigidbody>(limbs[static_cast<std::size_t>(k.parent)]->getComponent<Rigidbody>());
        j->anchor = local.anchor;
        j->axis = local.axis;
    }
    return limbs;
}

}  // namespace bench
