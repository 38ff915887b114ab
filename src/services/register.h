#pragma once
// Registers the component and record types of the game services (ads, sounds, attribution).
namespace yoink {
class ComponentRegistry;
void registerServiceComponents(ComponentRegistry& registry);
}  // namespace yoink
