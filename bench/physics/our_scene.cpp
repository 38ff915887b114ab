// The reference scene built from our components and stepped by World::frame.

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "reference_ragdoll.h"

namespace bench {

using namespace yoink;

namespace {
class OurScene final : public Scene {
public:
    OurScene(int variant, int ragdolls) {
        PhysicsWorld& physics = PhysicsWorld::of(world_);
        SceneObject& floor = world_.createObject("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        // Full size here, where BareScene gives half extents: both floors are 100 x 1 x 100. With
        // no Rigidbody the floor never enters bodies_, so figures() needs no skip.
        floor.addComponent<BoxCollider>().setSize({100, 1, 100});
        for (int r = 0; r < ragdolls; ++r) {
            // Ragdolls come first, limbs in kLimbs order, then boxes: the same order as in
            // BareScene. The two sides' end positions are compared index by index, so changing the
            // order on one side would pair up different bodies.
            for (SceneObject* limb :
                 buildRagdoll(world_, ragdollPlace(r, variant), dragFor(kLinearDamping), dragFor(kAngularDamping)))
                bodies_.push_back(limb->getComponent<Rigidbody>());
        }
        for (int i = 0; i < kBoxes; ++i) {
            SceneObject& o = world_.createObject("Box");
            o.transform().setPosition(boxPlace(i));
            o.addComponent<BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
            auto& body = o.addComponent<Rigidbody>();
            // BareScene sets no damping on its boxes, so the angular drag is put to zero here to
            // match.
            body.setAngularDrag(0);
            body.setCollisionDetection(CollisionDetection::Discrete);
            bodies_.push_back(&body);
        }
        physics.flush();  // building is not part of the step cost
    }

    void step() override { world_.frame(kStep); }  // one fixed step per frame

    Figures figures() const override {
        Figures f;
        for (Rigidbody* b : bodies_) {
            ++f.bodies;
            if (b->isSleeping()) ++f.asleep;
            f.ends.push_back(b->worldCenterOfMass());
        }
        return f;
    }

private:
    World world_;
    // Borrowed pointers: the components belong to objects in world_, so none of these may be
    // destroyed while the scene is in use.
    std::vector<Rigidbody*> bodies_;
};
}  // namespace

std::unique_ptr<Scene> buildOurs(int variant, int ragdolls) { return std::make_unique<OurScene>(variant, ragdolls); }

}  // namespace bench
