#pragma once
// Load-time checks of enemy templates that the field loader cannot make: every ragdoll limb
// (a collider below the enemy's own object) needs a Rigidbody on its own object.
#include <string>
#include <vector>

namespace yoink {

class World;

// One line per fault, "<template>: object '<path>': <what>", each also logged as an error.
std::vector<std::string> checkEnemyTemplates(const World& world);

}  // namespace yoink
