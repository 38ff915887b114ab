/*
 * Goes through the templates with a Level on their root, totals their foes with the same floor at
 * 0 as Level::onCreate, and returns the faults found.
 */
#include "level/level_check.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "level/level.h"
#include "level/level_foe.h"

namespace yoink {

std::vector<std::string> checkLevelTemplates(const World& world) {
    std::vector<std::string> faults;
    auto fault = [&](std::string line) {
        // Logged first, because the move below leaves the string without its text.
        log::error(line);
        faults.push_back(std::move(line));
    };
    for (const auto& [name, root] : world.templates()) {
        if (!root->getComponent<Level>()) continue;
        int total = 0;
        for (LevelFoe* foe : root->getComponentsInChildren<LevelFoe>()) {
            const int n = foe->foeCount();
            if (n < 0) {
                const auto* c = dynamic_cast<const Component*>(foe);
                fault(fmt::format("{}: object '{}': {} stands for {} enemies; a count is 0 or more", name,
                                  c ? c->object().name() : std::string("?"), c ? c->typeName() : "a foe", n));
            }
            // With counts of -2 and 2 the total is 2, so only the negative count is reported; a
            // lone -2 gives both faults.
            total += std::max(n, 0);
        }
        if (total == 0)
            fault(fmt::format("{}: object '{}': the level has no enemies and could never be won", name, root->name()));
    }
    return faults;
}

}  // namespace yoink
