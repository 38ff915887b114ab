#pragma once
// Registers every game component and asset record type with the data loader's registry.
namespace yoink {
class ComponentRegistry;
void registerGameComponents(ComponentRegistry& registry);
}  // namespace yoink
