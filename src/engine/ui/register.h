#pragma once
// Registers every component type of engine/ui with the data loader's registry.
namespace yoink {

class ComponentRegistry;
void registerUiComponents(ComponentRegistry& registry);

}  // namespace yoink
