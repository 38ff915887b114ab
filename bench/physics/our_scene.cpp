// The reference scene built from our components and stepped by World::frame.

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "reference_ragdoll.h"

namespace bench {

using namespace yoink;

Figures runOurs(int variant, int ragdolls) {
    World world;
    PhysicsWorld& physics = PhysicsWorld::of(world);

    SceneObject& floor = world.createObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().setSize({100, 1, 100});

    std::vector<Rigidbody*> bodies;
    for (int r = 0; r < ragdolls; ++r) {
        for (SceneObject* limb :
             buildRagdoll(world, ragdollPlace(r, variant), dragFor(kLinearDamping), dragFor(kAngularDamping)))
            bodies.push_back(limb->getComponent<Rigidbody>());
    }
    for (int i = 0; i < kBoxes; ++i) {
        SceneObject& o = world.createObject("Box");
        o.transform().setPosition(boxPlace(i));
        o.addComponent<BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
        auto& body = o.addComponent<Rigidbody>();
        body.setAngularDrag(0);
        body.setCollisionDetection(CollisionDetection::Discrete);
        bodies.push_back(&body);
    }
    physics.flush();  // building is not part of the step cost

    double total = 0;
    for (int s = 0; s < kSteps; ++s) {
        const double t0 = threadMs();
        world.frame(kStep);  // one fixed step per frame: the whole frame is counted
        total += threadMs() - t0;
    }

    Figures f;
    f.msPerStep = total / kSteps;
    for (Rigidbody* b : bodies) {
        ++f.bodies;
        if (b->isSleeping()) ++f.asleep;
        f.ends.push_back(b->worldCenterOfMass());
    }
    return f;
}

}  // namespace bench
