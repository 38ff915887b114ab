#pragma once
// Registers the component and record types of the player (hand, grabbables, power-ups, cameras).
namespace yoink {
class ComponentRegistry;
void registerPlayerComponents(ComponentRegistry& registry);
}  // namespace yoink
