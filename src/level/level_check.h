#pragma once
// Load-time checks of level templates: a level must stand for at least one enemy (none could
// never be won) and no foe may stand for fewer than none (the level would be won early).
#include <string>
#include <vector>

namespace yoink {

class World;

// One line per fault, "<template>: object '<path>': <what>", each also logged as an error.
std::vector<std::string> checkLevelTemplates(const World& world);

}  // namespace yoink
