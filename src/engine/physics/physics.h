#pragma once
// The physics module's public face: components, the service, and their registration.
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/ramp.h"
#include "engine/physics/rigidbody.h"

namespace yoink {

class ComponentRegistry;

// Registers Rigidbody, the colliders and the joints with the data loader.
void registerPhysicsComponents(ComponentRegistry& registry);

}  // namespace yoink
