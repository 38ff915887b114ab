/*
 * Keeps the controller's parameters in one map per type, so a name can stand once as a bool and
 * again as a float. Reads go through find, which reports a name missing from the map of the asked
 * type, and lookup turns that miss into a fallback value. Declaring a name first makes it readable
 * before anything has written it.
 */
#include "engine/anim/animator.h"

#include <fmt/format.h>

#include "engine/core/misuse.h"
#include "engine/core/world.h"
#include "engine/data/component_registry.h"

namespace yoink {

namespace {
template <class M>
auto find(M& map, std::string_view name, std::string_view type) {
    auto it = map.find(name);
    // A miss is only reported; the caller still gets end() and must test for it before using the
    // iterator.
    if (it == map.end())
        misuse::report(fmt::format("[ANIMATOR] {} parameter '{}' read but never declared or set", type, name));
    return it;
}

template <class M, class V>
V lookup(const M& map, std::string_view name, std::string_view type, V fallback) {
    auto it = find(map, name, type);
    return it == map.end() ? fallback : it->second;
}
}  // namespace

void Animator::declare(std::span<const AnimatorParameter> parameters) {
    using Type = AnimatorParameter::Type;
    for (const AnimatorParameter& p : parameters) {
        const std::string name(p.name);
        switch (p.type) {
            case Type::Bool: bools_.try_emplace(name, false); break;
            case Type::Float: floats_.try_emplace(name, 0.0f); break;
            case Type::Integer: ints_.try_emplace(name, 0); break;
            case Type::Trigger: triggers_.try_emplace(name, false); break;
        }
    }
}

bool Animator::GetBool(std::string_view name) const { return lookup(bools_, name, "bool", false); }
float Animator::GetFloat(std::string_view name) const { return lookup(floats_, name, "float", 0.0f); }
int Animator::GetInteger(std::string_view name) const { return lookup(ints_, name, "integer", 0); }
bool Animator::IsTriggerSet(std::string_view name) const { return lookup(triggers_, name, "trigger", false); }

bool Animator::ConsumeTrigger(std::string_view name) {
    auto it = find(triggers_, name, "trigger");
    if (it == triggers_.end() || !it->second) return false;
    it->second = false;
    return true;
}

// Speed scales each step as it is added, so changing it affects only the time still to come.
void Animator::onFrame() { clock_ += world().time().deltaTime() * speed; }

void registerAnimComponents(ComponentRegistry& registry) { registry.add<Animator>(); }

}  // namespace yoink
