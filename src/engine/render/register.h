#pragma once
// Registers every component type of engine/render with the data loader's registry.
namespace yoink {

class ComponentRegistry;
void registerRenderComponents(ComponentRegistry& registry);

}  // namespace yoink
