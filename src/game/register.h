#pragma once
// Registers the component and record types of the game core (manager, transition, skin and power-up records).
namespace yoink {
class ComponentRegistry;
void registerGameCoreComponents(ComponentRegistry& registry);
}  // namespace yoink
