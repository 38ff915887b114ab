/*
 * Adds the physics components, which are the body, the colliders, the joints and the ramp, to the
 * registry passed in.
 */
#include "engine/data/component_registry.h"
#include "engine/physics/physics.h"

namespace yoink {

void registerPhysicsComponents(ComponentRegistry& registry) {
    registry.add<Rigidbody>();
    registry.add<BoxCollider>();
    registry.add<SphereCollider>();
    registry.add<CapsuleCollider>();
    registry.add<HingeJoint>();
    registry.add<CharacterJoint>();
    registry.add<FixedJoint>();
    registry.add<Ramp>();
}

}  // namespace yoink
