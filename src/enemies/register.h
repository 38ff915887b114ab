#pragma once
// Registers the component and record types of enemies (behaviour, guns, spawners, launchers).
namespace yoink {
class ComponentRegistry;
void registerEnemyComponents(ComponentRegistry& registry);
}  // namespace yoink
