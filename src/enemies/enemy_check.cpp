/*
 * Visits the enemies of each template and the colliders found from each enemy, and turns a limb
 * without a body into a line that is both logged and returned.
 */
#include "enemies/enemy_check.h"

#include <fmt/format.h>

#include "enemies/enemy.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"

namespace yoink {

namespace {
std::string pathOf(const SceneObject& o, const SceneObject& root) {
    std::string path = o.name();
    // Names are put in front while climbing, so a hand under an arm in template Foe gives
    // Foe/arm/hand.
    for (const SceneObject* p = o.parent(); p && p != &root; p = p->parent()) path = p->name() + "/" + path;
    return &o == &root ? o.name() : root.name() + "/" + path;
}
}  // namespace

std::vector<std::string> checkEnemyTemplates(const World& world) {
    std::vector<std::string> faults;
    for (const auto& [name, root] : world.templates())
        for (Enemy* enemy : root->getComponentsInChildren<Enemy>(true))
            for (Collider* c : enemy->object().getComponentsInChildren<Collider>(true)) {
                // The enemy's own collider is no limb and is exempt.
                if (&c->object() == &enemy->object() || c->object().getComponent<Rigidbody>()) continue;
                faults.push_back(fmt::format("{}: object '{}': ragdoll limb has a {} but no Rigidbody", name,
                                             pathOf(c->object(), *root), c->typeName()));
                log::error(faults.back());
            }
    return faults;
}

}  // namespace yoink
