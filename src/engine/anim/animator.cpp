/*
 * Stores parameters by name and advances the animation clock each frame. Reading never creates an
 * entry: a name that was never set gives false or zero.
 */
#include "engine/anim/animator.h"

#include "engine/core/world.h"
#include "engine/data/component_registry.h"

namespace yoink {

namespace {
template <class M, class V>
V lookup(const M& map, std::string_view name, V fallback) {
    auto it = map.find(name);
    return it == map.end() ? fallback : it->second;
}
}  // namespace

bool Animator::GetBool(std::string_view name) const { return lookup(bools_, name, false); }
float Animator::GetFloat(std::string_view name) const { return lookup(floats_, name, 0.0f); }
int Animator::GetInteger(std::string_view name) const { return lookup(ints_, name, 0); }
bool Animator::IsTriggerSet(std::string_view name) const { return lookup(triggers_, name, false); }

// The first caller takes the trigger, so of two drivers polling the same name only one sees it.
bool Animator::ConsumeTrigger(std::string_view name) {
    auto it = triggers_.find(name);
    if (it == triggers_.end() || !it->second) return false;
    it->second = false;
    return true;
}

// Speed scales each frame's share, so changing it never makes the clock jump: 2 s at speed 1, then
// 2 s at 0.5, give 3.
void Animator::onFrame() { clock_ += world().time().deltaTime() * speed; }

void registerAnimComponents(ComponentRegistry& registry) { registry.add<Animator>(); }

}  // namespace yoink
